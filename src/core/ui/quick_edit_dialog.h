#pragma once
// TFormModCol "Modifica rapida dei dati": asks what to change in a grid column and leaves the
// request in the globals of core/quick_edit.h.
#include "core/quick_edit.h"
#include "core/ui/quib_dialog.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quib {

class TFormModCol : public QuibDialog {
    Q_OBJECT
public:
    TFormModCol(const QString& columnTitle, const QString& cellText, int columnKind, int lastRow,
                QWidget* parent = nullptr);
    ~TFormModCol() override;

    // What the controls hold.
    QuickEditControls controls() const;
    // The values kept for the next opening (also after "Annulla").
    void rememberValues() const;
    void updateVisibleFields();

    QGroupBox* GroupBox = nullptr;
    // "Modifica da .. a" ... "Arrotondare a ...", kinds 1 to 7.
    std::array<QRadioButton*, 7> KindButtons{};
    std::array<QWidget*, 7> KindPanels{};
    QLineEdit* OldValueEdit = nullptr;
    QLineEdit* NewValueEdit = nullptr;
    QCheckBox* AnyValueBox = nullptr;
    QComboBox* OperationBox = nullptr;
    QLineEdit* OperandEdit = nullptr;
    QLineEdit* ReplaceWhatEdit = nullptr;
    QLineEdit* ReplaceWithEdit = nullptr;
    QLineEdit* PrefixEdit = nullptr;
    QLineEdit* SuffixEdit = nullptr;
    QSpinBox* StartSpin = nullptr;
    QSpinBox* StepSpin = nullptr;
    QSpinBox* MinLengthSpin = nullptr;
    QCheckBox* ReplaceBox = nullptr;
    QLineEdit* SeparatorEdit = nullptr;
    QCheckBox* AsPrefixBox = nullptr;
    QLineEdit* RoundingEdit = nullptr;
    QPushButton* RoundingButton = nullptr;
    QCheckBox* AllRowsBox = nullptr;
    QLabel* FromRowLabel = nullptr;
    QSpinBox* FromRowSpin = nullptr;
    QLabel* ToRowLabel = nullptr;
    QSpinBox* ToRowSpin = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildKindChoices();
    void buildValuePanels();
    void buildTextPanels();
    void buildNumberingPanel();
    void buildRoundingPanel();
    QLayout* buildRowRange();
    QLayout* buildButtonRow();
    void openOn(const QString& columnTitle, const QString& cellText, int columnKind, int lastRow);
    void connectControls();
    void chooseRoundingCode();
    QButtonGroup* kinds_ = nullptr;
    int roundingCode_ = 10;
};

// Shows the window for the column; true when the request (now in the globals) is to be
// applied. columnKind: QuickEditTextColumn or QuickEditNumericColumn; lastRow presets "a riga".
bool ShowQuickEditDialog(const QString& columnTitle, const QString& cellText, int columnKind, int lastRow,
                         QWidget* parent = nullptr);

}  // namespace quib

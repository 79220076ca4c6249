#pragma once
// TForm43 "Arrotondamento: ...": the rounding-code editor.
#include "core/rounding_editor.h"
#include "core/ui/quib_dialog.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace quib {

class TForm43 : public QuibDialog {
    Q_OBJECT
public:
    // Without allowOther the choice "Altro" (a multiple of a typed number) is hidden, unless
    // the code opened is one.
    explicit TForm43(const QString& what, int code, QWidget* parent = nullptr, bool allowOther = true);
    ~TForm43() override;

    // The code the controls give now.
    int code() const;
    RoundingEditorState state() const;
    void setState(const RoundingEditorState& state);

    QTabWidget* PageControl = nullptr;
    QWidget* TabInteri = nullptr;
    QWidget* TabDecimali = nullptr;
    QGroupBox* IntegerGroup = nullptr;
    std::array<QRadioButton*, 6> IntegerButtons{};  // "Senza punti migliaia" ... "Altro"
    QLabel* OtherLabel = nullptr;                   // "Arrotondare esattamente di"
    QLineEdit* OtherEdit = nullptr;
    QGroupBox* DigitGroup = nullptr;  // " Cifre "
    std::array<QRadioButton*, 5> DigitButtons{};
    QGroupBox* DisplayGroup = nullptr;  // " Visualizzare le cifre decimali "
    std::array<QRadioButton*, 4> DisplayButtons{};
    QCheckBox* UseDecimalsBox = nullptr;  // "Utilizza i decimali"
    QLineEdit* ExampleEdit = nullptr;
    QLineEdit* ResultEdit = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;  // the window's help button, captioned "&Help"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildIntegerPage();
    void buildDecimalPage();
    QLayout* buildExampleRow();
    QLayout* buildButtonRow();
    void openOn(int code);
    void connectControls();
    void setDigitChoice(int digit, int display);
    void updateOther();
    void updateExample();
    void normalizeOther();
    QButtonGroup* integers_ = nullptr;
    QButtonGroup* digits_ = nullptr;
    QButtonGroup* displays_ = nullptr;
    int digitShown_ = -1;
    int openedCode_ = 0;
    RoundingEditorState openedState_;
};

// Makes a box that shows a code's caption (RoundingCodeText) wide enough for the longest one.
void FitRoundingCodeBox(QLineEdit* box);

// Opens the editor on code, captioned "Arrotondamento: " + what; the code built by the user
// with "OK", the code unchanged otherwise. allowOther: as TForm43.
int EditRoundingCode(const QString& what, int code, QWidget* parent = nullptr, bool allowOther = true);

}  // namespace quib

#pragma once
// TForm2 "Parametri Elenco Prezzi" (shown as "Parametri: <list>"): the price-list parameters
// of a slot and three options of the article editor.
#include "core/ui/quib_dialog.h"
#include "pricelists/article.h"

#include <QStringList>

#include <array>

class QCheckBox;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace quib {

class FieldHelpPane;

class TForm2 : public QuibDialog {
    Q_OBJECT
public:
    // Reads the slot's parameters with notes (they are then in force) and fills the controls.
    explicit TForm2(PriceListSlot slot, QWidget* parent = nullptr);
    ~TForm2() override;

    // The context help of a control's number (101, 301, 309-314).
    void ShowFieldHelp(int tag);
    // Opens the rounding editor for price column 0-2.
    void editRounding(int column);
    QStringList notes() const;

    QTabWidget* PageControl = nullptr;
    QWidget* PagePrezzi = nullptr;
    QWidget* PageVari = nullptr;
    QWidget* PageNote = nullptr;
    std::array<QLineEdit*, 3> RoundingEdits{};
    std::array<QPushButton*, 3> RoundingButtons{};
    std::array<QLineEdit*, 3> CurrencyEdits{};
    QCheckBox* CarryLastBox = nullptr;
    QCheckBox* AutoNumberBox = nullptr;
    QCheckBox* JustifyBox = nullptr;
    QSpinBox* ShortHeadSpin = nullptr;
    QSpinBox* ShortTailSpin = nullptr;
    QSpinBox* GroupHeadSpin = nullptr;
    QSpinBox* GroupTailSpin = nullptr;
    QPlainTextEdit* NotesEdit = nullptr;
    FieldHelpPane* HelpPane = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;  // the window's help button, captioned "&Help"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPricesPage();
    void buildOptionsPage();
    void buildNotesPage();
    QLayout* buildButtonPanel();
    void openOnSlot();
    void confirm();
    void tagHelp(QWidget* widget, int tag);
    PriceListSlot slot_;
    std::array<int, 3> codes_{};
};

// The window for the slot after the access check of the price-list module; true when the
// user confirmed with "&OK" (the parameters are then stored and written).
bool EditPriceListParameters(PriceListSlot slot, QWidget* parent = nullptr);

}  // namespace quib

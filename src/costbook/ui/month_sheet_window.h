#pragma once
// TFormpScheda "Scheda Mensile": one month of one site's registrations in an editable grid,
// with the month's, the previous months' and the year's totals, the code lists and the
// sheet's preferences.
#include "core/ui/quib_dialog.h"
#include "costbook/month_sheet.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace quib {

class RowGridTableModel;
class RowGridView;

class TFormpScheda : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormpScheda(QWidget* parent = nullptr);
    ~TFormpScheda() override;

    MonthSheet sheet;
    RowGridView* Grid = nullptr;

    // Tool bar.
    QPushButton* OpenButton = nullptr;       // "   Apri   "
    QPushButton* PrintButton = nullptr;      // "Stampa"
    QPushButton* SaveButton = nullptr;       // "  Salva  "
    QPushButton* TableButton = nullptr;      // "Tabella"
    QPushButton* DeleteButton = nullptr;     // "Cancella"
    QPushButton* CalculatorButton = nullptr; // "Calcolatrice"
    QPushButton* ReportButton = nullptr;     // " Riporta "
    QPushButton* CopyRowButton = nullptr;    // "Copia riga"
    QPushButton* CopyButton = nullptr;       // "  Copia  "
    QPushButton* RowButton = nullptr;        // "   Riga   "
    QPushButton* PasteButton = nullptr;      // " Incolla "
    QPushButton* OkToolButton = nullptr;     // "    Ok    "

    QTabWidget* Pages = nullptr;
    // "  Totali    ": rows Entrate, Uscite, Saldo; columns del mese, mesi precedenti, totale.
    std::array<std::array<QLabel*, 3>, 3> TotalLabels{};
    QComboBox* IncomeCodes = nullptr;   // "Codici entrate"
    QComboBox* ExpenseCodes = nullptr;  // "Codici uscite"
    QCheckBox* AdderBox = nullptr;      // "Somma importi riga attiva"
    QLineEdit* AdderEdit = nullptr;
    QPushButton* AdderClearButton = nullptr;
    QPushButton* OkButton = nullptr;      // "OK"
    QPushButton* CancelButton = nullptr;  // "Annulla"

    // "Preferenze".
    QCheckBox* CopyDescriptionBox = nullptr;
    QCheckBox* LockBox = nullptr;
    QCheckBox* PrintTotalsBox = nullptr;
    QCheckBox* ByDescriptionBox = nullptr;
    QSpinBox* FontSizeBox = nullptr;
    QCheckBox* DefaultCodesBox = nullptr;
    QCheckBox* HighlightBox = nullptr;

    // Opens the sheet of CostMonth, CostYear and CostSiteFile in the window.
    void openSheet();
    // "    Ok    " and "OK": saves and closes (stays open when the save failed).
    void saveAndClose();
    // "  Salva  ".
    bool saveSheet();
    // "   Apri   ": the save question, the sheet choice, the chosen sheet.
    void openOther();
    // "Tabella": a standard registration into the current row.
    void standardRegistration();
    // "  Copia  " (every row) or "   Riga   " (the current row) to the sheet clipboard.
    void copyToClipboard(bool currentRowOnly);
    // " Incolla ".
    void pasteFromClipboard();
    // "Stampa": the renderer of "Utilizza Codici Costi di defaut", the totals when asked.
    void printSheet();
    // The preferences back into their globals (the window closing).
    void storePreferences();

public slots:
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void applyColours() override;

private:
    // "Salvare le modifiche" when modified: true when the window may go on (saved or not).
    bool askSave();
    void applyLock();
    void refresh();
    void fillCodeLists();
    // The columns' shares of the width; a column of figures at least as wide as its widest.
    void fitColumns();
    // The current row (the first after the registrations, when opened) in view at the bottom,
    // with as many registrations above it as the grid shows.
    void showRegistrations();
    void afterCommand();

    RowGridTableModel* model_ = nullptr;
};

// Creates the window on the current sheet, shows it modally, then stores the preferences and
// frees the code list.
void ShowMonthSheet(QWidget* parent = nullptr);

}  // namespace quib

#pragma once
// TFormModTab "Modifica rapida dei dati degli articoli": the chosen articles of a price list
// as one table, their first price and percentages typed over and written back ("Salva").
#include "core/ui/quib_dialog.h"
#include "pricelists/table_edit.h"

class QCheckBox;
class QLabel;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;

namespace quib {

class ArticleTableModel;

class TFormModTab : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormModTab(PriceListSlot slot, QWidget* parent = nullptr);
    ~TFormModTab() override;

    QLabel* PathLabel = nullptr;
    QCheckBox* PricesBox = nullptr;  // "Prezzi"
    QCheckBox* LabourBox = nullptr;  // "% Manodopera"
    QCheckBox* SafetyBox = nullptr;  // "% Sicurezza"
    QSpinBox* MaxCharsBox = nullptr; // "Max caratteri descr."
    QPushButton* ReloadButton = nullptr;  // "Rileggi"
    QPushButton* SaveButton = nullptr;    // "Salva"
    QPushButton* HelpButton = nullptr;    // "&Help"
    QPushButton* CancelButton = nullptr;  // "Annulla"
    QProgressBar* Progress = nullptr;
    QTableView* Grid = nullptr;

    ArticleTable& table() { return table_; }
    TableEditBoxes boxes() const;
    // Fills the table from the slot's selected articles ("Rileggi" and on opening).
    void fill();
    // The columns typed in follow the boxes; "Salva" is enabled with one of them.
    void applyColumnState();
    // Enter or Tab on the current cell: the cell written again, and the move.
    void confirmCell(bool enter);
    // The user typed into the cell at index (its editor's text changed).
    void cellTyped(const QModelIndex& index);
    // "Salva": true when written (the window then closes).
    bool save();

private:
    void showCurrent();
    // An open cell editor gives its text to the grid.
    void commitOpenEditor();
    PriceListSlot slot_;
    ArticleTable table_;
    ArticleTableModel* model_ = nullptr;
};

// Opens the window on the slot's selected articles, modally; "Max caratteri descr." is
// remembered, and the cells accept formulas while it is open.
void EditArticlesInTable(PriceListSlot slot, QWidget* parent = nullptr);

}  // namespace quib

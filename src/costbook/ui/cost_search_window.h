#pragma once
// TFormpRicerc "Ricerca": the search of a site's registrations over a date range, its result
// grid with totals, grouping, sorting, the adder, the removal of rows and codes, the print
// and the stored configurations.
#include "costbook/ui/cost_date_box.h"
#include "core/ui/quib_dialog.h"
#include "costbook/cost_search.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace quib {

class CostGridModel;

class TFormpRicerc : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormpRicerc(QWidget* parent = nullptr);
    ~TFormpRicerc() override;

    CostSearch search;

    QLineEdit* SiteBox = nullptr;
    QPushButton* BrowseButton = nullptr;  // "Sfoglia..."
    CostDateBox* FromDate = nullptr;        // "dal"
    CostDateBox* ToDate = nullptr;          // "al"
    QTableView* Grid = nullptr;

    QCheckBox* CodeCheck = nullptr;  // "Codice"
    QLineEdit* CodeBox = nullptr;
    QCheckBox* DescriptionCheck = nullptr;  // "Descrizione codice"
    QLineEdit* DescriptionBox = nullptr;
    QCheckBox* AnnotationCheck = nullptr;  // "Annotazione"
    QLineEdit* AnnotationBox = nullptr;
    QCheckBox* DifferentCheck = nullptr;    // "Diversi"
    QPushButton* CodesButton = nullptr;     // "Codici"
    QPushButton* PrintButton = nullptr;     // "Stampa"
    QCheckBox* PrintTotalsCheck = nullptr;  // "Stampa totali"
    QGroupBox* GroupingGroup = nullptr;     // " Raggruppa per "
    QPushButton* DayButton = nullptr;       // "giorno"
    QPushButton* MonthButton = nullptr;     // "mese"
    QPushButton* YearButton = nullptr;      // "anno"
    QGroupBox* SumGroup = nullptr;          // " Somma riga "
    QCheckBox* SumCheck = nullptr;
    QLineEdit* SumBox = nullptr;
    QPushButton* SumClearButton = nullptr;
    QGroupBox* DeleteGroup = nullptr;  // " Elimina cod. "
    QLineEdit* DeleteCodeBox = nullptr;
    QPushButton* DeleteCodeButton = nullptr;
    QPushButton* StoreButton = nullptr;  // "Memorizza"
    QPushButton* LoadButton = nullptr;   // "Carica"
    QLabel* ResultLabel = nullptr;
    QPushButton* SortButton = nullptr;       // "Ordina colonna"
    QPushButton* DeleteRowButton = nullptr;  // "Cancella riga"
    QPushButton* SearchButton = nullptr;     // "Ricerca"
    QPushButton* CloseButton = nullptr;      // "Chiudi"

    // The dates of the range.
    void setRange(const DateParts& from, const DateParts& to);
    DateParts fromDate() const;
    DateParts toDate() const;

    // "Ricerca".
    void runSearch();
    void groupBy(CostGrouping grouping);
    void sortCurrentColumn();
    void deleteCurrentRow();
    void deleteCode();
    void print();
    void pickCode(QLineEdit* target, bool withDescription);
    void browseSite();
    void storeConfiguration();
    void loadConfiguration();
    // The current cell changed: the adder or the code to delete, and the sort button.
    void cellChosen(int gridRow, int column);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void fitColumns();
    void showRowGroups(bool shown);
    CostGridModel* model_ = nullptr;
};

// Opens the window on the current site; afterwards the range is remembered and the site
// current before is current again.
void ShowCostSearch(QWidget* parent = nullptr);

}  // namespace quib

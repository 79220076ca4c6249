#pragma once
// TFormpSalMen "Saldi Mensili": a site's income, expense, balance and running balance by
// month or quarter for one year; recomputes the year from the sheets and opens a month's sheet.
#include "core/text_grid.h"
#include "core/ui/quib_dialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace quib {

class BalancesGridModel;

class TFormpSalMen : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormpSalMen(QWidget* parent = nullptr);

    TextGrid grid;
    QTableView* Grid = nullptr;
    QSpinBox* YearBox = nullptr;          // "Anno"
    QLineEdit* SiteBox = nullptr;         // "Cantiere"
    QPushButton* BrowseButton = nullptr;  // "Sfoglia..."
    QComboBox* PeriodBox = nullptr;       // "Mensile", "Trimestrale"
    QPushButton* SheetButton = nullptr;   // "Scheda": "Vis. P.N. di " + month
    QPushButton* ComputeButton = nullptr; // "Calcola"
    QPushButton* PrintButton = nullptr;   // "Stampa"
    QPushButton* CloseButton = nullptr;   // "Chiudi"

    bool quarterly() const;
    // The balances of the site box's site for the year box's year, as stored.
    void showBalances();
    // "Calcola": the year recomputed from its sheets, then shown.
    void recompute();
    // The month-sheet button after a selection: shown for a month row of the monthly view.
    void updateSheetButton();
    // Opens the sheet of the selected month; afterwards the grid shows the balances file again,
    // recomputed from the sheets first when asked (the double click).
    void openSelectedSheet(bool thenRecompute);
    // The grid row selected (1 to 12 a month in the monthly view); 0 none.
    int selectedRow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void applyColours() override;

private:
    void fillGrid();
    void fitColumns();
    // The boxes' year and site when they differ from the figures shown: shown first, so that
    // a print or a sheet names the figures on screen.
    void followBoxes();
    BalancesGridModel* model_ = nullptr;
    int shownYear_ = 0;
    QString shownSite_;
};

// Shows the window on the current site and CostYear; afterwards the site, CostMonth and
// CostYear are as they were before.
void ShowMonthlyBalances(QWidget* parent = nullptr);

}  // namespace quib

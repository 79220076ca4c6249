#pragma once
// TFormpBilanc "Bilancio": the registrations of up to three sites over a date range totalled
// by movement code, with shares, group subtotals and totals, the adder, the print and the
// stored configurations.
#include "costbook/ui/cost_date_box.h"
#include "core/ui/quib_dialog.h"
#include "costbook/cost_balance_sheet.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace quib {

class CostGridModel;

class TFormpBilanc : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormpBilanc(QWidget* parent = nullptr);
    ~TFormpBilanc() override;

    CostBalanceSheet sheet;
    CostBalanceParams lastParams;  // of the sheet shown

    QCheckBox* MainCheck = nullptr;  // "Cantiere"
    QLineEdit* MainBox = nullptr;
    QPushButton* MainBrowse = nullptr;
    CostDateBox* FromDate = nullptr;  // "dal "
    CostDateBox* ToDate = nullptr;    // "al  "
    std::array<QCheckBox*, 2> ExtraChecks{};
    std::array<QLineEdit*, 2> ExtraBoxes{};
    std::array<QPushButton*, 2> ExtraBrowse{};
    QTableView* Grid = nullptr;
    QCheckBox* GroupCheck = nullptr;  // " Raggruppa codici"
    std::array<QCheckBox*, 5> PositionChecks{};
    QCheckBox* FilterCheck = nullptr;  // "Utilizza filtro sui codici"
    QLineEdit* FilterBox = nullptr;
    QCheckBox* DifferentCheck = nullptr;  // "diverso"
    QCheckBox* SumCheck = nullptr;        // "Somma riga"
    QLineEdit* SumBox = nullptr;
    QPushButton* SumClearButton = nullptr;
    QPushButton* ComputeButton = nullptr;  // "Calcola"
    QPushButton* PrintButton = nullptr;    // "Stampa"
    QPushButton* CodesButton = nullptr;    // "Codici"
    QPushButton* CloseButton = nullptr;    // "Chiudi"
    QPushButton* StoreButton = nullptr;    // "Memorizza"
    QPushButton* LoadButton = nullptr;     // "Carica"

    void setRange(const DateParts& from, const DateParts& to);
    DateParts fromDate() const;
    DateParts toDate() const;
    CostBalanceParams params() const;

    // "Calcola".
    void compute();
    void print();
    void pickCode();
    void browse(QLineEdit* box);
    void storeConfiguration();
    void loadConfiguration();
    void updateButtons();
    void updateOptionalControls();
    void rowClicked(int gridRow);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void fitColumns();
    CostGridModel* model_ = nullptr;
};

// The range of the last use in the run.
struct CostBalanceRangeMemory {
    bool set = false;
    DateParts from, to;
};
extern CostBalanceRangeMemory CostBalanceRange;

// Opens the window on the current site, computing at once when the range spans at most three
// years; afterwards the range is remembered and the site current before is current again.
void ShowCostBalanceSheet(QWidget* parent = nullptr);

}  // namespace quib

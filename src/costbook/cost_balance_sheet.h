#pragma once
// The balance sheet by code: the registrations of up to three sites over a date range totalled
// by movement code, each code's share of the income or expense, optional subtotals for groups
// of codes ("Sommano") and the grand totals ("Totali"); and its stored configuration ("~02").
#include "core/dates.h"
#include "core/text_grid.h"

#include <QString>
#include <QStringList>

#include <array>

namespace quib {

enum CostBalanceColumn {
    BalanceCode = 0,
    BalanceDescription,
    BalancePercent,
    BalanceIncome,
    BalanceExpense,
    BalanceSum,
    BalanceColumnCount
};
inline constexpr int kCostBalanceMinRows = 40;

struct CostBalanceParams {
    bool mainTicked = true;  // "Cantiere"
    QString mainSite;
    std::array<bool, 2> extraTicked{};
    std::array<QString, 2> extraSites;
    DateParts from, to;
    bool filterOn = false;  // "Utilizza filtro sui codici"
    QString filterBox;
    bool different = false;  // "diverso"
    bool grouping = false;   // " Raggruppa codici"
    std::array<bool, 5> positions{false, false, false, false, true};
};

// The sites that take part, in order (main first), each once: a site named in two boxes
// counts once.
QStringList CostBalanceSites(const CostBalanceParams& params);

struct CostBalanceSheet {
    TextGrid grid;
    double income = 0;
    double expense = 0;
    QStringList missingCodes;  // codes not in the main site's list, in code order
    QStringList damaged;       // sheets that did not read whole: nothing was computed
    int totalsRow = 0;         // the "Totali" row (0 before a run)
    CostBalanceSheet();
};

QStringList CostBalanceHeaders();
void ClearCostBalanceSheet(CostBalanceSheet& sheet, int rows = kCostBalanceMinRows);

// Positions of a code (padded with blanks to 5) that agree with the group's opening code at
// every position whose box is clear.
bool SameCostGroup(const QString& opening, const QString& code, const std::array<bool, 5>& ignored);

// Totals the sites' registrations by the main site's codes (a code missing from its list gets
// a row of its own after the listed ones). Comment codes ("X") add to no total. The main
// site's code list is loaded for the run and freed again; CostSiteFile is left alone. A
// damaged sheet would leave its month counted in part: the sheet then stays empty (no
// "Totali") with the damaged sheets in sheet.damaged for the caller to name
// (CostBalanceRefusal).
void ComputeCostBalanceSheet(CostBalanceSheet& sheet, const CostBalanceParams& params);
// The message of a balance sheet refused for its damaged sheets: each named, and that
// nothing was computed.
QString CostBalanceRefusal(const CostBalanceSheet& sheet);

// "Codice "X" non trovato" for one code, "Codici non trovati: ..." for more.
QString MissingCodesMessage(const QStringList& codes);

// The print's header: for each site taking part "|" + " - Cantiere: " + its name in quotes.
QString CostBalanceHeader(const CostBalanceParams& params);

// The last row whose description is not blank (the "Totali" row); 0 when none.
int LastCostBalanceRow(const TextGrid& grid);

// --- The "~02" configuration ---------------------------------------------------------------

struct CostBalanceConfig {
    bool sumRow = false;
    std::array<bool, 5> positions{false, false, false, false, true};
    std::array<bool, 2> extraTicked{};
    bool different = false, filterOn = false, grouping = false;
    DateParts from, to;
    QString sumBox, filterBox;
    std::array<QString, 2> extraSites;
    QString mainSite;
};

QStringList CostBalanceConfigLines(const CostBalanceConfig& config);
bool WriteCostBalanceConfig(const QString& path, const CostBalanceConfig& config, QString* error = nullptr);
void ReadCostBalanceConfigLines(const QStringList& lines, CostBalanceConfig& config, bool& datesOk);
// False when the file cannot be opened; a date that does not read is reported with the name.
bool ReadCostBalanceConfig(const QString& path, CostBalanceConfig& config);

}  // namespace quib

namespace quib {

// Report 14: every column, the rows up to "Totali" with "Totali" under a closing rule, a
// header line for each site taking part.
void PrintCostBalanceSheet(const CostBalanceSheet& sheet, const CostBalanceParams& params,
                           const QString& caption);

}  // namespace quib

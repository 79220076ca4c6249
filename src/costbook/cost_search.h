#pragma once
// The search of registrations: the registrations of a site over a date range that match a
// code pattern, a text of the code's description and a text of the annotation (or none of
// them), listed with amounts, a running balance and totals; grouped by day, month or year,
// sorted, thinned by row or by code; and its stored configuration ("~01").
#include "core/dates.h"
#include "core/text_grid.h"
#include "costbook/cost_state.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quib {

// The columns of the result grid.
enum CostSearchColumn {
    SearchDate = 0,
    SearchCode,
    SearchAnnotation,
    SearchUnit,
    SearchQuantity,
    SearchPrice,
    SearchExpense,
    SearchIncome,
    SearchBalance,
    SearchNumber,
    SearchColumnCount
};

// The rows of a new grid and the margin that makes it grow.
inline constexpr int kCostSearchFirstRows = 30;
inline constexpr int kCostSearchGrowRows = 50;

// What the user asked for. Only ticked boxes whose text is not blank take part.
struct CostSearchFilter {
    bool byCode = false;
    bool byDescription = false;
    bool byAnnotation = false;
    bool different = false;  // "Diversi": none of the ticked conditions holds
    QString codeBox;
    QString descriptionBox;
    QString annotationBox;
};

struct CostSearch {
    TextGrid grid;
    // The date of each grid row's registration (or of its group's first one): grouping and
    // the date sort read these, never the shown text, so the locale's order does not matter.
    std::vector<DateParts> rowDates;
    int results = 0;
    double balance = 0;
    int sortColumn = -1;
    bool ascending = true;
    QStringList damaged;  // sheets that did not read whole: the last search listed nothing

    CostSearch();
};

QStringList CostSearchHeaders();
// The grid back to its headers and kCostSearchFirstRows empty rows.
void ClearCostSearch(CostSearch& search);

// True when the registration passes the filter (the code list gives the descriptions).
// pattern, description and annotation are the prepared texts (CostCodePattern, trimmed upper).
struct PreparedCostFilter {
    bool useCode = false, useDescription = false, useAnnotation = false, different = false;
    QString pattern, description, annotation;
};
PreparedCostFilter PrepareCostFilter(const CostSearchFilter& filter);
bool CostSearchMatches(const RecPNCO& registration, const PreparedCostFilter& filter);

// Adds one registration as the next result row (the grid grows as needed).
void AddCostSearchRow(CostSearch& search, const DateParts& date, const RecPNCO& registration);

// The search over the site's sheets from `from` to `to`: the site's codes loaded for the
// descriptions (and freed again), every registration in range that matches listed in date
// order, the totals made. A damaged sheet would leave its month counted in part: the search
// then lists nothing and the damaged sheets are left in search.damaged for the caller to name
// (CostSearchRefusal).
void RunCostSearch(CostSearch& search, const QString& site, const DateParts& from, const DateParts& to,
                   const CostSearchFilter& filter);

// The message of a search refused for its damaged sheets: each named, and that nothing was
// listed.
QString CostSearchRefusal(const CostSearch& search);

// The result line, the "Totale" and "Saldo" rows under the results. False when an amount
// did not read ("Importo errato" reported).
bool MakeCostSearchTotals(CostSearch& search);
QString CostSearchResultLine(const CostSearch& search);

// Removes a row (a result or not); the running balance of the rows left and the totals are
// made again.
void DeleteCostSearchRow(CostSearch& search, int row);
// Removes every result whose code equals `code` exactly, the running balance and the totals
// made again; the number removed.
int DeleteCostSearchCode(CostSearch& search, const QString& code);

enum class CostGrouping { Day, Month, Year };
// The group key of a date: "dd/mm/yyyy", "mm/yyyy" or "yyyy".
QString CostGroupKey(const DateParts& date, CostGrouping grouping);
// One row per key with the sums of its rows, in the order of the keys' first rows, a new
// running balance. False when an amount did not read ("Dati numerici errati" reported).
using CostProgress = std::function<void(int done, int total)>;
bool GroupCostSearch(CostSearch& search, CostGrouping grouping, const CostProgress& progress = {});

// The last row whose date or code is not blank (0 when none).
int LastCostSearchRow(const CostSearch& search);
// Sorts rows 1 to LastCostSearchRow by the column: the same column again reverses the
// direction. "Data" by the registrations' dates, "U.M." onward as numbers.
void SortCostSearch(CostSearch& search, int column);

// The adder: box + "Entrate" - "Uscite" of the row; error set when a value does not read.
QString AddCostRowToSum(const QString& box, const TextGrid& grid, int row, int incomeColumn,
                        int expenseColumn, bool& error);

// --- The "~01" configuration ----------------------------------------------------------------

struct CostSearchConfig {
    bool sumRow = false;
    bool byCode = false, byDescription = false, byAnnotation = false;
    bool printTotals = true;
    bool different = false;
    DateParts from, to;
    QString deleteCodeBox, sumBox, codeBox, descriptionBox, annotationBox, siteBox;
};

QStringList CostSearchConfigLines(const CostSearchConfig& config);
// False with the reason when the file was not written (the old one is kept).
bool WriteCostSearchConfig(const QString& path, const CostSearchConfig& config, QString* error = nullptr);
// Reads into config; a date that does not read keeps its old value and is reported with the
// file's name. False when the file cannot be opened (config untouched).
bool ReadCostSearchConfig(const QString& path, CostSearchConfig& config);
// The same over the lines of a file; fromOk and toOk say which dates read.
void ReadCostSearchConfigLines(const QStringList& lines, CostSearchConfig& config, bool& datesOk);

// The range of the last use in the run (set when the window closes); empty at start.
struct CostRangeMemory {
    bool set = false;
    DateParts from, to;
};
extern CostRangeMemory CostSearchRange;

}  // namespace quib

namespace quib {

// Report 13: rows up to the last result (with printTotals and room for them, up to the
// "Saldo" row, the totals under a closing rule), columns "Data" to "Saldo".
void PrintCostSearch(const CostSearch& search, bool printTotals, const QString& caption);

}  // namespace quib

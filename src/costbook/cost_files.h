#pragma once
// The files of a building site's cost book and the rules on movement codes: a site is a path
// without extension; its header (".csc"), yearly balances (".S" + year), monthly sheets
// ("." + month letter + year), own codes (".cdc") and standard registrations (".tab") are
// siblings of that path. The default codes "CodCosti.dat" live in the data folder.
#include "costbook/cost_state.h"

#include <QColor>
#include <QString>
#include <QStringList>

namespace quib {

// --- Names ---------------------------------------------------------------------------------

// "1".."9", "A", "B", "C" for months 1 to 12; "0" for anything else.
QString MonthLetter(int month);
QString GetMonthSheetFileName(const QString& site, int month, int year);
QString GetBalancesFileName(const QString& site, int year);
QString GetSiteHeaderFileName(const QString& site);
// "CodCosti.dat" of the data folder when the default codes are used, else site + ".cdc".
QString GetCostCodesFileName(const QString& site, bool useDefault);
QString GetStandardRegistrationsFileName(const QString& site);
// The site a path names: the path without a final ".csc" (any case). Other extensions are
// part of the site's name, so "Ponte.v2" and "Ponte" are two sites.
QString SiteOfPath(const QString& path);
// CostSiteFile becomes SiteOfPath(path); with load, LoadSiteFiles(CostSiteFile, CostYear, false).
void SetCostSite(const QString& path, bool load);
// The sheet clipboard "SchedaPn.tmp" of the data folder.
QString SheetClipboardFileName();

// --- Codes ---------------------------------------------------------------------------------

// The code trimmed begins with "E".
bool IsIncomeCode(const QString& code);
// The code trimmed begins with "X": a comment, which adds to no total.
bool IsCommentCode(const QString& code);
// Trimmed, upper case, a leading "+" as "E" and "-" as "U"; with pad, a code of 3 characters
// gets "00" after its letter and one of 2 characters "000" (E1 -> E0001).
QString NormaliseCostCode(const QString& text, bool pad);
// A code as a sheet file holds it and its reader takes it back: the first 5 characters
// without control characters, trimmed, in upper case.
QString SheetFileCode(const QString& text);
// The text trimmed, without its first "[...]" part when the "[" comes before the first "]".
QString StripBracketPart(const QString& text);
// Text colour of a sheet row by its code's first character (CostHighlightRows on): green for
// "E", red for "U", else black.
QColor CostRowColour(const QString& code);

// The code list (CostCodes).
const CODM* FindCostCode(const QString& code);
QString CostCodeDescription(const QString& code);
QString CostCodeByDescription(const QString& text);
// By code, or by first letter + description in upper case; stable.
void SortCostCodes(bool byCode);
void FreeCostCodes();

// --- Reading and writing --------------------------------------------------------------------

// Where a file stopped making sense: its 1-based line (0: the file is sound).
struct FileFault {
    int line = 0;
    explicit operator bool() const { return line > 0; }
};
// "File danneggiato [path], riga n".
QString FileFaultMessage(const QString& path, const FileFault& fault);

// The registrations of a sheet file's lines (whole registrations up to a fault).
std::vector<RecPNCO> ReadMonthSheetLines(const QStringList& lines, FileFault& fault);
QStringList MonthSheetFileLines(const std::vector<RecPNCO>& movements);
// The codes of a codes file's lines, in file order.
std::vector<CODM> ReadCostCodeLines(const QStringList& lines, FileFault& fault);
QStringList CostCodeFileLines(const std::vector<RecCODM>& codes);
// The 24 month totals of a balances file's lines; false with the fault when it has fewer
// than 24 numbers or a bad one (the totals are then left as they were).
bool ReadBalancesLines(const QStringList& lines, std::array<double, 12>& income,
                       std::array<double, 12>& expense, FileFault& fault);
QStringList BalancesFileLines(const std::array<double, 12>& income, const std::array<double, 12>& expense);
// Line 2 of a header file: true when "1".
bool ReadSiteHeaderLines(const QStringList& lines);
// Whether the site keeps the default codes, as its header says; without a readable header,
// the setting of the site in use.
bool SiteUsesDefaultCostCodes(const QString& site);
QStringList SiteHeaderFileLines(bool useDefaultCodes);

// Reads a sheet into Movements (emptied first when asked), appending at the end; the number
// read. A missing file reads nothing and is no fault.
int LoadMonthSheet(const QString& file, bool emptyFirst, FileFault* fault = nullptr);
// Writes the registrations whose code and annotation are not both blank, keeping the old
// file as its backup; with none, the file goes to its backup. False with the reason.
bool WriteMonthSheet(const QString& file, const std::vector<RecPNCO>& movements, QString* error = nullptr);
// Movements by day, ascending; a day's registrations keep their order.
void SortMovementsByDay();
void FreeMovements();

// Reads a codes file into CostCodes (emptied first when asked) and sorts the list by
// CostCodesByDescription; the number read. A damaged file is reported by name and line and
// gives the codes before the fault.
int LoadCostCodes(const QString& file, bool emptyFirst);

// The header and the year's balances of a site: totals 0 and default codes first; the header
// sets UseDefaultCostCodes; a balances file short of 24 numbers or with a bad one is reported
// and the year is recomputed from its sheets (when one of them is damaged too, the figures
// stay 0 and the faults go into MonthBalancesFaults); withCodes loads the site's code list.
void LoadSiteFiles(const QString& site, int year, bool withCodes);
// Writes the header and the year's balances (the balances keep their backup); with
// MonthBalancesFaults the balances file is left as it is and they are named. A file not
// written is named; false then.
bool SaveSiteFiles(const QString& site, int year);
// The sum of the first n months (0 for n <= 0).
double SumIncomeMonths(int n);
double SumExpenseMonths(int n);

// --- Amounts ------------------------------------------------------------------------------

// Quantity x price rounded by RoundBillAmounts: the one amount of a registration.
double RegistrationAmount(double quantity, double price);
// The quantity, the price and the amount of one registration are at most LargestFigure
// (999 999 999,99) either way: past it the year's totals would no longer add to the cent.
bool RegistrationAmountInBounds(double quantity, double price);
// An amount typed into "Uscite" (incomeColumn false) or "Entrate" of a registration row. The
// files keep only quantity and price, so the amount is taken as the blank one of them
// (quantity 1 when both are blank) when the product gives it back to the cent, in the column
// the code puts it in; anything else is refused with the reason, naming the row. `given` is
// what the row's quantity and price show in that column; the texts read with the bill's codes.
struct TypedAmount {
    enum Outcome { Unchanged, Taken, Refused } outcome = Unchanged;
    double quantity = 0, price = 0;  // Taken: the row's quantity and price
    QString message;                 // Refused: why
};
TypedAmount TakeTypedAmount(const QString& typed, const QString& given, bool incomeColumn, const QString& code,
                            const QString& quantityText, const QString& priceText, int row);
// Income and expense of registrations: "E" codes to income, "X" codes to nothing, every
// other code to expense; each amount rounded before it is added.
void MovementTotals(const std::vector<RecPNCO>& movements, double& income, double& expense);
// MonthIncome and MonthExpense of the year recomputed from the site's twelve sheets (a
// missing sheet is an empty month); MonthBalancesFaults is then emptied. A damaged sheet
// would leave its month counted in part: the figures are then left as they were, each damaged
// sheet's fault (FileFaultMessage) goes into `faults` and the result is false. Nothing is
// reported here (YearNotRecomputedMessage).
bool ComputeYearFromSheets(const QString& site, int year, QStringList& faults);
// The faults, one a line, then "I saldi dell'anno non sono stati ricalcolati: correggere le
// schede danneggiate".
QString YearNotRecomputedMessage(const QStringList& faults);

// --- Choice of a site ----------------------------------------------------------------------

// The open dialog "Costi Cantiere" in the folder of CostSiteFile; on OK the chosen name
// (without ".csc") into site and true; cancelled: false, site untouched.
bool ChooseCostSite(QString& site);

}  // namespace quib

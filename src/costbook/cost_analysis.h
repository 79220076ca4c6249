#pragma once
// The cost book's data analysis: the registrations of up to four sites between two dates,
// grouped by a period, by code or by site, as income, expense or balance per group with its
// share of the total. Everything here runs without a screen; the window (TFormpStat) shows
// the settings and the result grid.
#include "core/dates.h"
#include "core/text_grid.h"
#include "costbook/cost_state.h"
#include "estimating/chart_data.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace quib {

inline constexpr int CostAnalysisSlotCount = 300;
inline constexpr int CostAnalysisSites = 4;

// " Raggruppati per ".
enum CostAnalysisGrouping {
    GroupMonthTotals = 0,  // "Totali Mese": the calendar month, every year together
    GroupWeekday,          // "gg Settimana"
    GroupFortnight,        // "Quindicina"
    GroupMonth,            // "Mese"
    GroupQuarter,          // "Trimestre"
    GroupHalfYear,         // "Semestre"
    GroupYear,             // "Anno"
    GroupCodes,            // "Codici"
    GroupSites,            // "Conti"
    GroupingCount
};
// " Utilizzare ".
enum CostAnalysisUse { UseIncome = 0, UseExpense, UseBalance };
// " Grafico ".
enum CostChartKind { ChartPlain = 0, ChartRunningMean, ChartCumulative, ChartWithMean, ChartMovingMean };
// " Ordinare per ... ".
enum CostAnalysisOrder { OrderByLabel = 0, OrderByValue, OrderByPercent, OrderByNone };

// The result grid's columns.
enum CostAnalysisColumn { AnColLabel = 0, AnColValue, AnColPercent, AnColActive, AnColNumber, AnColumnCount };

// One collected registration.
struct RecListaCli {
    double Prezzo = 0;  // Qta x Prz, rounded as the sheets round it
    qint32 gg = 0;
    qint32 mm = 0;
    qint32 aa = 0;
    QString NumConto;  // the site path
    TSCMOV Codice;
    bool EntrateOk = false;
};

// What the window's controls hold.
struct CostAnalysisSettings {
    DateParts from;
    DateParts to;
    QString title;             // "Titolo"
    bool createTitle = false;  // "crea "
    int grouping = GroupMonth;
    int use = UseExpense;
    int chartKind = ChartPlain;
    int meanCount = 3;           // "media di", 1 to 100
    bool addToPrevious = false;  // "Somma ai dati precedenti"
    bool difference = false;     // "Differenza valore - media"
    bool useFilter = false;      // "utilizza filtro"
    bool different = false;      // "diversi"
    QString filter;
    bool regroup = false;                    // "Ragguppa"
    std::array<bool, 5> positions{};         // ticked: that code position does not count
    std::array<bool, CostAnalysisSites> siteTicked{};
    std::array<QString, CostAnalysisSites> sites;
    int chartLabels = 1;  // CostChartLabels
    int labelLength = 15;
    bool divide = false;
    QString divisorText = QStringLiteral("1");
    int order = OrderByNone;
    bool ascending = false;  // "ordinamento crescente"
    bool sortNext = false;   // "ordinare le successive analisi"
};

struct CostAnalysisSlot {
    QString label;
    double amount = 0;
};

// The window's state for one opening.
struct CostAnalysisState {
    CostAnalysisSettings settings;
    // The collection and what it was collected for: it is read again only when one of these
    // changes.
    std::vector<RecListaCli> collected;
    bool collectedValid = false;
    DateParts collectedFrom;
    DateParts collectedTo;
    QStringList collectedSites;  // "" for an unticked box
    // The 300 slots as accumulated: "Somma ai dati precedenti" adds to them. The shown table
    // is made from them anew by every run, so adding again lands on the same periods.
    std::vector<CostAnalysisSlot> accumulated = std::vector<CostAnalysisSlot>(CostAnalysisSlotCount);
    std::vector<CostAnalysisSlot> table;  // the rows shown
    int groupingRun = -1;                 // the grouping of the last run; -1 before it
    TextGrid grid;
    int analysed = 0;  // "Movimenti analizzati:"
    QString period;    // "dal ... al ..."
    QString caption = QStringLiteral("Analisi");
    // The title box and the header lines of the last run, which the print names.
    QString printTitle;
    QStringList printHeader;
    QStringList damaged;  // sheets that did not read whole in the last collection: nothing was collected
};

// The date range remembered while the program runs (1 January to 31 December of CostYear on
// the first opening).
extern bool CostAnalysisRangeKept;
extern DateParts CostAnalysisFrom;
extern DateParts CostAnalysisTo;
void ResetCostAnalysisMemory();

QString CostGroupingName(int grouping);  // the " Raggruppati per " item
QString CostGroupingHeader(int grouping);  // the first heading after a run
QString CostUseName(int use);
// The chart kind's label: blank, "Grafico a valori medi", ...
QString CostChartKindLabel(int kind);

// A period slot (1-based, may fall outside 1..300) and its label for a registration dated
// d/m/y in a range starting in month m0 of year y0. Not for "Codici" and "Conti".
int CostPeriodSlot(int grouping, int d, int m, int y, int m0, int y0);
QString CostPeriodLabel(int grouping, int d, int m, int y);

// Opening: the last collection forgotten, the grid emptied with its headings, the dates the
// remembered ones, the preferences into the settings.
void PrepareCostAnalysis(CostAnalysisState& state);
// The grid's headings before a run (first heading empty) or after it.
void SetCostAnalysisHeadings(CostAnalysisState& state, bool afterRun);

// The preferences from the settings into the last-use options; a divisor that does not read
// is reported (TextToFloatMsg) and becomes 0.
void StoreCostAnalysisPreferences(const CostAnalysisSettings& settings);

// Collects the registrations of the ticked sites over the range (a site ticked twice counts
// once). A damaged sheet would leave its month counted in part: the collection then stays
// empty and the damaged sheets are gathered into state.damaged.
void CollectCostRegistrations(CostAnalysisState& state);
// The message of an analysis refused for its damaged sheets: each named, and that nothing was
// computed.
QString CostAnalysisRefusal(const CostAnalysisState& state);
// Whether a registration takes part with the settings (use, zero amount, code filter).
bool CostRegistrationSelected(const RecListaCli& r, const CostAnalysisSettings& settings, const QString& pattern);

// "Elabora": the whole run. False when it stopped (a question answered no, a wrong range, a
// damaged sheet). A damaged sheet is named (CostAnalysisRefusal) and leaves the window as
// before any run: no rows, no slots to add to, nothing to print or chart.
bool RunCostAnalysis(CostAnalysisState& state);

// The shown table into the grid: heading, rows, total row. The total is the sum of the
// rounded amounts the rows show.
void FillCostAnalysisGrid(CostAnalysisState& state);
// The last result row (0 when there is none); the total row comes after it.
int CostAnalysisLastRow(const CostAnalysisState& state);
// Sorts rows 1 to the last result row by the order chosen (the total row stays last).
void SortCostAnalysis(CostAnalysisState& state);
// Switches the "Attivo" cell of a result row between "Si" and "No".
void ToggleCostAnalysisRow(CostAnalysisState& state, int row);

// --- Charts ----------------------------------------------------------------------------------

struct CostChartData {
    QString title;
    QList<ChartDataPair> pairs;
    int activeRows = 0;
    int pointsPerSeries = 0;
};
// The pairs of "DGrafico.Tmp" for a single or a multiple chart, from the grid.
CostChartData CostAnalysisChartData(const CostAnalysisState& state, bool multiple);
// Points per series of the multiple charts.
int CostChartPointsPerSeries(int grouping, int chartKind, int activeRows);
// The computed values of a chart kind over the amounts of the active rows (the plain kind
// gives the amounts).
std::vector<double> CostChartValues(int kind, const std::vector<double>& amounts, int meanCount, bool difference);

// --- Configurations "~03" ------------------------------------------------------------------

inline constexpr char CostAnalysisConfigExt[] = "~03";
QStringList CostAnalysisConfigLines(const CostAnalysisSettings& settings);
// Reads the settings of a configuration's lines; false when a number did not read (the
// others are taken all the same, the bad ones as 0).
bool ReadCostAnalysisConfigLines(const QStringList& lines, CostAnalysisSettings& settings);
// Writes or reads a file, naming the file when it cannot be written or read.
bool SaveCostAnalysisConfig(const QString& path, const CostAnalysisSettings& settings);
bool LoadCostAnalysisConfig(const QString& path, CostAnalysisSettings& settings);

// --- Print ------------------------------------------------------------------------------------

// The header lines of the print: the period line, then one per ticked site box.
QStringList CostAnalysisPrintHeader(const QString& period, const CostAnalysisSettings& settings);
// "Stampa dati analisi": the grid through the report service (report 15); after a run refused
// for damaged sheets nothing is printed and the sheets are named again.
void PrintCostAnalysis(CostAnalysisState& state);

}  // namespace quib

#pragma once
// The recap of a bill ("Riepilogo"): the works amount, the variation of the tender, the
// safety and labour shares, the net amount, the sums at disposal, the technical fees and the
// grand total, as the recap window shows and edits them. The window's fields are texts here
// (what the user typed, formulas included), so every rule runs without a screen; the window
// shows this state and calls these routines on each event. Its changes go to the summary file.
#include "core/text_grid.h"
#include "estimating/bill_state.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace quib {

// Columns of the two grids: description, percentage, amount. Row 0 is the heading.
inline constexpr int RecapDescColumn = 0;
inline constexpr int RecapPercColumn = 1;
inline constexpr int RecapAmountColumn = 2;
inline constexpr int RecapColumnCount = 3;

// Fee percentages are shown with two decimals whatever the percentage code.
inline constexpr int RecapFeePercentCode = 10;

inline constexpr char RecapTotalPrefix[] = "Totale  ";
inline constexpr char RecapHelpPage[] = "computo\\riepilogo_somme.html";

// Every value of a bill's summary, to put back what a recap closed without storing changed.
struct BillSummarySnapshot {
    std::array<RRiepSomme, BillSumCount> sums;
    std::array<RRiepSomme, BillFeeCount> fees;
    double variation = 0;
    double variantVariation = 0;
    std::array<QString, ComparisonSumCount> comparisonTexts;
    std::array<double, ComparisonSumCount> comparisonProject{};
    std::array<double, ComparisonSumCount> comparisonVariant{};
    double works = 0;
    double safety = 0;
    double labour = 0;
    double net = 0;
    bool autoRecalc = true;
};
BillSummarySnapshot TakeBillSummary();
// "Copia da ...": the bill chosen in the open dialog (in the current bill's folder), without
// its extension; empty when none.
QString ChooseBillToCopyFrom();
void RestoreBillSummary(const BillSummarySnapshot& snapshot);

// What the recap window holds.
struct RecapWindowState {
    QString Caption;        // "Riepilogo - " + the bill's name
    QString WorksText;      // "Importo computo"
    QString PercentText;    // "% " (always the magnitude)
    bool Increase = true;   // "Aumento" checked, else "Ribasso"
    QString SafetyText;     // "Sicurezza"
    QString LabourText;     // "Manodopera"
    QString NetText;        // "Netto"
    QString SafetyCaption;  // "Sicurezza" or "Sicurezza (non soggetta a ribasso)"
    QString LabourCaption;
    TextGrid Sums;           // heading + BillSumCount rows
    TextGrid Fees;           // heading + BillFeeCount rows
    QString TotalText;       // "Totale  " + the grand total
    bool AutoRecalc = true;  // "Ricalcolo automatico"
    // The working copies of the works, safety and labour amounts the computation read last.
    double Works = 0;
    double Safety = 0;
    double Labour = 0;
    // Set while the window is being filled: the variation buttons then do not recompute.
    bool Filling = false;
    // Set by "OK" once the summary is stored.
    bool Result = false;
    // The percentages above 100% of the grids the user confirmed (grid, row and text): asked
    // once each.
    QSet<QString> ConfirmedPercents;
    // Each grid row's percentage as last filled or accepted (index: grid row): what "No" to
    // the large percentage question puts back.
    QStringList SettledSumPercents;
    QStringList SettledFeePercents;

    RecapWindowState();
};

// The fields the recap recomputes on leaving them.
enum class RecapField { Works, Percent, Safety, Labour, Net };
enum class RecapGrid { Sums, Fees };

// Reads the works amount, the percentage and the shares (rewriting them formatted), sets the
// two share captions, and writes the net amount, rounded, into "Netto": BillNetAmount, the
// rule of the summary's load and of the print (the exempt shares are spared a discount and an
// increase alike). Bad numbers (an amount of 10^12 or more included) count 0 and are
// reported; a variation above 100% is refused (said) and "Netto" stays. Returns the net.
double ComputeRecapNet(RecapWindowState& recap);

// The amount of a line with a percentage of base: when the percentage reads as non-zero, the
// percentage of base, formatted (blank when zero); otherwise the amount text as typed. A
// percentage or amount that does not read sets error.
QString PercentOfBase(const QString& percentText, const QString& amountText, double base, bool& error);

// The net amount, then every line with a percentage from its base: the sums from the net
// amount, fee 1 from the works amount, fee 2 from fee 1, fee 3 from fees 1 + 2, fees 4 to 6
// from fee 1. False when a number did not read (reported).
bool RecomputeRecap(RecapWindowState& recap);

// "Totale  " + the net amount and every amount of the two grids. False when a number did not
// read (reported with "calcolo del totale").
bool ShowRecapTotal(RecapWindowState& recap);

// The summary in memory into the fields and grids, with the caption.
void FillRecapWindow(RecapWindowState& recap);

// "OK": recomputes first with automatic recalculation, then the fields into the summary and
// the summary file. Nothing is stored while a number does not read (reported); false then,
// or when the file could not be written (reported): the window stays open.
bool StoreRecapWindow(RecapWindowState& recap);

// A field was left (or Enter or Tab pressed in it): it is rewritten formatted, then with
// automatic recalculation everything is recomputed; without it the total is shown again
// except for the percentage.
void RecapFieldLeft(RecapWindowState& recap, RecapField field);
// With automatic recalculation the whole recap and its total; without it the total only
// when asked.
void RecapFieldChanged(RecapWindowState& recap, bool totalRequest);
// A click on "Aumento" or "Ribasso" (nothing while the window is being filled).
void RecapVariationClicked(RecapWindowState& recap, bool increase);
// Enter or Tab in a grid cell (grid row from 1): "+" takes the text of the cell above; in
// the percentage and amount columns, with automatic recalculation, the line follows its
// base and the total is shown again; the row's numbers are rewritten formatted.
void RecapGridEnter(RecapWindowState& recap, RecapGrid grid, int row, int column);
// "Calcola".
void RecapCalculate(RecapWindowState& recap);

// "Copia da ...": another bill's summary into the window (every value, the works, safety and
// labour amounts included); "OK" then stores it for this bill. False when no bill was chosen.
bool CopyRecapFromBill(RecapWindowState& recap);

// The window: shows the state modally and returns true when closed with "OK" (after a
// successful StoreRecapWindow). The program installs it; without it nothing is shown.
using BillRecapWindowFn = std::function<bool(RecapWindowState&)>;
void SetBillRecapWindow(BillRecapWindowFn window);

// Opens the recap. From the main window the bill is loaded first (rows and summary); from
// the bill editor its summary file is read and the editor's totals replace the stored ones.
// Typed numbers may be formulas while it shows. True when closed with "OK"; closed with
// "&Chiudi" the summary in memory is what it was before the window opened.
bool ShowBillRecap(bool fromMain, double worksTotal, double safetyTotal, double labourTotal);
// The bill editor's "&Riepilogo Somme", with the totals of its grid.
bool ShowBillRecapFromEditor(double worksTotal, double safetyTotal, double labourTotal);
// The main window's "Somme a Disposizione": a bill is chosen when none is current.
void RunBillRecapCommand();

}  // namespace quib

/*
 * Holds the open rebar schedule and its diameter tables as shared globals, with the routines that
 * reset, search, total and sort them. Lookups search the table by diameter and use index 0 for
 * absent, so entry 0 stays blank and entry order doesn't matter to them. The row product is the
 * common rule: it fills a row's quantity and decides which rows the problem text names. Sorting
 * writes its keys into the live rows, orders a copy and puts it back.
 */
#include "accounting/rebar_state.h"

#include "core/dialogs.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "printing/print_layout.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace quib {

RebarRowList RebarRows;
int RebarRowCount = 0;
// Filled through a function whose table is a local static, so the defaults exist whenever this
// initializer runs.
std::array<RebarDiameterEntry, RebarDiameterCount + 1> RebarDiameterTable = DefaultRebarDiameterTable();
std::array<RebarDiameterEntry, RebarPrintDiameterSlots + 1> RebarPrintDiameters{};
int RebarPrintDiameterCount = 0;

const std::array<RebarDiameterEntry, RebarDiameterCount + 1>& DefaultRebarDiameterTable() {
    static const std::array<RebarDiameterEntry, RebarDiameterCount + 1> table = [] {
        static const struct {
            int d;
            double w;
        } kDefaults[RebarDiameterCount] = {
            {5, 0.154},  {6, 0.222},  {7, 0.302},  {8, 0.395},  {9, 0.499},  {10, 0.617}, {11, 0.746}, {12, 0.888},
            {13, 1.04},  {14, 1.21},  {15, 1.39},  {16, 1.58},  {17, 1.78},  {18, 2.0},   {19, 2.23},  {20, 2.47},
            {21, 2.72},  {22, 2.98},  {23, 3.26},  {24, 3.55},  {25, 3.85},  {26, 4.17},  {27, 4.49},  {28, 4.83},
            {29, 5.19},  {30, 5.55},  {32, 6.31},  {33, 6.71},  {34, 7.13},  {35, 7.55},  {36, 7.99},  {37, 8.44},
            {38, 8.9},   {39, 9.38},  {40, 9.86},  {42, 10.9}};
        std::array<RebarDiameterEntry, RebarDiameterCount + 1> t{};
        // The source list counts from 0 and the table from 1: kDefaults[0], 5 mm at 0.154 kg/m,
        // lands in entry 1. Entry 0 keeps its zeros.
        for (int i = 0; i < RebarDiameterCount; ++i) t[i + 1] = {kDefaults[i].d, kDefaults[i].w, 0};
        return t;
    }();
    return table;
}

void SetDefaultRebarDiameterTable() { RebarDiameterTable = DefaultRebarDiameterTable(); }

void FreeRebarRows() {
    RebarRows.clear();
    // The count is a separate variable, not taken from the list, so it has to be zeroed together
    // with it.
    RebarRowCount = 0;
}

void ResetRebarState() {
    FreeRebarRows();
    SetDefaultRebarDiameterTable();
    ClearRebarPrintDiameters(true);
    // Clearing the print entries leaves their count alone, so it is reset here.
    RebarPrintDiameterCount = 0;
}

void RenumberRebarRows() {
    std::int32_t n = 0;
    for (RLfer& row : RebarRows) row.NumProg = ++n;
}

int FindRebarDiameter(int diameter, bool report) {
    // A zeroed entry has diameter 0 and would match a search for 0. Returning first prevents that,
    // and also means no message for such values, even with report set.
    if (diameter < 1) return 0;
    for (int i = 1; i <= RebarDiameterCount; ++i)
        if (RebarDiameterTable[i].Diameter == diameter) return i;
    if (report)
        ErrorBox(QStringLiteral("Diametro (") + QString::number(diameter) + QStringLiteral(") inesistente in tabella"));
    return 0;
}

double GetRebarUnitWeight(int diameter) {
    const int i = FindRebarDiameter(diameter, false);
    // Index 0 means absent, so an unknown diameter weighs 0.0 instead of reading the blank entry.
    return i ? RebarDiameterTable[i].Weight : 0.0;
}

void AddRebarLengthByDiameter(int diameter, double length) {
    if (const int i = FindRebarDiameter(diameter, false)) RebarDiameterTable[i].Length += length;
}

void ClearRebarDiameterTotals() {
    for (RebarDiameterEntry& e : RebarDiameterTable) e.Length = 0;
}

void ClearRebarPrintDiameters(bool withDiameters) {
    for (RebarDiameterEntry& e : RebarPrintDiameters) {
        e.Length = 0;
        if (withDiameters) {
            e.Diameter = 0;
            e.Weight = 0;
        }
    }
}

void SortRebarDiameterTable() {
    // Starts at entry 1 so the unused entry stays in front. Whole entries move, weight and running
    // length included, so an index found before the sort may point to another diameter afterwards.
    std::stable_sort(RebarDiameterTable.begin() + 1, RebarDiameterTable.end(),
                     [](const RebarDiameterEntry& a, const RebarDiameterEntry& b) { return a.Diameter < b.Diameter; });
}

double RebarRowProduct(double psimili, double lungh, double puguali) {
    // Factors are rounded before the zero test, so one that rounds to zero is left out of the
    // product instead of making it zero. With codes that keep these values, 2 similar parts x 1.5
    // m x 10 bars gives 30.
    const double factors[3] = {RoundByCode(Settings.RoundRebarNumbers, psimili),
                               RoundByCode(Settings.RoundRebarLengths, lungh),
                               RoundByCode(Settings.RoundRebarNumbers, puguali)};
    double product = 1;
    // Tells "no factor at all" from a real product of 1, since the product starts at 1.
    bool any = false;
    for (double f : factors) {
        if (!IsNonZero(f)) continue;
        product *= f;
        any = true;
    }
    return any ? RoundByCode(Settings.RoundRebarLengths, product) : 0.0;
}

void CalcRebarRowProduct(RLfer& row) { row.Quant = RebarRowProduct(row.Psimili, row.Lungh, row.Puguali); }

QString RebarRowProblemText(const RebarRowList& rows, bool onlyValid) {
    QStringList unknown, noLength;
    for (const RLfer& row : rows) {
        if (onlyValid && !row.Valido) continue;
        // Rows without a product, such as empty ones, have nothing to weigh and are not reported.
        if (!IsNonZero(RebarRowProduct(row.Psimili, row.Lungh, row.Puguali))) continue;
        if (!FindRebarDiameter(row.Diametro, false))
            unknown << QString::number(row.NumProg) + QStringLiteral(" (") + QString::number(row.Diametro) +
                           QLatin1Char(')');
        // Tested with the same rounding as the product, so a length that rounds to zero counts as
        // missing. This is no alternative to the diameter test: one row can appear in both lists.
        if (!IsNonZero(RoundByCode(Settings.RoundRebarLengths, row.Lungh))) noLength << QString::number(row.NumProg);
    }
    QStringList parts;
    if (!unknown.isEmpty())
        parts << QStringLiteral("Diametro inesistente in tabella, peso nullo, alle righe: ") +
                     unknown.join(QStringLiteral(", "));
    if (!noLength.isEmpty())
        parts << QStringLiteral("Ferri senza lunghezza alle righe: ") + noLength.join(QStringLiteral(", "));
    return parts.join(QLatin1Char('\n'));
}

void ReportRebarRowProblems(const RebarRowList& rows, bool onlyValid) {
    const QString text = RebarRowProblemText(rows, onlyValid);
    if (!text.isEmpty()) ErrorBox(text);
}

void SortRebarRows(int key) {
    // A key outside 1 to 5 changes nothing, not even the order numbers.
    if (key < 1 || key > 5) return;
    for (RLfer& row : RebarRows) {
        // Filled for each key, though only key 1 compares it. Structures that differ only after
        // the 24th character count as equal and keep their order.
        row.CodOrd = row.Struttura6.left(24);
        switch (key) {
        case 2: row.NumOrd = row.Diametro; break;
        case 3: row.NumOrd = row.Lungh; break;
        case 4: row.NumOrd = row.Quant; break;
        case 5: row.NumOrd = row.Figura; break;
        default: row.NumOrd = 0; break;
        }
    }
    const bool ascending = PrintLayout.SortAscending;
    // Bubble passes exchange only rows out of order: a stable sort gives the same order.
    std::vector<RLfer> rows(RebarRows.begin(), RebarRows.end());
    // Descending order swaps the comparison instead of reversing the result, which would also turn
    // round rows with equal keys. Both forms are strict, as std::stable_sort requires.
    std::stable_sort(rows.begin(), rows.end(), [key, ascending](const RLfer& a, const RLfer& b) {
        if (key == 1) {
            const int c = a.CodOrd.compare(b.CodOrd);
            return ascending ? c < 0 : c > 0;
        }
        return ascending ? a.NumOrd < b.NumOrd : a.NumOrd > b.NumOrd;
    });
    // The copy has as many rows as the list, so the list's nodes are overwritten in place. A
    // pointer to a row stays valid but may now show a different row.
    std::copy(rows.begin(), rows.end(), RebarRows.begin());
    // Without renumbering, each row carries its old NumProg to its new place.
    if (PrintLayout.NewProgressiveNumber) RenumberRebarRows();
}

}  // namespace quib

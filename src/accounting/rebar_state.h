#pragma once
// The open rebar schedule in memory: its rows, the table of diameters with their weights per
// metre and running lengths, and the small routines over them. The schedule file and its
// editor build on it.
#include <QString>

#include <array>
#include <cstdint>
#include <list>

namespace quib {

// One row of a rebar schedule.
struct RLfer {
    QString Struttura6;         // structure and position of the bars
    std::int32_t Diametro = 0;  // mm
    std::int32_t Figura = 0;    // figure number
    double Lungh = 0;           // length of one bar, m
    double Psimili = 0;         // similar parts
    double Puguali = 0;         // equal bars
    double Quant = 0;           // total length, m
    std::int32_t NumProg = 0;   // order number
    QString CodOrd;             // text sort key, at most 24 characters
    double NumOrd = 0;          // numeric sort key
    bool Valido = false;        // selected for print
};

// The rows of the open schedule in file order (front: head, back: tail).
using RebarRowList = std::list<RLfer>;
extern RebarRowList RebarRows;
extern int RebarRowCount;

inline RLfer* RebarRowsHead() { return RebarRows.empty() ? nullptr : &RebarRows.front(); }
inline RLfer* RebarRowsTail() { return RebarRows.empty() ? nullptr : &RebarRows.back(); }

// One diameter of the table.
struct RebarDiameterEntry {
    std::int32_t Diameter = 0;  // mm
    double Weight = 0;          // kg/m
    double Length = 0;          // running total length, m
};

inline constexpr int RebarDiameterCount = 36;
inline constexpr int RebarPrintDiameterSlots = 7;
// Entries 1..36 (entry 0 unused).
extern std::array<RebarDiameterEntry, RebarDiameterCount + 1> RebarDiameterTable;
// Entries 1..7: the diameters with a column of their own in the printed schedule.
extern std::array<RebarDiameterEntry, RebarPrintDiameterSlots + 1> RebarPrintDiameters;
extern int RebarPrintDiameterCount;

// The table every new schedule starts from (running lengths 0).
const std::array<RebarDiameterEntry, RebarDiameterCount + 1>& DefaultRebarDiameterTable();
void SetDefaultRebarDiameterTable();

// Start of a run: no rows, the default table.
void ResetRebarState();
void FreeRebarRows();
// NumProg := 1, 2, ... along the list.
void RenumberRebarRows();

// The index 1..36 of the diameter in the table; 0 when below 1 or absent (with report,
// an absence is shown: "Diametro (d) inesistente in tabella").
int FindRebarDiameter(int diameter, bool report);
double GetRebarUnitWeight(int diameter);
// Adds to the diameter's running length; an absent diameter is ignored.
void AddRebarLengthByDiameter(int diameter, double length);
void ClearRebarDiameterTotals();
void ClearRebarPrintDiameters(bool withDiameters);
// By ascending diameter (entries with diameter 0 first).
void SortRebarDiameterTable();

// The product of the non-zero factors (similar parts and equal bars by the numbers' code,
// the length by the lengths' code), rounded as a length; 0 when every factor is zero.
double RebarRowProduct(double psimili, double lungh, double puguali);
void CalcRebarRowProduct(RLfer& row);

// The rows whose weight is not that of their bars: a product with a diameter not in the
// table (it weighs nothing) and bars without a length (the product takes the other factors
// alone: 2 x 0 x 4 is 8 m). One text naming them by order number, empty when none; with
// onlyValid the rows not selected for print are left out.
QString RebarRowProblemText(const RebarRowList& rows, bool onlyValid);
// RebarRowProblemText of the rows, shown (ErrorBox) when not empty.
void ReportRebarRowProblems(const RebarRowList& rows, bool onlyValid);

// Sorts the rows by key 1 structure, 2 diameter, 3 length, 4 product, 5 figure, ascending or
// descending by the print layout in hand; rows with equal keys keep their order. With the
// layout's NewProgressiveNumber the rows are renumbered after.
void SortRebarRows(int key);

}  // namespace quib

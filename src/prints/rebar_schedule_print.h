#pragma once
// The rebar schedule's print ("Libretto dei Ferri", kind 45) on the accounting engine: the
// schedule read again from RebarFile, the rows within the item and diameter ranges, one
// length sub-column per diameter printed (at most seven, in table order), the weight of each
// row, and the totals by diameter with the total weight. No carry lines: the rows take the
// last position of every page too.
//
// Columns (ColumnPrintFlags): 1 "N." left of the description, then 2 "d.", 3 "Parti Simili",
// 4 "Lung.", 5 "N.ferri", 6 the lengths by diameter, 7 "Peso", 8 "Fig."; column 9 is not used.
#include "accounting/rebar_state.h"
#include "prints/accounting_print_engine.h"

#include <QString>

#include <array>
#include <vector>

namespace quib {

inline constexpr char TooManyDiametersMessage[] = "Troppi diametri in stampa";
inline constexpr char TotalWeightCaption[] = "PESO TOTALE FERRO Kg ";

class RebarSchedulePrintEngine : public AccountingPrintEngine {
public:
    RebarSchedulePrintEngine();

    // The options of the layout in hand, from OptionFlags.
    bool SimilarTimesEqual = false;  // "P.Simili + N.Ferri Ug."
    bool HighlightNegative = false;  // "Evidenzia valori negativi"
    bool PrintTotalWeight = false;   // "Riporta Peso Totale"
    // The sum of the printed rows' weights, each rounded.
    double WeightTotal = 0;

    // Composes the schedule of RebarFile with the layout in hand (kind 45 only).
    bool BuildDocument() override;
    void BuildRebarSchedulePages();

    // The diameter sub-column texts of a line of BillLines (ListDiam): one per printed diameter.
    const std::array<QString, 7>& ListDiam(const RigaStLmis& line) const;
    // The export table: one column per printed column, the lengths split by diameter.
    void FillExportTable() const;

    TableSpec MakeTableSpec() const override;

protected:
    void NormaliseOptions() override;
    void DrawHeads() override;
    void DrawBillLine(const RigaStCmet& line) override;

private:
    // AdvanceLine and a line with its diameter texts.
    void scheduleLine(const std::array<QString, 9>& columns, const std::array<QString, 7>& diameters,
                      const QString& description, Tallinea alignment);
    void printRow(const RLfer& row);
    void printTotals();
    // The sub-column (0..6) of a printed diameter; -1 when it has none.
    int diameterSlot(int diameter) const;
    // The left and right edge of sub-column k of column 6.
    std::pair<int, int> diameterSpan(int k) const;

    std::vector<std::array<QString, 7>> listDiam_;  // by index in BillLines
};

// "Stampa" of a rebar schedule: the accounting settings dialog for kind 45 in edit mode, with
// BookFile naming the schedule while it runs (caption, notes, PDF and page-image names). SAL 1
// is the SAL in hand. BookFile is given back on every path; of the book only the works data are
// read (the cover's job), nothing is written, and no definitive print is recorded.
void PrintRebarSchedule();
// The book open when the schedule's print began (blank when none): the run points BookFile at
// the schedule, and the cover shows this book's job, read afresh.
extern QString RebarScheduleBook;

}  // namespace quib

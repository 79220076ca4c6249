#pragma once
// TFormRplSal "Riepilogo Stati di Avanzamento Lavori" without its window: the job's progress
// statements as one table, a row per dated SAL with optional totals, and its print as a grid
// report. It only reads the job: the amounts are rounded in the texts shown, never in
// SalTable, so a later save of the job keeps what was typed.
#include "core/text_grid.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

inline constexpr char SalSummaryCaption[] = "Riepilogo Stati di Avanzamento Lavori";
inline constexpr char SalSummaryTotalsLabel[] = "CalcolaTotali";
inline constexpr char SalSummaryTotalsText[] = "Totali";
inline constexpr int SalSummaryReportNumber = 25;
inline constexpr int SalSummaryColumnCount = 16;
inline constexpr int SalSummaryRowCount = 101;  // the heading row and 100 rows

enum SalSummaryColumn {
    SalSumNumber = 0,      // "N."
    SalSumInterval,        // PeriodUnitName(0): the days to the next SAL
    SalSumDate,            // "data SAL"
    SalSumCertDate,        // "data Certificato"
    SalSumGross,           // "totale lordo SAL"
    SalSumNet,             // "totale netto SAL"
    SalSumCertificate,     // "tot. Certif"
    SalSumRetention,       // "Ritenuta Gar"
    SalSumPolicy,          // "N. Polizza"
    SalSumPolicyDate,      // "data Pol"
    SalSumBook,            // "N.libr"
    SalSumSafety,          // "Sicurezza"
    SalSumLabourPercent,   // "% Manodopera"
    SalSumLabour,          // "Manodopera"
    SalSumAdded,           // "Somme"
    SalSumDeducted,        // "Ritenute"
};

struct SalSummaryState {
    TextGrid Table{SalSummaryRowCount, SalSummaryColumnCount};
    bool Totals = true;  // the box beside "CalcolaTotali"
    int LastRow = 0;     // the last row with a SAL date (0: none)
    int TotalsRow = 0;   // the "Totali" row (0: none shown)
    int Row = 1;         // the cursor
    // The SAL whose figures to date the "Totali" row shows: the last recorded one (0: none).
    int TotalsSal = 0;
    // The recorded SALs whose figures the book no longer gives (sal_records.h), one line each.
    QStringList RecordWarnings;
};

// The headings of the 16 columns.
QStringList SalSummaryHeadings();
// The works data of BookFile loaded, the table filled with the totals box ticked, and the
// records checked against the book.
SalSummaryState OpenSalSummary();
// Empties the rows and fills them from SalTable (the totals as the box says); cursor on row 1.
// The totals of the columns to date are the last recorded SAL's (a SAL dated ahead holds none
// yet); when that is not the last dated row, the "Totali" row names it ("al SAL n").
void FillSalSummary(SalSummaryState& state);
// "Stampa": rows 1 to the last dated row, every column, as grid report 25 titled
// TodayStamp + the caption.
void PrintSalSummary(SalSummaryState& state);

// Shows TFormRplSal (installed by the window).
void ShowSalSummary();
void SetSalSummaryWindow(std::function<void()> window);

}  // namespace quib

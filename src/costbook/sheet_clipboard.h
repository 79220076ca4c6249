#pragma once
// The monthly sheet's operations that leave the grid: copying registrations to the sheet
// clipboard "SchedaPn.tmp" and pasting them back (into any site or month, in this run or a
// later one), and printing the sheet through either renderer of the grid-report service.
#include "core/last_session.h"
#include "costbook/month_sheet.h"

#include <QString>
#include <QStringList>

namespace quib {

// The sheet prints' column choice, kept in the last-use file.
inline QString& CostSheetPrintColumns() { return CostReportColumnKinds[0]; }

// The renderer the sheet print opens on: true the graphic report (at the start of a run),
// false the text report; the renderer last used in the run.
extern bool CostSheetPrintGraphic;

// "  Copia  " (every row) or "   Riga   " (the current row only): the rows whose code and
// annotation are not both blank written to the clipboard through the safe save; with none,
// the clipboard goes. Days outside 0..31 ("data errata") and unreadable numbers ("Dati
// numerici errati", read as 0) are reported after the file is written. The sheet's totals,
// balances and modified state stay. False when the file could not be written (named).
bool CopySheetToClipboard(MonthSheet& sheet, bool currentRowOnly);

// " Incolla ": the clipboard's registrations in its order, from the row after the last used
// row; the grid grows so every one lands. The sheet becomes modified and its totals run to
// the current row. The number pasted; a damaged clipboard is named and pastes what reads.
int PasteSheetClipboard(MonthSheet& sheet);

// The graphic report's footer notes: the totals block as five lines (three, the month's
// alone, while the previous months are not known).
QStringList SheetFooterNoteLines(const SheetTotals& totals);
// The text report's totals block: a blank line, "Totali: ", then four-cell lines of width
// cellWidth each (two cells, the month's alone, while the previous months are not known).
QStringList SheetTotalsBlockLines(const SheetTotals& totals, int cellWidth);
// The totals block's cell width for a report line of lineWidth characters: 24 % of it.
int SheetTotalsCellWidth(int lineWidth);

// "Stampa": the totals over the used rows, the renderer chosen (graphic or text, switching
// as the user asks), the notes files removed, the totals back to the current row. graphic
// is the renderer to open on and comes back as the one last used.
void PrintMonthSheet(MonthSheet& sheet, const QString& title, bool& graphic, bool withTotals);

}  // namespace quib

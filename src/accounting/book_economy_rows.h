#pragma once
// Rows of the measurement book taken from the time-and-materials lists: the total of a half
// month's list as one row ("Totale Lav. in Economia") or its articles, hours summed, as one row
// each ("Riepilogo Lav. in Econ."). The half month is asked through the book grid's prompts.
// No filled row of the book is written over: the rows go into blank rows, and a blank row is
// inserted before every filled row met.
#include "core/text_grid.h"

#include <QList>
#include <QString>

namespace quib {

// "Totale Lav. in Economia": the half month asked, its list's totals texts read
// (TimeMaterialsTotal, TimeMaterialsFrom, TimeMaterialsTo). False when none was chosen, or
// when the half month has no saved list (said).
bool ChooseEconomyListTotals();

// A list built for the book, without its window.
struct EconomyListForBook {
    TextGrid grid;          // the list's table (rows 2 to LastListRow)
    QList<int> materialRows;  // rows whose "Ore" is a quantity
    QString fieldCaption4;  // caption and value of field 4 ("Lavoro in Economia - Lista N.")
    QString fieldValue4;
    bool found = false;     // the half month's list file was there
};
// The half month asked and its list read and built into `list` (the day lists are the list in
// hand until FreeEconomyDayLists). The price column of the open book stays as it was. False
// when none was chosen.
bool OpenEconomyListForBook(EconomyListForBook& list);

// "Totale Lav. in Economia" on the book grid's current row (or a blank row inserted there):
// comment "Lavori in economia dal " + from + "  al " + to, "Num." 1, the list's total as price,
// both dates the last day. True when a row was written.
bool InsertEconomyTotalRow();
// "Riepilogo Lav. in Econ.": from the current row down, one row per article of the list (rows
// of the same codes and price merged, their hours summed), with the article's categories and
// percentages. True when rows were written.
bool InsertEconomySummaryRows();

}  // namespace quib

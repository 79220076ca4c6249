#pragma once
// The saved time-and-materials lists of the current book as the half-month chooser lists
// them: one row per list file, sorted by year, month and half (a month's second half before
// its first), with the chosen half month remembered for the next call, and the deletions.
#include "core/text_grid.h"

#include <QString>

#include <vector>

namespace quib {

// The table's columns.
enum EconomyBrowserColumn {
    BrowserNumberColumn = 0,  // "N."
    BrowserBookColumn,        // "Contabilità": the book part of the file name
    BrowserDaysColumn,        // " Giorni"
    BrowserMonthNameColumn,   // "Mese"
    BrowserYearColumn,        // "Anno"
    BrowserHalfColumn,        // "Q.na": "P" first half, "S" second half
    BrowserMonthColumn,       // "Mese" (number)
    BrowserFileColumn,        // "File"
    BrowserSortKeyColumn,     // hidden
    BrowserColumnCount
};

struct EconomyListFileRow {
    QString path;  // the file
    QString book;  // the name without folder, half, month, year and extension
    int month = 0;
    int year = 0;
    bool firstHalf = true;
    QString sortKey;  // year + month + half digit
};

// The last choice: month 1..12, year (0 until the first call of the run), half.
extern int BrowserMonth;
extern int BrowserYear;
extern bool BrowserFirstHalf;

void ResetEconomyBrowserState();
// At the first call of a run (year 0): today's month and year, first half up to the 15th.
void ProposeTodayInBrowser();

// The lists of the book (path without extension), sorted by their key, stably.
std::vector<EconomyListFileRow> EconomyListFileRows(const QString& bookPath);
// The table: heading row and one row per list (at least 10 rows, blank below the last list).
void FillEconomyBrowserGrid(TextGrid& grid, const std::vector<EconomyListFileRow>& rows);
// EconomyListDescription of the row.
QString EconomyListRowDescription(const EconomyListFileRow& row);

// "Cancella": asks "Confermi la cancellazione della " + the description, erases the file and
// says so. True when erased.
bool DeleteEconomyListRow(const EconomyListFileRow& row);
// "Canc. Tutte": one question, every listed file erased, then the outcome told. The number of
// files erased.
int DeleteAllEconomyLists(const std::vector<EconomyListFileRow>& rows);

}  // namespace quib

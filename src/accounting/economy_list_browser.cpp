/*
 * Turns the file names of a book's saved lists into table rows and deletes those files on request.
 * EconomyListFileRows reads book, half, month and year back out of each name, so no list file is
 * opened; FillEconomyBrowserGrid and both deletions then work on the rows it returned. The
 * deletions take the rows as const and leave them as they are, so rows and table must be read
 * again to show what is gone. The remembered half month is shared global state, and a year of 0
 * means nothing has been chosen yet.
 */
#include "accounting/economy_list_browser.h"

#include "accounting/book_files.h"
#include "accounting/economy_list.h"
#include "core/busy_cursor.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/rounding.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace quib {

namespace {

// Erases a list file; one that stays (a read-only folder) is named in an error, so that it is
// never reported as erased.
bool EraseListFile(const QString& path) {
    const QString real = ResolveExistingPath(path);
    // A path that leads to no file returns false without a message; the error box is kept for a
    // file that exists and cannot be removed.
    if (!QFileInfo(real).isFile()) return false;
    if (QFile::remove(real)) return true;
    ErrorBox(QStringLiteral("Impossibile cancellare il file ") + real);
    return false;
}

}  // namespace

int BrowserMonth = 0;
int BrowserYear = 0;
bool BrowserFirstHalf = true;

void ResetEconomyBrowserState() {
    BrowserMonth = 0;
    BrowserYear = 0;
    BrowserFirstHalf = true;
}

void ProposeTodayInBrowser() {
    // A year already set is kept, so a later call does not overwrite the user's choice;
    // ResetEconomyBrowserState makes the next call propose today again.
    if (BrowserYear != 0) return;
    const DateParts today = TodayDMY();
    BrowserMonth = today.month;
    BrowserYear = today.year;
    BrowserFirstHalf = today.day <= 15;
}

std::vector<EconomyListFileRow> EconomyListFileRows(const QString& bookPath) {
    std::vector<EconomyListFileRow> rows;
    for (const QString& path : BookListFiles(bookPath)) {
        // BookListFiles names only "<book><0|1><mm><yyyy>.L6e".
        const QString name = BareFileName(path);
        // The fields are counted from the end because the book name has no fixed length.
        // "Ponte1032024" has 12 characters: book "Ponte", half digit "1" at position 5, month
        // "03", year "2024". Fewer than 7 characters would make these positions negative.
        const qsizetype n = name.size();
        if (n < 7) continue;
        EconomyListFileRow row;
        row.path = path;
        row.book = name.left(n - 7);
        row.firstHalf = name.at(n - 7) == QLatin1Char('1');
        row.month = name.mid(n - 6, 2).toInt();
        row.year = name.right(4).toInt();
        // Fixed widths with the year first make text order equal date order: March 2024 gives
        // "2024030" for the second half and "2024031" for the first.
        row.sortKey = name.right(4) + name.mid(n - 6, 2) + name.at(n - 7);
        rows.push_back(std::move(row));
    }
    BusyCursor busy;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const EconomyListFileRow& a, const EconomyListFileRow& b) { return a.sortKey < b.sortKey; });
    return rows;
}

void FillEconomyBrowserGrid(TextGrid& grid, const std::vector<EconomyListFileRow>& rows) {
    const int count = int(rows.size());
    grid.resize(std::max(10, count) + 1, BrowserColumnCount);
    grid.clearRange(0, grid.rowCount() - 1);
    const char* headings[] = {"N.", "Contabilità", " Giorni", "Mese", "Anno", "Q.na", "Mese", "File", ""};
    for (int c = 0; c < BrowserColumnCount; ++c) grid.setCell(0, c, QString::fromUtf8(headings[c]));
    for (int r = 1; r < grid.rowCount(); ++r) grid.setCell(r, BrowserNumberColumn, QString::number(r));
    for (int i = 0; i < count; ++i) {
        const EconomyListFileRow& row = rows[std::size_t(i)];
        const int r = i + 1;
        grid.setCell(r, BrowserBookColumn, row.book);
        // The second half ends with the month, so February 2024 shows "16 - 29".
        grid.setCell(r, BrowserDaysColumn,
                     row.firstHalf ? QStringLiteral("  1 - 15")
                                   : QStringLiteral("16 - ") + QString::number(DaysInMonth(row.month, row.year)));
        grid.setCell(r, BrowserMonthNameColumn, MonthName(row.month));
        grid.setCell(r, BrowserYearColumn, QString::number(row.year));
        grid.setCell(r, BrowserHalfColumn, row.firstHalf ? QStringLiteral("P") : QStringLiteral("S"));
        grid.setCell(r, BrowserMonthColumn, IntTo2Digits(row.month));
        grid.setCell(r, BrowserFileColumn, FileNameOf(row.path));
        grid.setCell(r, BrowserSortKeyColumn, row.sortKey);
    }
}

QString EconomyListRowDescription(const EconomyListFileRow& row) {
    return EconomyListDescription(row.month, row.year, row.firstHalf);
}

bool DeleteEconomyListRow(const EconomyListFileRow& row) {
    const QString description = EconomyListRowDescription(row);
    if (!AskYesNo(QStringLiteral("Confermi la cancellazione della ") + description)) return false;
    if (!EraseListFile(row.path)) return false;
    InfoBox(description + QStringLiteral(" Cancellata"));
    return true;
}

int DeleteAllEconomyLists(const std::vector<EconomyListFileRow>& rows) {
    if (!AskYesNo(QStringLiteral("Confermi la cancellazione di tutte le liste in economia visualizzate in tabella")))
        return 0;
    int erased = 0;
    // A file that cannot be erased does not stop the loop; it is left out of the count and the
    // next one is tried.
    for (const EconomyListFileRow& row : rows)
        if (EraseListFile(row.path)) ++erased;
    InfoBox(erased > 0 ? QStringLiteral("Tutte le liste in economia sono state cancellate")
                       : QStringLiteral("Nessuna lista è stata trovata"));
    return erased;
}

}  // namespace quib

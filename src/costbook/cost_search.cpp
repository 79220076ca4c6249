/*
 * Lists cost registrations in a grid, then groups, sorts, thins, totals and prints them, and
 * stores the search settings. RunCostSearch reads the sheets through VisitCostRange, filters each
 * registration and appends it with AddCostSearchRow; MakeCostSearchTotals then writes two rows
 * below the last one. Row 0 holds the headers, rows 1 to results the list, and rowDates has one
 * entry per grid row, so a change to the rows must be made in both. Once listed, deleting,
 * grouping and totalling work from the amounts' cell text, not from the registrations.
 */
#include "costbook/cost_search.h"

#include "core/config_sets.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "costbook/cost_files.h"
#include "costbook/cost_range.h"
#include "printing/grid_print_service.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace quib {

CostRangeMemory CostSearchRange;

namespace {

int SearchAmountCode() { return Settings.RoundBillAmounts; }

// After the call at least two rows follow the given one, which is the room the two total rows
// need. In a grid of 30 rows, row 27 changes nothing and row 28 makes it 78.
void EnsureRows(CostSearch& search, int row) {
    // A result that comes within two rows of the end makes room for fifty more.
    if (row >= search.grid.rowCount() - 2) search.grid.setRowCount(row + kCostSearchGrowRows);
    search.rowDates.resize(std::size_t(search.grid.rowCount()));
}

// Reads an amount cell; blank reads 0.
bool ReadAmount(const QString& text, double& value) {
    if (TrimBlanks(text).isEmpty()) {
        value = 0;
        return true;
    }
    return ParseNumber(text, SearchAmountCode(), value);
}

// The "Saldo" of rows 1 to the last result again, each the one above plus its "Entrate" less
// its "Uscite" as shown: after rows are removed it runs over the rows left, down to the total.
void MakeRunningBalance(CostSearch& search) {
    TextGrid& g = search.grid;
    double balance = 0;
    for (int row = 1; row <= search.results; ++row) {
        double in = 0, out = 0;
        // An amount that does not read is reported by the totals that follow.
        ReadAmount(g.cellText(row, SearchIncome), in);
        ReadAmount(g.cellText(row, SearchExpense), out);
        balance = RoundByCode(SearchAmountCode(), balance + in - out);
        g.setCell(row, SearchBalance, FormatNumber(SearchAmountCode(), false, balance));
    }
    search.balance = balance;
}

}  // namespace

CostSearch::CostSearch() { ClearCostSearch(*this); }

QStringList CostSearchHeaders() {
    return {QStringLiteral("Data"),   QStringLiteral("Cod"),     QStringLiteral("Annotazione"),
            QStringLiteral("U.M."),   QStringLiteral("Q.tà"),    QStringLiteral("Prezzo"),
            QStringLiteral("Uscite"), QStringLiteral("Entrate"), QStringLiteral("Saldo"),
            QStringLiteral("N.")};
}

// The sort column, its direction and the damaged list are left alone: RunCostSearch clears a
// second time after a damaged sheet, and CostSearchRefusal still needs the names.
void ClearCostSearch(CostSearch& search) {
    search.grid = TextGrid(kCostSearchFirstRows, SearchColumnCount);
    search.grid.fixedRows = 1;
    const QStringList headers = CostSearchHeaders();
    for (int c = 0; c < SearchColumnCount; ++c) search.grid.setCell(0, c, headers.at(c));
    search.rowDates.assign(std::size_t(search.grid.rowCount()), DateParts{});
    search.results = 0;
    search.balance = 0;
}

// Done once per search, so the typed texts are normalised and put in upper case here and not again
// for each registration. A ticked box with blank text is not used, since an empty text would be
// contained in every description.
PreparedCostFilter PrepareCostFilter(const CostSearchFilter& filter) {
    PreparedCostFilter p;
    p.pattern = CostCodePattern(filter.codeBox);
    p.description = UpperText(filter.descriptionBox.trimmed());
    p.annotation = UpperText(filter.annotationBox.trimmed());
    p.useCode = filter.byCode && !p.pattern.isEmpty();
    p.useDescription = filter.byDescription && !p.description.isEmpty();
    p.useAnnotation = filter.byAnnotation && !p.annotation.isEmpty();
    p.different = filter.different;
    return p;
}

// With different set, every condition in use must fail, which is not the reverse of the normal
// search: with code E0 and annotation GAS, a registration E01 with annotation LUCE passes neither
// way, as one condition holds and the other does not. With no condition in use, both ways accept
// everything.
bool CostSearchMatches(const RecPNCO& registration, const PreparedCostFilter& filter) {
    const auto codeMatches = [&] { return MatchesCostCodePattern(registration.CMOV, filter.pattern); };
    const auto descriptionMatches = [&] {
        return UpperText(CostCodeDescription(registration.CMOV)).contains(filter.description);
    };
    const auto annotationMatches = [&] { return UpperText(registration.DESCR).contains(filter.annotation); };
    if (!filter.different) {
        if (filter.useCode && !codeMatches()) return false;
        if (filter.useDescription && !descriptionMatches()) return false;
        if (filter.useAnnotation && !annotationMatches()) return false;
        return true;
    }
    if (filter.useCode && codeMatches()) return false;
    if (filter.useDescription && descriptionMatches()) return false;
    if (filter.useAnnotation && annotationMatches()) return false;
    return true;
}

void AddCostSearchRow(CostSearch& search, const DateParts& date, const RecPNCO& r) {
    const int row = ++search.results;
    EnsureRows(search, row);
    TextGrid& g = search.grid;
    g.setCell(row, SearchDate, DateToText(date));
    g.setCell(row, SearchCode, r.CMOV);
    g.setCell(row, SearchAnnotation, r.DESCR);
    g.setCell(row, SearchUnit, r.UM);
    g.setCell(row, SearchQuantity, FormatNumber(Settings.RoundBillQuantities, true, r.Qta));
    g.setCell(row, SearchPrice, FormatNumber(Settings.RoundBillPrices, true, r.Prz));
    // A comment ("X") has no amount: it adds to no total, as in the month's balance.
    double income = 0, expense = 0;
    if (!IsCommentCode(r.CMOV)) {
        const double amount = RegistrationAmount(r.Qta, r.Prz);
        (IsIncomeCode(r.CMOV) ? income : expense) = amount;
        // A code that is neither a comment nor income counts as an expense.
        g.setCell(row, IsIncomeCode(r.CMOV) ? SearchIncome : SearchExpense,
                  FormatNumber(SearchAmountCode(), true, amount));
    }
    search.balance = RoundByCode(SearchAmountCode(), search.balance + income - expense);
    g.setCell(row, SearchBalance, FormatNumber(SearchAmountCode(), false, search.balance));
    g.setCell(row, SearchNumber, QString::number(row));
    search.rowDates[std::size_t(row)] = date;
}

void RunCostSearch(CostSearch& search, const QString& site, const DateParts& from, const DateParts& to,
                   const CostSearchFilter& filter) {
    // Must come before the walk, because the description filter looks codes up in this list; it is
    // freed only after the last flush, which still matches registrations.
    LoadCostCodes(GetCostCodesFileName(site, SiteUsesDefaultCostCodes(site)), true);
    ClearCostSearch(search);
    search.damaged.clear();
    const PreparedCostFilter prepared = PrepareCostFilter(filter);
    // Each month's registrations by day, a day's in sheet order.
    std::vector<RecPNCO> month;
    // Month 0 equals no month of a range, so the first registration always starts a month; the
    // flush it causes finds nothing to list.
    CostRangeMonth current;
    const auto flush = [&] {
        // Sorted by the day as written, then listed with the day clamped: in April a 31 comes
        // after a 30 and both are dated 30 April. The stable sort keeps a day's sheet order.
        std::stable_sort(month.begin(), month.end(),
                         [](const RecPNCO& a, const RecPNCO& b) { return a.gg00 < b.gg00; });
        for (const RecPNCO& r : month) {
            if (!CostSearchMatches(r, prepared)) continue;
            const int day = std::clamp(int(r.gg00), 1, DaysInMonth(current.month, current.year));
            AddCostSearchRow(search, DateParts{day, current.month, current.year}, r);
        }
        month.clear();
    };
    VisitCostRange(
        site, from, to,
        [&](const CostRangeMonth& m, const RecPNCO& r) {
            // The walk gives one month after another, so a different month means the one collected
            // is complete.
            if (!(m == current)) {
                flush();
                current = m;
            }
            month.push_back(r);
        },
        &search.damaged);
    flush();
    // A month read in part would list and total as whole: nothing is listed.
    if (!search.damaged.isEmpty()) ClearCostSearch(search);
    MakeCostSearchTotals(search);
    FreeCostCodes();
}

QString CostSearchRefusal(const CostSearch& search) {
    return DamagedSheetsMessage(search.damaged,
                                QStringLiteral("La ricerca non è stata eseguita: correggere le schede danneggiate"));
}

bool MakeCostSearchTotals(CostSearch& search) {
    TextGrid& g = search.grid;
    double income = 0, expense = 0;
    bool ok = true;
    for (int row = 1; row <= search.results; ++row) {
        double in = 0, out = 0;
        if (!ReadAmount(g.cellText(row, SearchIncome), in) ||
            !ReadAmount(g.cellText(row, SearchExpense), out))
            ok = false;
        income += in;
        expense += out;
    }
    if (!ok) ErrorBox(QStringLiteral("Importo errato"));
    income = RoundByCode(SearchAmountCode(), income);
    expense = RoundByCode(SearchAmountCode(), expense);
    EnsureRows(search, search.results + 1);
    // Totals of an earlier call may still stand below the results, so the rest of the grid is
    // wiped before new ones are written; a label that is now left out would otherwise stay.
    if (search.results + 1 < g.rowCount()) g.clearRange(search.results + 1, g.rowCount() - 1);
    for (int row = search.results + 1; row < g.rowCount(); ++row)
        search.rowDates[std::size_t(row)] = DateParts{};
    // The total rows get no date and no code, which is how LastCostSearchRow tells them from
    // results.
    const int totalRow = search.results + 1;
    const QString in = FormatNumber(SearchAmountCode(), true, income);
    const QString out = FormatNumber(SearchAmountCode(), true, expense);
    g.setCell(totalRow, SearchIncome, in);
    g.setCell(totalRow, SearchExpense, out);
    if (!in.isEmpty() || !out.isEmpty()) g.setCell(totalRow, SearchAnnotation, QStringLiteral("Totale"));
    const double balance = RoundByCode(SearchAmountCode(), income - expense);
    // The balance is shown without a sign, in the column it belongs to: 100 in and 130 out puts 30
    // under "Uscite".
    if (balance > 0)
        g.setCell(totalRow + 1, SearchIncome, FormatNumber(SearchAmountCode(), true, balance));
    else
        g.setCell(totalRow + 1, SearchExpense, FormatNumber(SearchAmountCode(), true, -balance));
    if (!IsZero(balance)) g.setCell(totalRow + 1, SearchAnnotation, QStringLiteral("Saldo"));
    return ok;
}

QString CostSearchResultLine(const CostSearch& search) {
    return QStringLiteral("Trovate ") + IntToTextBlank(search.results) + QStringLiteral(" reg.");
}

// A row below the results can be given too: results then stays as it is, and a total row removed
// this way is written again.
void DeleteCostSearchRow(CostSearch& search, int row) {
    TextGrid& g = search.grid;
    if (row < 1 || row >= g.rowCount()) return;
    g.removeRow(row);
    // A blank row at the end makes up for the one removed, so grid and rowDates keep their length
    // and stay in step.
    g.insertRow(g.rowCount());
    search.rowDates.erase(search.rowDates.begin() + row);
    search.rowDates.emplace_back();
    if (row <= search.results) --search.results;
    MakeRunningBalance(search);
    MakeCostSearchTotals(search);
}

int DeleteCostSearchCode(CostSearch& search, const QString& code) {
    TextGrid& g = search.grid;
    int removed = 0;
    // Runs from the bottom because a removal moves the rows below it up: with matches in rows 2
    // and 3, going down would remove row 2 and pass over the old row 3.
    for (int row = search.results; row >= 1; --row) {
        if (g.cellText(row, SearchCode) != code) continue;
        g.removeRow(row);
        g.insertRow(g.rowCount());
        search.rowDates.erase(search.rowDates.begin() + row);
        search.rowDates.emplace_back();
        --search.results;
        ++removed;
    }
    MakeRunningBalance(search);
    MakeCostSearchTotals(search);
    return removed;
}

// GroupCostSearch also shows the key as the text of the "Data" column, so a change of its form
// changes the grouped list.
QString CostGroupKey(const DateParts& date, CostGrouping grouping) {
    const QString year = QString::number(date.year).rightJustified(4, QLatin1Char('0'));
    const QString month = IntTo2Digits(date.month);
    switch (grouping) {
    case CostGrouping::Day:
        return IntTo2Digits(date.day) + QLatin1Char('/') + month + QLatin1Char('/') + year;
    case CostGrouping::Month: return month + QLatin1Char('/') + year;
    case CostGrouping::Year: return year;
    }
    return QString();
}

// Works in two passes: the rows are first summed into groups in memory, then the grid is emptied
// and filled with one row per group. Clearing earlier would lose the cells being summed.
bool GroupCostSearch(CostSearch& search, CostGrouping grouping, const CostProgress& progress) {
    struct Group {
        QString key;
        DateParts date;
        QString income, expense;
    };
    std::vector<Group> groups;
    // Holds positions in groups, not pointers, because push_back may move the elements.
    QHash<QString, int> byKey;
    TextGrid& g = search.grid;
    bool error = false;
    for (int row = 1; row <= search.results; ++row) {
        const DateParts& date = search.rowDates[std::size_t(row)];
        if (date.month == 0) continue;  // a row without a date has no key
        const QString key = CostGroupKey(date, grouping);
        auto it = byKey.constFind(key);
        if (it == byKey.constEnd()) {
            it = byKey.insert(key, int(groups.size()));
            groups.push_back({key, date, QString(), QString()});
        }
        Group& group = groups[std::size_t(*it)];
        group.income = AddNumberTexts(group.income, g.cellText(row, SearchIncome), SearchAmountCode(), error);
        group.expense = AddNumberTexts(group.expense, g.cellText(row, SearchExpense), SearchAmountCode(), error);
        if (progress) progress(row, search.results);
    }
    if (g.rowCount() > 1) g.clearRange(1, g.rowCount() - 1);
    std::fill(search.rowDates.begin(), search.rowDates.end(), DateParts{});
    search.results = 0;
    search.balance = 0;
    const QString star = QStringLiteral("*");
    for (const Group& group : groups) {
        const int row = ++search.results;
        EnsureRows(search, row);
        g.setCell(row, SearchDate, group.key);
        for (int c : {int(SearchCode), int(SearchUnit), int(SearchQuantity), int(SearchPrice)})
            g.setCell(row, c, star);
        g.setCell(row, SearchAnnotation,
                  grouping == CostGrouping::Day ? WeekdayNameOfText(DateToText(group.date)) : star);
        g.setCell(row, SearchIncome, group.income);
        g.setCell(row, SearchExpense, group.expense);
        double in = 0, out = 0;
        if (!ReadAmount(group.income, in) || !ReadAmount(group.expense, out)) error = true;
        search.balance = RoundByCode(SearchAmountCode(), search.balance + in - out);
        g.setCell(row, SearchBalance, FormatNumber(SearchAmountCode(), false, search.balance));
        g.setCell(row, SearchNumber, QString::number(row));
        // Keeping the first row's date lets a list by day be grouped again by month or year, since
        // that date has the same month and year as its group.
        search.rowDates[std::size_t(row)] = group.date;
    }
    MakeCostSearchTotals(search);
    if (error) ErrorBox(QStringLiteral("Dati numerici errati"));
    return !error;
}

int LastCostSearchRow(const CostSearch& search) {
    for (int row = search.grid.rowCount() - 1; row >= 1; --row)
        if (!TrimBlanks(search.grid.cellText(row, SearchDate)).isEmpty() ||
            !TrimBlanks(search.grid.cellText(row, SearchCode)).isEmpty())
            return row;
    return 0;
}

void SortCostSearch(CostSearch& search, int column) {
    if (column < 0 || column >= SearchColumnCount) return;
    // Choosing another column keeps the direction in force; only a repeat turns it. This comes
    // before the row count is looked at, so it takes effect even with nothing to sort.
    if (column == search.sortColumn) search.ascending = !search.ascending;
    search.sortColumn = column;
    const int last = LastCostSearchRow(search);
    if (last < 2) return;
    // Each element is the old row that goes to the next place: with 3, 1, 2 the old row 3 comes
    // first.
    std::vector<int> order(static_cast<std::size_t>(last));
    std::iota(order.begin(), order.end(), 1);
    const TextGrid& g = search.grid;
    const bool ascending = search.ascending;
    if (column == SearchDate) {
        // By the registrations' own dates: the shown text may be year-first or a group key.
        const auto key = [&](int row) {
            const DateParts& d = search.rowDates[std::size_t(row)];
            return DateSortKey(d.day, d.month, d.year);
        };
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return ascending ? key(a) < key(b) : key(a) > key(b); });
    } else {
        const bool numeric = column >= SearchUnit;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return IsInOrder(numeric, ascending, g.cellText(a, column), g.cellText(b, column));
        });
    }
    // The rows are written to copies because g still reads the old grid; in place, a row could be
    // overwritten before it was moved. The total rows come along in the copy unchanged.
    TextGrid sorted = search.grid;
    std::vector<DateParts> dates = search.rowDates;
    for (int i = 0; i < last; ++i) {
        const int from = order[std::size_t(i)];
        for (int c = 0; c < SearchColumnCount; ++c) sorted.setCell(i + 1, c, g.cellText(from, c));
        dates[std::size_t(i + 1)] = search.rowDates[std::size_t(from)];
    }
    search.grid = std::move(sorted);
    search.rowDates = std::move(dates);
}

QString AddCostRowToSum(const QString& box, const TextGrid& grid, int row, int incomeColumn,
                        int expenseColumn, bool& error) {
    const int code = SearchAmountCode();
    double sum = 0, in = 0, out = 0;
    bool ok = ReadAmount(box, sum);
    ok = ReadAmount(grid.cell(row, incomeColumn), in) && ok;
    ok = ReadAmount(grid.cell(row, expenseColumn), out) && ok;
    error = !ok;
    // A value that does not read leaves the box as it was. Otherwise a box of 100 and a row with
    // 30 under "Uscite" give 70.
    if (!ok) return box;
    return FormatNumber(code, false, sum + in - out);
}

// --- Configuration ---------------------------------------------------------------------------

QStringList CostSearchConfigLines(const CostSearchConfig& c) {
    // Flags, dates and texts go out in the order in which ReadCostSearchConfigLines takes them in.
    // No field names are passed to the writer, so a change to one list needs the same change to
    // the other.
    ConfigSetWriter w;
    for (bool flag : {c.sumRow, c.byCode, c.byDescription, c.byAnnotation, c.printTotals, c.different})
        w.addFlag(flag);
    w.addInt(int(WholeDayNumber(c.from)));
    w.addInt(int(WholeDayNumber(c.to)));
    for (const QString* text :
         {&c.deleteCodeBox, &c.sumBox, &c.codeBox, &c.descriptionBox, &c.annotationBox, &c.siteBox})
        w.addText(TrimBlanks(CleanText(*text)));  // trimmed again: a control dropped may uncover a blank
    w.endFixedPart(ConfigReservedLines(QStringLiteral("~01")));
    return w.lines();
}

bool WriteCostSearchConfig(const QString& path, const CostSearchConfig& config, QString* error) {
    // The lines are the writer's own, closing line included: written as they are.
    return WriteLineFile(path, CostSearchConfigLines(config), error);
}

void ReadCostSearchConfigLines(const QStringList& lines, CostSearchConfig& c, bool& datesOk) {
    ConfigSetReader r(lines);
    for (bool* flag : {&c.sumRow, &c.byCode, &c.byDescription, &c.byAnnotation, &c.printTotals, &c.different})
        *flag = r.readFlag();
    datesOk = true;
    for (DateParts* date : {&c.from, &c.to}) {
        // Compared before and after the read, so a fault in an earlier flag is not put down to the
        // date.
        const bool before = r.faulty();
        const int number = r.readInt();
        if (r.faulty() != before) {
            datesOk = false;
            continue;
        }
        const DateParts d = DateOfWholeDayNumber(number);
        // A number that gives no real date leaves the old value in place, and the fields that
        // follow are still read.
        if (d.month < 1 || d.year < 1) {
            datesOk = false;
            continue;
        }
        *date = d;
    }
    for (QString* text :
         {&c.deleteCodeBox, &c.sumBox, &c.codeBox, &c.descriptionBox, &c.annotationBox, &c.siteBox})
        *text = r.readText();
}

bool ReadCostSearchConfig(const QString& path, CostSearchConfig& config) {
    QStringList lines;
    if (!ReadLineFile(path, lines)) return false;
    bool datesOk = true;
    ReadCostSearchConfigLines(lines, config, datesOk);
    // A bad date is only reported: the other fields have been taken, so the result is still true.
    ReportBadNumber(!datesOk, path);
    return true;
}

}  // namespace quib

namespace quib {

void PrintCostSearch(const CostSearch& search, bool printTotals, const QString& caption) {
    // The job is named by the search and its site, not by the title's day stamp.
    const GridPrintJobScope job(PrintJobTitle(caption, CostSiteFile));
    // The report is printed from ReportGrid, so the copy must come before the size check below,
    // which reads its row count.
    CopyGridToReportGrid(search.grid);
    int lastRow = search.results;
    int bodyEnd = 0;
    // With 5 results the print runs to row 7 and its body ends at row 5; without room for both
    // total rows it stops at the results.
    if (printTotals && search.results + 2 < ReportGrid.rowCount()) {
        lastRow = search.results + 2;
        bodyEnd = search.results;
    }
    PrintGrid(ReportGrid, 13, 0, SearchBalance, 0, lastRow, bodyEnd, ReportLeftAlignedColumns(13),
              ReportColumnFlags(13), TodayStamp() + caption, QString(), QString());
}

}  // namespace quib

/*
 * Sums amounts under three levels of code in text tables that serve both as the working store and
 * as what is shown. Each addition looks up the line of its code, reads the formatted sum back from
 * the cell, adds to it and writes it again, so reading and writing must use the same AmountCode
 * from one reset to the next. The shares and total lines can only be written once the additions
 * are over, and names are filled in after them. All of it works on the one global CategoryTotals,
 * so a reset for one document discards the totals of another.
 */
#include "estimating/category_totals.h"

#include "core/dialogs.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "pricelists/categories.h"

namespace quib {

CategoryTotalsData CategoryTotals;

namespace {

CategoryTotalsViewer Viewer;

const char* const CategoryCodeHeadings[CategoryTotalsPageCount] = {"Corpi", "Cat", "Sub"};

// Heading row and line numbers of a table of `lines` lines; rows added keep their numbers.
void PrepareGrid(int level, TextGrid& grid, int lines) {
    // The extra row is the heading: 181 lines make 182 rows. AddToLevel can get here through
    // EnsureLine with sums already in the table, so the resize has to keep the cells that exist.
    const int old = grid.rowCount();
    if (grid.columnCount() != CategoryTotalsColumnCount || old != lines + 1) {
        grid.resize(lines + 1, CategoryTotalsColumnCount);
    }
    grid.fixedRows = 1;
    grid.setCell(0, TotalsNumberColumn, QStringLiteral("N."));
    grid.setCell(0, TotalsCodeColumn, QString::fromLatin1(CategoryCodeHeadings[level]));
    grid.setCell(0, TotalsDescriptionColumn, QStringLiteral("Descrizione"));
    grid.setCell(0, TotalsShareColumn, QStringLiteral("  %"));
    grid.setCell(0, TotalsAmountColumn, QStringLiteral("Importo"));
    for (int line = 1; line <= lines; ++line) grid.setCell(line, TotalsNumberColumn, QString::number(line));
}

// The row of line `line`, growing the table when it is beyond the last row.
void EnsureLine(int level, TextGrid& grid, int line) {
    if (line >= grid.rowCount()) PrepareGrid(level, grid, line);
}

// Callers pass a code that is not blank; a blank one would match the first free line and leave an
// amount there that the next new code would take over.
void AddToLevel(int level, const QString& code, double amount) {
    TextGrid& grid = CategoryTotals.Grids[std::size_t(level)];
    int line = 1;
    // The first line with this code, or the first free one; lines fill in order of first
    // appearance and are never sorted.
    for (; line < grid.rowCount(); ++line) {
        // Codes are compared as exact text, so "1" and "01" get a line each. When no line matches
        // or is free, the loop ends with line equal to the row count and EnsureLine adds that row.
        const QString lineCode = grid.cell(line, TotalsCodeColumn);
        if (IsBlank(lineCode) || lineCode == code) break;
    }
    EnsureLine(level, grid, line);
    bool bad = false;
    // The running sum lives only in the cell's text and has no more decimals than FormatNumber
    // writes, unlike the lump-sum and measured totals, which stay doubles.
    const double current = TextToFloat(grid.cell(line, TotalsAmountColumn), CategoryTotals.AmountCode, bad);
    if (bad) CategoryTotals.BadNumber = true;
    grid.setCell(line, TotalsCodeColumn, code);
    grid.setCell(line, TotalsAmountColumn, FormatNumber(CategoryTotals.AmountCode, true, current + amount));
}

QString CategoryAmountText(double x) { return FormatNumber(CategoryTotals.AmountCode, false, x); }

}  // namespace

// Pages count from 1 but levels from 0: page 1 shows Grids[0]. Any other page number gives an
// empty caption.
QString CategoryTotalsPageCaption(int page) {
    switch (page) {
    case 1: return QStringLiteral("Corpi d'opera");
    case 2: return QStringLiteral("Categorie");
    case 3: return QStringLiteral("Sub-categorie");
    default: return QString();
    }
}

void ResetCategoryTotals(int amountCode) {
    CategoryTotals.AmountCode = amountCode;
    CategoryTotals.BadNumber = false;
    CategoryTotals.LumpSumTotal = 0;
    CategoryTotals.MeasuredTotal = 0;
    // Without this the next FinishCategoryTotals would return at once and leave the new sums
    // without shares and total line.
    CategoryTotals.Finished = false;
    for (int level = 0; level < CategoryTotalsPageCount; ++level) {
        TextGrid& grid = CategoryTotals.Grids[std::size_t(level)];
        PrepareGrid(level, grid, CategoryTotalsLines);
        // The heading row and the number column are passed over because PrepareGrid has just
        // written them.
        for (int line = 1; line < grid.rowCount(); ++line)
            for (int column = TotalsCodeColumn; column < CategoryTotalsColumnCount; ++column)
                grid.setCell(line, column, QString());
    }
}

void AddToLumpSumOrMeasuredTotal(const QString& lumpSumFlag, double amount) {
    if (TextIsYes(lumpSumFlag))
        CategoryTotals.LumpSumTotal += amount;
    else
        CategoryTotals.MeasuredTotal += amount;
}

void AddToWorkBodyTotal(const QString& code, double amount) {
    // Amounts without a work body are left out here but not in the other two tables, so totals can
    // differ: 100 under code "1" and 50 with no code give 100 for work bodies and 150 for
    // categories.
    if (IsZero(amount) || IsBlank(code)) return;
    AddToLevel(0, code, amount);
}

void AddToCategoryTotal(const QString& code, double amount) {
    if (IsZero(amount)) return;
    // The "0" gives amounts without a code a line of their own; a blank in the code column would
    // mark the line as free.
    AddToLevel(1, IsBlank(code) ? QStringLiteral("0") : code, amount);
}

void AddToSubCategoryTotal(const QString& code, double amount) {
    if (IsZero(amount)) return;
    AddToLevel(2, IsBlank(code) ? QStringLiteral("0") : code, amount);
}

int LastTotalsLine(const TextGrid& grid) {
    // Searching upwards means a blank line in between does not end the table. A total line counts
    // too, as its description is filled although its code is blank: three codes and a total give
    // 4.
    for (int line = grid.rowCount() - 1; line >= 1; --line)
        if (NotBlank(grid.cell(line, TotalsCodeColumn)) || NotBlank(grid.cell(line, TotalsDescriptionColumn)))
            return line;
    return 0;
}

void FinishCategoryTotals() {
    if (CategoryTotals.Finished) return;  // a second showing must not count the total line
    CategoryTotals.Finished = true;
    const int code = CategoryTotals.AmountCode;
    for (int level = 0; level < CategoryTotalsPageCount; ++level) {
        TextGrid& grid = CategoryTotals.Grids[std::size_t(level)];
        const int n = LastTotalsLine(grid);
        double total = 0;
        bool bad = false;
        // The shares need the whole total, hence one pass to add up and a second to divide.
        for (int line = 1; line <= n; ++line)
            total += TextToFloat(grid.cell(line, TotalsAmountColumn), code, bad);
        for (int line = 1; line <= n; ++line) {
            const double amount = TextToFloat(grid.cell(line, TotalsAmountColumn), code, bad);
            // Amounts of 300 and 100 give a total of 400 and shares of 75 and 25. Amounts that
            // cancel out, such as 50 and -50, give a zero total, and the shares are then 0 instead
            // of a division by zero.
            const double share = total == 0 ? 0.0 : amount * 100.0 / total;
            grid.setCell(line, TotalsShareColumn, FormatNumber(Settings.RoundPercentages, false, share));
        }
        if (bad) CategoryTotals.BadNumber = true;
        // Needed when codes fill the table to its last row: the total line then has no row yet.
        EnsureLine(level, grid, n + 1);
        grid.setCell(n + 1, TotalsCodeColumn, QString());
        grid.setCell(n + 1, TotalsDescriptionColumn, QString::fromLatin1(TotalLineCaption));
        // Written as a fixed 100 and not summed from the lines, whose rounded shares may miss it:
        // three equal amounts at two decimals show 33.33 each, 99.99 together.
        grid.setCell(n + 1, TotalsShareColumn, FormatNumber(Settings.RoundPercentages, false, 100));
        grid.setCell(n + 1, TotalsAmountColumn, FormatNumber(code, false, total));
    }
}

void FillCategoryTotalNames() {
    for (int level = 0; level < CategoryTotalsPageCount; ++level) {
        TextGrid& grid = CategoryTotals.Grids[std::size_t(level)];
        for (int line = 1; line < grid.rowCount(); ++line) {
            const QString code = grid.cell(line, TotalsCodeColumn);
            // The total line has a blank code, so stopping here also keeps its caption from being
            // replaced by a category name.
            if (IsBlank(code)) break;
            grid.setCell(line, TotalsDescriptionColumn, GetCategoryName(level, TextToIntOrZero(code)));
        }
    }
}

QString LumpSumTotalText() { return CategoryAmountText(CategoryTotals.LumpSumTotal); }
QString MeasuredTotalText() { return CategoryAmountText(CategoryTotals.MeasuredTotal); }
QString SumTotalText() { return CategoryAmountText(CategoryTotals.LumpSumTotal + CategoryTotals.MeasuredTotal); }

QString CategoryTotalsFooterLines() {
    auto line = [](const char* caption, const QString& value) {
        return AlignRight(QString::fromLatin1(caption), 30) + AlignRight(value, 12);
    };
    return line(LumpSumTotalCaption, LumpSumTotalText()) + QLatin1Char('|') +
           line(MeasuredTotalCaption, MeasuredTotalText()) + QLatin1Char('|') +
           line(SumTotalCaption, SumTotalText());
}

void AddGridRowsToCategoryTotals(const TextGrid& grid, int lastRow, const CategoryTotalsColumns& columns,
                                 bool& badNumber) {
    // Row 0 is the heading. The second bound lets lastRow exceed the grid without reading past its
    // end.
    for (int row = 1; row <= lastRow && row < grid.rowCount(); ++row) {
        const double amount =
            TextToFloat(grid.cell(row, columns.Amount), CategoryTotals.AmountCode, badNumber);
        // One amount goes into the lump-sum or measured split and into each table, so these are
        // parallel breakdowns of the same money and must not be added together.
        AddToLumpSumOrMeasuredTotal(grid.cell(row, columns.LumpSum), amount);
        AddToWorkBodyTotal(grid.cell(row, columns.WorkBody), amount);
        AddToCategoryTotal(grid.cell(row, columns.Category), amount);
        AddToSubCategoryTotal(grid.cell(row, columns.SubCategory), amount);
    }
}

void AddGridGroupsToCategoryTotals(const TextGrid& grid, const BillAmounts& amounts,
                                   const CategoryTotalsColumns& columns) {
    for (const ArticleGroup& group : amounts.groups) {
        // Only this row's flag and codes are read, and the group's amount is already a number, so
        // nothing here can raise a bad-number flag.
        const int row = group.firstPosition;
        AddToLumpSumOrMeasuredTotal(grid.cell(row, columns.LumpSum), group.amount);
        AddToWorkBodyTotal(grid.cell(row, columns.WorkBody), group.amount);
        AddToCategoryTotal(grid.cell(row, columns.Category), group.amount);
        AddToSubCategoryTotal(grid.cell(row, columns.SubCategory), group.amount);
    }
}

void ShowCategoryTotals(int documentSide) {
    CategoryTotals.DocumentSide = documentSide;
    FinishCategoryTotals();
    FillCategoryTotalNames();
    // Tested after FinishCategoryTotals because that step reads every amount again and can raise
    // the flag itself.
    if (CategoryTotals.BadNumber) ErrorBox(QStringLiteral("Dati numerici errati"));
    CategoryTotals.CurrentPage = 1;
    // Calling an empty std::function throws, so the viewer is tested first.
    if (Viewer) Viewer();
}

void SetCategoryTotalsViewer(CategoryTotalsViewer viewer) { Viewer = std::move(viewer); }

}  // namespace quib

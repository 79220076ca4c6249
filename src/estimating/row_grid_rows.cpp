/*
 * Moves rows between the row list and the text cells of a grid, and computes the figures in
 * between. ShowRowInGrid writes a node's fields as texts and ends in RecomputeRowCells, which
 * derives quantity, amount and share amounts from the cells. SumGridTotals and GridGroupAmounts
 * read the cells again and feed them to a BookGroupSplitter row by row from the top. GridToRowList
 * goes the other way and collects the cells it refuses instead of stopping at the first. The
 * layout supplies the column numbers; for optional fields a negative one means that the grid has
 * no such column.
 */
#include "estimating/row_grid_rows.h"

#include "core/dates.h"
#include "core/grid_utils.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/book_amounts.h"
#include "pricelists/article.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>

namespace quib {

namespace {

void SetRowCell(RowGrid& grid, int row, int column, const QString& text) {
    if (column >= 0) grid.cells.setCell(row, column, text);
}

QString PercentText(float percent) { return GridNumberText(Settings.RoundPercentages, percent); }

QString DateText(const RowDate& date) {
    if (!date.isSet()) return QString();
    // Rows share their dates: each date is written once. Day-first texts do not depend on the
    // locale, so only they are kept.
    if (!DayFirstDates) return DateToText(date.Day, date.Month, date.Year);
    static QHash<qint32, QString> texts;
    const qint32 key = PackDate(date.Day, date.Month, date.Year);
    const auto it = texts.constFind(key);
    if (it != texts.constEnd()) return *it;
    // The table is emptied once it holds more than 20000 texts, which bounds its memory; later
    // dates fill it again.
    if (texts.size() > 20000) texts.clear();
    const QString text = DateToText(date.Day, date.Month, date.Year);
    texts.insert(key, text);
    return text;
}

bool IsBook(const RowGridLayout& layout) { return layout.document == RowDocument::Book; }

AmountCodes GridAmountCodes(const RowGridLayout& layout) {
    const RowGridCodes codes = GridCodes(layout);
    return {codes.quantity, codes.price, codes.amount, Settings.RoundPercentages};
}

// The group row of a grid row with its numbers read from the cells.
GroupRow GridGroupRowRead(const RowGrid& grid, int row, bool& badNumber) {
    // A blank row still reaches the splitter, marked as empty, so that the row numbers it is given
    // run on without gaps.
    if (grid.isRowBlank(row)) {
        GroupRow empty;
        empty.empty = true;
        return empty;
    }
    const RowGridLayout& layout = grid.layout();
    const RowGridCodes codes = GridCodes(layout);
    const TextGrid& cells = grid.cells;
    const auto read = [&](int column, int code) {
        return column < 0 ? 0.0 : TextToFloat(cells.cellText(row, column), code, badNumber);
    };
    double quantity = read(layout.quantityColumn, codes.quantity);
    double price = read(layout.priceColumn, codes.price);
    // Figures that are too large are replaced before they reach the group sums, and badNumber
    // tells the caller so.
    HoldRowFigures(quantity, price, codes.amount, badNumber);
    return GridGroupRow(grid, row, quantity, price, read(layout.labourPercentColumn, Settings.RoundPercentages),
                        read(layout.safetyPercentColumn, Settings.RoundPercentages));
}

// The figure of a row beyond LargestFigure, from the values read from its cells (factors,
// the quantity cell, the price): the typed cells first, then what they form.
GridBadCell FigureBeyond(const RowGrid& grid, int row, const std::array<double, GridFactorCount>& factors,
                         double quantityCell, double price) {
    const RowGridLayout& layout = grid.layout();
    const RowGridCodes codes = GridCodes(layout);
    const auto beyond = [&](int column, const QString& text) {
        return GridBadCell{row, column, text, FigureBeyondText()};
    };
    // anyFactor tells a real product from the starting value 1: without it a row with no factors
    // would seem to have a quantity of 1.
    double product = 1;
    bool anyFactor = false;
    for (int i = 0; i < GridFactorCount; ++i) {
        const double factor = factors[std::size_t(i)];
        if (!FigureHeldToTheCent(factor)) return beyond(layout.firstFactorColumn + i, grid.cell(row, layout.firstFactorColumn + i));
        if (IsNonZero(factor)) {
            product *= factor;
            anyFactor = true;
        }
    }
    if (!FigureHeldToTheCent(price)) return beyond(layout.priceColumn, grid.cell(row, layout.priceColumn));
    // With a factor present the quantity cell is ignored, since the product takes its place. The
    // text reported is then the computed quantity, which the cell need not show yet.
    const double quantity = anyFactor ? RoundByCode(codes.quantity, product) : quantityCell;
    if (!FigureHeldToTheCent(quantity))
        return beyond(layout.quantityColumn, anyFactor ? FormatNumber(codes.quantity, false, quantity)
                                                       : grid.cell(row, layout.quantityColumn));
    const double amount = RoundByCode(codes.amount, quantity * price);
    if (!FigureHeldToTheCent(amount)) return beyond(layout.amountColumn, FormatNumber(codes.amount, false, amount));
    // A result whose row is 0 stands for no bad cell; callers test row != 0, which works because
    // data rows start at 1.
    return GridBadCell();
}

}  // namespace

// Forms the figures as RecomputeRowCells does but changes no cell. A cell that does not read is
// not reported here: bad is local and dropped, and only figures that are too large count.
GridBadCell GridRowFigureBeyond(const RowGrid& grid, int row) {
    if (row < 1 || row >= grid.rowCount()) return GridBadCell();
    const RowGridLayout& layout = grid.layout();
    const RowGridCodes codes = GridCodes(layout);
    bool bad = false;
    std::array<double, GridFactorCount> factors{};
    for (int i = 0; i < GridFactorCount; ++i) {
        bool formula = false;
        factors[std::size_t(i)] =
            ParseNumberOrFormula(grid.cell(row, layout.firstFactorColumn + i), codes.quantity, bad, formula);
    }
    const double quantity = TextToFloat(grid.cell(row, layout.quantityColumn), codes.quantity, bad);
    const double price = TextToFloat(grid.cell(row, layout.priceColumn), codes.price, bad);
    return FigureBeyond(grid, row, factors, quantity, price);
}

// Writes straight into the cells without a notice to the observer, and leaves column 1 as it is.
void ShowEmptyRowInGrid(RowGrid& grid, int counter, int row) {
    grid.cells.setCell(row, 0, QString::number(counter));
    for (int c = 2; c < grid.columnCount(); ++c) grid.cells.setCell(row, c, QString());
}

// Fills one grid row from its node. The node changes too, since its quantity is computed and its
// price rounded in place. Rows need to be shown from the top down, because RecomputeRowCells may
// fill an empty price from the row above, which must already hold its own texts.
void ShowRowInGrid(RowGrid& grid, RowList& rows, RowList::iterator it, int counter, int row, double defaultPrice,
                   bool& badNumber) {
    const RowGridLayout& layout = grid.layout();
    const RowGridCodes codes = GridCodes(layout);
    ComputeRowQuantity(rows, it, !IsBook(layout), defaultPrice);
    RowNode& node = *it;
    node.Price = RoundByCode(codes.price, node.Price);
    SetRowCell(grid, row, 0, QString::number(counter));
    SetRowCell(grid, row, layout.commentColumn, GetRowComment(node));
    SetRowCell(grid, row, layout.numericCodeColumn, CodeToText(node.Code));
    const int f = layout.firstFactorColumn;
    const std::array<QString, GridFactorCount> factors = {GetRowNumberText(node), GetRowLengthText(node),
                                                          GetRowWidthText(node), GetRowHeightText(node)};
    bool factorsBlank = true;
    for (int i = 0; i < GridFactorCount; ++i) {
        SetRowCell(grid, row, f + i, factors[std::size_t(i)]);
        if (f >= 0 && NotBlank(factors[std::size_t(i)])) factorsBlank = false;
    }
    SetRowCell(grid, row, layout.measureDateColumn, DateText(node.MeasureDate));
    SetRowCell(grid, row, layout.registerDateColumn, DateText(node.RegisterDate));
    // The quantity as stored: the recomputation below keeps a quantity without factors, and
    // writes its own over it on a row with factors.
    SetRowCell(grid, row, layout.quantityColumn,
               factorsBlank ? GridNumberText(codes.quantity, node.Quantity) : QString());
    SetRowCell(grid, row, layout.priceColumn, FormatNumber(codes.price, true, node.Price));
    // Emptied first, so that no amount of a row shown here earlier remains when RecomputeRowCells
    // cannot form one, as with a factor that does not read and no quantity shown.
    SetRowCell(grid, row, layout.amountColumn, QString());
    SetRowCell(grid, row, layout.labourPercentColumn, PercentText(node.LabourPercent));
    SetRowCell(grid, row, layout.figureColumn, IntToTextOrBlank(node.Figure));
    SetRowCell(grid, row, layout.workBodyColumn, IntToTextOrBlank(CatLevel1(node.CategoryCode)));
    SetRowCell(grid, row, layout.categoryColumn(), IntToTextOrBlank(CatLevel2(node.CategoryCode)));
    SetRowCell(grid, row, layout.subCategoryColumn(), IntToTextOrBlank(CatLevel3(node.CategoryCode)));
    SetRowCell(grid, row, layout.lumpSumColumn,
               node.LumpSum ? QStringLiteral("S") : (IsBook(layout) ? QStringLiteral(" ") : QString()));
    SetRowCell(grid, row, layout.safetyPercentColumn, PercentText(node.SafetyPercent));
    SetRowCell(grid, row, layout.bookNumberColumn, IntToTextOrBlank(node.BookNumber));
    SetRowCell(grid, row, layout.bookPageColumn, IntToTextOrBlank(node.BookPage));
    SetRowCell(grid, row, layout.registerPageColumn, IntToTextOrBlank(node.RegisterPage));
    SetRowCell(grid, row, layout.labourAmountColumn, QString());
    SetRowCell(grid, row, layout.safetyAmountColumn, QString());
    SetRowCell(grid, row, layout.alphaCodeColumn, node.AlphaCode);
    // Reformatting is off because the texts have just been formed from the node. Refusal is off so
    // that a figure beyond the limit does not stop a stored row from showing its quantity and
    // amount.
    RecomputeRowCells(grid, row, false, defaultPrice, badNumber, false);
}

// Once anything is too large the price falls to 0, and with it the amount, while a quantity that
// fits is kept. A quantity of 3 with too large a price comes back as 3 and 0; two figures that fit
// but whose product does not lose only the price.
void HoldRowFigures(double& quantity, double& price, int amountCode, bool& badNumber) {
    if (FigureHeldToTheCent(quantity) && FigureHeldToTheCent(price) &&
        FigureHeldToTheCent(RoundByCode(amountCode, quantity * price)))
        return;
    badNumber = true;
    if (!FigureHeldToTheCent(quantity)) quantity = 0;
    price = 0;
}

// The share is taken from the text of the amount cell, so that cell must be written first. An
// amount of 1250 at 8 percent gives 100.
QString ShareAmountText(const RowGrid& grid, int row, int percentColumn, bool& badNumber) {
    const RowGridLayout& layout = grid.layout();
    const int amountCode = GridCodes(layout).amount;
    const double amount = TextToFloat(grid.cell(row, layout.amountColumn), amountCode, badNumber);
    const double percent = TextToFloat(grid.cell(row, percentColumn), Settings.RoundPercentages, badNumber);
    return GridNumberText(amountCode, amount * percent / 100);
}

// Recomputes one row from its texts. The order of the steps matters, since each may read cells
// that an earlier one has written. articlePrice serves only when the price cell is empty, and
// refuseBeyond makes a figure that is too large leave the quantity and amount untouched. A row
// below 1 stands for the grid's current row.
void RecomputeRowCells(RowGrid& grid, int row, bool reformat, double articlePrice, bool& badNumber,
                       bool refuseBeyond) {
    if (row < 1) row = grid.currentRow();
    if (row < 1 || row >= grid.rowCount()) return;
    const RowGridLayout& layout = grid.layout();
    const RowGridCodes codes = GridCodes(layout);
    TextGrid& cells = grid.cells;
    const int numeric = layout.numericCodeColumn;
    const int alpha = layout.alphaCodeColumn;
    const int priceColumn = layout.priceColumn;
    const int quantityColumn = layout.quantityColumn;
    const int amountColumn = layout.amountColumn;
    const int firstFactor = layout.firstFactorColumn;
    const int lastFactor = firstFactor + GridFactorCount - 1;
    // The row as it was, to tell the grid's observer which cells changed (none while the grid
    // is being filled).
    const bool notify = grid.observer() != nullptr;
    // The cells are written below without notices, so this copy is what the comparison at the end
    // works from.
    QStringList old;
    if (notify)
        for (int c = 0; c < cells.columnCount(); ++c) old << cells.cell(row, c);

    // 1. An empty price: the row above's for the same article, else the article's.
    if (cells.cellText(row, priceColumn).isEmpty()) {
        if (row > 1 && SameTrimmed(cells.cellText(row, numeric), cells.cellText(row - 1, numeric)) &&
            SameTrimmed(cells.cellText(row, alpha), cells.cellText(row - 1, alpha)))
            cells.setCell(row, priceColumn, cells.cell(row - 1, priceColumn));
        else
            cells.setCell(row, priceColumn, GridNumberText(codes.price, articlePrice));
    }
    // 2. A quantity without factors becomes the first factor (on a row of an article).
    bool factorsBlank = true;
    for (int c = firstFactor; c <= lastFactor && factorsBlank; ++c)
        if (NotBlank(cells.cellText(row, c))) factorsBlank = false;
    // Either code makes this a row of an article, unless the layout insists on the one in
    // alphaCodeColumn.
    const bool ofArticle = layout.quantityToFactorNeedsAlphaCode
                               ? NotBlank(cells.cellText(row, alpha))
                               : NotBlank(cells.cellText(row, alpha)) || NotBlank(cells.cellText(row, numeric));
    // Without this move the last branch below would blank a quantity typed by itself. A quantity
    // of 12.50 becomes the first factor, and the product then writes 12.50 back as the quantity.
    if (factorsBlank && NotBlank(cells.cellText(row, quantityColumn)) && ofArticle)
        cells.setCell(row, firstFactor, cells.cell(row, quantityColumn));
    // 3.-5. Price, factors, quantity and amount.
    const double price = TextToFloat(cells.cellText(row, priceColumn), codes.price, badNumber);
    double product = 1;
    bool anyFactor = false;
    // Kept apart from badNumber, which the price may already have raised: only a factor that does
    // not read may hold the quantity back.
    bool badFactor = false;
    std::array<double, GridFactorCount> factors{};
    for (int c = firstFactor; c <= lastFactor; ++c) {
        bool formula = false;
        const double factor =
            ParseNumberOrFormula(cells.cellText(row, c), codes.quantity, badFactor, formula);
        factors[std::size_t(c - firstFactor)] = factor;
        // A zero counts as no factor: 3, 0 and 2 give 6, not 0, and a row with nothing but zeros
        // has no factor at all.
        if (IsNonZero(factor)) {
            product *= factor;
            anyFactor = true;
        }
    }
    badNumber = badNumber || badFactor;
    // A figure the program cannot hold to the cent is refused as a factor that does not read:
    // the row keeps the quantity and amount it had.
    bool beyond = false;
    // Skipped after a factor that does not read, because the product would lack it; that row has
    // its own branch below.
    if (refuseBeyond && !badFactor) {
        bool badQuantity = false;
        const double shown = TextToFloat(cells.cellText(row, quantityColumn), codes.quantity, badQuantity);
        beyond = FigureBeyond(grid, row, factors, shown, price).row != 0;
        badNumber = badNumber || beyond;
    }
    if (beyond) {
        // Nothing formed of the figure refused.
    } else if (badFactor) {
        // A factor that does not read leaves the row's quantity and amount as they were until
        // it is mended: a product of the other factors would be a figure nobody wrote. The
        // amount still follows the quantity shown and the price.
        bool badQuantity = false;
        // With 4 shown and a price of 12.50 the amount becomes 50, whatever the readable factors
        // would give. badQuantity can stay local, since the factor has already raised badNumber.
        const QString shown = cells.cellText(row, quantityColumn);
        const double quantity = TextToFloat(shown, codes.quantity, badQuantity);
        const double amount = RoundByCode(codes.amount, quantity * price);
        if (!badQuantity && NotBlank(shown) && (!refuseBeyond || FigureHeldToTheCent(amount)))
            cells.setCell(row, amountColumn, FormatNumber(codes.amount, true, amount));
    } else if (anyFactor) {
        // The rounded quantity is what gets multiplied, so the amount agrees with the quantity
        // shown. If quantities were kept to two decimals, 0.333 at a price of 100 would give 0.33
        // and 33, not 33.30.
        const double quantity = RoundByCode(codes.quantity, product);
        const double amount = RoundByCode(codes.amount, quantity * price);
        cells.setCell(row, quantityColumn, FormatNumber(codes.quantity, true, quantity));
        cells.setCell(row, amountColumn, FormatNumber(codes.amount, true, amount));
    } else {
        // Reached when the factors are blank and no quantity could be moved into them, and also
        // when they are all zero.
        cells.setCell(row, quantityColumn, QString());
        cells.setCell(row, amountColumn, QString());
    }
    // 6. Share amounts, from the amount as shown.
    cells.setCell(row, layout.labourAmountColumn, ShareAmountText(grid, row, layout.labourPercentColumn, badNumber));
    cells.setCell(row, layout.safetyAmountColumn, ShareAmountText(grid, row, layout.safetyPercentColumn, badNumber));
    // 7. The typed texts in the program's format.
    if (reformat) {
        // A code that does not read keeps its text, so the user can still see and mend it, and
        // raises badNumber. A code of 0 is shown as a blank.
        bool bad = false;
        const int code = TextToInt(cells.cell(row, numeric), bad);
        if (!bad) cells.setCell(row, numeric, code == 0 ? QString() : IntToTextSep(code));
        badNumber = badNumber || bad;
        for (int c = firstFactor; c <= lastFactor; ++c)
            cells.setCell(row, c, FormatNumberOrFormula(cells.cell(row, c), codes.quantity, true));
        cells.setCell(row, priceColumn, NormalizeNumberText(cells.cell(row, priceColumn), codes.price, true));
    }
    if (!notify) return;
    // One notice spans the first to the last changed column: changes in columns 5 and 9 are sent
    // as 5 to 9, with the unchanged ones between.
    int first = -1;
    int last = -1;
    for (int c = 0; c < cells.columnCount(); ++c)
        if (!SameCellText(cells.cellText(row, c), old[c])) {
            if (first < 0) first = c;
            last = c;
        }
    if (first >= 0) grid.notifyCells(row, row, first, last);
}

// Works in two passes. The first walks up from the current row and then down from it, for the
// quantities and prices of that row's article. The second feeds rows 1 to last to the splitter in
// order, which gives the progressive, document, safety and labour totals.
GridTotals SumGridTotals(const RowGrid& grid, int currentRow) {
    GridTotals totals;
    const RowGridLayout& layout = grid.layout();
    const RowGridCodes codes = GridCodes(layout);
    const TextGrid& cells = grid.cells;
    const int numeric = layout.numericCodeColumn;
    const int alpha = layout.alphaCodeColumn;
    const int last = grid.lastFilledRow();
    if (currentRow < 1) currentRow = 1;
    const QString n = TrimBlanks(cells.cell(currentRow, numeric));
    const QString a = TrimBlanks(cells.cell(currentRow, alpha));
    // Rows with neither code must not count as one common article, so a current row without codes
    // matches nothing.
    const bool hasArticle = !(n.isEmpty() && a.isEmpty());
    bool runOpen = true;  // no row of another article met yet walking up from the row
    const auto add = [&](int r, bool walkingUp) {
        if (grid.isRowBlank(r)) return;
        const double q = TextToFloat(cells.cellText(r, layout.quantityColumn), codes.quantity, totals.badNumber);
        const double p = TextToFloat(cells.cellText(r, layout.priceColumn), codes.price, totals.badNumber);
        const double amount = RoundByCode(codes.amount, p * q);
        if (NotBlank(cells.cellText(r, layout.safetyPercentColumn)))
            totals.safetyTotal +=
                TextToFloat(cells.cellText(r, layout.safetyPercentColumn), Settings.RoundPercentages, totals.badNumber) *
                amount / 100;
        if (NotBlank(cells.cellText(r, layout.labourPercentColumn)))
            totals.labourTotal +=
                TextToFloat(cells.cellText(r, layout.labourPercentColumn), Settings.RoundPercentages, totals.badNumber) *
                amount / 100;
        totals.documentTotal += amount;
        const bool sameArticle =
            hasArticle && TrimBlanks(cells.cellText(r, numeric)) == n && TrimBlanks(cells.cellText(r, alpha)) == a;
        if (!walkingUp) {
            if (sameArticle) totals.articleQuantity += q;
            return;
        }
        totals.progressiveTotal += amount;
        if (!sameArticle) {
            runOpen = false;
            return;
        }
        // Take article A in rows 1, 3, 4 and 5 with quantities 2, 3, 1 and 10, article B in row 2,
        // and current row 4. partialQuantity is 1 + 3 = 4, as row 2 closes the run, and
        // articleQuantity is 2 + 3 + 1 + 10 = 16. Blank rows return earlier and do not close the
        // run.
        if (runOpen) totals.partialQuantity += q;
        // The first price other than zero met on the way up becomes the reference. Rows below the
        // current one are not compared with it.
        if (IsZero(totals.referencePrice))
            totals.referencePrice = p;
        else if (FloatsDiffer(p, totals.referencePrice))
            totals.pricesDiffer = true;
        totals.articleQuantity += q;
    };
    for (int r = std::min(currentRow, last); r >= 1; --r) add(r, true);
    for (int r = currentRow + 1; r <= last; ++r) add(r, false);
    // The sums of the article groups: a book's a SAL period at a time.
    const bool book = IsBook(layout);
    const SalPeriods periods;
    BookGroupSplitter splitter(GridAmountCodes(layout));
    // From here on the splitter's figures replace the progressive, document, safety and labour
    // sums of the walk; the article's quantities and prices stay.
    totals.progressiveTotal = 0;
    bool progressiveTaken = false;
    for (int r = 1; r <= last; ++r) {
        // Read just before the first row past the current one is added, so the figure covers rows
        // 1 to currentRow. When no row follows the current one, it is read after the loop instead.
        if (!progressiveTaken && r > currentRow) {
            totals.progressiveTotal = splitter.progressive();
            progressiveTaken = true;
        }
        splitter.add(book ? GridRowPeriod(grid, r, periods) : 0, GridGroupRowRead(grid, r, totals.badNumber), r);
    }
    if (!progressiveTaken) totals.progressiveTotal = splitter.progressive();
    const BookGroups groups = splitter.finish(last + 1);
    totals.documentTotal = groups.amounts.works;
    totals.safetyTotal = groups.amounts.safety;
    totals.labourTotal = groups.amounts.labour;
    return totals;
}

// Period 0 stands for a row without one: no date column, a blank date or a date that does not
// read.
int GridRowPeriod(const RowGrid& grid, int row, const SalPeriods& periods) {
    const int column = grid.layout().measureDateColumn;
    if (column < 0) return 0;
    return DatePeriod(grid.cells.cellText(row, column), periods);
}

int DatePeriod(const QString& dateText, const SalPeriods& periods) {
    RowDate date;
    // A date that does not read is refused when the rows are taken; meanwhile it has no period.
    if (!ReadGridDate(dateText, date) || !date.isSet()) return 0;
    return periods.periodOf(PackDate(date.Day, date.Month, date.Year));
}

GroupRow GridGroupRow(const RowGrid& grid, int row, double quantity, double price, double labourPercent,
                      double safetyPercent) {
    const RowGridLayout& layout = grid.layout();
    const TextGrid& cells = grid.cells;
    GroupRow g;
    g.empty = grid.isRowBlank(row);
    if (g.empty) return g;
    // As GridToRowList reads them; a cell that does not read gives what it leaves in the row.
    bool bad = false;
    const double code = TextToFloat(cells.cellText(row, layout.numericCodeColumn), 0, bad);
    // A code that does not read or lies outside 0 to NoRecord becomes 0. The range is tested
    // before the cast, because converting a double that does not fit the integer is undefined.
    g.code = bad || code < 0 || code > NoRecord ? 0 : std::int32_t(code);
    // Cut to the same length as in GridToRowList, so that the row is grouped by the code its node
    // would hold.
    g.alphaCode = cells.cell(row, layout.alphaCodeColumn).left(RowAlphaCodeChars);
    g.lumpSum = layout.lumpSumColumn >= 0 && TextIsYes(cells.cellText(row, layout.lumpSumColumn)) ? 1 : 0;
    const auto level = [&](int column) {
        if (column < 0) return 0;
        bool levelBad = false;
        const int value = TextToInt(cells.cellText(row, column), levelBad);
        return levelBad ? 0 : value;
    };
    std::int32_t category = 0;
    // One level out of range clears the whole category: 3, 12 and 1005 give 0, not 3 and 12 with
    // the last one missing.
    if (!TryPackCategory(level(layout.workBodyColumn), level(layout.categoryColumn()),
                         level(layout.subCategoryColumn()), category))
        category = 0;
    g.categoryCode = category;
    g.quantity = quantity;
    g.price = price;
    g.labourPercent = labourPercent;
    g.safetyPercent = safetyPercent;
    return g;
}

// Feeds the splitter as the second pass of SumGridTotals does, but only down to lastRow, which is
// cut to the grid.
BillAmounts GridGroupAmounts(const RowGrid& grid, int lastRow, bool& badNumber) {
    const bool book = IsBook(grid.layout());
    const SalPeriods periods;
    BookGroupSplitter splitter(GridAmountCodes(grid.layout()));
    const int last = std::min(lastRow, grid.rowCount() - 1);
    for (int r = 1; r <= last; ++r)
        splitter.add(book ? GridRowPeriod(grid, r, periods) : 0, GridGroupRowRead(grid, r, badNumber), r);
    return splitter.finish(last + 1).amounts;
}

// True does not mean that a date was found: a blank text gives true with an unset date, which is
// why DatePeriod also asks isSet. The date is cleared first, so a text that does not read leaves
// it unset.
bool ReadGridDate(const QString& text, RowDate& date) {
    date = RowDate();
    if (IsBlank(text)) return true;
    const DateParts parts = ParseDate(text);
    if (DateToText(parts).isEmpty()) return false;
    date.Day = std::uint16_t(parts.day);
    date.Month = std::uint16_t(parts.month);
    date.Year = std::uint16_t(parts.year);
    return true;
}

// Reads the grid into rows and gathers the refused cells in bad, so that they can be reported
// together. A row with such cells is still added with whatever could be read, so after a false
// result rows may hold incomplete nodes.
bool GridToRowList(const RowGrid& grid, bool keepBlankRows, RowList& rows, int& currentIndex,
                   std::vector<GridBadCell>& bad, const std::set<int>& leftOut) {
    const RowGridLayout& layout = grid.layout();
    const RowGridCodes codes = GridCodes(layout);
    const auto blank = [&](int r) { return grid.isRowBlank(r) || leftOut.count(r) != 0; };
    // Blank and left-out rows at the end are dropped even with keepBlankRows, which keeps only
    // those above the last filled row.
    const int last = [&] {
        for (int r = grid.rowCount() - 1; r >= 1; --r)
            if (!blank(r)) return r;
        return 0;
    }();
    bad.clear();
    currentIndex = -1;
    const QString notNumber = QStringLiteral("non è un numero");
    const QString notDate = QStringLiteral("non è una data");
    const QString tooLong = QStringLiteral("è un testo troppo lungo per la riga");
    const auto noteBad = [&](int row, int c, const QString& reason) {
        bad.push_back({row, c, grid.cell(row, c), reason});
    };
    rows.clear();
    for (int r = 1; r <= last; ++r) {
        if (!keepBlankRows && blank(r)) continue;
        RowNode node;
        ClearRow(node);
        // Reached only with keepBlankRows: a row left out holds its place as a cleared node, and
        // its cells are neither read nor noted as bad.
        if (leftOut.count(r) != 0) {
            if (currentIndex < 0 && r >= grid.currentRow()) currentIndex = int(rows.size());
            rows.push_back(std::move(node));
            continue;
        }
        const auto number = [&](int c, int code) {
            if (c < 0) return 0.0;
            bool bad = false;
            const double value = TextToFloat(grid.cell(r, c), code, bad);
            if (bad) noteBad(r, c, notNumber);
            return value;
        };
        const auto integer = [&](int c) {
            if (c < 0) return 0;
            bool bad = false;
            const int value = TextToInt(grid.cell(r, c), bad);
            if (bad) noteBad(r, c, notNumber);
            return value;
        };
        // Read as a double so that a code too large for 32 bits can still be compared with
        // NoRecord before it is converted.
        const double code = number(layout.numericCodeColumn, 0);
        if (code < 0 || code > NoRecord) {
            noteBad(r, layout.numericCodeColumn, QStringLiteral("non è un codice valido"));
        } else {
            node.Code = std::int32_t(code);
        }
        node.AlphaCode = grid.cell(r, layout.alphaCodeColumn).left(RowAlphaCodeChars);
        if (!SetRowComment(node, grid.cell(r, layout.commentColumn))) noteBad(r, layout.commentColumn, tooLong);
        for (int i = 0; i < RowFactorCount; ++i) {
            const int c = layout.firstFactorColumn + i;
            const QString text = grid.cell(r, c);
            bool bad = false;
            bool formula = false;
            node.Factors[std::size_t(i)] = ParseNumberOrFormula(text, codes.quantity, bad, formula);
            node.FactorIsFormula[std::size_t(i)] = formula ? 1 : 0;
            if (bad)
                noteBad(r, c, QStringLiteral("non è un numero né una formula"));
            else if (!SetRowText(node, RowTextPart(RowNumberPart + i), text))
                noteBad(r, c, tooLong);
        }
        if (layout.measureDateColumn >= 0) {
            // A measure date that does not read leaves the register date unread too.
            if (!ReadGridDate(grid.cell(r, layout.measureDateColumn), node.MeasureDate))
                noteBad(r, layout.measureDateColumn, notDate);
            else if (layout.registerDateColumn >= 0 &&
                     !ReadGridDate(grid.cell(r, layout.registerDateColumn), node.RegisterDate))
                noteBad(r, layout.registerDateColumn, notDate);
        }
        node.Figure = integer(layout.figureColumn);
        node.Quantity = number(layout.quantityColumn, codes.quantity);
        node.Price = number(layout.priceColumn, codes.price);
        std::array<double, GridFactorCount> factors{};
        for (int i = 0; i < GridFactorCount; ++i) factors[std::size_t(i)] = node.Factors[std::size_t(i)];
        // Cells that each read well can still form too large an amount, so this check adds an
        // entry of its own.
        if (GridBadCell beyond = FigureBeyond(grid, r, factors, node.Quantity, node.Price); beyond.row != 0)
            bad.push_back(std::move(beyond));
        node.LabourPercent = float(number(layout.labourPercentColumn, Settings.RoundPercentages));
        node.SafetyPercent = float(number(layout.safetyPercentColumn, Settings.RoundPercentages));
        const int workBody = integer(layout.workBodyColumn);
        const int category = integer(layout.categoryColumn());
        const int subCategory = integer(layout.subCategoryColumn());
        // A level beyond 999 would spill into the next one.
        if (!TryPackCategory(workBody, category, subCategory, node.CategoryCode)) {
            // Only the levels outside the range are noted: with 3, 12 and 1005 the third cell
            // alone is reported.
            const auto outside = [](int n) { return n < 0 || n > 999; };
            const QString range = QStringLiteral("non è tra 0 e 999");
            if (outside(workBody)) noteBad(r, layout.workBodyColumn, range);
            if (outside(category)) noteBad(r, layout.categoryColumn(), range);
            if (outside(subCategory)) noteBad(r, layout.subCategoryColumn(), range);
        }
        node.LumpSum = layout.lumpSumColumn >= 0 && TextIsYes(grid.cell(r, layout.lumpSumColumn)) ? 1 : 0;
        node.BookNumber = integer(layout.bookNumberColumn);
        node.BookPage = integer(layout.bookPageColumn);
        node.RegisterPage = integer(layout.registerPageColumn);
        node.OrderNumber = integer(0);
        // The index is that of the first kept row at or after the grid's current one. With current
        // row 5 blank and dropped, and rows 1 to 4 and 6 kept, it is 4, the place of row 6. It
        // stays -1 when no such row is kept.
        if (currentIndex < 0 && r >= grid.currentRow()) currentIndex = int(rows.size());
        rows.push_back(std::move(node));
    }
    return bad.empty();
}

QString GridBadCellsMessage(const RowGrid& grid, const std::vector<GridBadCell>& bad, const QString& outcome) {
    QList<BadCellNote> cells;
    cells.reserve(qsizetype(bad.size()));
    for (const GridBadCell& cell : bad) {
        const GridColumn& column = grid.layout().column(cell.column);
        // The short title stands in where a column has no long one, so that the message can still
        // name the column.
        const QString heading = column.longTitle.isEmpty() ? column.shortTitle : column.longTitle;
        cells.push_back({cell.row, heading, cell.text, cell.reason});
    }
    return BadCellsMessage(cells, outcome);
}

}  // namespace quib

/*
 * Describes the columns of the list and of its totals table, blanks both tables with their
 * headings, and decides the look of each cell. The column layout is fixed and built once, while
 * day numbers, weekdays and their colours are worked out at each call from the half month in hand.
 * After a change of half month the headings must therefore be written again, whereas the colours
 * follow by themselves. The two look functions only compute a style from positions and never read
 * the cells.
 */
#include "accounting/economy_list_grid.h"

#include "accounting/economy_list.h"
#include "core/colours.h"
#include "core/dates.h"

#include <algorithm>

namespace quib {

namespace {

const QColor kListNavy{0, 0, 128};
const QColor kListMaroon{128, 0, 0};
const QColor kListGreen{0, 128, 0};
const QColor kListRed{255, 0, 0};

// The price and amount columns stand out a little darker.
QColor ListShaded(const QColor& c) {
    // White becomes 243, 243, 243; the lower limit keeps dark colours from going below zero, which
    // QColor does not accept.
    return QColor(std::max(0, c.red() - 12), std::max(0, c.green() - 12), std::max(0, c.blue() - 12));
}

// The default text colour is an invalid QColor, which EconomyListCellLook takes as "no colour of
// its own".
GridColumn ListGridColumn(const char* title, GridCellKind kind, bool shaded = false, QColor text = QColor()) {
    GridColumn c;
    c.shortTitle = c.longTitle = QString::fromUtf8(title);
    c.kind = kind;
    c.shaded = shaded;
    c.textColour = text;
    return c;
}

// A column's position in the vector is its number, so the calls must follow EconomyListColumn: 4
// columns, 16 days and 6 more make 26. The day columns have no title here because theirs depends
// on the month.
RowGridLayout MakeListLayout() {
    RowGridLayout l;
    l.document = RowDocument::Book;
    l.columns.push_back(ListGridColumn("ord", GridCellKind::RowNumber));
    l.columns.push_back(ListGridColumn("Cod.", GridCellKind::AlphaCode));
    l.columns.push_back(ListGridColumn("Descrizione", GridCellKind::Text));
    l.columns.push_back(ListGridColumn("U.M.", GridCellKind::Text));
    for (int c = ListFirstDayColumn; c <= ListLastDayColumn; ++c) l.columns.push_back(ListGridColumn("", GridCellKind::Quantity));
    l.columns.push_back(ListGridColumn("Ore", GridCellKind::Quantity, false, kListNavy));
    l.columns.push_back(ListGridColumn("GG", GridCellKind::Integer));
    l.columns.push_back(ListGridColumn("Prezzo", GridCellKind::Price, true));
    l.columns.push_back(ListGridColumn("Importo", GridCellKind::Amount, true, kListMaroon));
    l.columns.push_back(ListGridColumn("Descrizione Art.", GridCellKind::Description));
    l.columns.push_back(ListGridColumn("Cod.", GridCellKind::NumericCode));
    l.numericCodeColumn = ListNumericCodeColumn;
    l.alphaCodeColumn = ListCodeColumn;
    // The description role goes to the article text in column 24, not to column 2, where a labour
    // row may also carry a person's name.
    l.descriptionColumn = ListArticleColumn;
    l.quantityColumn = ListHoursColumn;
    l.priceColumn = ListPriceColumn;
    l.amountColumn = ListAmountColumn;
    l.fixedColumns = 1;
    return l;
}

}  // namespace

const RowGridLayout& EconomyListLayout() {
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    static const RowGridLayout layout = MakeListLayout();
    return layout;
}

bool IsNumericListColumn(int column) { return column >= ListFirstDayColumn && column <= ListAmountColumn; }

int ListColumnWeekday(int column) {
    if (column < ListFirstDayColumn || column > ListLastDayColumn) return 0;
    // Column 4 is day index 1 and column 19 is index 16; the range check above keeps other columns
    // from reaching this.
    const int day = EconomyDayNumber(column - 3);
    return day > 0 ? DayOfWeek(day, EconomyListMonth, EconomyListYear) : 0;
}

QColor ListDayColour(int column) {
    switch (ListColumnWeekday(column)) {
    case 6: return kListGreen;
    case 7: return kListRed;
    default: return QColor();
    }
}

// Writes only the two heading rows, so it can be called on a filled table without losing its data.
void SetEconomyListHeadings(TextGrid& grid) {
    const RowGridLayout& l = EconomyListLayout();
    for (int c = 0; c < ListColumnCount; ++c) {
        grid.setCell(0, c, QString());
        grid.setCell(1, c, l.column(c).shortTitle);
    }
    grid.setCell(0, ListNumberColumn, QStringLiteral("N."));
    // This runs after the general loop, which has just put the layout's empty titles into the day
    // columns.
    for (int c = ListFirstDayColumn; c <= ListLastDayColumn; ++c) {
        const int day = EconomyDayNumber(c - 3);
        grid.setCell(0, c, day > 0 ? QString::number(day) : QStringLiteral("*"));
        grid.setCell(1, c, day > 0 ? WeekdayShortName(day, EconomyListMonth, EconomyListYear) : QStringLiteral("*"));
    }
}

void PrepareEconomyListGrid(TextGrid& grid) {
    // A table already larger keeps its size, so the rows BuildEconomyList has added beforehand
    // survive.
    grid.resize(std::max(grid.rowCount(), ListStartRows), ListColumnCount);
    grid.clearRange(0, grid.rowCount() - 1);
    grid.fixedRows = ListHeadingRows;
    grid.fixedColumns = 1;
    SetEconomyListHeadings(grid);
    // Numbers go in after the clearing, which would wipe them; row 2, the first below the
    // headings, shows 1.
    for (int r = ListHeadingRows; r < grid.rowCount(); ++r) grid.setCell(r, ListNumberColumn, QString::number(r - 1));
    grid.setCurrent(ListHeadingRows, ListCodeColumn);
}

void PrepareEconomyTotalsGrid(TextGrid& grid) {
    // Unlike the list table, this one always returns to twelve data rows, even if a longer summary
    // had enlarged it.
    grid.resize(EconomyTotalsDataRows + 1, EconomyTotalsColumnCount);
    grid.clearRange(0, grid.rowCount() - 1);
    grid.fixedRows = 1;
    const char* headings[] = {"Articolo", "Descrizione", "U.M.", "Quantità", "Prezzo", "Importo"};
    for (int c = 0; c < EconomyTotalsColumnCount; ++c) grid.setCell(0, c, QString::fromUtf8(headings[c]));
}

CellStyle EconomyListCellLook(int gridRow, int column, int currentRow) {
    CellStyle style;
    style.align = IsNumericListColumn(column) ? CellAlign::Right : CellAlign::Left;
    style.margin = style.align == CellAlign::Right ? 3 : 2;
    // Headings and row numbers leave here with black text and the table colour, before the
    // stripes, the shading and the day colours are considered.
    if (gridRow < ListHeadingRows || column == ListNumberColumn) {
        style.ownDrawing = false;
        style.text = QColor(0, 0, 0);
        style.background = Colours.Table1;
        return style;
    }
    const RowGridLayout& l = EconomyListLayout();
    // The current row's colour takes the place of the stripe, and the shading comes after it, so
    // price and amount stay darker on the current row too.
    QColor back = gridRow == currentRow ? CurrentRowColour : gridRow % 2 == 0 ? QColor(255, 255, 255)
                                                                              : Colours.Table2.resolved();
    if (l.hasColumn(column) && l.column(column).shaded) back = ListShaded(back);
    style.background = back;
    QColor text = l.hasColumn(column) ? l.column(column).textColour : QColor();
    const QColor day = ListDayColour(column);
    // The weekday colour wins over the column's own, though the two do not meet: the layout gives
    // the day columns no text colour.
    if (day.isValid()) text = day;
    style.text = text.isValid() ? text : QColor(0, 0, 0);
    return style;
}

CellStyle EconomyTotalsCellLook(int gridRow, int column) {
    CellStyle style;
    style.align = column >= EconomyTotalsQuantityColumn ? CellAlign::Right : CellAlign::Left;
    style.margin = style.align == CellAlign::Right ? 3 : 2;
    if (gridRow < 1) {
        style.ownDrawing = false;
        style.text = QColor(0, 0, 0);
        style.background = Colours.Table1;
        return style;
    }
    // Data starts at row 1 here and at row 2 in the list, so odd rows are white in this table and
    // even ones in the other; both begin with a white row.
    QColor back = gridRow % 2 == 1 ? QColor(255, 255, 255) : Colours.Table2.resolved();
    if (column == EconomyTotalsPriceColumn || column == EconomyTotalsAmountColumn) back = ListShaded(back);
    style.background = back;
    style.text = column == EconomyTotalsCodeColumn ? kListNavy : column == EconomyTotalsAmountColumn ? kListMaroon : QColor(0, 0, 0);
    return style;
}

}  // namespace quib

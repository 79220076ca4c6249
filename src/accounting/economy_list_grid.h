#pragma once
// The table of the time-and-materials list: 26 columns, two heading rows (day numbers over
// weekdays; "*" past the half month's days), one row per article and kind of work with one
// column per day, and the look of each cell. The table is built from the day orders; it is
// never typed into.
#include "core/text_grid.h"
#include "estimating/row_grid.h"

namespace quib {

enum EconomyListColumn {
    ListNumberColumn = 0,        // "N." / "ord"
    ListCodeColumn = 1,          // "Cod.": alphanumeric code
    ListDescriptionColumn = 2,   // "Descrizione"
    ListUnitColumn = 3,          // "U.M."
    ListFirstDayColumn = 4,      // day index 1; day index i is column 3 + i
    ListLastDayColumn = 19,      // day index 16
    ListHoursColumn = 20,        // "Ore": sum of the day cells
    ListDaysColumn = 21,         // "GG": days with a value
    ListPriceColumn = 22,        // "Prezzo"
    ListAmountColumn = 23,       // "Importo"
    ListArticleColumn = 24,      // "Descrizione Art."
    ListNumericCodeColumn = 25,  // "Cod.": numeric code
    ListColumnCount = 26
};
inline constexpr int ListHeadingRows = 2;
inline constexpr int ListStartRows = 101;

// The totals table of tab "Totali": 6 columns, 12 data rows under its heading.
enum EconomyTotalsColumn { EconomyTotalsCodeColumn = 0, EconomyTotalsDescriptionColumn, EconomyTotalsUnitColumn, EconomyTotalsQuantityColumn,
                           EconomyTotalsPriceColumn, EconomyTotalsAmountColumn, EconomyTotalsColumnCount };
inline constexpr int EconomyTotalsDataRows = 12;

// The list's column map.
const RowGridLayout& EconomyListLayout();
// Whether a column of the table holds numbers (right-aligned): 4 to 23.
bool IsNumericListColumn(int column);

// The table blank with its headings for the half month in hand and its row numbers (row r
// shows r - 1), at least ListStartRows rows.
void PrepareEconomyListGrid(TextGrid& grid);
// Headings of the day columns: day number over weekday, "*" for an index without a day.
void SetEconomyListHeadings(TextGrid& grid);
// The totals table blank with its headings.
void PrepareEconomyTotalsGrid(TextGrid& grid);

// The weekday (1 Monday .. 7 Sunday) of a day column; 0 for other columns and indexes without a
// day.
int ListColumnWeekday(int column);
// The text colour of a heading or cell of a day column: green on Saturdays, red on Sundays,
// invalid otherwise.
QColor ListDayColour(int column);
// The look of a cell of the table: rows alternating white and Table2, the current row marked,
// price and amount shaded, "Ore" navy, the amount maroon, Saturdays green, Sundays red.
CellStyle EconomyListCellLook(int gridRow, int column, int currentRow);
// The same for the totals table: price and amount shaded, code navy, amount maroon.
CellStyle EconomyTotalsCellLook(int gridRow, int column);

}  // namespace quib

#pragma once
// A document's rows in a row grid, for any column map: how a row is shown in a grid row, how
// a grid row's quantity, amount and shares follow from its factors and price, what the
// totals of the grid are, and how the grid becomes the document's rows again. The columns
// come from the grid's layout, the rounding codes from its document (bill or book).
#include "estimating/article_groups.h"
#include "estimating/row_grid.h"
#include "estimating/row_model.h"

#include <QString>

#include <set>
#include <vector>

namespace quib {

class SalPeriods;  // estimating/book_amounts.h

// The texts of a row in grid row `row`: the row's values with counter (column 0) and the
// quantity, amount and share amounts recomputed from them. The node's quantity and price are
// computed first (ComputeRowQuantity, after its predecessor in the list, with defaultPrice).
void ShowRowInGrid(RowGrid& grid, RowList& rows, RowList::iterator node, int counter, int row,
                   double defaultPrice, bool& badNumber);
// Column 0 := counter, every cell from the first code column on emptied.
void ShowEmptyRowInGrid(RowGrid& grid, int counter, int row);

// Recomputes one grid row: an empty price takes the row above's (same codes) or
// articlePrice; a quantity without factors on a row of an article becomes "Num."; quantity :=
// the product of the non-zero factors, amount := quantity x price; the share amounts. With
// reformat the code, factor and price cells are written again in the program's number
// format. badNumber is set when a cell could not be read. With refuseBeyond, a figure the
// program cannot hold to the cent (GridRowFigureBeyond) counts as a cell that does not read:
// the row's quantity and amount stay as they were; a stored row is shown without it.
void RecomputeRowCells(RowGrid& grid, int row, bool reformat, double articlePrice, bool& badNumber,
                       bool refuseBeyond = true);

// A row's quantity and price as the totals take them: when either, or the amount they form
// (amountCode), is beyond what the program holds to the cent, the row counts as one whose
// number does not read (badNumber set): its price 0, and its quantity too when it is beyond.
void HoldRowFigures(double& quantity, double& price, int amountCode, bool& badNumber);

// The share amounts of a row from its amount and percentages, as texts.
QString ShareAmountText(const RowGrid& grid, int row, int percentColumn, bool& badNumber);

// The totals of the grid for the current row (read from the grid, nothing written).
// They are sums of the document's article groups (estimating/article_groups.h), as the rows
// would have them once saved, a book's split a SAL period at a time (estimating/book_amounts.h):
// the document total, safety and labour are the sums of the groups' figures, the progressive
// total the amount of the groups' rows from row 1 to the current row (each group with its
// rows so far, rounded once).
struct GridTotals {
    double partialQuantity = 0;   // the current article's run of rows up to the row
    double articleQuantity = 0;   // every row of the current article
    double referencePrice = 0;    // the first non-zero price of the article's rows up to the row
    double progressiveTotal = 0;  // amounts of rows 1 to the row
    double documentTotal = 0;
    double safetyTotal = 0;
    double labourTotal = 0;
    bool pricesDiffer = false;  // the article's rows up to the row have different prices
    bool badNumber = false;
};
GridTotals SumGridTotals(const RowGrid& grid, int currentRow);

// What of grid row `row` decides its article group, as GridToRowList would make the row:
// the numeric code, the alphanumeric code, the lump-sum flag and the category cells read
// from the grid; quantity, price and percentages as the caller read them (by their codes).
// A blank row is empty.
GroupRow GridGroupRow(const RowGrid& grid, int row, double quantity, double price, double labourPercent,
                      double safetyPercent);
// The article groups of the grid's rows 1 to lastRow, each group's positions its grid rows;
// a book's a SAL period at a time. The numbers read from the cells (badNumber set when one
// does not read).
BillAmounts GridGroupAmounts(const RowGrid& grid, int lastRow, bool& badNumber);
// The SAL period of a grid row by its measure date (0: none, a bill's row, a date that does
// not read), and of a date as the grid shows it.
int GridRowPeriod(const RowGrid& grid, int row, const SalPeriods& periods);
int DatePeriod(const QString& dateText, const SalPeriods& periods);

// Where a grid cell is (row 0: none).
struct GridCellPosition {
    int row = 0;
    int column = 0;
};

// A cell of the grid that could not become part of a row: where it is, what it held and why
// it was refused ("non è un numero", "non è una data" ...).
struct GridBadCell {
    int row = 0;
    int column = 0;
    QString text;
    QString reason;
};

// The rows of the grid as a document's rows: every row up to the last filled one
// (keepBlankRows) or the rows that are not blank. The rows of leftOut count as blank (kept
// as empty rows with keepBlankRows). A cell that should hold a number or a date and does
// not, or a text that does not fit its row, is listed in bad, in grid order (a bad measure
// date leaves the row's register date unread). currentIndex gets the position in rows of the
// first row built from a grid row at or below the grid's current row (-1: none). True when
// every cell read.
bool GridToRowList(const RowGrid& grid, bool keepBlankRows, RowList& rows, int& currentIndex,
                   std::vector<GridBadCell>& bad, const std::set<int>& leftOut = {});

// The message for the bad cells of a grid, one line a cell naming its row, its column (the
// long heading) and its text, then what was not done (outcome, e.g. "il libretto non è stato
// salvato"): 'Riga 12, data Misura: "32/13/2024" non è una data: il libretto non è stato
// salvato'. Long lists end with how many more cells were bad.
QString GridBadCellsMessage(const RowGrid& grid, const std::vector<GridBadCell>& bad, const QString& outcome);

// The first figure of grid row `row` that the program cannot hold to the cent (beyond
// LargestFigure): a factor, the price, the quantity the factors form (the quantity cell on a
// row without factors) or the amount of quantity x price, as a bad cell whose text is the
// cell's, or the figure formed. Row 0 when every figure is held; cells that do not read are
// left to their own message.
GridBadCell GridRowFigureBeyond(const RowGrid& grid, int row);

// A date cell as a row date: blank gives no date (true); a text that is not a date false.
bool ReadGridDate(const QString& text, RowDate& date);

}  // namespace quib

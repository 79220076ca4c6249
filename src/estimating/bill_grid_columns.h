#pragma once
// The bill of quantities on the row-grid engine: its 20 columns, how a row of the bill is
// shown in a grid row, how a grid row's quantity and amounts follow from its factors and
// price, and the totals the editor's panels show.
#include "estimating/row_grid.h"
#include "estimating/row_model.h"

namespace quib {

inline constexpr int BillGridColumnCount = 20;

// The bill's columns. The two code columns (2 and 19) swap when the alphanumeric code comes
// first (ArticleCodePriority 1): use BillGridLayout's numericCodeColumn/alphaCodeColumn.
enum BillGridColumn {
    BillColNumber = 0,       // "N."
    BillColDescription = 1,  // "Descrizione Lavori"
    BillColFirstCode = 2,
    BillColComment = 3,
    BillColNum = 4,  // "Num."
    BillColLength = 5,
    BillColWidth = 6,
    BillColHeight = 7,
    BillColQuantity = 8,
    BillColPrice = 9,
    BillColAmount = 10,
    BillColLabourPercent = 11,
    BillColWorkBody = 12,
    BillColCategory = 13,
    BillColSubCategory = 14,
    BillColLumpSum = 15,  // "a Corpo": "S" or blank
    BillColSafetyPercent = 16,
    BillColLabourAmount = 17,
    BillColSafetyAmount = 18,
    BillColLastCode = 19,
};

// The bill's columns for a code priority (1: the alphanumeric code in column 2).
RowGridLayout BillGridLayout(int articleCodePriority);

// The texts of a bill row in grid row `row`: the row's values with counter (column 0) and
// the quantity, amount and share amounts recomputed from them. Without a node the row's
// cells from column 2 on are emptied. The node's quantity and price are computed first
// (ComputeRowQuantity, after its predecessor in the list, with defaultPrice).
void ShowBillRowInGrid(RowGrid& grid, RowList& rows, RowList::iterator node, int counter, int row,
                       double defaultPrice, bool& badNumber);
void ShowEmptyBillRowInGrid(RowGrid& grid, int counter, int row);

// Recomputes one grid row: an empty price takes the row above's (same codes) or
// articlePrice; a quantity without factors on a row with a code becomes "Num."; quantity :=
// the product of the non-zero factors, amount := quantity x price; the share amounts. With
// reformat the code, factor and price cells are written again in the program's number
// format. badNumber is set when a cell could not be read.
void RecomputeBillGridRow(RowGrid& grid, int row, bool reformat, double articlePrice, bool& badNumber);

// What the editor's panels show for the current row (read from the grid, nothing written).
struct BillGridTotals {
    double partialQuantity = 0;   // the current article's run of rows up to the row
    double articleQuantity = 0;   // every row of the current article
    double referencePrice = 0;    // the first non-zero price of the article's rows up to the row
    double progressiveTotal = 0;  // amounts of rows 1 to the row
    double billTotal = 0;
    double safetyTotal = 0;
    double labourTotal = 0;
    bool pricesDiffer = false;  // the article's rows up to the row have different prices
    bool badNumber = false;
};
BillGridTotals SumBillGrid(const RowGrid& grid, int currentRow);

}  // namespace quib

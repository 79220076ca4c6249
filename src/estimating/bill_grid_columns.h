#pragma once
// The bill of quantities on the row-grid engine: its 20 columns, how a row of the bill is
// shown in a grid row, how a grid row's quantity and amounts follow from its factors and
// price, and the totals the editor's panels show.
#include "estimating/row_grid.h"
#include "estimating/row_grid_rows.h"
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

// The bill's rows in its grid: the row-grid engine's routines with the bill's columns.
inline void ShowBillRowInGrid(RowGrid& grid, RowList& rows, RowList::iterator node, int counter, int row,
                              double defaultPrice, bool& badNumber) {
    ShowRowInGrid(grid, rows, node, counter, row, defaultPrice, badNumber);
}
inline void ShowEmptyBillRowInGrid(RowGrid& grid, int counter, int row) { ShowEmptyRowInGrid(grid, counter, row); }
inline void RecomputeBillGridRow(RowGrid& grid, int row, bool reformat, double articlePrice, bool& badNumber) {
    RecomputeRowCells(grid, row, reformat, articlePrice, badNumber);
}
using BillGridTotals = GridTotals;
inline BillGridTotals SumBillGrid(const RowGrid& grid, int currentRow) { return SumGridTotals(grid, currentRow); }

}  // namespace quib

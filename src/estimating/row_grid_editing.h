#pragma once
// Editing rules of the row-grid engine that hold for every column map: the "+" copy of the
// cell above, row groups, the room of a row's texts, sorting the grid by one column, the
// rows a document gets back after a round trip through its row file, and batched change
// notices. The bill and the measurement book call them with their own columns.
#include "estimating/row_grid.h"
#include "estimating/row_model.h"

#include <QList>
#include <QString>

namespace quib {

// The first column that holds a row's own data: the row number and the description come
// before it and stay where they are when rows are emptied or copied.
inline constexpr int FirstRowDataColumn = 2;

// --- Cells and rows --------------------------------------------------------------------------

// A cell that holds exactly "+" takes the text of the cell above. Row 1 has only the heading
// above it and is left alone. True when the cell was changed.
bool CopyCellAboveOnPlus(RowGrid& grid, int row, int column);

// Every cell of the row from firstColumn on emptied.
void ClearGridCells(RowGrid& grid, int row, int firstColumn = FirstRowDataColumn);
// The cells of row `from`, from firstColumn on, written into row `to`.
void CopyGridRowCells(RowGrid& grid, int from, int to, int firstColumn = FirstRowDataColumn);

// A new row at `row`: the rows from there on move one down (every column), the grid's last row
// drops out, and the new row keeps the row number and the description of the row that moved
// away, emptied from firstColumn on.
void InsertGridRowAt(RowGrid& grid, int row, int firstColumn = FirstRowDataColumn);

// count empty rows appended below the grid's rows, numbered on in numberColumn (-1: none).
void AppendGridRows(RowGrid& grid, int count, int numberColumn = 0);

// --- Row groups ------------------------------------------------------------------------------

// A range of the row-range dialog that the grid can take: first row 1 or below the last row,
// last row at most the grid's last row, and for a copy (mode 1) a target from 1 to the grid's
// last row + 1.
bool RowRangeFits(const RowGrid& grid, const RowRangeRequest& request);
// The row a copy of the range ends on.
inline int LastTargetRow(const RowRangeRequest& r) { return r.targetRow + (r.lastRow - r.firstRow); }
// Rows first..last copied, from firstColumn on, to the rows from target on, as they were
// before the copy (a target inside the range still receives the original rows). Rows beyond
// the grid are dropped.
void CopyGridRowGroup(RowGrid& grid, int first, int last, int target, int firstColumn = FirstRowDataColumn);
// Rows first..last emptied from firstColumn on.
void ClearGridRowGroup(RowGrid& grid, int first, int last, int firstColumn = FirstRowDataColumn);

// --- Texts of a row --------------------------------------------------------------------------

// The room of the row's texts (the five parts of a row record, 255 characters each, 480
// together) for `text` in `column`: textColumns are the grid columns of the comment and the
// four factors in the row record's order. True when the text fits; room gets how many
// characters the column may hold with the others as they are. A column that is not a text
// column always fits.
bool RowTextFits(const RowGrid& grid, int row, int column, const QString& text, const QList<int>& textColumns,
                 int& room);
// The message a text that does not fit gets.
QString TextTooLongMessage(int room);

// --- Sorting ---------------------------------------------------------------------------------

// Sorts rows firstRow..lastRow of the grid (every column moves with its row) by the texts of
// `column`, as numbers or as upper-cased texts (IsInOrder's rule: two cells that both read as
// numbers compare as numbers, any other pair as texts). Rows with equal keys keep their
// order, ascending or not. True when some row moved.
bool SortGridRows(RowGrid& grid, int column, bool numeric, bool ascending, int firstRow, int lastRow);
// What a sort column holds: numbers (as above), texts, or dates (compared as dates, year
// first; a blank date before every date).
enum class GridSortKey { Number, Text, Date };
bool SortGridRows(RowGrid& grid, int column, GridSortKey key, bool ascending, int firstRow, int lastRow);

// --- Rows as the row file gives them back ------------------------------------------------------

// The rows as a save and a load of the row file would give them: each record through its
// file bytes (strings cut to their capacity, the code page's characters), the empty rows
// dropped, one blank row when none is left, article runs numbered and quantities computed.
void RowsAsReloaded(RowList& rows, bool isBill);

// --- Change notices --------------------------------------------------------------------------

// Collects the cells changed row after row and tells the grid's observer once per run of
// consecutive changed rows (with the widest column span of the run), so that recomputing a
// long grid sends a few notices instead of one per cell.
class GridChangeBatch {
public:
    explicit GridChangeBatch(RowGrid& grid) : grid_(grid) {}
    ~GridChangeBatch() { flush(); }
    GridChangeBatch(const GridChangeBatch&) = delete;
    GridChangeBatch& operator=(const GridChangeBatch&) = delete;

    // Writes the cell without telling the observer; the change is noted when the text differs.
    void setCell(int row, int column, const QString& text);
    // Notes a change made otherwise.
    void note(int row, int column);
    void flush();

private:
    RowGrid& grid_;
    int firstRow_ = -1;
    int lastRow_ = -1;
    int firstColumn_ = 0;
    int lastColumn_ = 0;
};

}  // namespace quib

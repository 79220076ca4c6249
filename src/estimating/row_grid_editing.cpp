/*
 * Edits a RowGrid in place, checking or clamping rows and columns first so that the heading in row
 * 0 keeps its texts. Copies and clears of cells go through a GridChangeBatch, which sends its last
 * notice when it leaves scope. Sorting and inserting write straight into grid.cells and send one
 * notice at the end, while appending sends a reset because the row count changes. RowsAsReloaded
 * works on the row list instead, passing each row that is not empty through its record bytes.
 */
#include "estimating/row_grid_editing.h"

#include "core/codepage.h"
#include "core/dates.h"
#include "core/rounding.h"
#include "core/text.h"
#include "estimating/row_file.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace quib {

// --- Cells and rows --------------------------------------------------------------------------

bool CopyCellAboveOnPlus(RowGrid& grid, int row, int column) {
    if (row < 2 || !grid.cells.contains(row, column)) return false;
    if (grid.cell(row, column) != QStringLiteral("+")) return false;
    grid.setCell(row, column, grid.cell(row - 1, column));
    return true;
}

void ClearGridCells(RowGrid& grid, int row, int firstColumn) {
    if (row < 1 || row >= grid.rowCount()) return;
    GridChangeBatch batch(grid);
    for (int c = std::max(firstColumn, 0); c < grid.columnCount(); ++c) batch.setCell(row, c, QString());
}

void CopyGridRowCells(RowGrid& grid, int from, int to, int firstColumn) {
    if (from < 1 || to < 1 || from >= grid.rowCount() || to >= grid.rowCount() || from == to) return;
    GridChangeBatch batch(grid);
    for (int c = std::max(firstColumn, 0); c < grid.columnCount(); ++c)
        batch.setCell(to, c, grid.cell(from, c));
}

void InsertGridRowAt(RowGrid& grid, int row, int firstColumn) {
    const int last = grid.rowCount() - 1;
    if (row < 1 || row > last) return;
    TextGrid& cells = grid.cells;
    cells.insertRow(row);
    // insertRow has pushed the old last row to index last + 1, and removing it there restores the
    // row count. With rows 0 to 10, inserting at 4 moves row 10 to 11, which then drops out.
    cells.removeRow(last + 1);
    // The new row keeps the number and description of the row that moved away from it.
    for (int c = 0; c < std::min(firstColumn, cells.columnCount()); ++c)
        cells.setCell(row, c, cells.cell(row + 1, c));
    grid.notifyCells(row, last, 0, cells.columnCount() - 1);
}

void AppendGridRows(RowGrid& grid, int count, int numberColumn) {
    if (count <= 0) return;
    const int oldLast = grid.rowCount() - 1;
    bool bad = false;
    int number = numberColumn >= 0 ? TextToInt(grid.cell(oldLast, numberColumn), bad) : 0;
    // Numbering goes on from the last row's own number, so "40" is followed by 41 and 42. A number
    // that does not read or is not positive gives way to the row's index: a grid ending at row 12
    // goes on with 13.
    if (bad || number <= 0) number = oldLast;
    grid.cells.setRowCount(grid.rowCount() + count);
    if (numberColumn >= 0)
        for (int r = oldLast + 1; r < grid.rowCount(); ++r)
            grid.cells.setCell(r, numberColumn, QString::number(++number));
    grid.notifyReset();
}

// --- Row groups ------------------------------------------------------------------------------

bool RowRangeFits(const RowGrid& grid, const RowRangeRequest& r) {
    const int gridLast = grid.rowCount() - 1;
    if (r.firstRow < 1 || r.lastRow < r.firstRow || r.lastRow > gridLast) return false;
    // The target may be the row just below the grid, which does not exist yet. CopyGridRowGroup
    // drops rows beyond the grid, so they have to be appended before the copy.
    if (r.mode == 1 && (r.targetRow < 1 || r.targetRow > gridLast + 1)) return false;
    return true;
}

void CopyGridRowGroup(RowGrid& grid, int first, int last, int target, int firstColumn) {
    first = std::max(first, 1);
    last = std::min(last, grid.rowCount() - 1);
    if (last < first || target < 1) return;
    firstColumn = std::max(firstColumn, 0);
    const int width = grid.columnCount() - firstColumn;
    if (width <= 0) return;
    // Taken whole first: a target inside the range must not copy rows already overwritten.
    std::vector<QString> source;
    source.reserve(std::size_t(last - first + 1) * std::size_t(width));
    for (int r = first; r <= last; ++r)
        for (int c = firstColumn; c < grid.columnCount(); ++c) source.push_back(grid.cell(r, c));
    GridChangeBatch batch(grid);
    std::size_t at = 0;
    for (int r = first; r <= last; ++r) {
        // Copying rows 3 to 5 to target 4 writes old 3 into 4, old 4 into 5 and old 5 into 6.
        // source is read in the order it was filled, so both pairs of loops must run alike.
        const int to = target + (r - first);
        if (to >= grid.rowCount()) break;
        for (int c = firstColumn; c < grid.columnCount(); ++c) batch.setCell(to, c, source[at++]);
    }
}

void ClearGridRowGroup(RowGrid& grid, int first, int last, int firstColumn) {
    first = std::max(first, 1);
    last = std::min(last, grid.rowCount() - 1);
    GridChangeBatch batch(grid);
    for (int r = first; r <= last; ++r)
        for (int c = std::max(firstColumn, 0); c < grid.columnCount(); ++c) batch.setCell(r, c, QString());
}

// --- Texts of a row --------------------------------------------------------------------------

bool RowTextFits(const RowGrid& grid, int row, int column, const QString& text, const QList<int>& textColumns,
                 int& room) {
    room = RowTextPartChars;
    if (!textColumns.contains(column)) return true;
    int others = 0;
    for (int c : textColumns)
        if (c != column) others += int(grid.cell(row, c).size());
    // With 300 characters in the other texts the room is 480 - 300 = 180; with 100 it is the 255
    // of one part. Once the others reach the total it is 0, and only an empty text fits.
    room = std::max(0, std::min(RowTextPartChars, RowTextTotalChars - others));
    return text.size() <= room;
}

QString TextTooLongMessage(int room) {
    return QStringLiteral("Testo troppo lungo: la cella può contenere al massimo %1 caratteri").arg(room);
}

// --- Sorting ---------------------------------------------------------------------------------

namespace {

struct SortCell {
    bool isNumber = false;
    double value = 0;
    QByteArray text;  // upper case, in the code page
};

}  // namespace

bool SortGridRows(RowGrid& grid, int column, bool numeric, bool ascending, int firstRow, int lastRow) {
    return SortGridRows(grid, column, numeric ? GridSortKey::Number : GridSortKey::Text, ascending, firstRow,
                        lastRow);
}

bool SortGridRows(RowGrid& grid, int column, GridSortKey sortKey, bool ascending, int firstRow, int lastRow) {
    const bool numeric = sortKey == GridSortKey::Number;
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, grid.rowCount() - 1);
    if (lastRow <= firstRow || column < 0 || column >= grid.columnCount()) return false;
    const int n = lastRow - firstRow + 1;
    std::vector<SortCell> keys(static_cast<std::size_t>(n));
    int numbers = 0;
    for (int i = 0; i < n; ++i) {
        const QString cell = grid.cell(firstRow + i, column);
        SortCell& key = keys[std::size_t(i)];
        // The text key below is filled for numbers too, because a number set against a text
        // compares by its text.
        if (numeric) key.isNumber = TryTextToFloat(cell, 17, key.value);
        if (key.isNumber) ++numbers;
        // A date compares by its year, month and day; a blank one before every date.
        key.text = codepage::encode(sortKey == GridSortKey::Date ? (IsBlank(cell) ? QString() : DateToSortText(cell))
                                                                 : UpperText(cell));
    }
    // a strictly before b, as IsInOrder decides.
    const auto before = [&](int a, int b) {
        // Descending order swaps the operands instead of negating the result, so equal keys are
        // still not before each other and keep their order.
        const SortCell& x = keys[std::size_t(ascending ? a : b)];
        const SortCell& y = keys[std::size_t(ascending ? b : a)];
        if (x.isNumber && y.isNumber) return x.value < y.value;
        return CompareByCharValue(x.text, y.text) < 0;
    };
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // std::stable_sort needs a consistent order, which mixed keys can lack: 9 comes before 10 as
    // numbers, "10" before "1A" as texts, and "1A" before "9" as texts, which closes a circle.
    if (numbers == 0 || numbers == n) {
        // One kind of comparison for every pair: a stable sort gives what the passes give.
        std::stable_sort(order.begin(), order.end(), before);
    } else {
        // Numbers mixed with texts need not compare transitively: the exchange passes
        // themselves, from the bottom up, each pass ending where the last one exchanged.
        int start = 0;
        // Each pass that exchanges something raises start, so the loop ends even when keys compare
        // in a circle. Keys 3, 1, 2 become 1, 3, 2 with start 1, then 1, 2, 3 with start 2, and
        // the third pass finds nothing to do.
        for (;;) {
            int lastExchange = -1;
            for (int i = n - 1; i > start; --i)
                if (before(order[std::size_t(i)], order[std::size_t(i - 1)])) {
                    std::swap(order[std::size_t(i)], order[std::size_t(i - 1)]);
                    lastExchange = i;
                }
            if (lastExchange < 0) break;
            start = lastExchange;
        }
    }
    bool moved = false;
    for (int i = 0; i < n && !moved; ++i) moved = order[std::size_t(i)] != i;
    if (!moved) return false;
    const int columns = grid.columnCount();
    // order[i] is the old place of the row that belongs at place i. All the texts are copied out
    // first, because writing in place would overwrite rows still to be moved.
    std::vector<QString> rows;
    rows.reserve(std::size_t(n) * std::size_t(columns));
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < columns; ++c) rows.push_back(grid.cell(firstRow + i, c));
    for (int i = 0; i < n; ++i) {
        const std::size_t from = std::size_t(order[std::size_t(i)]) * std::size_t(columns);
        for (int c = 0; c < columns; ++c) grid.cells.setCell(firstRow + i, c, rows[from + std::size_t(c)]);
    }
    grid.notifyCells(firstRow, lastRow, 0, columns - 1);
    return true;
}

// --- Rows as the row file gives them back ------------------------------------------------------

void RowsAsReloaded(RowList& rows, bool isBill) {
    RowList reloaded;
    std::array<char, RowRecordSize> bytes{};
    for (const RowNode& node : rows) {
        if (IsRowEmpty(node)) continue;  // the writer leaves them out
        EncodeRowRecord(node, bytes.data());
        DecodeRowRecord(bytes.data(), AppendRowNode(reloaded));
    }
    if (reloaded.empty()) AppendRowNode(reloaded);
    NumberArticleRuns(reloaded);
    ComputeRowQuantities(reloaded, isBill);
    // The old nodes are destroyed with the local list on return, so iterators and references taken
    // into rows before the call must not be used after it.
    rows.swap(reloaded);
}

// --- Change notices --------------------------------------------------------------------------

void GridChangeBatch::setCell(int row, int column, const QString& text) {
    if (!grid_.cells.contains(row, column) || SameCellText(grid_.cells.cellText(row, column), text)) return;
    grid_.cells.setCell(row, column, text);
    note(row, column);
}

void GridChangeBatch::note(int row, int column) {
    // A row touching the run or inside it widens the run; any other row sends it and starts a new
    // one. Changes in rows 4, 5, 6 and 9 give one notice for 4 to 6 and another for 9.
    if (firstRow_ >= 0 && row >= firstRow_ - 1 && row <= lastRow_ + 1) {
        firstRow_ = std::min(firstRow_, row);
        lastRow_ = std::max(lastRow_, row);
        firstColumn_ = std::min(firstColumn_, column);
        lastColumn_ = std::max(lastColumn_, column);
        return;
    }
    flush();
    firstRow_ = lastRow_ = row;
    firstColumn_ = lastColumn_ = column;
}

void GridChangeBatch::flush() {
    if (firstRow_ < 0) return;
    grid_.notifyCells(firstRow_, lastRow_, firstColumn_, lastColumn_);
    // A negative firstRow_ marks an empty run, so a second flush sends nothing. The columns can
    // stay, since note sets them anew when a run starts.
    firstRow_ = lastRow_ = -1;
}

}  // namespace quib

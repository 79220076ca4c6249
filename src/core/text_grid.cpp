/*
 * Keeps the cells in one flat vector, row after row, with cell (r, c) at r * columns_ + c, and
 * logs which rows were written. Writes that keep the shape mark their rows; a change of shape sets
 * the whole log, because row numbers may then stand for other cells. The vector's size must stay
 * rows_ * columns_, which every index here relies on.
 */
#include "core/text_grid.h"

#include <algorithm>

namespace quib {

void TextGrid::resize(int rows, int columns) {
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    // With the columns as they are, the kept rows stay where they are: no copy of the grid.
    if (columns == columns_) {
        cells_.resize(static_cast<size_t>(rows) * columns);
        rows_ = rows;
        // Existing widths are kept; added columns start at 64 pixels.
        columnWidths.resize(columns, 64);
        changes_.setWhole();
        return;
    }
    // A new column count moves nearly every index: cell (2, 1) is at 9 with four columns but at 13
    // with six. The kept cells are therefore moved one by one into a new vector.
    std::vector<QString> cells(static_cast<size_t>(rows) * columns);
    const int keepRows = std::min(rows, rows_);
    const int keepColumns = std::min(columns, columns_);
    for (int r = 0; r < keepRows; ++r)
        for (int c = 0; c < keepColumns; ++c)
            cells[static_cast<size_t>(r) * columns + c] =
                std::move(cells_[static_cast<size_t>(r) * columns_ + c]);
    cells_ = std::move(cells);
    rows_ = rows;
    columns_ = columns;
    columnWidths.resize(columns, 64);
    changes_.setWhole();
}

QString TextGrid::cell(int row, int column) const {
    if (!contains(row, column)) return QString();
    return cells_[static_cast<size_t>(row) * columns_ + column];
}

const QString& TextGrid::cellText(int row, int column) const {
    // Static, so the returned reference outlives the call.
    static const QString empty;
    if (!contains(row, column)) return empty;
    return cells_[static_cast<size_t>(row) * columns_ + column];
}

void TextGrid::setCell(int row, int column, const QString& text) {
    if (!contains(row, column)) return;
    cells_[static_cast<size_t>(row) * columns_ + column] = text;
    changes_.mark(row);
}

void TextGrid::clearRange(int firstRow, int lastRow) {
    firstRow = std::max(firstRow, 0);
    // Once clamped, a range wholly outside the grid has firstRow above lastRow, and both loops do
    // nothing.
    lastRow = std::min(lastRow, rows_ - 1);
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = 0; c < columns_; ++c) cells_[static_cast<size_t>(r) * columns_ + c].clear();
    for (int r = firstRow; r <= lastRow; ++r) changes_.mark(r);
}

void TextGrid::swapRows(int a, int b) {
    if (a == b || a < 0 || b < 0 || a >= rows_ || b >= rows_) return;
    for (int c = 0; c < columns_; ++c)
        std::swap(cells_[static_cast<size_t>(a) * columns_ + c],
                  cells_[static_cast<size_t>(b) * columns_ + c]);
    changes_.mark(a);
    changes_.mark(b);
}

void TextGrid::insertRow(int row) {
    // A row past the end is clamped to rows_ and so appends, whereas removeRow ignores a row
    // outside the grid.
    row = std::clamp(row, 0, rows_);
    cells_.insert(cells_.begin() + static_cast<ptrdiff_t>(row) * columns_, columns_, QString());
    ++rows_;
    changes_.setWhole();
}

void TextGrid::removeRow(int row) {
    if (row < 0 || row >= rows_) return;
    const auto first = cells_.begin() + static_cast<ptrdiff_t>(row) * columns_;
    cells_.erase(first, first + columns_);
    --rows_;
    changes_.setWhole();
}

}  // namespace quib

#pragma once
// The text grid of the editors: rows x columns of text, row 0 the heading row, with a
// current cell and column widths. The editing routines work on it; the windows show it
// through a table model.
#include <QString>

#include <vector>

namespace quib {

// The rows whose cells were written since the reader last took the log: one reader (the
// editor that keeps totals by row) asks what changed instead of reading every row again. A
// change of shape (rows inserted, removed, resized; the grid copied or assigned) or a long
// log leaves it "whole": every row counts as changed.
class RowChangeLog {
public:
    RowChangeLog() = default;
    // A copy is another grid as far as a reader knows.
    RowChangeLog(const RowChangeLog&) {}
    RowChangeLog(RowChangeLog&&) noexcept {}
    RowChangeLog& operator=(const RowChangeLog&) {
        setWhole();
        return *this;
    }
    RowChangeLog& operator=(RowChangeLog&&) noexcept {
        setWhole();
        return *this;
    }

    void mark(int row) {
        if (whole_) return;
        if (std::size_t(row) >= marked_.size()) marked_.resize(std::size_t(row) + 1, 0);
        if (marked_[std::size_t(row)]) return;
        // Past this many rows reading them all again costs less than remembering them.
        if (rows_.size() >= MaxRows) {
            setWhole();
            return;
        }
        marked_[std::size_t(row)] = 1;
        rows_.push_back(row);
    }
    void setWhole() {
        whole_ = true;
        rows_.clear();
        marked_.clear();
    }
    bool whole() const { return whole_; }
    const std::vector<int>& rows() const { return rows_; }
    // The log read: empty from now on.
    void clear() {
        for (int row : rows_) marked_[std::size_t(row)] = 0;
        rows_.clear();
        whole_ = false;
    }

private:
    static constexpr std::size_t MaxRows = 4096;
    bool whole_ = true;
    std::vector<int> rows_;
    std::vector<unsigned char> marked_;
};

// Equal texts; two copies of one text compare without reading their characters.
inline bool SameCellText(const QString& a, const QString& b) {
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

class TextGrid {
public:
    TextGrid() = default;
    TextGrid(int rows, int columns) { resize(rows, columns); }

    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    void resize(int rows, int columns);
    void setRowCount(int rows) { resize(rows, columns_); }
    void setColumnCount(int columns) { resize(rows_, columns); }

    // Reading outside the grid gives an empty text; writing outside it does nothing.
    QString cell(int row, int column) const;
    // The same without a copy (an empty text outside the grid), for loops over many cells.
    const QString& cellText(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    bool contains(int row, int column) const {
        return row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }
    void clearRange(int firstRow, int lastRow);  // every cell of those rows emptied
    void swapRows(int a, int b);
    void insertRow(int row);  // an empty row before row
    void removeRow(int row);

    // The rows written since changes().clear() (see RowChangeLog).
    RowChangeLog& changes() { return changes_; }

    // Rows and columns that never scroll (the heading row, a number column).
    int fixedRows = 1;
    int fixedColumns = 0;
    int currentRow = 1;
    int currentColumn = 0;
    void setCurrent(int row, int column) {
        currentRow = row;
        currentColumn = column;
    }

    // Pixel widths of the columns, and the width the grid has to show them in.
    std::vector<int> columnWidths;
    int clientWidth = 0;

private:
    int rows_ = 0;
    int columns_ = 0;
    std::vector<QString> cells_;
    RowChangeLog changes_;
};

}  // namespace quib

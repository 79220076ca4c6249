/*
 * Copies the top-level rows of an item model into a text grid, model row r landing in grid row r +
 * 1 because row 0 takes the headings.
 */
#include "printing/ui/view_grid.h"

#include <QAbstractItemModel>

namespace quib {

TextGrid GridOfModel(const QAbstractItemModel& model) {
    const int rows = model.rowCount();
    const int columns = model.columnCount();
    TextGrid grid(rows + 1, columns);
    for (int c = 0; c < columns; ++c) grid.setCell(0, c, model.headerData(c, Qt::Horizontal).toString());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) grid.setCell(r + 1, c, model.index(r, c).data().toString());
    return grid;
}

}  // namespace quib

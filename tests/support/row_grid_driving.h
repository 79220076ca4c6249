#pragma once
// Driving a row editor's grid as a user would: clicks on cells, typing into them, Enter, and
// where the cursor stands afterwards.
#include <QModelIndex>
#include <QString>
#include <Qt>

class QAbstractItemView;
class QLineEdit;

namespace quib {
class RowGridView;
}

namespace quib::test {

void ClickCell(RowGridView* grid, int row, int column);
// The editor open on a cell of the grid, if any.
QLineEdit* OpenCellEditor(RowGridView* grid);
// Types text over the current cell: the first key opens the cell's editor, the others go to it.
void TypeInCell(RowGridView* grid, const QString& text);
// Enter, in the open cell editor or on the grid.
void PressEnter(RowGridView* grid);
void TypeAndEnter(RowGridView* grid, const QString& text);
// The grid's current cell, in the document's grid and in the view.
void CheckCurrentCell(RowGridView* grid, int row, int column);

// Any table view whose cells edit in a line: the cell made current, its editor opened, its
// text replaced by the typed keys (Delete for an empty text) and left with the key; the
// window's queued calls (the cell left before, the commit, what the window does with it) run.
void TypeInViewCell(QAbstractItemView* view, const QModelIndex& index, const QString& text,
                    Qt::Key key = Qt::Key_Return);

}  // namespace quib::test

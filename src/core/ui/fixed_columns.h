#pragma once
// Keeps the first columns of a table view in sight while the others scroll sideways: a second
// view over the same model and selection, drawn over the left edge of the table, with the
// table's column widths and vertical scroll. The overlay never edits: give it a delegate of
// its own for the table's look (the table's delegate belongs to the table's editors).
#include <QObject>

class QTableView;

namespace quib {

class FixedColumns : public QObject {
    Q_OBJECT
public:
    // The first `count` columns of `table` stay in place; the overlay goes with the table.
    FixedColumns(QTableView* table, int count);

    QTableView* overlay() const { return overlay_; }
    int count() const { return count_; }
    void setCount(int count);
    // The width the fixed columns take.
    int width() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync();
    void place();
    // A current cell moved in under the fixed columns is scrolled back into sight.
    void uncover(int column);

    QTableView* table_;
    QWidget* viewport_;
    QTableView* overlay_;
    int count_;
};

}  // namespace quib

#pragma once
// The table model of a row grid: what a QTableView shows of it. Model rows are the grid's
// rows below the heading; the heading row gives the horizontal header. The style of each
// cell comes from the grid (colours and alignment); the view's delegate draws it.
#include "estimating/row_grid.h"

#include <QAbstractTableModel>

#include <functional>

namespace quib {

// Extra roles the delegate reads.
enum RowGridRole {
    CellMarginRole = Qt::UserRole + 1,  // int: pixels between the text and its edge
    CellLeftShiftRole,                  // int: the cell's left edge moved left
    CellOwnDrawingRole,                 // bool: drawn with the grid's colours
};

class RowGridTableModel : public QAbstractTableModel, public RowGridObserver {
    Q_OBJECT
public:
    explicit RowGridTableModel(RowGrid* grid, QObject* parent = nullptr);
    ~RowGridTableModel() override;

    RowGrid* grid() const { return grid_; }
    int gridRow(const QModelIndex& index) const { return index.row() + 1; }
    QModelIndex indexOf(int gridRow, int column) const { return index(gridRow - 1, column); }

    // Typing into a cell: the editor's rule decides (true: accepted). Without one the grid
    // is read-only.
    using EditRule = std::function<bool(int gridRow, int column, const QString& text)>;
    void setEditRule(EditRule rule) { editRule_ = std::move(rule); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // RowGridObserver
    void gridReset() override;
    void cellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) override;
    void headingsChanged() override;

private:
    RowGrid* grid_ = nullptr;
    EditRule editRule_;
    int rows_ = 0;
    int columns_ = 0;
};

}  // namespace quib

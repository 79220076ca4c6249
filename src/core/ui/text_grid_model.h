#pragma once
// Shows a TextGrid in a table view: the grid's heading row becomes the header, the rows
// below it the model's rows.
#include "core/text_grid.h"

#include <QAbstractTableModel>

#include <functional>

class QTableView;

namespace quib {

class TextGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TextGridModel(TextGrid* grid, QObject* parent = nullptr);

    void setGrid(TextGrid* grid);
    TextGrid* grid() const { return grid_; }
    void setEditable(bool editable) { editable_ = editable; }
    bool editable() const { return editable_; }
    // Odd rows on white, even rows on HighlightRows1.
    void setStripedRows(bool striped) { striped_ = striped; }
    // Right-aligned (numeric) columns.
    void setNumericColumn(int column, bool numeric);
    // Calls after the grid was changed behind the model's back.
    void reload();

    int gridRow(const QModelIndex& index) const { return index.row() + fixedRows(); }
    QModelIndex indexOf(int gridRow, int column) const { return index(gridRow - fixedRows(), column); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int fixedRows() const { return grid_ ? std::min(grid_->fixedRows, grid_->rowCount()) : 0; }
    TextGrid* grid_ = nullptr;
    bool editable_ = false;
    bool striped_ = false;
    std::vector<bool> numeric_;
};

// The grid's column widths onto the view, and the view's visible width into the grid.
void ApplyColumnWidths(QTableView* view, const TextGrid& grid);
void NoteClientWidth(QTableView* view, TextGrid& grid);
// A text width function measuring in the view's font.
std::function<int(const QString&)> ViewTextWidth(const QTableView* view);

}  // namespace quib

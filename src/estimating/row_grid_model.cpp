/*
 * Shows a RowGrid to Qt views as a flat table, reading texts and styles from the grid on demand.
 * The model registers as the grid's observer and turns its notices into Qt signals. It keeps its
 * own row and column counts, which change only inside a reset once it is built, so that views see
 * a consistent size.
 */
#include "estimating/row_grid_model.h"

#include <QBrush>

namespace quib {

RowGridTableModel::RowGridTableModel(RowGrid* grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {
    if (grid_) {
        grid_->setObserver(this);
        rows_ = std::max(grid_->rowCount() - 1, 0);
        columns_ = grid_->columnCount();
    }
}

RowGridTableModel::~RowGridTableModel() {
    // Another observer may have taken the place since, and it must stay registered. The grid has
    // to outlive the model, because it is used here.
    if (grid_ && grid_->observer() == this) grid_->setObserver(nullptr);
}

int RowGridTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int RowGridTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant RowGridTableModel::data(const QModelIndex& index, int role) const {
    if (!grid_ || !index.isValid()) return {};
    const int row = gridRow(index);
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return grid_->cell(row, column);
    case Qt::ForegroundRole: return QBrush(grid_->styleOf(row, column).text);
    case Qt::BackgroundRole: return QBrush(grid_->styleOf(row, column).background);
    case Qt::TextAlignmentRole: {
        const CellStyle style = grid_->styleOf(row, column);
        return int((style.align == CellAlign::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case CellMarginRole: return grid_->styleOf(row, column).margin;
    case CellLeftShiftRole: return grid_->styleOf(row, column).leftShift;
    case CellOwnDrawingRole: return grid_->styleOf(row, column).ownDrawing;
    default: return {};
    }
}

bool RowGridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!grid_ || !index.isValid() || role != Qt::EditRole || !editRule_) return false;
    // The rule's answer is the result. Nothing is stored and no dataChanged is sent here; views
    // learn of a changed cell through cellsChanged.
    return editRule_(gridRow(index), index.column(), value.toString());
}

QVariant RowGridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!grid_ || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) return grid_->cell(0, section);
    // Section 0 is grid row 1, so the vertical header shows grid row numbers.
    return section + 1;
}

Qt::ItemFlags RowGridTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editRule_ && grid_ && index.column() >= grid_->layout().fixedColumns) flags |= Qt::ItemIsEditable;
    return flags;
}

void RowGridTableModel::gridReset() {
    beginResetModel();
    rows_ = grid_ ? std::max(grid_->rowCount() - 1, 0) : 0;
    columns_ = grid_ ? grid_->columnCount() : 0;
    endResetModel();
}

void RowGridTableModel::cellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    if (!grid_) return;
    // A notice that arrives after the grid changed size cannot be sent as dataChanged, whose
    // indexes would rest on the old counts, so it becomes a reset.
    if (grid_->rowCount() - 1 != rows_ || grid_->columnCount() != columns_) {
        gridReset();
        return;
    }
    // The heading is no model row: a notice for row 0 alone ends up with firstRow 1 above lastRow
    // 0 and is dropped.
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, rows_);
    if (firstRow > lastRow) return;
    emit dataChanged(indexOf(firstRow, firstColumn), indexOf(lastRow, lastColumn));
}

void RowGridTableModel::headingsChanged() {
    if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

}  // namespace quib

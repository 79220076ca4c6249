/*
 * Adapts a TextGrid that it does not own to Qt's table model. The grid's fixed rows are left out
 * of the model's rows, and gridRow and indexOf convert between the two numberings. Edits made
 * through setData notify the view by themselves, while changes made directly to the grid need
 * reload.
 */
#include "core/ui/text_grid_model.h"

#include "core/colours.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace quib {

TextGridModel::TextGridModel(TextGrid* grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

void TextGridModel::setGrid(TextGrid* grid) {
    beginResetModel();
    grid_ = grid;
    endResetModel();
}

void TextGridModel::setNumericColumn(int column, bool numeric) {
    if (column < 0) return;
    // Grows on demand: marking column 3 first makes four entries, 0 to 2 false. data treats
    // columns past the end as not numeric.
    if (static_cast<size_t>(column) >= numeric_.size()) numeric_.resize(column + 1, false);
    numeric_[column] = numeric;
}

void TextGridModel::reload() {
    // A full reset makes the view ask for everything again, but also drops its current cell and
    // selection.
    beginResetModel();
    endResetModel();
}

int TextGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !grid_) return 0;
    // Never negative, as fixedRows is capped at the grid's row count.
    return grid_->rowCount() - fixedRows();
}

int TextGridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !grid_) return 0;
    return grid_->columnCount();
}

QVariant TextGridModel::data(const QModelIndex& index, int role) const {
    if (!grid_ || !index.isValid()) return {};
    const int row = gridRow(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return grid_->cell(row, index.column());
    case Qt::TextAlignmentRole: {
        const bool numeric =
            static_cast<size_t>(index.column()) < numeric_.size() && numeric_[index.column()];
        return QVariant::fromValue(
            Qt::Alignment((numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    case Qt::BackgroundRole:
        // Counts grid rows, not model rows: with one fixed row, the first row shown is row 1 and
        // white.
        if (striped_) return row % 2 == 1 ? QColor(Qt::white) : Colours.HighlightRows1;
        return {};
    default: return {};
    }
}

bool TextGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!grid_ || !index.isValid() || role != Qt::EditRole) return false;
    grid_->setCell(gridRow(index), index.column(), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !grid_) return {};
    if (orientation == Qt::Horizontal) return fixedRows() > 0 ? grid_->cell(0, section) : QVariant();
    // Rows are labelled with their grid row number, so with one fixed row the first label is 1.
    return section + fixedRows();
}

Qt::ItemFlags TextGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_) f |= Qt::ItemIsEditable;
    return f;
}

void ApplyColumnWidths(QTableView* view, const TextGrid& grid) {
    // Stops at the shorter of the two, since the grid may hold fewer widths than columns.
    for (int c = 0; c < grid.columnCount() && static_cast<size_t>(c) < grid.columnWidths.size(); ++c)
        view->setColumnWidth(c, grid.columnWidths[c]);
}

void NoteClientWidth(QTableView* view, TextGrid& grid) { grid.clientWidth = view->viewport()->width(); }

std::function<int(const QString&)> ViewTextWidth(const QTableView* view) {
    const QFontMetrics metrics(view->font());
    // The metrics are captured by value, so the function stays usable after the view is gone but
    // does not follow a later font change.
    return [metrics](const QString& text) { return metrics.horizontalAdvance(text); };
}

}  // namespace quib

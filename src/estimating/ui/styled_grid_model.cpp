/*
 * Answers a view's requests for cell colours, margins and drawing flags from one look callback,
 * called anew for each role with nothing cached, and leaves the other roles to the text model
 * beneath.
 */
#include "estimating/ui/styled_grid_model.h"

#include "estimating/row_grid_model.h"

#include <QBrush>

namespace quib {

StyledGridModel::StyledGridModel(TextGrid* grid, Look look, QObject* parent)
    : TextGridModel(grid, parent), look_(std::move(look)) {}

QVariant StyledGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the display text is joined; vertical headers, other roles and a model without a grid
    // keep the base heading.
    if (twoRowHeading_ && orientation == Qt::Horizontal && role == Qt::DisplayRole && grid())
        return grid()->cell(0, section) + QLatin1Char('\n') + grid()->cell(1, section);
    return TextGridModel::headerData(section, orientation, role);
}

QVariant StyledGridModel::data(const QModelIndex& index, int role) const {
    if (!grid() || !index.isValid()) return {};
    switch (role) {
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case CellMarginRole:
    case CellLeftShiftRole:
    case CellOwnDrawingRole: {
        // look_ must hold a callable: an empty std::function throws when called.
        const CellStyle style = look_(gridRow(index), index.column());
        if (role == Qt::ForegroundRole) return QBrush(style.text);
        if (role == Qt::BackgroundRole) return QBrush(style.background);
        if (role == CellMarginRole) return style.margin;
        if (role == CellLeftShiftRole) return style.leftShift;
        return style.ownDrawing;
    }
    default: return TextGridModel::data(index, role);
    }
}

}  // namespace quib

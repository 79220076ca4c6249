#pragma once
// The read-only result grids of the cost book's search and balance sheet: odd rows white,
// even rows HighlightRows2, the current row tinted, some columns a shade darker, each
// column's text colour from the window.
#include "core/colours.h"
#include "core/lookups.h"
#include "core/ui/text_grid_model.h"
#include "estimating/row_grid.h"

#include <QColor>

#include <functional>
#include <map>
#include <set>

namespace quib {

class CostGridModel : public TextGridModel {
public:
    CostGridModel(TextGrid* grid, QObject* parent) : TextGridModel(grid, parent) { setEditable(false); }

    std::map<int, int> shadedColumns;  // column -> steps darker
    std::set<int> rightColumns;
    // The text colour of a cell (grid row, column).
    std::function<QColor(int, int)> textColour;
    int currentRow = -1;  // grid row

    QVariant data(const QModelIndex& index, int role) const override {
        switch (role) {
        case Qt::BackgroundRole: {
            const int row = gridRow(index);
            QColor back = row == currentRow
                              ? CurrentRowColour
                              : (index.row() % 2 == 0 ? QColor(Qt::white) : QColor(Colours.HighlightRows2));
            const auto it = shadedColumns.find(index.column());
            if (it != shadedColumns.end()) back = ShadeColor(back, -it->second);
            return back;
        }
        case Qt::ForegroundRole:
            return textColour ? textColour(gridRow(index), index.column()) : QColor(Qt::black);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(
                (rightColumns.count(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        default: return TextGridModel::data(index, role);
        }
    }

    void refresh() {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
};

}  // namespace quib

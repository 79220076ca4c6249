#pragma once
// The small editable grids of the dialogs: odd rows white, even rows in the scheme's band
// colour, the current row tinted when asked; with shade every column but one a shade darker.
// Texts take their column's colour; number columns stand on the right.
#include "core/colours.h"
#include "core/lookups.h"
#include "core/ui/text_grid_model.h"

#include <QColor>

#include <map>
#include <set>

namespace quib {

class BandedGridModel : public TextGridModel {
public:
    BandedGridModel(TextGrid* grid, QObject* parent) : TextGridModel(grid, parent) { setEditable(true); }

    std::map<int, QColor> columnColours;
    std::set<int> rightColumns;
    std::set<int> readOnlyColumns;
    int unshadedColumn = -1;  // with shade: the one column left as it is
    int shadeFromColumn = 0;  // with shade: the columns before it are left as they are
    bool shade = false;
    int shadeDelta = -12;
    bool tintCurrentRow = true;
    QColor currentRowTint;  // invalid: the current row keeps its band
    int currentRow = -1;    // grid row

    QVariant data(const QModelIndex& index, int role) const override {
        switch (role) {
        case Qt::BackgroundRole: {
            // Bands by data row: the first row under the headings (or the first row of a grid
            // without headings) is white.
            const bool odd = (index.row() + 1) % 2 == 1;
            QColor back = tintCurrentRow && currentRowTint.isValid() && gridRow(index) == currentRow
                              ? currentRowTint
                              : (odd ? QColor(Qt::white) : Colours.HighlightRows1);
            if (shade && index.column() != unshadedColumn && index.column() >= shadeFromColumn) back = ShadeColor(back, shadeDelta);
            return back;
        }
        case Qt::ForegroundRole: {
            const auto it = columnColours.find(index.column());
            return it == columnColours.end() ? QColor(Qt::black) : it->second;
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(
                (rightColumns.count(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        default: return TextGridModel::data(index, role);
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = TextGridModel::flags(index);
        if (readOnlyColumns.count(index.column())) f &= ~Qt::ItemIsEditable;
        return f;
    }

    // Every cell and heading again, without a reset: an editor open stays open.
    void refresh() {
        if (rowCount() > 0 && columnCount() > 0) {
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        }
    }
};

}  // namespace quib

#pragma once
// A text grid shown with a cell look of its own (colours, margins, which cells the grid draws
// itself) in the row grids' style roles, for the row grids' delegate to draw; optionally with
// its first two rows as a two-line header.
#include "core/ui/text_grid_model.h"
#include "estimating/row_grid.h"

#include <functional>

namespace quib {

class StyledGridModel : public TextGridModel {
    Q_OBJECT
public:
    using Look = std::function<CellStyle(int gridRow, int column)>;
    StyledGridModel(TextGrid* grid, Look look, QObject* parent = nullptr);
    // Grid rows 0 and 1 joined into the header of each column (the grid keeps both as fixed rows).
    void setTwoRowHeading(bool on) { twoRowHeading_ = on; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Look look_;
    bool twoRowHeading_ = false;
};

}  // namespace quib

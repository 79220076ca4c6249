#pragma once
// The table a view shows, as a text grid for the grid report: row 0 the column headings,
// then one row per row of the model.
#include "core/text_grid.h"

class QAbstractItemModel;

namespace quib {

TextGrid GridOfModel(const QAbstractItemModel& model);

}  // namespace quib

#pragma once
// The open bill of quantities in memory: its rows and what its row file's header names.
// The bill's totals join this state when they are built.
#include "estimating/row_model.h"

#include <QString>

namespace quib {

// The rows of the open bill (front: head, back: tail).
extern RowList BillRows;
// The reference price-list path of the bill's row-file header.
extern QString BillPriceListPath;
// Set when the bill's row file exists but could not be read: the rows in memory must not be
// written over it. Cleared when the bill is loaded again or another bill becomes current.
extern bool BillSaveBlocked;

// First and last row of the open bill; nullptr when the list is empty.
inline RowNode* BillRowsHead() { return BillRows.empty() ? nullptr : &BillRows.front(); }
inline RowNode* BillRowsTail() { return BillRows.empty() ? nullptr : &BillRows.back(); }

// Start of a run: no rows, no reference list, nothing blocked.
void ResetBillState();

}  // namespace quib

#include "estimating/bill_state.h"

namespace quib {

RowList BillRows;
QString BillPriceListPath;
bool BillSaveBlocked = false;

void ResetBillState() {
    BillRows.clear();
    BillPriceListPath.clear();
    BillSaveBlocked = false;
}

}  // namespace quib

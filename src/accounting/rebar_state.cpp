#include "accounting/rebar_state.h"

namespace quib {

RebarRowList RebarRows;
int RebarRowCount = 0;

void ResetRebarState() {
    RebarRows.clear();
    RebarRowCount = 0;
}

}  // namespace quib

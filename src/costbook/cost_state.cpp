/*
 * Defines the cost book's shared variables with empty start values; ResetCostState sets each one
 * back, so a new variable needs its line there.
 */
#include "costbook/cost_state.h"

namespace quib {

int CostMonth = 0;
int CostYear = 0;
std::vector<RecPNCO> Movements;
std::vector<CODM> CostCodes;
std::array<double, 12> MonthIncome{};
std::array<double, 12> MonthExpense{};
QStringList MonthBalancesFaults;

void ResetCostState() {
    CostMonth = 0;
    CostYear = 0;
    Movements.clear();
    CostCodes.clear();
    MonthIncome.fill(0);
    MonthExpense.fill(0);
    MonthBalancesFaults.clear();
}

}  // namespace quib

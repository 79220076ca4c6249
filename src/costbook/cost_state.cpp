#include "costbook/cost_state.h"

namespace quib {

int CostMonth = 0;
int CostYear = 0;

}  // namespace quib

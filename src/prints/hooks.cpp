/*
 * Hands PrintRebarSchedule to the accounting layer through a setter call.
 */
#include "prints/hooks.h"

#include "accounting/hooks.h"
#include "prints/rebar_schedule_print.h"

namespace quib {

void InstallPrintsHooks() { SetRebarSchedulePrinter(&PrintRebarSchedule); }

}  // namespace quib

/*
 * A single call runs the estimating, accounting, prints and list-cover installers, one after
 * another in that order.
 */
#include "app/layer_hooks.h"

#include "accounting/hooks.h"
#include "documents/ui/list_covers.h"
#include "estimating/hooks.h"
#include "prints/hooks.h"

namespace quib {

void InstallLayerHooks() {
    InstallEstimatingHooks();
    InstallAccountingHooks();
    InstallPrintsHooks();
    InstallListCovers();
}

}  // namespace quib

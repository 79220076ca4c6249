/*
 * Holds three callbacks that other layers install and runs them on request; while one is not
 * installed, its call does nothing or gives an empty list.
 */
#include "estimating/hooks.h"

#include "estimating/row_file.h"
#include "pricelists/hooks.h"

#include <utility>

namespace quib {

namespace {
std::function<std::vector<SalPeriodBound>()> g_salPeriods;
std::function<void()> g_billWorksData;
std::function<void()> g_estimateChooser;
}  // namespace

void SetSalPeriodSource(std::function<std::vector<SalPeriodBound>()> source) {
    // A later call replaces the source, and an empty function removes it.
    g_salPeriods = std::move(source);
}

std::vector<SalPeriodBound> CurrentSalPeriodBounds() {
    return g_salPeriods ? g_salPeriods() : std::vector<SalPeriodBound>{};
}

void SetBillWorksDataCommand(std::function<void()> command) { g_billWorksData = std::move(command); }

void ShowBillWorksData() {
    if (g_billWorksData) g_billWorksData();
}

void ShowEstimatePrintChooser() {
    if (g_estimateChooser) g_estimateChooser();
}

void SetEstimateChooserWindow(std::function<void()> window) { g_estimateChooser = std::move(window); }

// Goes the other way: this layer's article flagger is handed to the price lists' hook.
void InstallEstimatingHooks() { SetDocumentArticleFlagger(&FlagArticlesUsedByDocument); }

}  // namespace quib

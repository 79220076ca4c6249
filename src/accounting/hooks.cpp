/*
 * Keeps two routines handed in by a later layer and calls them on request, skipping the call when
 * none was set. In the other direction it hands down the dated SAL periods and the command that
 * opens the works data form, so the order of installation decides what a request can reach.
 */
#include "accounting/hooks.h"

#include "accounting/accounting_state.h"
#include "accounting/works_data_file.h"
#include "accounting/works_data_form.h"
#include "estimating/hooks.h"

#include <utility>
#include <vector>

namespace quib {

namespace {
std::function<void()> g_accountingChooser;
std::function<void()> g_rebarPrinter;

// The periods of the dated SALs of the job's table.
std::vector<SalPeriodBound> DatedSalPeriods() {
    std::vector<SalPeriodBound> bounds;
    for (int k = 1; k <= SalCount; ++k) {
        if (!IsSalDated(SalTable[k])) continue;
        const int previous = PreviousDatedSal(k);
        // The first dated SAL starts at 1; a later one starts at the date of the dated SAL before
        // it, so neighbouring periods share that date as end and start.
        bounds.push_back({k, previous > 0 ? SalPackedDate(previous) : 1, SalPackedDate(k)});
    }
    return bounds;
}
}  // namespace

void ShowAccountingPrintChooser() {
    LoadWorksDataAndRows(true);
    if (g_accountingChooser) g_accountingChooser();
}

void SetAccountingChooserWindow(std::function<void()> window) { g_accountingChooser = std::move(window); }

void SetRebarSchedulePrinter(std::function<void()> printer) { g_rebarPrinter = std::move(printer); }

void StartRebarSchedulePrint() {
    if (g_rebarPrinter) g_rebarPrinter();
}

void InstallAccountingHooks() {
    SetSalPeriodSource(&DatedSalPeriods);
    SetBillWorksDataCommand([] { ShowWorksDataForm(WorksDataEstimatingSide); });
}

}  // namespace quib

#pragma once
// The routines of later layers that the estimating layer calls. The layer that owns each
// installs it when the program (or a test) starts; until then a call does nothing (the SAL
// periods: none).
#include <cstdint>
#include <functional>
#include <vector>

namespace quib {

// The period of one dated SAL: the measure dates after `after` up to `upTo`. The SAL table is
// the accounting layer's; a book's rows and totals are split by these periods.
struct SalPeriodBound {
    int sal;
    std::int32_t after;
    std::int32_t upTo;
};
void SetSalPeriodSource(std::function<std::vector<SalPeriodBound>()> source);
std::vector<SalPeriodBound> CurrentSalPeriodBounds();

// "Dati Lavoro" of the bill: the contract-data window on the bill's pages (accounting).
void SetBillWorksDataCommand(std::function<void()> command);
void ShowBillWorksData();

// The chooser of the bill's documents (the prints layer's window, which installs itself);
// returns when it is closed.
void ShowEstimatePrintChooser();
void SetEstimateChooserWindow(std::function<void()> window);

// Installs the estimating layer's routines behind the hooks of the layers below.
void InstallEstimatingHooks();

}  // namespace quib

#pragma once
// The routines of later layers that the accounting layer calls. The layer that owns each
// installs it when the program (or a test) starts; until then a call does nothing.
#include <functional>

namespace quib {

// The chooser of the accounting prints (the prints layer's window, which installs itself):
// loads the works data and the book rows, then shows it modally.
void ShowAccountingPrintChooser();
void SetAccountingChooserWindow(std::function<void()> window);

// The print of the rebar schedule of RebarFile (the prints layer's).
void SetRebarSchedulePrinter(std::function<void()> printer);
void StartRebarSchedulePrint();

// Installs the accounting layer's routines behind the hooks of the layers below.
void InstallAccountingHooks();

}  // namespace quib

#pragma once
// Installs the windows the logic opens through its seams: the wait window, the notes
// window, the configuration window, the value-table picker, the quick edit of a grid column and
// the help viewer. The program
// calls it once at start, beside the dialog handler; UninstallSharedWindows at the end.
namespace quib {

void InstallSharedWindows();
void UninstallSharedWindows();

}  // namespace quib

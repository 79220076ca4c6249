#pragma once
// Installs the prints' routines behind the hooks of the layers below (the rebar schedule's
// print of the accounting layer); the choosers' windows install themselves.
namespace quib {

void InstallPrintsHooks();

}  // namespace quib

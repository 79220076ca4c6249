#pragma once
// The covers of the time-and-materials list (print kind 46), behind the hooks of the
// accounting windows: "Copertine" and the cover in front of the list's print.
namespace quib {

void InstallListCovers();

}  // namespace quib

#pragma once
// Handing a file or a web address to the desktop, which opens it with its own program.
#include <QString>

#include <functional>

namespace quib {

// Makes the program folder current and opens the file with the desktop's program for it.
// False when the desktop refused.
bool OpenWithShell(const QString& file);
// Tests record the files instead of opening them; an empty function opens them for real.
void SetShellOpener(std::function<bool(const QString&)> opener);

}  // namespace quib

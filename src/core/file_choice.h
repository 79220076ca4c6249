#pragma once
// Asking the user for a file through the configuration window (or the system dialogs, as
// FileDialogMode says) and for a folder.
#include <QString>

namespace quib {

// Clears ChosenFileName; runs the configuration window with its system-dialog button, or,
// with FileDialogMode on, the system save or open dialog (filter "File  |*." + extension),
// the chosen name taking the given extension. True when a file was chosen (in
// ChosenFileName).
bool ChooseFile(const QString& title, const QString& buttonCaption, const QString& initialName,
                const QString& folder, const QString& extension, const QString& filter, const QString& prefix,
                bool save);

// A folder chosen by the user, starting in the data folder, with its closing separator;
// the default when nothing was chosen.
QString PickFolder(const QString& defaultFolder, const QString& title);

}  // namespace quib

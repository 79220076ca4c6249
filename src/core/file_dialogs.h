#pragma once
// The start folder and proposed name of the open and save dialogs, by WorkingFolderMode.
#include "core/dialogs.h"

#include <QString>

namespace quib {

// The folder a dialog starts in: the dialog's own folder, unless WorkingFolderMode is 0 or 3
// (or the dialog has no folder and its file name holds a folder): then mode 0 gives
// ProgramFolder, mode 2 the caller's folder, modes 1 and 3 the expanded working folder.
// An empty result falls back to the dialog's folder.
QString DialogFolder(const QString& fileName, const QString& dialogFolder, const QString& callerFolder);

// Sets the dialog's start folder (request.startFolder) and reduces a proposed name holding a
// folder to its file name; leaves the request alone when DialogFolder is empty.
void PrepareOpenDialog(FileDialogRequest& request, const QString& callerFolder = QString());
void PrepareSaveDialog(FileDialogRequest& request, const QString& callerFolder = QString());

// Prepare, then ask through the dialog seam; an empty text when cancelled.
QString ChooseOpenFileIn(FileDialogRequest request, const QString& callerFolder = QString());
QString ChooseSaveFileIn(FileDialogRequest request, const QString& callerFolder = QString());

}  // namespace quib

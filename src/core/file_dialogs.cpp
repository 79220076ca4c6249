/*
 * Settles where an open or save dialog starts and what name it proposes, then runs the dialog.
 * Both kinds go through PrepareDialog, which gets the folder from DialogFolder and rewrites the
 * request in place; ChooseOpenFileIn and ChooseSaveFileIn take the request by value, so their
 * caller's copy stays as it was.
 */
#include "core/file_dialogs.h"

#include "core/paths.h"
#include "core/settings.h"

namespace quib {

QString DialogFolder(const QString& fileName, const QString& dialogFolder, const QString& callerFolder) {
    QString result = dialogFolder;
    const int mode = Settings.WorkingFolderMode;
    const bool nameHasFolder = LastSeparatorIndex(fileName) >= 0;
    // In mode 2 with an empty dialogFolder, the name "lavori/a.c6d" gives callerFolder, while the
    // bare "a.c6d" leaves the result empty.
    if (mode == 0 || mode == 3 || (dialogFolder.isEmpty() && nameHasFolder)) {
        if (mode == 0)
            result = ProgramFolder;
        else if (mode == 2)
            result = callerFolder;
        else if (mode == 1 || mode == 3)
            result = ExpandDotFolder(Settings.WorkingFolder);
    }
    if (result.isEmpty()) result = dialogFolder;
    return result;
}

static void PrepareDialog(FileDialogRequest& request, const QString& callerFolder) {
    const QString folder = DialogFolder(request.fileName, request.startFolder, callerFolder);
    // Checked before the name is cut: with no start folder, a folder in the name is the only
    // location left.
    if (folder.isEmpty()) return;
    if (LastSeparatorIndex(request.fileName) >= 0) request.fileName = FileNameOf(request.fileName);
    request.startFolder = ResolveExistingPath(folder);
}

void PrepareOpenDialog(FileDialogRequest& request, const QString& callerFolder) {
    PrepareDialog(request, callerFolder);
}

void PrepareSaveDialog(FileDialogRequest& request, const QString& callerFolder) {
    PrepareDialog(request, callerFolder);
}

QString ChooseOpenFileIn(FileDialogRequest request, const QString& callerFolder) {
    PrepareOpenDialog(request, callerFolder);
    return ChooseOpenFile(request);
}

QString ChooseSaveFileIn(FileDialogRequest request, const QString& callerFolder) {
    PrepareSaveDialog(request, callerFolder);
    return ChooseSaveFile(request);
}

}  // namespace quib

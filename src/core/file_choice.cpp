#include "core/file_choice.h"

#include "core/config_sets.h"
#include "core/dialogs.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/text.h"

namespace quib {

bool ChooseFile(const QString& title, const QString& buttonCaption, const QString& initialName,
                const QString& folder, const QString& extension, const QString& filter, const QString& prefix,
                bool save) {
    ChosenFileName.clear();
    if (!FileDialogMode) {
        ChooseConfiguration(title, initialName, folder, extension, filter, prefix, save, true, buttonCaption);
    } else {
        FileDialogRequest fr;
        fr.title = title;
        fr.fileName = initialName;
        fr.startFolder = FolderOrProgramFolder(TrimBlanks(folder));
        fr.filter = QStringLiteral("File  |*.") + extension;
        const QString chosen = save ? ChooseSaveFile(fr) : ChooseOpenFile(fr);
        if (!chosen.isEmpty()) ChosenFileName = ChangeExt(chosen, extension);
    }
    return !ChosenFileName.isEmpty();
}

QString PickFolder(const QString& defaultFolder, const QString& title) {
    // A folder dialog in place of an open dialog with a dummy file name: the folder part of
    // what it gives is the same answer.
    QString folder = ChooseFolder(title, ProgramFolder);
    if (folder.isEmpty()) return defaultFolder;
    if (!IsPathSeparator(folder.back())) folder += QLatin1Char('/');
    return folder;
}

}  // namespace quib

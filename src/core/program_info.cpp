/*
 * Dates files by their last change, maps an information kind to its help document and starts a
 * support tool, leaving folder lookup and launching to the path and shell helpers.
 */
#include "core/program_info.h"

#include "core/dates.h"
#include "core/paths.h"
#include "core/shell_open.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

namespace quib {

namespace {
// Empty stands for the running executable; a path set here replaces it in ProgramFileDateText
// until an empty one is set.
QString g_programFile;
}

QString FileDateText(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return QString();
    const QDate date = info.lastModified().date();
    return DateToText(date.day(), date.month(), date.year());
}

QString ProgramFileDateText() {
    return FileDateText(g_programFile.isEmpty() ? QCoreApplication::applicationFilePath() : g_programFile);
}

void SetProgramFileForDates(const QString& path) { g_programFile = path; }

QString InfoDocumentPath(int kind) {
    switch (kind) {
    case 3: return HelpFilePath(QStringLiteral("InfoC_") + QStringLiteral("Asst") + QStringLiteral(".rtf"));
    case 7: return HelpFilePath(QStringLiteral("InfoDisinstallaSoftware.rtf"));
    case 8: return HelpFilePath(QStringLiteral("InfoC_") + QStringLiteral("Portable") + QStringLiteral(".rtf"));
    default: return QString();
    }
}

bool RunRemoteSupport() {
    const QString tool = RemoteSupportToolPath();
    // Checked first so that a missing tool never reaches the shell; otherwise the answer is that
    // of OpenWithShell.
    if (!QFileInfo::exists(tool)) return false;
    return OpenWithShell(tool);
}

}  // namespace quib

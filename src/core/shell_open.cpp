/*
 * Passes a file or web address to the desktop, or to a replacement opener when one is set.
 */
#include "core/shell_open.h"

#include "core/paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace quib {

namespace {
std::function<bool(const QString&)> g_opener;
}

void SetShellOpener(std::function<bool(const QString&)> opener) { g_opener = std::move(opener); }

bool OpenWithShell(const QString& file) {
    // Relative names are resolved against the current folder further down, so this has to come
    // first.
    if (!ProgramFolder.isEmpty()) QDir::setCurrent(ProgramFolder);
    const QString path = ToSlashes(file);
    if (g_opener) return g_opener(path);
    const QUrl url = path.contains(QStringLiteral("://"))
                         ? QUrl(path)
                         : QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    return QDesktopServices::openUrl(url);
}

}  // namespace quib

#include "core/paths.h"

#include "core/settings.h"

#include <QDir>
#include <QFileInfo>

namespace quib {

QString ProgramFolder;

QString DataFilePath(const QString& name) {
    if (ProgramFolder.isEmpty()) return name;
    if (ProgramFolder.endsWith(QLatin1Char('/')) || ProgramFolder.endsWith(QLatin1Char('\\')))
        return ProgramFolder + name;
    return ProgramFolder + QLatin1Char('/') + name;
}

static qsizetype LastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QString ExtOf(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < LastSeparator(path)) return QString();
    return path.mid(dot + 1);
}

QString StripExt(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < LastSeparator(path)) return path;
    return path.left(dot);
}

QString BareFileName(const QString& path) { return StripExt(path.mid(LastSeparator(path) + 1)); }

QString DisplayFileName(const QString& path) {
    if (Settings.ShowFilePath) return path;
    if (LastSeparator(path) >= 0) return QStringLiteral("..") + QDir::separator() + BareFileName(path);
    return BareFileName(path);
}

QString ResolveInJobsFolder(const QString& path) { return path; }

QString ExpandDotFolder(const QString& folder) {
    if (folder.startsWith(QLatin1Char('.'))) return DataFilePath(folder.mid(1));
    return folder;
}

QString DefaultDocFolder() { return ProgramFolder; }

QString HelpFilePath(const QString& name) { return DataFilePath(QStringLiteral("Help/") + name); }

bool IsStoreVariant() { return QFileInfo::exists(DataFilePath(QStringLiteral("VersStore.txt"))); }

void AddRecentFile(RecentList& list, const QString& path, bool& changed) {
    while (list.size() < kRecentCount) list << QString();
    const QString entry = StripExt(path).toLower();
    if (entry.trimmed().isEmpty()) return;
    if (list.first() == entry) return;
    list.removeAll(entry);
    list.prepend(entry);
    while (list.size() > kRecentCount) list.removeLast();
    changed = true;
}

QString FindRecentFile(const RecentList& list, const QString& text) {
    if (text.trimmed().isEmpty()) return QString();
    const QString wanted = BareFileName(text.toLower());
    for (const QString& e : list)
        if (!e.isEmpty() && BareFileName(e) == wanted) return e;
    return QString();
}

}  // namespace quib

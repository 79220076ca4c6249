/*
 * Detects that a document file's content differs from what the program last recorded for it.
 * Remembering a path stores its stamp in one table shared by the functions here; before a save,
 * FileChangedOnDisk takes a fresh stamp and compares it with the stored one, and
 * ConfirmSaveOverChangedFile turns a difference into a question. The table lives in memory only,
 * so a new run starts with no file known.
 */
#include "core/file_stamp.h"

#include "core/dialogs.h"
#include "core/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace quib {

namespace {

// The remembered files, by their absolute path on the disk.
QHash<QString, FileStamp>& Stamps() {
    static QHash<QString, FileStamp> stamps;
    return stamps;
}

QString StampKey(const QString& path) {
    // Different spellings of a path must reach the same entry: "/a/x/../b.c6d" and "/a/b.c6d" give
    // one key.
    return QDir::cleanPath(QFileInfo(ResolveExistingPath(path)).absoluteFilePath());
}

}  // namespace

FileStamp TakeFileStamp(const QString& path) {
    FileStamp stamp;
    const QString real = ResolveExistingPath(path);
    const QFileInfo info(real);
    if (!info.isFile()) return stamp;
    QFile file(real);
    if (!file.open(QIODevice::ReadOnly)) return stamp;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Reads to the end of the file; a failure midway returns the stamp with exists still false, so
    // a partial checksum is never kept.
    if (!hash.addData(&file)) return stamp;
    stamp.exists = true;
    stamp.size = info.size();
    stamp.modified = info.lastModified();
    stamp.checksum = hash.result();
    return stamp;
}

bool SameFileContent(const FileStamp& a, const FileStamp& b) {
    if (a.exists != b.exists) return false;
    // Two absent files are equal; checksums are compared only when the sizes match.
    return !a.exists || (a.size == b.size && a.checksum == b.checksum);
}

void RememberFileStamp(const QString& path) {
    if (path.trimmed().isEmpty()) return;
    // A missing file is stored too, with exists false: one that appears there later then counts as
    // changed.
    Stamps().insert(StampKey(path), TakeFileStamp(path));
}

void RefreshKnownFileStamp(const QString& path) {
    const QString key = StampKey(path);
    if (Stamps().contains(key)) Stamps().insert(key, TakeFileStamp(path));
}

void ForgetFileStamps() { Stamps().clear(); }

bool FileChangedOnDisk(const QString& path) {
    if (path.trimmed().isEmpty()) return false;
    const auto it = Stamps().constFind(StampKey(path));
    if (it == Stamps().cend()) return false;
    const FileStamp now = TakeFileStamp(path);
    // Needed before the comparison, since SameFileContent would report a vanished file as
    // different.
    if (!now.exists) return false;
    return !SameFileContent(*it, now);
}

QString ChangedOnDiskQuestion(const QString& name, const DocumentNoun& noun) {
    // A feminine plural noun gives "sono state modificate" and "Sovrascriverle?".
    const QString ending = noun.plural ? (noun.feminine ? QStringLiteral("e") : QStringLiteral("i"))
                                       : (noun.feminine ? QStringLiteral("a") : QStringLiteral("o"));
    const QString pronoun = noun.plural ? (noun.feminine ? QStringLiteral("le") : QStringLiteral("li"))
                                        : (noun.feminine ? QStringLiteral("la") : QStringLiteral("lo"));
    const QString verb = noun.plural ? QStringLiteral(" sono stat") : QStringLiteral(" è stat");
    return QString::fromUtf8(noun.withArticle) + QStringLiteral(" «") + name + QStringLiteral("»") + verb +
           ending + QStringLiteral(" modificat") + ending +
           QStringLiteral(" da un altro programma dopo l'apertura. Sovrascriver") + pronoun +
           QLatin1Char('?');
}

bool ConfirmSaveOverChangedFile(const QString& path, const DocumentNoun& noun) {
    if (!FileChangedOnDisk(path)) return true;
    // The file's name: the question window is narrow, and the user is saving that document.
    // "No" is the default: Enter must not write over the other program's work.
    return AskYesNoDefaultNo(ChangedOnDiskQuestion(FileNameOf(ResolveExistingPath(path)), noun));
}

}  // namespace quib

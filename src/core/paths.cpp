#include "core/paths.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/safe_save.h"
#include "core/settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace quib {

QString ProgramFolder;
QStringList EarlierDataFolders;
int PendingIoResult = 0;

namespace {

const QLatin1Char kSlash('/');

bool IsBlankText(const QString& text) {
    for (QChar ch : text)
        if (ch.unicode() > 32) return false;
    return true;
}

bool EndsWithSeparator(const QString& path) { return !path.isEmpty() && IsPathSeparator(path.back()); }

// Folder + name with one separator between them.
QString JoinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty() || EndsWithSeparator(folder)) return ToSlashes(folder + name);
    return ToSlashes(folder + kSlash + name);
}

// Index of the point that starts the extension, -1 when there is none: the last point of the
// file name, among the last 8 characters of the path.
qsizetype ExtDotIndex(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < LastSeparatorIndex(path)) return -1;
    if (dot < path.size() - 8) return -1;
    return dot;
}

bool WorkingFolderRules() { return Settings.WorkingFolderMode == 3 && Settings.AllJobsInWorkingFolder; }

// A drive letter ("C:\Lavori\...") or a network share ("\\server\..."): a path written on
// another system, never a file here.
bool NamesAnotherSystemsDisk(const QString& path) {
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter()) return true;
    return path.startsWith(QLatin1String("\\\\"));
}

// A path with a folder in this system's form: not a bare name, nor a path of another system
// (a drive letter, a network share, or a folder of the current drive's root: "\Lavori\Comp").
bool NamesThisSystemsFolder(const QString& path) {
    const QString trimmed = path.trimmed();
    if (LastSeparatorIndex(trimmed) < 0 || NamesAnotherSystemsDisk(trimmed)) return false;
    return !trimmed.startsWith(QLatin1Char('\\'));
}

// Where a stored document path (with or without its extension) names files that exist as
// it says: the file itself, or a file of that name with any extension (a document stored
// without extension is found through any of its files). An absolute path is given back as
// written; a relative one is taken in the data folder and given back there, so the document
// is opened where it was found whatever the current folder. Empty when there is none there,
// and for a path without a folder or one of another system's disk. The folder is listed once
// at most: the same listing finds the name in another case and the name with an extension.
QString DocumentLocation(const QString& path) {
    const QString trimmed = path.trimmed();
    if (LastSeparatorIndex(trimmed) < 0 || NamesAnotherSystemsDisk(trimmed)) return QString();
    QString full = ToSlashes(trimmed);
    const bool relative = !QDir::isAbsolutePath(full);
    if (relative) full = DataFilePath(full);
    const QString found = relative ? full : path;
    if (QFileInfo(full).isFile()) return found;
    const qsizetype sep = full.lastIndexOf(kSlash);
    // The folder as the disk spells it (listed only where its own case differs).
    const QDir folder(ResolveExistingPath(full.left(sep + 1)));
    // The name as stored, or without the extension it was stored with; a file whose name
    // differs from the stored one in case only is among them.
    const QString name = full.mid(sep + 1);
    const QString bare = StripExt(name);
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    const bool there = std::any_of(entries.cbegin(), entries.cend(), [&](const QString& entry) {
        const QString entryBare = StripExt(entry);
        return entryBare.compare(name, Qt::CaseInsensitive) == 0 ||
               entryBare.compare(bare, Qt::CaseInsensitive) == 0;
    });
    return there ? found : QString();
}

// Whether a stored path names a document of the working folder of a data folder this program
// ran in before: the working folder inside the data folder (".Lavori") moved with it, and its
// jobs are where it is now. A working folder outside the data folder stays where it is, and a
// folder of the user's own that only bears the working folder's name is never one.
bool SavedInAnEarlierWorkingFolder(const QString& path) {
    const QString working = Settings.WorkingFolder.trimmed();
    if (!working.startsWith(QLatin1Char('.'))) return false;
    QString rest = working.mid(1);
    if (!rest.isEmpty() && IsPathSeparator(rest.front())) rest.remove(0, 1);
    const QString folder = QDir::cleanPath(ToSlashes(FolderPart(path)));
    return std::any_of(EarlierDataFolders.cbegin(), EarlierDataFolders.cend(), [&](const QString& earlier) {
        if (IsBlankText(earlier)) return false;
        const QString was = QDir::cleanPath(IsBlankText(rest) ? ToSlashes(earlier) : JoinPath(earlier, rest));
        return folder.compare(was, Qt::CaseInsensitive) == 0;
    });
}

// Comparison key of two recent-list entries.
QString RecentKey(const QString& entry) { return codepage::upper(ToSlashes(entry)); }

}  // namespace

// --- Building paths -------------------------------------------------------------------------

bool IsPathSeparator(QChar ch) { return ch == QLatin1Char('/') || ch == QLatin1Char('\\'); }

qsizetype LastSeparatorIndex(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QString ToSlashes(const QString& path) {
    QString out = path;
    out.replace(QLatin1Char('\\'), kSlash);
    return out;
}

QString DataFilePath(const QString& name) {
    if (ProgramFolder.isEmpty()) return ToSlashes(name);
    return JoinPath(ProgramFolder, name);
}

QString MakeFilePath(const QString& folder, const QString& name) {
    QString fileName = name;
    if (IsBlankText(fileName)) {
        ErrorBox(QStringLiteral("Nome File Vuoto \"%1\"").arg(folder));
        fileName = QStringLiteral("Temp");
    }
    if (!IsBlankText(folder)) return JoinPath(ExpandDotFolder(folder), fileName);
    if (fileName.contains(QLatin1Char(':')) || IsPathSeparator(fileName.front())) return ToSlashes(fileName);
    return DataFilePath(fileName);
}

QString MakeFilePathKeep(const QString& folder, const QString& name) {
    if (IsBlankText(name)) return MakeFilePath(folder, name);
    // A name that already holds a folder (either separator: documents of existing users
    // write "\") is a path of its own, relative or absolute, with "/" like every path built here.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return ToSlashes(name);
    if (!IsBlankText(folder)) return JoinPath(ExpandDotFolder(folder), name);
    return DataFilePath(name);
}

QString FileInFolderWithExt(const QString& folder, const QString& path, const QString& ext) {
    return MakeFilePath(folder, ChangeExt(BareFileName(path), ext));
}

QString ExpandDotFolder(const QString& folder) {
    if (!folder.startsWith(QLatin1Char('.'))) return folder;
    QString rest = folder.mid(1);
    // ".\Lavori" and "./Lavori" mean the same folder as ".Lavori".
    if (!rest.isEmpty() && IsPathSeparator(rest.front())) rest.remove(0, 1);
    if (IsBlankText(rest)) return ProgramFolder;
    return MakeFilePath(QString(), rest);
}

QString FolderOrProgramFolder(const QString& folder) {
    return IsBlankText(folder) ? ProgramFolder : ExpandDotFolder(folder);
}

QString DefaultDocFolder() {
    if (Settings.WorkingFolderMode != 3 || IsBlankText(Settings.WorkingFolder)) return ProgramFolder;
    QString folder = ExpandDotFolder(Settings.WorkingFolder);
    if (!folder.isEmpty() && !EndsWithSeparator(folder)) folder += kSlash;
    return ToSlashes(folder);
}

QString FolderOfFile(const QString& path) {
    const qsizetype sep = LastSeparatorIndex(path);
    if (sep < 0) return DefaultDocFolder();
    return ToSlashes(path.left(sep + 1));
}

QString CurrentDocFolder(bool forBill) { return FolderOfFile(forBill ? BillFile : BookFile); }

QString FolderPart(const QString& path) {
    const QString text = path.trimmed();
    for (qsizetype i = text.size() - 2; i >= 0; --i)
        if (IsPathSeparator(text.at(i))) return text.left(i + 1);
    return QString();
}

QString HelpFilePath(const QString& name) {
    return DataFilePath(QStringLiteral("Help/") + DefaultExt(name, QStringLiteral("rtf")));
}

QString NumberedHelpRtf(const QString& name, int n) {
    const QString number = (n >= 0 && n < 10) ? QStringLiteral("0%1").arg(n) : QString::number(n);
    return HelpFilePath(name + number + QStringLiteral(".rtf"));
}

QString ManualPdfPath() { return HelpFilePath(QStringLiteral("Manuale.pdf")); }

QString RemoteSupportToolPath() { return HelpFilePath(QStringLiteral("TeamViewerQS.exe")); }

QString ProgramTempFolder() {
    // One folder per run, so two copies of the program never share their temporary files.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quib-XXXXXX"));
    if (!folder.isValid()) return QDir::tempPath() + QLatin1Char('/');
    return folder.path() + QLatin1Char('/');
}

QString NoteTempFile(QChar c) {
    return ProgramTempFolder() + QStringLiteral("Note") + c + QStringLiteral("StGraf.tmp");
}

// --- Splitting names ------------------------------------------------------------------------

QString ChangeExt(const QString& path, const QString& ext) {
    if (IsBlankText(path)) return QString();
    QString bare = ext;
    if (bare.startsWith(QLatin1Char('.'))) bare.remove(0, 1);
    return StripExt(path) + QLatin1Char('.') + bare;
}

QString DefaultExt(const QString& name, const QString& ext) {
    if (IsBlankText(name) || ExtDotIndex(name) >= 0) return name;
    return name + QLatin1Char('.') + ext;
}

QString StripExt(const QString& path) {
    const qsizetype dot = ExtDotIndex(path);
    return dot < 0 ? path : path.left(dot);
}

QString ExtOf(const QString& path) {
    const qsizetype dot = ExtDotIndex(path);
    return dot < 0 ? QString() : path.mid(dot + 1, 100);
}

QString ExtOrDefault(const QString& path, const QString& def) {
    const QString ext = ExtOf(path);
    return IsBlankText(ext) ? def : ext;
}

QString BareFileName(const QString& path) { return StripExt(StripFolders(path)); }

QString FileNameOf(const QString& path) { return StripFolders(path); }

QString StripFolders(const QString& path) { return path.mid(LastSeparatorIndex(path) + 1); }

QString KeepFileNameChars(const QString& text) {
    QString out;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == ' ' || c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
            (c >= 'a' && c <= 'z'))
            out += ch;
    }
    return out;
}

QString SafeDialogFileName(const QString& text) {
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        const bool ok = c == ' ' || c == '!' || c == '-' || c == ':' || c == '^' || c == '_' || c == '\\' ||
                        c == '/' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                        (c >= 'a' && c <= 'z');
        if (!ok) return QString();
    }
    return text;
}

QString DropParentMarker(const QString& text) {
    qsizetype a = text.indexOf(QLatin1String("..\\"));
    const qsizetype b = text.indexOf(QLatin1String("../"));
    if (a < 0 || (b >= 0 && b < a)) a = b;
    if (a < 0) return text;
    QString out = text;
    out.remove(a, 2);
    return out;
}

QString ShortDisplayName(const QString& path) {
    const QString text = DropParentMarker(path);
    if (LastSeparatorIndex(text) >= 0) return QStringLiteral("../") + BareFileName(text);
    return BareFileName(text);
}

QString DisplayFileName(const QString& path) { return Settings.ShowFilePath ? path : ShortDisplayName(path); }

// --- Comparing documents --------------------------------------------------------------------

QString JobsFolderName(const QString& path) {
    if (!WorkingFolderRules()) return path;
    // Where the document is found, as an absolute path: a relative one lies in the data folder.
    const QString found = ToSlashes(ResolveInJobsFolder(path));
    if (found.isEmpty() || QDir::isAbsolutePath(found) || NamesAnotherSystemsDisk(found)) return found;
    return DataFilePath(found);
}

bool SameFile(const QString& a, const QString& b) {
    return codepage::upper(ToSlashes(JobsFolderName(a))) == codepage::upper(ToSlashes(JobsFolderName(b)));
}

bool DifferentFile(const QString& a, const QString& b) { return !SameFile(a, b); }

QString ResolveInJobsFolder(const QString& path) {
    if (!WorkingFolderRules()) return path;
    const QString name = StripFolders(path).trimmed();
    if (name.isEmpty()) return QString();
    // A job kept in a folder of the user's own is found where it was saved; a path written on
    // another machine, or a bare name, is looked for in the working folder.
    const QString found = DocumentLocation(path);
    if (!found.isEmpty()) return found;
    // A path of this machine that is not there now (a folder renamed, a stick or a share not
    // mounted) stays where the document was saved: the job is found there again when the
    // folder is back, and a message about it names that place, not the working folder.
    // Unless it was saved in the working folder of a data folder this program ran in before
    // (its folder moved or copied with the jobs), and the document is in the working folder
    // now. A folder of the user's own that bears the working folder's name (a copy of it on
    // a stick) is not one: the working folder's document of that name is another job.
    const QString inWorkingFolder = MakeFilePath(Settings.WorkingFolder, name);
    if (NamesThisSystemsFolder(path) &&
        !(SavedInAnEarlierWorkingFolder(path) && !DocumentLocation(inWorkingFolder).isEmpty()))
        return path;
    return inWorkingFolder;
}

QString ResolveExistingPath(const QString& path) {
    const QString p = ToSlashes(path);
    if (p.isEmpty() || QFileInfo::exists(p)) return p;
    const QStringList parts = p.split(kSlash);
    QString current = p.startsWith(kSlash) ? QStringLiteral("/") : QString();
    bool onDisk = true;
    bool first = true;
    for (const QString& part : parts) {
        if (part.isEmpty()) continue;
        if (!first && !current.isEmpty() && !current.endsWith(kSlash)) current += kSlash;
        first = false;
        QString chosen = part;
        if (onDisk && !QFileInfo::exists(current + part)) {
            const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
            const QStringList entries = dir.entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            onDisk = false;
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    chosen = entry;
                    onDisk = true;
                    break;
                }
            }
        }
        current += chosen;
    }
    if (p.endsWith(kSlash) && !current.endsWith(kSlash)) current += kSlash;
    return current;
}

QString ResolveExistingBase(const QString& base, const QString& ext) {
    // Against the current folder a relative name could meet an unrelated file.
    if (IsBlankText(base) || !QDir::isAbsolutePath(ToSlashes(base))) return base;
    const QString suffix = QLatin1Char('.') + ext;
    const QString file = ResolveExistingPath(base + suffix);
    return file.left(file.size() - suffix.size());
}

// --- Files ----------------------------------------------------------------------------------

QString BackupName(const QString& path) {
    const qsizetype sep = LastSeparatorIndex(path);
    QString name = path.mid(sep + 1);
    name.remove(QLatin1Char('.'));
    return path.left(sep + 1) + name + QStringLiteral(".old");
}

bool DeleteFileIfExists(const QString& path) {
    const QString real = ResolveExistingPath(path);
    const QFileInfo info(real);
    if (!info.exists() || info.isDir()) return false;
    QFile::remove(real);
    return true;
}

bool RenameToOld(const QString& path) {
    const QString real = ResolveExistingPath(path);
    const QFileInfo info(real);
    if (!info.exists() || info.isDir()) return false;
    const QString backup = ResolveExistingPath(BackupName(real));
    if (QFileInfo::exists(backup)) QFile::remove(backup);
    return QFile::rename(real, backup);
}

bool CopyTextFile(const QString& source, const QString& target) {
    if (source == target) return false;
    QStringList lines;
    if (!ReadLineFile(ResolveExistingPath(source), lines)) return false;
    return WriteLineFile(ResolveExistingPath(target), lines);
}

bool SameFileOnDisk(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 || ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool CopyFileBlocks(const QString& source, const QString& target) {
    if (ToSlashes(source) == ToSlashes(target)) return false;
    const QString from = ResolveExistingPath(source);
    const QString to = ResolveExistingPath(target);
    const QFileInfo fromInfo(from);
    if (!fromInfo.exists() || fromInfo.isDir()) return false;
    // The same file under two names (a link, or a case the file system does not tell apart):
    // it is already its own copy, and writing it would empty it.
    if (SameFileOnDisk(from, to)) return false;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return false;
    PendingFile out(to);
    if (!out.open()) return false;
    constexpr qint64 kBlock = 64 * 1024;
    QByteArray block;
    while (!in.atEnd()) {
        block = in.read(kBlock);
        if (block.isEmpty() && in.error() != QFileDevice::NoError) return false;
        if (!out.write(block)) return false;
    }
    if (in.error() != QFileDevice::NoError) return false;
    return out.commit();
}

bool CopyPriceListFiles(const QString& sourceBase, const QString& targetBase) {
    if (!DifferentFile(sourceBase, targetBase)) return true;
    bool ok = true;
    for (const char* ext : {"k7y", "e7p", "d7s", "d7t", "cat"}) {
        const QString from = ChangeExt(sourceBase, QLatin1String(ext));
        if (!QFileInfo::exists(ResolveExistingPath(from))) continue;
        if (!CopyFileBlocks(from, ChangeExt(targetBase, QLatin1String(ext)))) ok = false;
    }
    return ok;
}

bool EnsureFolder(const QString& folder) {
    if (IsBlankText(folder)) return true;
    const QString real = ResolveExistingPath(folder);
    if (QFileInfo(real).isDir()) return true;
    if (QDir().mkpath(real)) return true;
    ErrorBox(QStringLiteral("Nella creazione della directory: ") + folder);
    return false;
}

bool IoOk(const QString&) {
    const int code = PendingIoResult;
    PendingIoResult = 0;
    return code == 0;
}

bool IoOkOrNotFound(const QString&) {
    const int code = PendingIoResult;
    PendingIoResult = 0;
    return IoCodeOk(code);
}

bool IoCodeOk(int code) { return code == 0 || code == 2; }

bool IsStoreVariant() {
    // Remembered for the run, per data folder (tests move the data folder).
    static QString checkedFolder;
    static bool checked = false;
    static bool store = false;
    if (!checked || checkedFolder != ProgramFolder) {
        store = QFileInfo::exists(ResolveExistingPath(DataFilePath(QStringLiteral("VersStore.txt"))));
        checkedFolder = ProgramFolder;
        checked = true;
    }
    return store;
}

bool IsNotStoreVariant() { return !IsStoreVariant(); }

// --- Recent lists ---------------------------------------------------------------------------

void RemoveDuplicateRecents(RecentList& list, bool& changed) {
    for (qsizetype i = 1; i < list.size(); ++i) {
        if (list.at(i).isEmpty()) continue;
        const QString key = RecentKey(list.at(i));
        for (qsizetype j = 0; j < i; ++j) {
            if (!list.at(j).isEmpty() && RecentKey(list.at(j)) == key) {
                list[i].clear();
                changed = true;
                break;
            }
        }
    }
}

void AddRecentFile(RecentList& list, const QString& path, bool& changed) {
    const QString entry = codepage::lower(ToSlashes(StripExt(DropParentMarker(path))));
    if (IsBlankText(entry)) return;
    while (list.size() < kRecentCount) list << QString();
    while (list.size() > kRecentCount) list.removeLast();
    RemoveDuplicateRecents(list, changed);
    const QString key = RecentKey(entry);
    // The entry's own place first, so that it never stays behind a gap as a second copy;
    // else the first gap; else the last place.
    int i = 0;
    while (i < kRecentCount && (list.at(i).isEmpty() || RecentKey(list.at(i)) != key)) ++i;
    if (i == 0) return;  // already first
    if (i == kRecentCount) {
        i = 0;
        while (i < kRecentCount && !list.at(i).isEmpty()) ++i;
    }
    i = std::min(i, kRecentCount - 1);
    for (int j = i; j > 0; --j) list[j] = list.at(j - 1);
    list[0] = entry;
    changed = true;
}

QString FindRecentFile(const RecentList& list, const QString& text) {
    if (IsBlankText(text)) return QString();
    const QString wanted = ShortDisplayName(codepage::lower(text));
    for (const QString& entry : list)
        if (!entry.isEmpty() && ShortDisplayName(entry) == wanted) return entry;
    return QString();
}

}  // namespace quib

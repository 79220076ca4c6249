#include "core/safe_save.h"

#include "core/file_stamp.h"
#include "core/system_error.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quib {

std::function<void(SafeSaveStep)> SafeSaveStepHook;
std::function<bool(const QString&)> SafeSaveFaultHook;

namespace {

FileSetReplacement* ActiveReplacement = nullptr;

// False when a test makes this operation fail; errno then says what a full disk would.
bool Allowed(const QString& path) {
    if (!SafeSaveFaultHook || SafeSaveFaultHook(path)) return true;
    errno = ENOSPC;
    return false;
}

QString SystemError() { return LastSystemErrorText(); }

void Reached(SafeSaveStep step) {
    if (SafeSaveStepHook) SafeSaveStepHook(step);
}

// A rename is only durable once the folder that holds the names is on the disk too.
void SyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// backupPath := a second name of the file at path (a copy where the file system has no hard
// links). Built under a temporary name and renamed, so an older backup stays whole until the
// new one replaces it.
QString StagingName(const QString& backupPath) {
    const QFileInfo fi(backupPath);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".tmp");
}

// A second name of the file at path (a copy where the file system has no hard links), under
// the staging name of the backup: the backup itself changes only once the save succeeded.
bool StageBackup(const QString& path, const QString& backupPath) {
    const QString staging = StagingName(backupPath);
    QFile::remove(staging);
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(staging);
    return ::link(from.constData(), to.constData()) == 0 || QFile::copy(path, staging);
}

}  // namespace

struct PendingFile::Impl {
    QString path;
    QTemporaryFile temp;
    QString writeError;  // the first failed write
    QDateTime modified;
    std::optional<QFileDevice::Permissions> permissions;
};

PendingFile::PendingFile(const QString& path) : d(std::make_unique<Impl>()) {
    d->path = path;
    const QFileInfo fi(path);
    d->temp.setFileTemplate(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
                            QStringLiteral(".XXXXXX.tmp"));
}

PendingFile::~PendingFile() = default;

bool PendingFile::open(QString* error) {
    errno = 0;
    if (!Allowed(d->path) || !d->temp.open()) {
        if (error) *error = LastSystemErrorText();
        return false;
    }
    return true;
}

bool PendingFile::write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }

bool PendingFile::write(const char* data, qint64 size) {
    if (!d->writeError.isEmpty()) return false;
    errno = 0;
    if (d->temp.write(data, size) != size) {
        d->writeError = LastSystemErrorText();
        return false;
    }
    return true;
}

void PendingFile::setModificationTime(const QDateTime& time) { d->modified = time; }

void PendingFile::setPermissions(QFileDevice::Permissions permissions) { d->permissions = permissions; }

bool PendingFile::commit(const QString& backupPath, QString* error) {
    auto fail = [&](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    if (!d->writeError.isEmpty()) return fail(d->writeError);
    errno = 0;
    if (!d->temp.flush()) return fail(LastSystemErrorText());
    if (d->modified.isValid() && !d->temp.setFileTime(d->modified, QFileDevice::FileModificationTime))
        return fail(SystemError());
    if (::fsync(d->temp.handle()) != 0) return fail(SystemError());
    const QString tempName = d->temp.fileName();
    // A temporary file is private; the saved file keeps the old one's permissions.
    const bool hadFile = QFile::exists(d->path);
    if (d->permissions)
        d->temp.setPermissions(*d->permissions);
    else
        d->temp.setPermissions(hadFile ? QFile::permissions(d->path)
                                       : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ReadOther);
    d->temp.close();
    Reached(SafeSaveStep::NewFileWritten);

    // Part of a set: the new file waits under its temporary name for the set's commit.
    if (FileSetReplacement* set = FileSetReplacement::active(); set && set->covers(d->path)) {
        if (!set->stage(d->path, tempName, backupPath, error)) return false;
        d->temp.setAutoRemove(false);
        return true;
    }

    // The old file keeps its name while the backup is made: a backup that fails never stops
    // the save.
    const bool staged = !backupPath.isEmpty() && hadFile && StageBackup(d->path, backupPath);
    if (staged) Reached(SafeSaveStep::BackupMade);
    // rename() replaces the target in one step: there is no moment without a file.
    if (!Allowed(d->path) ||
        std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(d->path).constData()) != 0) {
        const QString reason = SystemError();
        // A save that did not happen leaves the backup as it was.
        if (staged) QFile::remove(StagingName(backupPath));
        return fail(reason);
    }
    d->temp.setAutoRemove(false);
    Reached(SafeSaveStep::Replaced);
    // The old file becomes the backup, replacing the older one in one step.
    if (staged) std::rename(QFile::encodeName(StagingName(backupPath)).constData(),
                            QFile::encodeName(backupPath).constData());
    SyncFolder(QFileInfo(d->path).absolutePath());
    return true;
}

// --- FileSetReplacement ----------------------------------------------------------------------

namespace {

bool Rename(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void Remove(const QString& path) { ::unlink(QFile::encodeName(path).constData()); }

bool Exists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// A second name of the file at path beside it (a copy where there are no hard links).
QString MakeSecondName(const QString& path) {
    const QFileInfo fi(path);
    const QByteArray from = QFile::encodeName(path);
    for (int n = 0; n < 1000; ++n) {
        const QString name =
            fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".%1.keep.tmp").arg(n);
        if (Exists(name)) continue;
        if (::link(from.constData(), QFile::encodeName(name).constData()) == 0) return name;
        if (errno == EEXIST) continue;
        if (QFile::copy(path, name)) return name;
        return QString();
    }
    return QString();
}

}  // namespace

struct FileSetReplacement::Impl {
    struct Entry {
        QString path;
        QString temp;  // the staged new file; empty: the file is removed
        QString backup;
        QString kept;  // the old file's second name during the commit
        bool existed = false;
        bool placed = false;
    };
    std::vector<Entry> entries;
    FileSetReplacement* outer = nullptr;
    QString scope;
    bool committed = false;

    Entry& entryFor(const QString& path) {
        for (Entry& e : entries)
            if (e.path == path) return e;
        entries.push_back({path, {}, {}, {}, false, false});
        return entries.back();
    }

    // Every target back as it was, the staged files and second names gone.
    void rollBack() {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (!it->placed) continue;
            if (it->existed)
                Rename(it->kept, it->path);
            else
                Remove(it->path);
            it->placed = false;
            it->kept.clear();
        }
        dropStaged();
    }

    void dropStaged() {
        for (Entry& e : entries) {
            if (!e.kept.isEmpty()) Remove(e.kept);
            if (!e.temp.isEmpty()) Remove(e.temp);
        }
        entries.clear();
    }
};

FileSetReplacement::FileSetReplacement(const QString& scope) : d(std::make_unique<Impl>()) {
    d->scope = QFileInfo(scope).absoluteFilePath();
    if (scope.isEmpty()) d->scope.clear();
    d->outer = ActiveReplacement;
    ActiveReplacement = this;
}

FileSetReplacement::~FileSetReplacement() {
    if (ActiveReplacement == this) ActiveReplacement = d->outer;
    if (!d->committed) d->dropStaged();
}

FileSetReplacement* FileSetReplacement::active() { return ActiveReplacement; }

bool FileSetReplacement::covers(const QString& path) const {
    // Documents of existing users may name a file in another case than the disk's.
    return d->scope.isEmpty() || QFileInfo(path).absoluteFilePath().startsWith(d->scope, Qt::CaseInsensitive);
}

bool FileSetReplacement::stage(const QString& path, const QString& tempName, const QString& backupPath,
                               QString* error) {
    // A name a rename could never take (a folder) fails here, at the step that wrote it.
    const bool folder = QFileInfo(path).isDir();
    errno = folder ? EISDIR : 0;
    if (folder || !Allowed(path) || !Exists(tempName)) {
        if (error) *error = SystemError();
        return false;
    }
    Impl::Entry& e = d->entryFor(path);
    if (!e.temp.isEmpty()) Remove(e.temp);  // written again: the later content counts
    e.temp = tempName;
    e.backup = backupPath;
    return true;
}

void FileSetReplacement::stageRemoval(const QString& path, const QString& backupPath) {
    Impl::Entry& e = d->entryFor(path);
    if (!e.temp.isEmpty()) Remove(e.temp);
    e.temp.clear();
    e.backup = backupPath;
}

bool FileSetReplacement::commit(QString* error, QString* failedPath) {
    if (ActiveReplacement == this) ActiveReplacement = d->outer;
    auto fail = [&](const QString& path) {
        if (error) *error = SystemError();
        if (failedPath) *failedPath = path;
        d->rollBack();
        return false;
    };
    // 1. Each old file gets a second name, so that it can come back whatever happens next.
    for (Impl::Entry& e : d->entries) {
        e.existed = Exists(e.path);
        if (!e.existed) continue;
        errno = 0;
        if (!Allowed(e.path)) return fail(e.path);
        e.kept = MakeSecondName(e.path);
        if (e.kept.isEmpty()) return fail(e.path);
    }
    // 2. The new files take their names (each rename replaces the old file in one step).
    for (Impl::Entry& e : d->entries) {
        if (e.temp.isEmpty() && !e.existed) continue;
        errno = 0;
        if (!Allowed(e.path)) return fail(e.path);
        if (e.temp.isEmpty()) {
            if (::unlink(QFile::encodeName(e.path).constData()) != 0) return fail(e.path);
        } else if (!Rename(e.temp, e.path)) {
            return fail(e.path);
        }
        e.temp.clear();
        e.placed = true;
    }
    // 3. Every file is in place: the old ones become their backups.
    QStringList folders;
    for (Impl::Entry& e : d->entries) {
        if (!e.kept.isEmpty()) {
            if (e.backup.isEmpty() || !Rename(e.kept, e.backup)) Remove(e.kept);
            e.kept.clear();
        }
        const QString folder = QFileInfo(e.path).absolutePath();
        if (!folders.contains(folder)) folders << folder;
    }
    for (const QString& folder : folders) SyncFolder(folder);
    // A document read before and written in this set is now what the program wrote.
    for (const Impl::Entry& e : d->entries) RefreshKnownFileStamp(e.path);
    d->entries.clear();
    d->committed = true;
    return true;
}

bool WriteFileWithBackup(const QString& path, const QByteArray& bytes, const QString& backupPath,
                         QString* error) {
    PendingFile f(path);
    if (!f.open(error)) return false;
    f.write(bytes);
    return f.commit(backupPath, error);
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    return WriteFileWithBackup(path, bytes, QString(), error);
}

bool WriteOwnerOnlyFile(const QString& path, const QByteArray& bytes, QString* error) {
    PendingFile f(path);
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!f.open(error)) return false;
    f.write(bytes);
    return f.commit(QString(), error);
}

}  // namespace quib

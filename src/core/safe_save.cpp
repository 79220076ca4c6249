#include "core/safe_save.h"

#include "core/system_error.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace quib {

std::function<void(SafeSaveStep)> SafeSaveStepHook;

namespace {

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
    if (!d->temp.open()) {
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
    d->temp.setPermissions(hadFile ? QFile::permissions(d->path)
                                   : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ReadOther);
    d->temp.close();
    Reached(SafeSaveStep::NewFileWritten);

    // The old file keeps its name while the backup is made: a backup that fails never stops
    // the save.
    const bool staged = !backupPath.isEmpty() && hadFile && StageBackup(d->path, backupPath);
    if (staged) Reached(SafeSaveStep::BackupMade);
    // rename() replaces the target in one step: there is no moment without a file.
    if (std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(d->path).constData()) != 0) {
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

}  // namespace quib

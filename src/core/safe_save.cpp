#include "core/safe_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quib {

struct PendingFile::Impl {
    QString path;
    QTemporaryFile temp;
    bool writeFailed = false;
    bool committed = false;
};

PendingFile::PendingFile(const QString& path) : d(new Impl) {
    d->path = path;
    const QFileInfo fi(path);
    d->temp.setFileTemplate(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
                            QStringLiteral(".XXXXXX.tmp"));
}

PendingFile::~PendingFile() { delete d; }

bool PendingFile::open(QString* error) {
    if (!d->temp.open()) {
        if (error) *error = d->temp.errorString();
        return false;
    }
    return true;
}

bool PendingFile::write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }

bool PendingFile::write(const char* data, qint64 size) {
    if (d->writeFailed) return false;
    if (d->temp.write(data, size) != size) d->writeFailed = true;
    return !d->writeFailed;
}

bool PendingFile::commit(const QString& backupPath, QString* error) {
    if (d->writeFailed || !d->temp.flush()) {
        if (error) *error = d->temp.errorString();
        return false;
    }
    const QString tempName = d->temp.fileName();
    // A temporary file is private; the saved file keeps the old one's permissions.
    d->temp.setPermissions(QFile::exists(d->path) ? QFile::permissions(d->path)
                                                  : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
    d->temp.close();
    if (!backupPath.isEmpty() && QFile::exists(d->path)) {
        if (QFile::exists(backupPath)) QFile::remove(backupPath);
        QFile::rename(d->path, backupPath);  // a backup that fails never stops the save
    }
    // rename() replaces the target in one step: there is no moment without a file.
    if (std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(d->path).constData()) != 0) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    d->temp.setAutoRemove(false);
    d->committed = true;
    return true;
}

bool WriteFileWithBackup(const QString& path, const QByteArray& bytes, const QString& backupPath,
                         QString* error) {
    PendingFile f(path);
    if (!f.open(error)) return false;
    if (!f.write(bytes)) {
        if (error) *error = QStringLiteral("errore di scrittura");
        return false;
    }
    return f.commit(backupPath, error);
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    return WriteFileWithBackup(path, bytes, QString(), error);
}

}  // namespace quib

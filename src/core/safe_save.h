#pragma once
// Saving without ever leaving a half-written file: the new content goes to a temporary file
// in the same folder and replaces the old file only once it is complete.
#include <QByteArray>
#include <QString>

namespace quib {

// Writes bytes to path through a temporary file and a rename. On failure the old file is
// untouched and error (when given) says why.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// As above, but first the old file (when there is one) becomes backupPath; an older backup
// of that name is removed. A backup that can't be made does not stop the save.
bool WriteFileWithBackup(const QString& path, const QByteArray& bytes, const QString& backupPath,
                         QString* error = nullptr);

// Produces a file's content through a callback writing to a temporary file, then moves the
// old file to backupPath (when not empty) and renames the new one into place.
class PendingFile {
public:
    explicit PendingFile(const QString& path);
    ~PendingFile();  // removes the temporary file when not committed
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool open(QString* error = nullptr);
    bool write(const QByteArray& bytes);
    bool write(const char* data, qint64 size);
    // Finishes: flushes, closes, backs up the old file (when backupPath is given), renames.
    bool commit(const QString& backupPath = QString(), QString* error = nullptr);

private:
    struct Impl;
    Impl* d;
};

}  // namespace quib

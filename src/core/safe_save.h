#pragma once
// Saving without ever leaving a half-written file: the new content goes to a temporary file
// in the same folder, is flushed to the disk, and replaces the old file in one rename(). At
// every instant the live name holds a complete file, the old one or the new one.
#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace quib {

// Writes bytes to path through a temporary file and a rename. On failure the old file is
// untouched and error (when given) says why.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// As above, but the old file (when there is one) is first kept as backupPath; an older backup
// of that name is replaced. A backup that can't be made does not stop the save.
bool WriteFileWithBackup(const QString& path, const QByteArray& bytes, const QString& backupPath,
                         QString* error = nullptr);

// As WriteFileAtomically, the file readable and writable by its owner alone, whatever the
// old file's permissions were.
bool WriteOwnerOnlyFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Produces a file's content through a callback writing to a temporary file, then keeps the
// old file as backupPath (when not empty) and renames the new one into place.
class PendingFile {
public:
    explicit PendingFile(const QString& path);
    ~PendingFile();  // removes the temporary file when not committed
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool open(QString* error = nullptr);
    bool write(const QByteArray& bytes);
    bool write(const char* data, qint64 size);
    // The new file gets this modification time before it takes the live name (a copy keeps
    // its source's time this way).
    void setModificationTime(const QDateTime& time);
    // The new file gets these permissions instead of the old file's (a new file's are the
    // owner's read and write and everyone's read).
    void setPermissions(QFileDevice::Permissions permissions);
    // Finishes: flushes the new file to the disk, stages the backup (a hard link to the old
    // file, or a copy where links are not possible), renames the new file over the old one,
    // then the staged backup over the older backup, and flushes the folder. When the new file
    // cannot take the live name, both the old file and its backup stay as they were.
    // error says why it failed (also a failed write before).
    bool commit(const QString& backupPath = QString(), QString* error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Replaces the files of one document all or nothing (a save under another name writes rows,
// price-list files, summary, works data... over an existing document's). While it is open,
// every PendingFile committed (and so every write built on it) is staged instead of put in
// place: its new content waits, complete and on the disk, under its temporary name beside the
// target, and the target is untouched. commit() then gives each old file a second name, moves
// the new files in, and only then turns the old files into their backups; when one of the new
// files cannot take its name, every target is put back as it was. Closed without commit(),
// the staged files are dropped. A staged file is not read back before commit(): reads still
// see the old file. scope, when given, is the document's path without extension: only the
// files whose path begins with it are staged (a window's placement saved meanwhile is not).
class FileSetReplacement {
public:
    explicit FileSetReplacement(const QString& scope = QString());
    ~FileSetReplacement();
    FileSetReplacement(const FileSetReplacement&) = delete;
    FileSetReplacement& operator=(const FileSetReplacement&) = delete;

    // The file at path is to leave its name at commit: renamed to backupPath (when given), else
    // deleted. Nothing happens when there is no such file then.
    void stageRemoval(const QString& path, const QString& backupPath = QString());
    // Puts every staged file in place. On failure nothing changed; error and failedPath (when
    // given) say why and which file.
    bool commit(QString* error = nullptr, QString* failedPath = nullptr);

    // Whether a file written now is staged.
    bool covers(const QString& path) const;
    // Called by PendingFile::commit while this replacement is open.
    bool stage(const QString& path, const QString& tempName, const QString& backupPath, QString* error);
    // The replacement open now, if any.
    static FileSetReplacement* active();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Tests only: when set, asked before each file operation of a save (a temporary file created,
// a new file put in place or staged, an old file given a second name or removed); false makes
// that operation fail as a full or read-only disk would.
extern std::function<bool(const QString& path)> SafeSaveFaultHook;

// The moments of a commit, in order, for tests that stop a save half-way as a crash would.
enum class SafeSaveStep {
    NewFileWritten,  // the temporary file is complete and on the disk; nothing else changed
    BackupMade,      // a second name of the old file is staged; the old file and the backup unchanged
    Replaced,        // the new file has the live name; the backup still the older one
};
// Called after each step when set (tests only).
extern std::function<void(SafeSaveStep)> SafeSaveStepHook;

}  // namespace quib

#pragma once
// Backups of the user's data files into up to three backup folders, in rotation: one run
// copies into the first of folders 3, 2, 1 whose interval has run out (folder 3 may be split
// by month). The main window runs it at start, at exit and at a set time; the backup window
// runs it at once into the folder the user chose.
#include "core/dates.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace quib {

enum class BackupMode { Periodic, Manual };

// While this file is in the data folder no backup runs, manual ones included.
inline constexpr char NoBackupMarkerName[] = "NoSalvataggioPeriodico.txt";
// The stamp written into a backup folder with the time of its last backup.
inline constexpr char BackupStampName[] = "0-Data.txt";

// What a run works with: the backup values of the system settings, or those of the backup
// window for a manual run.
struct BackupSettings {
    bool enabled = true;
    bool confirm = true;
    bool byDate = true;  // copy a file only when it is newer than its copy
    bool folder3Monthly = true;
    std::array<bool, 3> folderOn = {true, true, true};
    std::array<int, 3> days = {7, 19, 2};
    std::array<QString, 3> folders;
};
// The backup values of the system settings.
BackupSettings SystemBackupSettings();

// What a run did.
struct BackupResult {
    QStringList targets;      // the folders backed up completely
    QStringList failedFiles;  // "name (reason)" of every file that could not be copied
    QString failedTarget;     // the folder those files were copied to
    int copied = 0;           // files copied
    bool refused = false;     // the user answered "No"
    QString nothingReason;    // why nothing was copied, when the user should know
    bool done() const { return !targets.isEmpty() && failedFiles.isEmpty(); }
};

// One run. Periodic: the folders due, in the order 3, 2, 1; manual: the folders switched on,
// at once. BackupLastDay of a folder backed up completely becomes today. Asks its questions,
// shows the wait window and reports folders that cannot be created; the rest is left to
// ReportBackup.
BackupResult RunBackup(const BackupSettings& settings, BackupMode mode);
// Periodic runs are silent unless a copy failed; a manual run also says that it ended
// ("Salvataggio Dati terminato") or why it copied nothing.
void ReportBackup(const BackupResult& result, BackupMode mode);
// A run with the system settings, reported.
void RunPeriodicBackup(BackupMode mode);

// The folder a backup folder's text names: a leading point means the data folder; folder 3
// (index 2) monthly gets "-" and the month's short name ("Salva3-Mar"). Empty for a blank text.
QString BackupTargetFolder(const BackupSettings& settings, int index);
// Whether a folder whose last backup was lastDay (a packed date) is due today with an
// interval of days. Never backed up (100 or less) or a date that does not exist: due.
bool BackupDue(qint32 lastDay, int days, const DateParts& today);
// Whether a file of that name is backed up: an extension of 2 or 3 characters, not "EXE",
// "DLL", "HLP", "INF" or "JPG".
bool IsBackedUpFile(const QString& fileName);
// The stamp's line: " >>> Ultimo salvataggio >>> " and the date and time.
QString BackupStampLine(const QDateTime& when);

// The copy of one file; tests put their own in to make a copy fail. Empty: CopyFileOverwrite.
using BackupFileCopy = std::function<bool(const QString& source, const QString& target, QString* error)>;
void SetBackupFileCopy(BackupFileCopy copy);

}  // namespace quib

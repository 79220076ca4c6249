/*
 * Carries a run from the choice of its data folder to the closing line of the access log.
 * ChooseProgramFolder settles where the files live and seeds that folder when needed;
 * EnsureWorkingFolder does nothing until ProgramFolder is set. The daily backup hangs on a
 * one-shot flag, which CheckBackupTime clears when the time has come. Times are taken from
 * SessionClock, so a fixed clock governs both the backup check and the run length.
 */
#include "core/session.h"

#include "core/access_control.h"
#include "core/backups.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

namespace quib {

QDateTime SessionStart;
bool ForceMainScreenPlacement = false;
bool FirstActivation = true;
bool BackupTimerArmed = false;

namespace {
SessionClockFn g_clock;
std::function<void(const QString&)> g_observer;
}  // namespace

void SetSessionClock(SessionClockFn clock) { g_clock = std::move(clock); }

QDateTime SessionClock() { return g_clock ? g_clock() : QDateTime::currentDateTime(); }

void SetSessionObserver(std::function<void(const QString&)> observer) { g_observer = std::move(observer); }

void SessionStep(const QString& name) {
    if (g_observer) g_observer(name);
}

QString LongTimeText(const QTime& time) {
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // Qt's long format names the time zone; the program's texts never did.
    format.remove(QLatin1Char('t'));
    // Taking out the zone letter can leave a space at the end: "HH:mm:ss t" becomes "HH:mm:ss "
    // and is trimmed to "HH:mm:ss".
    return time.toString(format.trimmed());
}

QString ChooseProgramFolder(const QString& programDir, const QString& userDataDir) {
    const QFileInfo dir(programDir);
    if (dir.isDir() && dir.isWritable()) return QDir(programDir).absolutePath() + QLatin1Char('/');
    SeedDataFolder(programDir, userDataDir);
    return QDir(userDataDir).absolutePath() + QLatin1Char('/');
}

void SeedDataFolder(const QString& programDir, const QString& userDataDir) {
    QDir target(userDataDir);
    target.mkpath(QStringLiteral("."));
    // The shipped defaults are copied never over files the user already has; the first-start
    // marker only into a folder the program has not run in yet, or it would come back.
    const bool ranBefore = QFileInfo::exists(target.filePath(QString::fromLatin1(LastSessionFileName)));
    // ranBefore is settled before this loop, since the copying could itself bring in a
    // last-session file.
    QDirIterator it(programDir, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QFileInfo fi(source);
        if (fi.isExecutable()) continue;
        const QString rel = QDir(programDir).relativeFilePath(source);
        if (ranBefore && rel == QLatin1String(FirstStartMarkerName)) continue;
        const QString dest = target.filePath(rel);
        if (QFileInfo::exists(dest)) continue;
        // QFile::copy creates no folders, so the subfolder of a nested file has to exist first.
        target.mkpath(QFileInfo(rel).path());
        QFile::copy(source, dest);
    }
}

bool EnsureWorkingFolder() {
    if (ProgramFolder.isEmpty()) return false;
    const QString folder = DefaultDocFolder();
    return QFileInfo(folder).isDir() || QDir().mkpath(folder);
}

bool CopyExampleJob() {
    const QDir source(DataFilePath(QString::fromLatin1(ExampleJobFolderName)));
    const QStringList names = source.entryList(QDir::Files, QDir::Name);
    if (names.isEmpty()) return false;
    const QDir target(DefaultDocFolder());
    for (const QString& name : names)
        if (QFileInfo::exists(target.filePath(name))) return false;
    bool copied = true;
    for (const QString& name : names) {
        const QString dest = target.filePath(name);
        // The copy stands left of && so that it still runs after an earlier file failed; one
        // failure makes the result false.
        copied = QFile::copy(source.filePath(name), dest) && copied;
        // An installed copy may be read-only; the user's job must not be.
        QFile::setPermissions(dest, QFile::permissions(dest) | QFileDevice::WriteOwner);
    }
    return copied;
}

void ArmBackupTimer(bool armed) { BackupTimerArmed = armed; }

bool BackupTimerShouldRun() { return BackupTimerArmed && Settings.BackupAtTime; }

bool CheckBackupTime() {
    if (!BackupTimerArmed) return false;
    const QTime now = SessionClock().time();
    if (now < QTime(Settings.BackupHour, Settings.BackupMinute, 0)) return false;
    // Disarmed before the backup runs, so a check made while it is under way returns false instead
    // of starting a second one.
    ArmBackupTimer(false);
    RunPeriodicBackup(BackupMode::Periodic);
    return true;
}

void EndSession() {
    const QDateTime now = SessionClock();
    qint64 runMs = 0;
    if (SessionStart.isValid()) {
        // A clock set back during the run counts as zero rather than lowering the total. The total
        // is in days: six hours add 21600000 / 86400000 = 0.25.
        runMs = std::max<qint64>(0, SessionStart.msecsTo(now));
        TotalUseTime += double(runMs) / 86400000.0;
    }
    SessionStep(QStringLiteral("SaveLastSession"));
    SaveLastSession();
    SessionStep(QStringLiteral("WriteAccessLog"));
    // QTime holds less than a day, and the remainder also keeps the value within an int.
    const QTime length = QTime(0, 0).addMSecs(int(runMs % 86400000));
    // The user of this run: nobody when nobody logged in, not the name kept from the last run.
    WriteAccessLog(QStringLiteral("Fine:  [utilizzato ") + LongTimeText(length) + QStringLiteral("] ") +
                   SessionUser);
}

}  // namespace quib

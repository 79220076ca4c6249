#pragma once
// The life of a run: start-up, the daily backup timer and the end of the run.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

extern QDateTime SessionStart;         // when the main window was created
extern bool ForceMainScreenPlacement;  // first argument "0": every window on the main screen
extern bool FirstActivation;           // until the end of the main window's first activation
extern bool BackupTimerArmed;          // the daily backup time is still to come in this run

// The clock of the run; tests put a fixed one in.
using SessionClockFn = std::function<QDateTime()>;
void SetSessionClock(SessionClockFn clock);  // empty: the system clock
QDateTime SessionClock();

// Each step of the start and of the end reports its name here (for the order tests).
void SetSessionObserver(std::function<void(const QString&)> observer);
void SessionStep(const QString& name);

// A time in the locale's long time format, without a time zone ("09:05:03").
QString LongTimeText(const QTime& time);

// The marker of a first start: the main window opens the settings on their menu page once.
inline constexpr char FirstStartMarkerName[] = "DatiUtente.txt";

// The data folder: the program's own folder when it can be written, else the user's data
// folder, seeded with the shipped files of defaultsFolder on the first start (files it lacks
// are copied at every start, never over the user's; the first-start marker only while the
// program has not run there yet).
QString ChooseProgramFolder(const QString& programDir, const QString& userDataDir);
// The seeding of userDataDir from programDir (executables left out).
void SeedDataFolder(const QString& programDir, const QString& userDataDir);

// The start of the run, which loads every subsystem's state, is the application's
// (app/session_start.h).
// The working folder (DefaultDocFolder) is created when it is missing, so that a first start
// can save its documents there; false when it cannot be created.
bool EnsureWorkingFolder();
// The folder of the data folder holding the example job shipped with the program.
inline constexpr char ExampleJobFolderName[] = "Esempio";
// The first start (no last-use file yet) copies the example job into the working folder,
// where the documents of a new user point. Nothing is copied when any of its files is
// already there, so no file of the user is replaced and no job is mixed with another; a
// later start never copies it again, so an example the user deleted stays deleted.
// True when the job was copied.
bool CopyExampleJob();
// The timer runs exactly when armed and the daily backup is on.
void ArmBackupTimer(bool armed);
bool BackupTimerShouldRun();
// The timer's work; true when it started the backup.
bool CheckBackupTime();
// End of the run: use time, last-use file, the end line of the access log.
void EndSession();

}  // namespace quib

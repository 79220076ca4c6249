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

// The data folder: the program's own folder when it can be written, else the user's data
// folder, seeded with the shipped files of defaultsFolder on the first start.
QString ChooseProgramFolder(const QString& programDir, const QString& userDataDir);

// Start of the run (steps of the main window's creation before the window itself is built).
void StartSession(const QString& programDir, const QStringList& arguments);
void InitProgramState();
// The working folder (DefaultDocFolder) is created when it is missing, so that a first start
// can save its documents there; false when it cannot be created.
bool EnsureWorkingFolder();
// The timer runs exactly when armed and the daily backup is on.
void ArmBackupTimer(bool armed);
bool BackupTimerShouldRun();
// The timer's work; true when it started the backup.
bool CheckBackupTime();
// End of the run: use time, last-use file, the end line of the access log.
void EndSession();

}  // namespace quib

#pragma once
// The start of a run: the state of every subsystem loaded or reset, in its order, before the
// main window is built. The run's clock, folders, backup timer and end are core/session.h.
#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

namespace quib {

// The lock file that marks the data folder as in use by a running copy of the program.
inline constexpr char DataFolderLockName[] = "quib.lck";
// Takes the lock of the data folder for the run (lock holds it; a lock left by a copy that
// ended without releasing it, or one that names no copy, is taken over). When another running
// copy holds it, the user is told that the program is already open there and chooses, "No"
// being the default: true to go on without the lock, false to quit. A folder where no lock
// can be made is not asked about.
bool LockDataFolder(const QString& folder, std::unique_ptr<QLockFile>& lock);

// Start of the run (steps of the main window's creation before the window itself is built).
void StartSession(const QString& programDir, const QStringList& arguments);
void InitProgramState();

}  // namespace quib

#pragma once
// Backups of the data folder into its backup folders.

namespace quib {

enum class BackupMode { Periodic, Manual };

// The periodic backup (at start, at exit, at the set time).
void RunPeriodicBackup(BackupMode mode);

}  // namespace quib

#include "core/backups.h"

namespace quib {

// The backup folders and their rules come with the backup window; until then a periodic
// backup has nothing to do.
void RunPeriodicBackup(BackupMode) {}

}  // namespace quib

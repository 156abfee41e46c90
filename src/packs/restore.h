#pragma once

#include <string>

#include "engine/backup.h"
#include "packs/options.h"

namespace kdr {

struct AppState;

// The backup path of `kind` among the four the readings worked out.
const std::string& BackupOf(const Backups& backups, BackupKind kind);
std::string& BackupOf(Backups& backups, BackupKind kind);

// Copies the backup the reading worked out (in `backups`) over its engine file (BackedUpFile),
// through the engine-file writer. False, with nothing done, when there is no backup file. A
// copy that fails throws (the file stays as it was), so a failed restore is never reported as
// done.
bool RestoreBackupFile(const AppState& state, const Backups& backups, BackupKind kind);

}  // namespace kdr

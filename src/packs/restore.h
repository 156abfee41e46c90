#pragma once

#include <string>

#include "packs/options.h"

namespace kdr {

struct AppState;

enum class BackupKind { Mugen, Select, System, Fight };

// The engine file a backup restores, worked out as its reader finds it.
std::string RestoredFile(const AppState& state, BackupKind kind);

// Copies the backup the reader worked out (in `backups`) over its engine file, through the
// engine-file writer. False, with nothing done, when there is no backup file. A copy that
// fails throws (the file stays as it was), so a failed restore is never reported as done.
bool RestoreBackupFile(const AppState& state, const Backups& backups, BackupKind kind);

}  // namespace kdr

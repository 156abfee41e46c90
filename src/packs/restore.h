#pragma once

#include <string>

#include "engine/backup.h"
#include "packs/options.h"

namespace kdr {

struct AppState;

// The backup path of `kind` among the four the readings worked out.
const std::string& BackupOf(const Backups& backups, BackupKind kind);
std::string& BackupOf(Backups& backups, BackupKind kind);

// Where a restore keeps the engine file it replaces: "<file>.before-restore" beside it, so that
// the restore can be taken back by copying it over the file again.
std::string BeforeRestoreFile(const AppState& state, BackupKind kind);

// Whether a backup file is there for the restore of `kind` to copy.
bool HasBackupFile(const Backups& backups, BackupKind kind);

// The question asked before a restore: which file the backup replaces and where its present
// content is kept.
std::string RestoreQuestion(const AppState& state, BackupKind kind);

// Copies the backup the reading worked out (in `backups`) over its engine file (BackedUpFile),
// through the engine-file writer, after keeping the file as it is at BeforeRestoreFile
// (replacing an earlier one). False, with nothing done, when there is no backup file. A copy
// that fails throws (the file stays as it was), so a failed restore is never reported as done.
bool RestoreBackupFile(const AppState& state, const Backups& backups, BackupKind kind);

}  // namespace kdr

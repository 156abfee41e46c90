#pragma once

#include <string>

namespace kdr {

struct AppState;

// The four engine files that have a backup.
enum class BackupKind { Mugen, Select, System, Fight };

// The engine file a backup copies and a restore replaces, where its reader finds it.
std::string BackedUpFile(const AppState& state, BackupKind kind);

// Where the backup of an engine file lies, under its fixed name whatever the engine file is
// called: "backup (mugen.cfg).txt" in data\; "backup (select.def).txt" and
// "backup (fight.def).txt" beside the roster and fight files; "backup (system.def).txt" in
// data\ + MotifFolder when the motif file exists, else in data\. Empty for the roster of a
// motif that names no roster file.
std::string BackupPath(const AppState& state, BackupKind kind);

// The backup step: when no file exists at `backupPath` and `enabled` (the Backup option) is
// on, `engineFile` is copied there. A backup is made once and never refreshed while it exists;
// a copy that fails (the engine file missing, the folder read-only) is not reported, and
// neither is one refused because the backup would lie outside the engine folder (data\ linked
// to a folder elsewhere): a backup is a write like any other. Readers never make one: the
// windows' readings do, through app/.
void MakeBackup(const AppState& state, bool enabled, const std::string& engineFile,
                const std::string& backupPath);

}  // namespace kdr

#pragma once

#include <string>

namespace kdr {

struct Workspace;

enum class BackupKind { Mugen, Select, System, Fight };

// The engine file a backup restores, worked out as its reader finds it.
std::string RestoredFile(const Workspace& ws, BackupKind kind);

// Copies the backup the reader worked out over its engine file. False, with nothing done, when
// there is no backup file. A copy that fails throws (the file stays as it was), so a failed
// restore is never reported as done.
bool RestoreBackupFile(Workspace& ws, BackupKind kind);

// Reads the restored file again, with the files that depend on it (Loading set meanwhile):
// mugen.cfg all four, system.def itself and the select and fight files, the select and fight
// files themselves.
void ReadRestored(Workspace& ws, BackupKind kind);

}  // namespace kdr

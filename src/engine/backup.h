#pragma once

#include <string>

namespace kdr {

struct AppState;

// The backup step every engine reader runs before it reads its file: when no file exists at
// `backupPath` and `enabled` (the Backup option) is on, `engineFile` is copied there. A backup
// is made once and never refreshed while it exists; a copy that fails (the engine file
// missing, the folder read-only) is not reported, and neither is one refused because the
// backup would lie outside the engine folder (data\ linked to a folder elsewhere): a backup is
// a write like any other.
void MakeBackup(const AppState& state, bool enabled, const std::string& engineFile,
                const std::string& backupPath);

}  // namespace kdr

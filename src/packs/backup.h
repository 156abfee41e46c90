#pragma once

#include <string>

namespace kdr {

// The backup step every engine reader runs before it reads its file: when no file exists at
// `backupPath` and `enabled` (the Backup option) is on, `engineFile` is copied there. A backup
// is made once and never refreshed while it exists; a copy that fails (the engine file
// missing, the folder read-only) is not reported.
void MakeBackup(bool enabled, const std::string& engineFile, const std::string& backupPath);

}  // namespace kdr

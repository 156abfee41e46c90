#include "engine/backup.h"

#include "engine/engine_paths.h"

#include "platform/error.h"
#include "platform/fs.h"

namespace kdr {

void MakeBackup(const AppState& state, bool enabled, const std::string& engineFile,
                const std::string& backupPath) {
    if (!enabled || fs::FileExists(backupPath))
        return;
    try {
        CheckEngineWrite(state, backupPath);
        fs::CopyFileOver(engineFile, backupPath);
    } catch (const Error&) {
        // A backup that cannot be made is not the user's problem at this moment.
    }
}

}  // namespace kdr

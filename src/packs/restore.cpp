#include "packs/restore.h"

#include <utility>

#include "engine/app_state.h"
#include "engine/engine_file_writer.h"
#include "platform/error.h"
#include "platform/fs.h"

namespace kdr {

namespace {

// Backups or const Backups.
template <typename AnyBackups>
auto& Slot(AnyBackups& backups, BackupKind kind) {
    switch (kind) {
        case BackupKind::Mugen:
            break;
        case BackupKind::Select:
            return backups.select;
        case BackupKind::System:
            return backups.system;
        case BackupKind::Fight:
            return backups.fight;
    }
    return backups.mugen;
}

}  // namespace

std::string& BackupOf(Backups& backups, BackupKind kind) {
    return Slot(backups, kind);
}

const std::string& BackupOf(const Backups& backups, BackupKind kind) {
    return Slot(backups, kind);
}

bool RestoreBackupFile(const AppState& state, const Backups& backups, BackupKind kind) {
    // The path as worked out, not the lower-case text the window shows: on a file system that
    // tells capitals apart only that one names the file.
    const std::string& backup = BackupOf(backups, kind);
    if (backup.empty() || !fs::FileExists(backup))
        return false;
    const std::string target = BackedUpFile(state, kind);
    std::string bytes = fs::ReadFile(backup);
    try {
        EngineFileWriter file(state, target);
        file.SetText(std::move(bytes));
        file.Commit();
    } catch (const Error& e) {
        throw FileError(state.MugenPath, target, e);
    }
    return true;
}

}  // namespace kdr

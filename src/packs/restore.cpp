#include "packs/restore.h"

#include <utility>

#include "engine/app_state.h"
#include "engine/engine_file_writer.h"
#include "engine/engine_files.h"
#include "engine/engine_paths.h"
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

std::string BeforeRestoreFile(const AppState& state, BackupKind kind) {
    return BackedUpFile(state, kind) + ".before-restore";
}

bool HasBackupFile(const Backups& backups, BackupKind kind) {
    const std::string& backup = BackupOf(backups, kind);
    return !backup.empty() && fs::FileExists(backup);
}

std::string RestoreQuestion(const AppState& state, BackupKind kind) {
    return "Replace " + ShownPath(state.MugenPath, BackedUpFile(state, kind)) +
           " with its backup? The file as it is now is kept as " +
           ShownPath(state.MugenPath, BeforeRestoreFile(state, kind)) + ".";
}

bool RestoreBackupFile(const AppState& state, const Backups& backups, BackupKind kind) {
    // The path as worked out, not the lower-case text the window shows: on a file system that
    // tells capitals apart only that one names the file.
    if (!HasBackupFile(backups, kind))
        return false;
    const std::string& backup = BackupOf(backups, kind);
    const std::string target = BackedUpFile(state, kind);
    std::string bytes = fs::ReadFile(backup);
    try {
        CheckEngineWrite(state, target);
    } catch (const Error& e) {
        throw FileError(state.MugenPath, target, e);
    }
    // The file as it is, so that the restore can be taken back; through the one writer, so
    // that it is never written outside the engine folder nor torn. A file that already holds
    // the backup (a second restore) changes nothing, and the copy kept by the first stays.
    if (fs::FileExists(target)) {
        const std::string kept = BeforeRestoreFile(state, kind);
        try {
            std::string current = fs::ReadFile(target);
            if (current == bytes)
                return true;
            EngineFileWriter file(state, kept);
            file.SetText(std::move(current));
            file.Commit();
        } catch (const Error& e) {
            throw FileError(state.MugenPath, kept, e);
        }
    }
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

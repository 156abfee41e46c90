#include "packs/restore.h"

#include "app/engine_paths.h"
#include "app/workspace.h"
#include "fight/fight_def.h"
#include "motif/system_def.h"
#include "platform/fs.h"
#include "roster/select_def.h"

namespace kdr {

namespace {

const std::string& BackupOf(const Workspace& ws, BackupKind kind) {
    switch (kind) {
        case BackupKind::Mugen:
            return ws.backups.mugen;
        case BackupKind::Select:
            return ws.backups.select;
        case BackupKind::System:
            return ws.backups.system;
        case BackupKind::Fight:
            return ws.backups.fight;
    }
    return ws.backups.mugen;
}

}  // namespace

std::string RestoredFile(const Workspace& ws, BackupKind kind) {
    switch (kind) {
        case BackupKind::Mugen:
            return ws.state.MugenPath + "data\\mugen.cfg";
        case BackupKind::Select:
            return RosterFile(ws.state);
        case BackupKind::System:
            return SystemDefPath(ws.state);
        case BackupKind::Fight:
            return FightFilePath(ws.state);
    }
    return {};
}

bool RestoreBackupFile(Workspace& ws, BackupKind kind) {
    // The path as worked out, not the lower-case text the window shows: on a file system that
    // tells capitals apart only that one names the file.
    const std::string& backup = BackupOf(ws, kind);
    if (backup.empty() || !fs::FileExists(backup))
        return false;
    const std::string target = RestoredFile(ws, kind);
    CheckEngineWrite(ws.state, target);
    const fs::FolderLock lock = LockEngineFolder(ws.state);
    fs::CopyFileOver(backup, target);
    return true;
}

void ReadRestored(Workspace& ws, BackupKind kind) {
    if (kind == BackupKind::Mugen) {
        ReloadAll(ws);
        return;
    }
    ws.state.Loading = true;
    if (kind == BackupKind::System)
        ReadSystemDef(ws);
    if (kind != BackupKind::Fight)
        ReadSelectDef(ws);
    if (kind != BackupKind::Select)
        ReadFightDef(ws);
    ws.state.Loading = false;
}

}  // namespace kdr

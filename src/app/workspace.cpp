#include "app/workspace.h"

#include "engine/engine_paths.h"
#include "platform/fs.h"

#include "config/mugen_cfg.h"
#include "fight/fight_def.h"
#include "motif/system_def.h"
#include "roster/select_def.h"

namespace kdr {

void ReloadAll(Workspace& ws) {
    ws.state.Loading = true;
    // The engine readers run here in their fixed order: mugen.cfg, system.def, select.def,
    // fight.def.
    ReadMugenCfg(ws.state, ws.options.Backup, ws.backups.mugen, ws.config);
    ReadSystemDef(ws.state, ws.options.Backup, ws.view.AutoScale, ws.backups.system, ws.motif);
    ReadSelectDef(ws.state, ws.options.Backup, ws.backups.select, ws.roster);
    ReadFightDef(ws.state, ws.options.Backup, ws.backups.fight, ws.fight);
    ws.state.Loading = false;
}

void SaveAll(Workspace& ws) {
    // One save at a time writes an installation; a second one waits for the first, then fails
    // before it has written anything.
    fs::FolderLock lock;
    if (EngineFolderKnown(ws.state))
        lock = LockEngineFolder(ws.state);
    // A save stopped halfway leaves temporary files beside the files it was writing: kdr.ini,
    // the files of data\ and those of the screenpacks in its folders.
    fs::RemoveStaleTemporaries(ws.state.StartPath);
    // Without an engine folder no engine file was read, and none is written.
    if (EngineFolderKnown(ws.state)) {
        const std::string data = ws.state.MugenPath + "data\\";
        fs::RemoveStaleTemporaries(data);
        for (const std::string& pack : fs::ListFolders(data, "*"))
            fs::RemoveStaleTemporaries(data + pack + "\\");
        if (!ws.state.MotifFolder.empty())
            fs::RemoveStaleTemporaries(data + ws.state.MotifFolder);
        // The engine writers, in their fixed order: select.def, mugen.cfg, system.def,
        // fight.def.
        WriteSelectDef(ws.state, ws.roster);
        WriteMugenCfg(ws.state, ws.config);
        WriteSystemDef(ws.state, ws.motif);
        WriteFightDef(ws.state, ws.fight);
    }
    WriteSettings(ws);
}

void ReadRestored(Workspace& ws, BackupKind kind) {
    if (kind == BackupKind::Mugen) {
        ReloadAll(ws);
        return;
    }
    ws.state.Loading = true;
    if (kind == BackupKind::System)
        ReadSystemDef(ws.state, ws.options.Backup, ws.view.AutoScale, ws.backups.system, ws.motif);
    if (kind != BackupKind::Fight)
        ReadSelectDef(ws.state, ws.options.Backup, ws.backups.select, ws.roster);
    if (kind != BackupKind::Select)
        ReadFightDef(ws.state, ws.options.Backup, ws.backups.fight, ws.fight);
    ws.state.Loading = false;
}

}  // namespace kdr

#include "app/workspace.h"

#include <functional>

#include "engine/engine_paths.h"
#include "platform/error.h"
#include "platform/fs.h"

#include "config/mugen_cfg.h"
#include "fight/fight_def.h"
#include "motif/system_def.h"
#include "roster/select_def.h"

namespace kdr {

namespace {

// Runs the reader `read` of the engine file at `path` (worked out before it runs, from the
// state it reads), then notes the file's bytes as read; a reader that fails has read the file
// all the same, and the models hold what came before the fault.
template <typename Reader>
void ReadNoted(Workspace& ws, const std::string& path, Reader read) {
    try {
        read();
    } catch (...) {
        NoteFileRead(ws.readFiles, path);
        throw;
    }
    NoteFileRead(ws.readFiles, path);
}

void ReadConfig(Workspace& ws) {
    ReadNoted(ws, MugenCfgPath(ws.state.MugenPath),
              [&] { ReadMugenCfg(ws.state, ws.options.Backup, ws.backups.mugen, ws.config); });
}

void ReadMotif(Workspace& ws) {
    ReadNoted(ws, SystemDefPath(ws.state), [&] {
        ReadSystemDef(ws.state, ws.options.Backup, ws.view.AutoScale, ws.backups.system, ws.motif);
    });
}

void ReadRoster(Workspace& ws) {
    ReadNoted(ws, RosterFile(ws.state),
              [&] { ReadSelectDef(ws.state, ws.options.Backup, ws.backups.select, ws.roster); });
}

void ReadFight(Workspace& ws) {
    ReadNoted(ws, FightFilePath(ws.state),
              [&] { ReadFightDef(ws.state, ws.options.Backup, ws.backups.fight, ws.fight); });
}

}  // namespace

void ReloadAll(Workspace& ws) {
    ws.state.Loading = true;
    // What an earlier reading noted (of another engine folder, maybe) is of no more use.
    ws.readFiles.clear();
    // The engine readers run here in their fixed order: mugen.cfg, system.def, select.def,
    // fight.def.
    ReadConfig(ws);
    ReadMotifFiles(ws);
    ws.state.Loading = false;
}

void ReadMotifFiles(Workspace& ws) {
    ws.state.Loading = true;
    ReadMotif(ws);
    ReadRoster(ws);
    ReadFight(ws);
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
    fs::RemoveStaleTemporaries(ws.state.SettingsFolder.empty() ? ws.state.StartPath
                                                               : ws.state.SettingsFolder);
    // Without an engine folder no engine file was read, and none is written.
    if (EngineFolderKnown(ws.state)) {
        const std::string data = ws.state.MugenPath + "data\\";
        fs::RemoveStaleTemporaries(data);
        for (const std::string& pack : fs::ListFolders(data, "*"))
            fs::RemoveStaleTemporaries(data + pack + "\\");
        if (!ws.state.MotifFolder.empty())
            fs::RemoveStaleTemporaries(data + ws.state.MotifFolder);
        // The engine writers, in their fixed order: select.def, mugen.cfg, system.def,
        // fight.def. A writer keeps each line that reads as the model, so a line another
        // program changed since the reading would be turned back to the model's older value:
        // such a file is refused before anything is written (the lock keeps other saves out
        // from here to the last write).
        const std::string files[] = {RosterFile(ws.state), MugenCfgPath(ws.state.MugenPath),
                                     SystemDefPath(ws.state), FightFilePath(ws.state)};
        for (const std::string& file : files) {
            if (FileChangedSinceRead(ws.readFiles, file)) {
                throw Error(FileInMessage(ws.state.MugenPath, file) +
                            " was changed by another program since it was read: reload it "
                            "before saving");
            }
        }
        // What a writer wrote is what the next save compares with.
        const std::function<void()> writers[] = {
            [&] { WriteSelectDef(ws.state, ws.roster); },
            [&] { WriteMugenCfg(ws.state, ws.config); },
            [&] { WriteSystemDef(ws.state, ws.motif); },
            [&] { WriteFightDef(ws.state, ws.fight); },
        };
        for (std::size_t i = 0; i < std::size(files); ++i) {
            writers[i]();
            if (ws.readFiles.contains(files[i]))
                NoteFileRead(ws.readFiles, files[i]);
        }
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
        ReadMotif(ws);
    if (kind != BackupKind::Fight)
        ReadRoster(ws);
    if (kind != BackupKind::Select)
        ReadFight(ws);
    ws.state.Loading = false;
}

}  // namespace kdr

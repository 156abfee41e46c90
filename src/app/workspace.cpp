#include "app/workspace.h"

#include <vector>

#include "app/number_check.h"

#include "app/engine_folder.h"
#include "engine/backup.h"
#include "engine/engine_file_writer.h"
#include "engine/engine_paths.h"
#include "platform/error.h"
#include "platform/fs.h"

#include "config/mugen_cfg.h"
#include "fight/fight_def.h"
#include "motif/system_def.h"
#include "roster/select_def.h"

namespace kdr {

namespace {

// A file that is there and cannot be read would read as empty; a save would then replace its
// keys with the few the models set. It is an error, and the workspace read-only.
void NoteUnreadable(Workspace& ws, const std::string& path) {
    if (!ws.readOnly.empty() || !fs::FileExists(path) || fs::TryReadFile(path))
        return;
    try {
        fs::ReadFile(path);
    } catch (const Error& e) {
        ws.readOnly = FileError(ws.state.MugenPath, path, e).what();
    }
}

// Runs the reader `read` of the engine file of `kind`, then notes the file's bytes as read
// (the path worked out before the reader runs, from the state it reads), works out where its
// backup lies (after it: the system.def reader sets the motif's folder) and makes the backup
// when the windows read. A reader that fails has read the file all the same, and the models
// hold what came before the fault.
template <typename Reader>
void ReadNoted(Workspace& ws, BackupKind kind, Reader read) {
    const std::string path = BackedUpFile(ws.state, kind);
    NoteUnreadable(ws, path);
    const auto after = [&] {
        NoteFileRead(ws.readFiles, path);
        std::string& backup = BackupOf(ws.backups, kind);
        backup = BackupPath(ws.state, kind);
        if (ws.backupOnRead && !backup.empty())
            MakeBackup(ws.state, ws.options.Backup, path, backup);
    };
    try {
        read();
    } catch (...) {
        after();
        throw;
    }
    after();
}

void ReadConfig(Workspace& ws) {
    ReadNoted(ws, BackupKind::Mugen, [&] { ReadMugenCfg(ws.state, ws.config); });
}

void ReadMotif(Workspace& ws) {
    ReadNoted(ws, BackupKind::System,
              [&] { ReadSystemDef(ws.state, ws.view.AutoScale, ws.motif); });
}

void ReadRoster(Workspace& ws) {
    ReadNoted(ws, BackupKind::Select, [&] { ReadSelectDef(ws.state, ws.roster); });
}

void ReadFight(Workspace& ws) {
    ReadNoted(ws, BackupKind::Fight, [&] { ReadFightDef(ws.state, ws.fight); });
}

}  // namespace

// The first write a save would be refused, as its message: kdr.ini, or the engine files when
// none of those that are there may be written (a read-only disk, a folder of another user).
// One read-only file among writable ones is no refusal yet: a save that leaves it as it is
// need not write it, and one that changes it is refused then, naming it. Empty when a save
// may write.
std::string WriteRefusal(const Workspace& ws) {
    try {
        CheckSettingsWritable(ws);
    } catch (const Error& e) {
        return e.what();
    }
    std::vector<std::string> files;
    if (EngineFolderKnown(ws.state)) {
        for (const std::string& file :
             {MugenCfgPath(ws.state.MugenPath), SystemDefPath(ws.state), RosterFile(ws.state),
              FightFilePath(ws.state)}) {
            if (fs::FileExists(file))
                files.push_back(file);
        }
    }
    std::string first;
    for (const std::string& file : files) {
        try {
            fs::CheckWritable(file);
            return {};
        } catch (const Error& e) {
            if (first.empty())
                first = FileError(ws.state.MugenPath, file, e).what();
        }
    }
    return first;
}

// After the readers of a reload: an unreadable file is the reload's error; otherwise a file
// that refuses writes makes the workspace read-only, without an error (it is shown).
void FinishReading(Workspace& ws) {
    if (!ws.readOnly.empty())
        throw Error(ws.readOnly);
    ws.readOnly = WriteRefusal(ws);
}

void ReloadAll(Workspace& ws) {
    ws.state.Loading = true;
    // What an earlier reading noted (of another engine folder, maybe) is of no more use.
    ws.readFiles.clear();
    ws.readOnly.clear();
    // The engine readers run here in their fixed order: mugen.cfg, system.def, select.def,
    // fight.def.
    ReadConfig(ws);
    ReadMotif(ws);
    ReadRoster(ws);
    ReadFight(ws);
    ws.state.Loading = false;
    FinishReading(ws);
}

void ReadMotifFiles(Workspace& ws) {
    ws.state.Loading = true;
    // Noted afresh; mugen.cfg, which is not read again, only looked at.
    ws.readOnly.clear();
    NoteUnreadable(ws, MugenCfgPath(ws.state.MugenPath));
    ReadMotif(ws);
    ReadRoster(ws);
    ReadFight(ws);
    ws.state.Loading = false;
    FinishReading(ws);
}

std::string SaveRefusal(const Workspace& ws) {
    if (!ws.readOnly.empty())
        return ws.readOnly;
    if (!EngineFolderKnown(ws.state))
        return {};
    const std::vector<std::string> missing = MissingForSave(ws.state);
    if (missing.empty())
        return {};
    return "The engine folder " + FileInMessage("", ws.state.MugenPath) + " has no " +
           missing.front() + ", so nothing can be saved";
}

void MakeEngineBackups(const Workspace& ws, bool enabled) {
    for (const BackupKind kind :
         {BackupKind::Mugen, BackupKind::System, BackupKind::Select, BackupKind::Fight}) {
        const std::string& backup = BackupOf(ws.backups, kind);
        if (!backup.empty())
            MakeBackup(ws.state, enabled, BackedUpFile(ws.state, kind), backup);
    }
}

void SaveAll(Workspace& ws) {
    if (const std::string refusal = SaveRefusal(ws); !refusal.empty())
        throw Error(refusal);
    // One save at a time writes an installation; a second one waits for the first, then fails
    // before it has written anything.
    fs::FolderLock lock;
    if (EngineFolderKnown(ws.state))
        lock = LockEngineFolder(ws.state);
    // A number the engine could not read is refused before any file is written.
    if (EngineFolderKnown(ws.state))
        CheckEditedNumbers(ws);
    // A save stopped halfway leaves temporary files beside the files it was writing: kdr.ini,
    // the files of data\ and those of the screenpacks in its folders. Only the tool's own,
    // and only in folders reached without a link.
    fs::RemoveStaleTemporaries(
        ws.state.SettingsFolder.empty() ? ws.state.StartPath : ws.state.SettingsFolder, "");
    // Without an engine folder no engine file was read, and none is written.
    if (EngineFolderKnown(ws.state)) {
        const std::string& engine = ws.state.MugenPath;
        fs::RemoveStaleTemporaries(engine, "data");
        for (const std::string& pack : fs::ListFolders(engine + "data\\", "*"))
            fs::RemoveStaleTemporaries(engine, "data\\" + pack);
        if (!ws.state.MotifFolder.empty())
            fs::RemoveStaleTemporaries(engine, "data\\" + ws.state.MotifFolder);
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
        // Every file the save will write is known, and each target checked, before the first
        // is written: a refused one (outside the engine folder, read-only, a folder missing)
        // then leaves every file as it was.
        PlannedWrites plan(ws.state);
        WriteSelectDef(ws.state, ws.roster);
        WriteMugenCfg(ws.state, ws.config);
        WriteSystemDef(ws.state, ws.motif);
        WriteFightDef(ws.state, ws.fight);
        plan.Stop();
        plan.CheckAll();
        if (!plan.Writes().empty())
            CheckSettingsWritable(ws);
        plan.WriteAll();
        // What a writer wrote is what the next save compares with.
        for (const std::string& file : files) {
            if (ws.readFiles.contains(file))
                NoteFileRead(ws.readFiles, file);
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

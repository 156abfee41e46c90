/*
 * Pairs each of the four engine files with the place of its backup and makes that copy once. Both
 * path functions work from the state's current texts and look at the disk, so their answers can
 * change when the motif or its files do. MakeBackup takes the two finished paths and does not
 * check that they belong together.
 */
#include "engine/backup.h"

#include "deffile/def_value.h"
#include "engine/app_state.h"
#include "engine/engine_paths.h"
#include "platform/error.h"
#include "platform/fs.h"

namespace kdr {

std::string BackedUpFile(const AppState& state, BackupKind kind) {
    switch (kind) {
        case BackupKind::Mugen:
            return MugenCfgPath(state.MugenPath);
        case BackupKind::Select:
            return RosterFile(state);
        case BackupKind::System:
            return SystemDefPath(state);
        case BackupKind::Fight:
            return FightFilePath(state);
    }
    return {};
}

std::string BackupPath(const AppState& state, BackupKind kind) {
    const std::string data = state.MugenPath + "data\\";
    switch (kind) {
        case BackupKind::Mugen:
            return data + "backup (mugen.cfg).txt";
        // Stops before the folder lookup when no roster is named, as there would be no file to
        // back up.
        case BackupKind::Select: {
            const std::string name = DefValue(state.SelectFile);
            if (name.empty())
                return {};
            return MotifFileFolder(state, name) + "backup (select.def).txt";
        }
        case BackupKind::System: {
            // The same existence test picks the folder at each call, so a motif file that appears
            // or vanishes moves the backup's place.
            const bool inFolder = fs::FileExists(SystemDefPath(state));
            return data + (inFolder ? state.MotifFolder : "") + "backup (system.def).txt";
        }
        case BackupKind::Fight:
            return MotifFileFolder(state, DefValue(state.FightFile)) + "backup (fight.def).txt";
    }
    return {};
}

void MakeBackup(const AppState& state, bool enabled, const std::string& engineFile,
                const std::string& backupPath) {
    if (!enabled || fs::FileExists(backupPath))
        return;
    try {
        // Checked before the copy, so a refused target is never touched; the refusal is an Error
        // and ends in the same silent catch.
        CheckEngineWrite(state, backupPath);
        fs::CopyFileOver(engineFile, backupPath);
    } catch (const Error&) {
        // A backup that cannot be made is not the user's problem at this moment.
    }
}

}  // namespace kdr

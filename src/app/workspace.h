#pragma once

#include "app/settings.h"
#include "config/engine_config.h"
#include "engine/app_state.h"
#include "engine/files_read.h"
#include "fight/fight_files.h"
#include "motif/motif_model.h"
#include "packs/options.h"
#include "packs/restore.h"
#include "packs/screen_pack_list.h"
#include "roster/roster_model.h"

namespace kdr {

// Everything the tool holds while it runs: the shared state and every model.
struct Workspace {
    AppState state;
    Options options;
    ViewSettings view;
    ScreenPackList packs;
    Backups backups;
    EngineConfig config;
    MotifModel motif;
    RosterModel roster;
    FightFiles fight;
    // Each engine file's bytes as the models were read from it, noted after every reader
    // (and after the tool's own writes): a save refuses a file another program changed since.
    FilesRead readFiles;
    // kdr.ini as it was last read or written, for the merge of a save with another program's
    // changes.
    SettingsRead settingsRead;
    // Why the installation is open read-only, or empty: an engine file that is there and
    // cannot be read (a save would replace it by what the models hold of it, which is
    // nothing), or a kdr.ini or engine file that cannot be written. Set by every reload; while
    // it is set a save writes nothing and says this.
    std::string readOnly;
    // The windows' readings (the start, a screenpack load, a restore, another engine folder)
    // make the first backup of each engine file they read, with the Backup option on; kdr's
    // reading commands write nothing, and its saving ones make the backups before they save.
    bool backupOnRead = false;
};

// Reads the engine's files into the models, each reader from what the one before it set:
// mugen.cfg gives the motif, the motif's system.def its folder and the select and fight files.
// Loading is set meanwhile; an error ends the chain where it happens and leaves it set. The
// bytes of each file are noted as read (also of the file whose reader failed). An engine file
// that is there and cannot be read does not end the chain: it reads as empty, the others are
// read, and then the reload throws its error (the file named, with the system's reason) with
// the workspace read-only. A reload that ran through also notes, in readOnly, a kdr.ini that
// refuses writes, or engine files none of which may be written.
// After each reader (also one that failed) its backup path is worked out into `backups` and,
// with `backupOnRead`, its backup step runs.
void ReloadAll(Workspace& ws);

// The part of a reload that follows the motif (a screenpack load, a restored system.def):
// system.def, then the select and fight files it names, each file's bytes noted as read.
void ReadMotifFiles(Workspace& ws);

// The backup step of each engine file the last reading found, in the readers' order, with
// `enabled` as the Backup option, whatever `backupOnRead` says: what kdr's saving commands run
// between their reading and their save.
void MakeEngineBackups(const Workspace& ws, bool enabled);

// Writes every engine file from its model, then kdr.ini. The save first works out every file
// it will write, and checks each target (inside the engine folder, writable) and kdr.ini,
// before it writes the first: a refusal names its file and nothing is written. Refused the
// same way: a read-only workspace, an engine folder without the files a save needs
// (SaveRefusal), and an engine file that another program changed since it was read (which the
// models' older view of it would turn back). While no engine folder is known only kdr.ini is
// written.
void SaveAll(Workspace& ws);

// Why a save of `ws` would write nothing, or empty: the workspace is read-only, or the engine
// folder lacks data/, the motif's system.def or the select file it names, so that what the
// windows hold of them has no file to go to.
std::string SaveRefusal(const Workspace& ws);

// Reads a restored file again, with the files that depend on it (Loading set meanwhile):
// mugen.cfg all four, system.def itself and the select and fight files, the select and fight
// files themselves.
void ReadRestored(Workspace& ws, BackupKind kind);

}  // namespace kdr

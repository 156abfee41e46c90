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
};

// Reads the engine's files into the models, each reader from what the one before it set:
// mugen.cfg gives the motif, the motif's system.def its folder and the select and fight files.
// Loading is set meanwhile; an error ends the chain where it happens and leaves it set. The
// bytes of each file are noted as read (also of the file whose reader failed).
void ReloadAll(Workspace& ws);

// The part of a reload that follows the motif (a screenpack load, a restored system.def):
// system.def, then the select and fight files it names, each file's bytes noted as read.
void ReadMotifFiles(Workspace& ws);

// Writes every engine file from its model, then kdr.ini. An error ends the chain where it
// happens. An engine file that another program changed since it was read is never written
// over with the models' older view of it: the save is refused before any file is written.
// While no engine folder is known only kdr.ini is written.
void SaveAll(Workspace& ws);

// Reads a restored file again, with the files that depend on it (Loading set meanwhile):
// mugen.cfg all four, system.def itself and the select and fight files, the select and fight
// files themselves.
void ReadRestored(Workspace& ws, BackupKind kind);

}  // namespace kdr

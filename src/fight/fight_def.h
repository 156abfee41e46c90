#pragma once

#include <string>

#include "deffile/ini_document.h"
#include "fight/fight_files.h"

namespace kdr {

struct AppState;
struct Workspace;

// The fight file that [Files] fight of the active system.def names: data\ + MotifFolder +
// name when that file exists, else data\ + name. Worked out afresh at each call, so every
// operation follows the file as it lies on disk now.
std::string FightFilePath(const AppState& state);
// "backup (fight.def).txt" beside the fight file.
std::string FightBackupPath(const AppState& state);

// Every field from the [Files] values of `doc`; a missing key gives an empty field.
void ReadFightFiles(const IniDocument& doc, FightFiles& files);
// sff, snd, fightfx.sff, fightfx.air and common.snd always, the fonts only when not empty, so
// an emptied font field leaves its line alone. Values are written bare: a comment that stood
// behind one of these values in the file is gone afterwards.
void WriteFightFiles(IniDocument& doc, const FightFiles& files);

// The backup step (path into ws.backups.fight), then the fields from the fight file. A missing
// fight file gives empty fields.
void ReadFightDef(Workspace& ws);
// The fields into the fight file, in one piece; throws "Unable to write to %s" with the file's
// path when the write is refused, and the file stays as it was. With no fight file named in
// the motif there is no file to write, and nothing is written.
void WriteFightDef(const Workspace& ws);

}  // namespace kdr

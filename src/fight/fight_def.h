#pragma once

#include <string>

#include "deffile/ini_document.h"
#include "engine/engine_paths.h"
#include "fight/fight_files.h"

namespace kdr {

struct AppState;


// What the "..." button of a [Files] field shows in the file dialog, and the folder that a
// chosen path is made relative to before it goes into the field.
using FightFilePick = FilePick;
// The pick of row `field` of kFightFileKeys: sprites, sounds and the effect files from the
// data folder and relative to it; fonts from the font folder but relative to the engine
// folder, so a chosen font reads "font\" and its name, as the engine looks fonts up.
FightFilePick FightFilePickFor(const AppState& state, std::size_t field);

// Every field from the [Files] values of `doc`; a missing key gives an empty field.
void ReadFightFiles(const IniDocument& doc, FightFiles& files);
// Each field whose line would not read as it now: a changed value replaces its line as
// key=value followed by the line's comment (quoted when the line held a quoted text), a key the
// file lacks is added only when its field is not empty. An emptied font field leaves its line
// alone. Every other line stays byte for byte.
void WriteFightFiles(IniDocument& doc, const FightFiles& files);

// The fields from the fight file (FightFilePath). A missing fight file gives empty fields.
void ReadFightDef(const AppState& state, FightFiles& files);
// The fields into the fight file, in one piece, and only when a line changed; throws
// "data/fight.def: Unable to write to %s" with the file's path when the write is refused, and the
// file stays as it was. With no fight file named in the motif there is no file to write, and
// nothing is written.
void WriteFightDef(const AppState& state, const FightFiles& files);

}  // namespace kdr

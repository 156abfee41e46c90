#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/engine_config.h"

namespace kdr {

class IniDocument;
struct AppState;

// How messages name the file: "data/mugen.cfg" with the system's separator.
std::string MugenCfgInMessage();

// Reads every key of ConfigKeys() in order, then the 44 input assignments. Each key's raw
// text is kept first (a missing key gives empty, `motif` "system.def"; the motif's raw text
// goes into `motifPath`), then its value sets the state. A key the file lacks takes the state
// the setup window has before any read (`motif` "system.def"), so a file of a later release
// without some keys opens. A key that takes a whole number is read as the engine reads it:
// its leading number, whatever follows ignored (files written in Japanese or Chinese put a
// comment there behind a full-width semicolon); a value without one gives the key's default.
void ReadEngineConfig(const IniDocument& doc, EngineConfig& config, std::string& motifPath);

// A key that takes a whole number whose value is not just one (a comment after the number
// without a ";", as files written in Japanese or Chinese have, or no number at all): the engine
// reads its leading number, the rest ignored, or the key's default when there is none.
// `section` is the one the key was read from.
struct LooseNumber {
    std::string section;
    std::string key;
    std::string value;  // DefValue of the line
    std::optional<int> number;
};
std::vector<LooseNumber> LooseNumbers(const IniDocument& doc);

// Writes the 58 writable keys into `doc`, each only where reading its line would not give the
// state the model holds now: such a line stays byte for byte. A changed value replaces its
// line as key=value followed by the line's comment (in quotes when the line held a quoted
// text; a number keeps behind it what followed the old number); a key the file lacks is added
// only when its state is not the one a missing key reads as. A coded list without a row is not
// written; GameType and the input sections never are.
void WriteEngineConfig(const EngineConfig& config, IniDocument& doc);

// ReadEngineConfig over the file (MugenCfgPath) into `config` and state.MotifPath. A missing
// file reads as one without keys: every state as before any read.
void ReadMugenCfg(AppState& state, EngineConfig& config);

// WriteEngineConfig into the file on disk, stored in one piece, and only when a line changed:
// a refused write throws "data/mugen.cfg: Unable to write to %s" and leaves the file as it was.
void WriteMugenCfg(const AppState& state, const EngineConfig& config);

}  // namespace kdr

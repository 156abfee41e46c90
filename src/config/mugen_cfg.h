#pragma once

#include <string>

#include "config/engine_config.h"

namespace kdr {

class IniDocument;
struct Workspace;

// MugenPath + "data\mugen.cfg" and its backup beside it.
std::string MugenCfgPath(const std::string& mugenPath);
std::string MugenCfgBackupPath(const std::string& mugenPath);

// Reads every key of ConfigKeys() in order, then the 44 input assignments. Each key's raw
// text is kept first (a missing key gives empty, `motif` "system.def"; the motif's raw text
// goes into `motifPath`), then its value sets the state. A whole-number key whose value does
// not convert throws "'%s' is not a valid integer value": the keys before it have their new
// states, that key its new raw text and old state, the rest and every input stay as they were.
void ReadEngineConfig(const IniDocument& doc, EngineConfig& config, std::string& motifPath);

// Writes the 58 writable keys into `doc`: each value from its state followed directly by the
// comment of its kept raw text (the motif's from `motifPath`). A coded list without a row is
// not written; GameType and the input sections never are.
void WriteEngineConfig(const EngineConfig& config, const std::string& motifPath, IniDocument& doc);

// The backup step (ws.backups.mugen is worked out, the copy made once with the Backup option),
// then ReadEngineConfig over the file into ws.config and ws.state.MotifPath. A missing file
// reads as one without keys, and so stops at Difficulty.
void ReadMugenCfg(Workspace& ws);

// WriteEngineConfig into the file on disk, stored in one piece: a refused write throws
// "Unable to write to %s" and leaves the file as it was.
void WriteMugenCfg(const Workspace& ws);

}  // namespace kdr

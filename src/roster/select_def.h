#pragma once

#include <string>
#include <string_view>

#include "roster/roster_model.h"

namespace kdr {

struct AppState;
struct Workspace;

// The roster file of the active motif: the file its [Files] select value names, taken from
// data\ + MotifFolder when it lies there, else from data\. Worked out afresh at each call.
std::string SelectFolder(const AppState& state);
std::string RosterFile(const AppState& state);

// One line of [Characters] as a row: the field part before the first ";" split at every ","
// into the character, its stage, then parameters (order=, music=, includestage=, the first of
// each name kept; every other part goes to `extra` in its order); the comment is the name.
CharRow ParseCharLine(std::string_view line);
// The same into `row`, every field replaced, their storage reused.
void ParseCharLine(std::string_view line, CharRow& row);
// One line of [ExtraStages] as a row: the path before the first ";", the name after it.
StageRow ParseStageLine(std::string_view line);
// The lines the writer makes of the rows, without line end.
std::string FormatCharLine(const CharRow& row);
std::string FormatStageLine(const StageRow& row);

// Fills the tables and the max-matches entries from the text of a roster file. The tables are
// replaced; the max-matches entries the file does not give keep their texts.
void ParseSelectText(std::string_view text, RosterModel& roster);
// The roster file `text` rewritten from the model: every line kept except the rows of
// [Characters] and [ExtraStages], which the model's rows replace, and the two max-matches
// keys, rewritten as key=value. Every line ends in CR LF.
std::string BuildSelectText(std::string_view text, const RosterModel& roster);

// Reads the roster file into ws.roster, after its backup step (the backup path goes into
// ws.backups.select). Throws the file system's text when the file cannot be read; the model
// then keeps what it held. A motif that names no roster file leaves the tables empty.
void ReadSelectDef(Workspace& ws);

// Rewrites the roster file from ws.roster: the new text is written to select.kdr beside it,
// which is then renamed over the roster file in one step. Any failure throws and leaves the
// roster file as it was, with no work file left behind. A motif that names no roster file has
// nothing to write.
void WriteSelectDef(const Workspace& ws);

}  // namespace kdr

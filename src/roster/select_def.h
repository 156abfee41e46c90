#pragma once

#include <string>
#include <string_view>

#include "roster/roster_model.h"

namespace kdr {

struct AppState;

// One line of [Characters] as a row: the field part before the first ";" split at every ","
// into the character, its stage, then parameters (order=, music=, includestage=, the first of
// each name kept; every other part goes to `extra` in its order); the comment is the name.
// The stage is included ("X") when the line has no includestage= or one whose value begins
// with 1; any other value gives " ".
CharRow ParseCharLine(std::string_view line);
// The same into `row`, every field of the entry replaced, their storage reused; `disabled`
// and `source` are left as they are.
void ParseCharLine(std::string_view line, CharRow& row);
// One line of [ExtraStages] as a row: the path before the first "," and the first ";", the
// parameters from that "," kept as written, the name after the ";".
StageRow ParseStageLine(std::string_view line);
// The row format the writer makes of new and edited rows, without line end.
std::string FormatCharLine(const CharRow& row);
std::string FormatStageLine(const StageRow& row);

// Why `value` cannot be written back into the roster field `field` of a character row ("nome",
// "def", "stage", "order", "music", "extra", "include") or, with `stageRow`, of a stage row
// ("nome", "def"), so that the row reads back as typed; empty when it can. No field holds a
// line break; ";" ends the fields before the name, and "," ends one field of a character and
// a stage's file (its parameters follow). Both kinds of row follow one rule now; `stageRow`
// names the kind for the fields the two do not share.
std::string RosterFieldFault(std::string_view field, std::string_view value, bool stageRow);

// A commented-out row: ";" right in front of a line that reads as a row whose first field is
// a plain path or name (no blank, a letter or digit). A character needs a stage field without
// blanks behind it, or to be a .def file; a stage is a .def file. Every other comment line is
// a remark.
bool IsCommentedCharLine(std::string_view line);
bool IsCommentedStageLine(std::string_view line);

// The line a row is written as, without line end: its own line when that still reads as the
// row (with or without the ";" of a disabled row), else the row format, behind ";" when the row
// is disabled.
std::string CharRowLine(const CharRow& row);
std::string StageRowLine(const StageRow& row);
// Whether `line` (without end) reads as the row, its disabled state included.
bool CharLineReadsAs(std::string_view line, const CharRow& row);
bool StageLineReadsAs(std::string_view line, const StageRow& row);

// Fills the tables and the max-matches entries from the text of a roster file. The tables are
// the first [Characters] and the first [ExtraStages] section, each up to the next header of
// any section; every row keeps its line and the comment lines in front of it. The roster's
// code page is the one of the whole text.
void ParseSelectText(std::string_view text, RosterModel& roster);
// The roster file `text` rewritten from the model. Only the rows of the two tables change:
// each is written as CharRowLine / StageRowLine gives, after its comment lines; the comment
// lines after a table's last row stay at its end. The max-matches keys are rewritten only when
// their lines no longer read as the model's entries. A model just read from `text` gives
// `text` back byte for byte. Kept lines keep their ends; new lines take the file's.
std::string BuildSelectText(std::string_view text, const RosterModel& roster);

// Reads the roster file (RosterFile) into `roster`. Throws the file system's text when the file
// cannot be read; the model then keeps what it held. A motif that names no roster file leaves
// the tables empty.
void ReadSelectDef(const AppState& state, RosterModel& roster);

// Rewrites the roster file from `roster` through the engine-file writer, in one piece. Any
// failure throws and leaves the roster file as it was. The work files select.kdr and
// select.old that earlier versions put the file in place with are removed, never followed. A
// motif that names no roster file has nothing to write.
void WriteSelectDef(const AppState& state, const RosterModel& roster);

}  // namespace kdr

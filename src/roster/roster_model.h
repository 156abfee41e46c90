#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/row_edit.h"
#include "platform/codepage.h"

namespace kdr {

// The text of select.def that a row carries with it wherever it moves, so that a save writes
// an unedited row as the very line it was read from, with its comments in front.
struct RowSource {
    // The line the row was read from, with its line end (none for a last line without one);
    // empty for a row the tool made. A disabled row's line is the comment line.
    std::string line;
    // The comment and blank lines between the row before and this one, with their ends.
    std::string lead;
    // Comment lines that stood after this row at the end of its section: those of rows
    // deleted behind it, which stay where they were.
    std::string tail;
};

// The comment lines of a row that leaves its place go with the row that takes over there: in
// front of that row's own comments, or behind its tail when it stands before the place.
void MoveCommentsBefore(RowSource& from, RowSource& to);
void MoveCommentsAfter(RowSource& from, RowSource& to);

// One cell of the engine's select grid, one line of select.def's [Characters]. The first six
// fields are the columns of the characters grid, in this order.
struct CharRow {
    std::string name;     // display name, written as the line's comment
    std::string stage;    // the character's stage file, or "random"; may be empty
    std::string order;    // the order group as text; empty when not given
    std::string def;      // folder or .def below chars, "randomselect", or a space marker
    std::string music;    // music file; empty when not given
    std::string include;  // "X" when the stage is included (the engine's default), else " "
    std::string extra;    // further parameters of the line, kept in their order
    // Commented out: kept in the file as a comment line in its place, no cell of the grid.
    bool disabled = false;
    RowSource source{};

    // Rows are equal when they hold the same roster entry; where they came from in the file
    // does not count.
    bool operator==(const CharRow& other) const {
        return name == other.name && stage == other.stage && order == other.order &&
               def == other.def && music == other.music && include == other.include &&
               extra == other.extra && disabled == other.disabled;
    }
};

// One line of select.def's [ExtraStages].
struct StageRow {
    std::string name;  // display name
    std::string def;   // the stage file as written
    bool disabled = false;
    RowSource source{};
    // What follows the file before the name, from its first "," (", order=1"), kept as it is.
    std::string params{};

    bool operator==(const StageRow& other) const {
        return name == other.name && def == other.def && params == other.params &&
               disabled == other.disabled;
    }
};

// The character table in select-grid order. Like its grid it never has no row: the empty table
// is one row with every field empty.
using CharTable = std::vector<CharRow>;
using StageTable = std::vector<StageRow>;
using CharEdits = RowsEdits<CharRow>;
using StageEdits = RowsEdits<StageRow>;

// The empty character table: no row, or a single row whose fields are all blank. A single row
// that holds anything (a name, parameters) is a row, even with an empty def, so that the next
// row added never overwrites it.
bool CharTableEmpty(const CharTable& table);

// The empty stage table: no row, or a single row whose name and path are both blank. A stage
// line always has a path, so a first row with an empty name (a path and a lone ";") is a row.
bool StageTableEmpty(const StageTable& table);

// The roster of select.def.
struct RosterModel {
    CharTable chars{CharRow{}};
    StageTable stages{StageRow{}};
    // [Options] arcade.maxmatches and team.maxmatches, entries 1 to 10, as read or typed; the
    // entries a shorter value does not reach are empty.
    std::array<std::string, 10> ArcadeMaxMatches;
    std::array<std::string, 10> TeamMaxMatches;

    // The code page select.def is written in, decided when it is read: its texts are shown in
    // it and a text the user types is written in it.
    CodePage codePage = CodePage::Windows1252;

    // The rows selected in the characters and stages grids; the add dialog and the automatic
    // search put their rows there. A read keeps them; the windows bring them inside the table.
    std::size_t selectedChar = 0;
    std::size_t selectedStage = 0;
    // The characters grid's last selected row other than row 0 under the space lock.
    std::size_t RememberedRow = 0;

    // What the windows' table operations did, for the undo history and the health marks. A
    // read leaves them: those who follow the tables start again after it.
    EditLog<CharRow> charEdits;
    EditLog<StageRow> stageEdits;
};

}  // namespace kdr

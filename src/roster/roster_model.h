#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kdr {

// One cell of the engine's select grid, one line of select.def's [Characters]. The first six
// fields are the columns of the characters grid, in this order.
struct CharRow {
    std::string nome;     // display name, written as the line's comment
    std::string stage;    // the character's stage file, or "random"; may be empty
    std::string order;    // the order group as text; empty when not given
    std::string def;      // folder or .def below chars, "randomselect", or a space marker
    std::string music;    // music file; empty when not given
    std::string include;  // "X" when the line has includestage=1, else " " or empty
    std::string extra;    // further parameters of the line, kept in their order

    bool operator==(const CharRow&) const = default;
};

// One line of select.def's [ExtraStages].
struct StageRow {
    std::string nome;  // display name
    std::string def;   // the stage file as written

    bool operator==(const StageRow&) const = default;
};

// The character table in select-grid order. Like its grid it never has no row: the empty table
// is one row with every field empty.
using CharTable = std::vector<CharRow>;
using StageTable = std::vector<StageRow>;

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
    // [Options] arcade.maxmatches and team.maxmatches, entries 1 to 10, as read or typed.
    std::array<std::string, 10> ArcadeMaxMatches;
    std::array<std::string, 10> TeamMaxMatches;

    // The rows selected in the characters and stages grids; the add dialog and the automatic
    // search put their rows there. A read keeps them; the windows bring them inside the table.
    std::size_t selectedChar = 0;
    std::size_t selectedStage = 0;
    // The characters grid's last selected row other than row 0 under the space lock.
    std::size_t RememberedRow = 0;
};

}  // namespace kdr

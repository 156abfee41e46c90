#pragma once

#include <array>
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

// The roster of select.def.
struct RosterModel {
    CharTable chars{CharRow{}};
    StageTable stages{StageRow{}};
    // [Options] arcade.maxmatches and team.maxmatches, entries 1 to 10, as read or typed.
    std::array<std::string, 10> ArcadeMaxMatches;
    std::array<std::string, 10> TeamMaxMatches;
};

}  // namespace kdr

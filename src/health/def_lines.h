#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "roster/roster_model.h"

// Where things stand in a definition file's text, by line: the readers keep values, the health
// check also has to say on which line a value was written.
namespace kdr {

// One key line of a section: its name as written, DefValue of its value, the whole text after
// "=" without its blanks (comment included), its line (from 1).
struct KeyLine {
    std::string key;
    std::string value;
    std::string raw;
    std::size_t line = 0;
};

// The key lines of the first section of that name (without regard to case), by the rules of
// the definition-file reader: a header is a line whose first non-blank character is "[", a
// comment line starts with ";", a key line holds "=". Repeated keys are all listed.
std::vector<KeyLine> SectionKeyLines(std::string_view text, std::string_view section);
// The first key line of that name, or null.
const KeyLine* FindKeyLine(const std::vector<KeyLine>& lines, std::string_view key);

// The line (from 1) of each row of `roster` in the select.def `text` it was read from, found
// by the text each row keeps of its line (0 for a row the tool made), and of the two
// max-matches keys (0 when missing).
struct RosterLines {
    std::vector<std::size_t> chars;
    std::vector<std::size_t> stages;
    std::size_t arcade = 0;
    std::size_t team = 0;
};
RosterLines RosterRowLines(std::string_view text, const RosterModel& roster);

}  // namespace kdr

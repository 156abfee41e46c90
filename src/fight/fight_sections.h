#pragma once

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "deffile/ini_document.h"

namespace kdr {

struct AppState;

// The display sections of fight.def that the fight window lists, named as the engine names
// them in the file.
inline constexpr std::array<const char*, 14> kFightSections = {
    "Lifebar", "Simul Lifebar", "Turns Lifebar", "Powerbar", "Face",  "Simul Face", "Turns Face",
    "Name",    "Simul Name",    "Turns Name",    "Time",     "Combo", "Round",      "WinIcon",
};

// One key of a section with the raw text of its line (comment included).
struct FightSectionRow {
    std::string key;
    std::string value;
    bool operator==(const FightSectionRow&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const FightSectionRow& row) {
    return out << "{\"" << row.key << "\", \"" << row.value << "\"}";
}

// The rows the section view shows: the section's keys in the order they first appear, each
// with the raw text of its first line; a key without a value is left out and a repeated key
// is shown once. Never empty: a missing section, or one with nothing to list, gives one row
// with an empty key and value.
std::vector<FightSectionRow> SectionRows(const IniDocument& doc, std::string_view section);
// The same over the fight file as it lies on disk now.
std::vector<FightSectionRow> ReadFightSection(const AppState& state, const std::string& section);

// Writes `value` at once, as the whole value part of the key's line, under `section` and
// `key` of the fight file; the other lines stay as they are. Throws "Unable to write to %s"
// with the fight file's path when the write is refused. A row without a key (the blank row
// of an empty section) names no line, so nothing is written. Line breaks in `value` become
// blanks: one would split the key's line and turn its tail into lines of their own.
void StoreFightValue(const AppState& state, const std::string& section, const std::string& key,
                     const std::string& value);

}  // namespace kdr

#pragma once

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "deffile/ini_document.h"
#include "fight/fight_files.h"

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

// The value of a section row's raw text, as the value dialog edits it: the text before the
// comment (a quoted text up to its closing quote), without the blanks around it.
std::string SectionValueOf(std::string_view raw);
// The value part of a line (all behind its "=") with its value replaced by `value`: the blanks
// in front of and behind the value and the comment stay as they stand.
std::string WithSectionValue(std::string_view part, std::string_view value);

// Notes the dialog's `value` for the section's key, `raw` being the key's raw text in the file:
// a value equal to the file's drops the note, so undoing by hand leaves nothing to save.
void SetSectionValue(FightFiles& files, const std::string& section, const std::string& key,
                     const std::string& raw, const std::string& value);
// The rows with the noted values of `files` in place of the file's.
void ShowSectionValues(std::vector<FightSectionRow>& rows, const FightFiles& files,
                       std::string_view section);
// Puts the noted values into the lines of their keys, each line's comment and blanks kept; a
// key the file no longer has is not added.
void WriteSectionValues(IniDocument& doc, const FightFiles& files);

}  // namespace kdr

/*
 * Reads the display sections of fight.def as rows and keeps the user's edits as notes in
 * FightFiles until they are written. SetSectionValue adds, changes or drops a note,
 * ShowSectionValues lays the notes over rows read from the file, and WriteSectionValues puts them
 * into the document. They all rely on ValueSpan to tell a value from the blanks and comment around
 * it.
 */
#include "fight/fight_sections.h"

#include <algorithm>
#include <utility>

#include "deffile/def_value.h"
#include "deffile/ini_file.h"
#include "engine/app_state.h"
#include "engine/engine_file_writer.h"
#include "fight/fight_def.h"
#include "platform/error.h"
#include "platform/text.h"

namespace kdr {

std::vector<FightSectionRow> SectionRows(const IniDocument& doc, std::string_view section) {
    std::vector<FightSectionRow> rows;
    for (const std::string& key : doc.ReadKeys(section)) {
        const bool seen = std::any_of(rows.begin(), rows.end(), [&](const FightSectionRow& row) {
            return EqualsNoCase(row.key, key);
        });
        if (seen)
            continue;
        // The look-up returns the first line of the key, whichever spelling found it.
        std::string value = doc.ReadText(section, key, {});
        // A key left out for its empty value is not in rows, so a repeat of it gets this far
        // again; the look-up finds the same empty first line and leaves it out once more.
        if (!value.empty())
            rows.push_back({key, std::move(value)});
    }
    if (rows.empty())
        rows.push_back({});
    return rows;
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Where the value of a value part lies: [begin, end), blanks excluded. A quoted text ends at
// its closing quote, so a ";" inside it is no comment.
std::pair<std::size_t, std::size_t> ValueSpan(std::string_view part) {
    // For the part ' "a;b" ; note' begin is 1, the closing quote is at 5 and the comment starts at
    // 7; trimming the blank gives {1, 6}, quotes included. A part of blanks alone gives an empty
    // span at its end.
    std::size_t begin = 0;
    while (begin < part.size() && IsBlank(part[begin]))
        ++begin;
    std::size_t end = part.size();
    if (begin < part.size() && part[begin] == '"') {
        const std::size_t closing = part.find('"', begin + 1);
        // Without a closing quote, end stays at the end of the part and a ";" counts as part of
        // the value.
        if (closing != std::string_view::npos) {
            end = part.find(';', closing + 1);
            if (end == std::string_view::npos)
                end = part.size();
        }
    } else {
        // find gives npos when there is no comment, and min turns that into the end of the part.
        end = std::min(part.find(';', begin), part.size());
    }
    while (end > begin && IsBlank(part[end - 1]))
        --end;
    return {begin, end};
}

}  // namespace

std::string SectionValueOf(std::string_view raw) {
    const auto [begin, end] = ValueSpan(raw);
    return std::string(raw.substr(begin, end - begin));
}

std::string WithSectionValue(std::string_view part, std::string_view value) {
    const auto [begin, end] = ValueSpan(part);
    // With "5,5" as the value, " 10,20 ;pos" has the span {1, 6} and becomes " 5,5 ;pos".
    std::string out(part.substr(0, begin));
    out += value;
    out += part.substr(end);
    return out;
}

void SetSectionValue(FightFiles& files, const std::string& section, const std::string& key,
                     const std::string& raw, const std::string& value) {
    std::vector<FightSectionValue>& values = files.sectionValues;
    const auto noted = std::find_if(values.begin(), values.end(), [&](const FightSectionValue& v) {
        return v.section == section && EqualsNoCase(v.key, key);
    });
    // raw still carries its comment, so it is cut down to the value before the two are compared.
    if (value == SectionValueOf(raw)) {
        if (noted != values.end())
            values.erase(noted);
        return;
    }
    if (noted != values.end())
        noted->value = value;
    else
        values.push_back({section, key, value});
}

void ShowSectionValues(std::vector<FightSectionRow>& rows, const FightFiles& files,
                       std::string_view section) {
    for (const FightSectionValue& v : files.sectionValues) {
        if (v.section != section)
            continue;
        for (FightSectionRow& row : rows) {
            // The placeholder row of an empty section has no key and is passed over. Keys match
            // without regard to case, sections only exactly.
            if (!row.key.empty() && EqualsNoCase(row.key, v.key))
                row.value = WithSectionValue(row.value, v.value);
        }
    }
}

void WriteSectionValues(IniDocument& doc, const FightFiles& files) {
    for (const FightSectionValue& v : files.sectionValues) {
        const std::optional<std::string> part = doc.ValuePart(v.section, v.key);
        if (!part)
            continue;
        const std::string written = WithSectionValue(*part, v.value);
        if (written != *part)
            doc.SetValuePart(v.section, v.key, written);
    }
}

std::vector<FightSectionRow> ReadFightSection(const AppState& state, const std::string& section) {
    // Takes no notes into account: a caller that wants the pending edits in the rows has to run
    // ShowSectionValues over them.
    return SectionRows(IniFile(FightFilePath(state)).Load(), section);
}

}  // namespace kdr

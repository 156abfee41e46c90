#include "fight/fight_sections.h"

#include <algorithm>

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
        if (!value.empty())
            rows.push_back({key, std::move(value)});
    }
    if (rows.empty())
        rows.push_back({});
    return rows;
}

std::vector<FightSectionRow> ReadFightSection(const AppState& state, const std::string& section) {
    return SectionRows(IniFile(FightFilePath(state)).Load(), section);
}

void StoreFightValue(const AppState& state, const std::string& section, const std::string& key,
                     const std::string& value) {
    if (key.empty())
        return;
    const std::string path = FightFilePath(state);
    try {
        EngineFileWriter file(state, path);
        IniDocument& doc = file.Document();
        // The dialog shows the line's raw text: given back unchanged, the line stays as it is.
        // A key the file no longer has reads as empty and is added only with a value.
        const std::optional<std::string> raw = doc.Find(section, key);
        if (raw.value_or("") == value)
            return;
        // The dialog shows a quoted text without its quotes; the engine reads texts such as
        // round.default.text = "Round %i" quoted, so a value typed without quotes gets them
        // back.
        const std::optional<std::string> written = doc.FindWritten(section, key);
        const bool quoted =
            written && written->size() >= 2 && written->front() == '"' && written->back() == '"';
        doc.WriteText(section, key,
                      quoted && value.find('"') == std::string::npos ? '"' + value + '"' : value);
        file.Commit();
    } catch (const Error& e) {
        throw FileError(state.MugenPath, path, e);
    }
}

}  // namespace kdr

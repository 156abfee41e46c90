/*
 * Picks the name to show for a roster row: the roster's own if it gives one, else the one in the
 * row's .def. Shown decides and asks the OwnNames cache, which on a first request finds and reads
 * the file through CharOwnName or StageOwnName. Bytes and code page travel together, since the
 * roster and a .def may differ in theirs. The cache refers to the caller's folder string, which
 * must outlive it.
 */
#include "roster/own_name.h"

#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "engine/engine_files.h"
#include "platform/fs.h"
#include "roster/extra_info.h"

namespace kdr {

std::optional<OwnName> OwnNameOf(const std::string& bytes, bool character) {
    const IniDocument info = IniDocument::ParseSection(bytes, "Info");
    std::string name;
    if (character)
        name = DefTrim(DefValue(info.ReadText("Info", "displayname", "")));
    // Also reached when a character's displayname is there but blank.
    if (name.empty())
        name = DefTrim(DefValue(info.ReadText("Info", "name", "")));
    if (name.empty())
        return std::nullopt;
    // The code page is the whole file's: a name of a few letters alone would say too little.
    return OwnName{std::move(name), DetectCodePage(bytes)};
}

std::optional<OwnName> ReadOwnName(const std::string& defPath, bool character) {
    const std::optional<std::string> bytes = fs::TryReadFile(defPath);
    if (!bytes)
        return std::nullopt;
    return OwnNameOf(*bytes, character);
}

std::optional<OwnName> CharOwnName(const std::string& mugenPath, const CharRow& row) {
    // Markers leave first, so that "randomselect" is not looked up as a character.
    if (IsRosterMarker(DefTrim(row.def)))
        return std::nullopt;
    // A zipped character's .def is read inside its archive.
    if (IsZippedCharDef(row.def)) {
        const std::optional<std::string> bytes = ReadCharDefText(mugenPath, row.def);
        return bytes ? OwnNameOf(*bytes, true) : std::nullopt;
    }
    const FoundFile def = FindCharDef(mugenPath, row.def);
    if (!def.Exists())
        return std::nullopt;
    return ReadOwnName(def.path, true);
}

std::optional<OwnName> StageOwnName(const std::string& mugenPath, const StageRow& row) {
    const std::string file = DefTrim(row.def);
    if (file.empty())
        return std::nullopt;
    const FoundFile def = FindEngineFile(mugenPath, file);
    if (!def.Exists())
        return std::nullopt;
    return ReadOwnName(def.path, false);
}

void OwnNames::Clear() {
    m_chars.clear();
    m_stages.clear();
}

const std::optional<OwnName>& OwnNames::Of(const CharRow& row) {
    // The folder is held by reference, so a change of it shows up here; without the clearing,
    // names from the old folder would still be returned.
    if (m_readFor != m_mugenPath) {
        Clear();
        m_readFor = m_mugenPath;
    }
    // The entry goes in before the read, so a def without a name stays as an empty result and is
    // not read again. Rows with the same def share one entry.
    const auto [at, added] = m_chars.try_emplace(row.def);
    if (added)
        at->second = CharOwnName(m_mugenPath, row);
    return at->second;
}

const std::optional<OwnName>& OwnNames::Of(const StageRow& row) {
    if (m_readFor != m_mugenPath) {
        Clear();
        m_readFor = m_mugenPath;
    }
    // Stages have a map of their own because the same def text is looked up differently for a
    // character.
    const auto [at, added] = m_stages.try_emplace(row.def);
    if (added)
        at->second = StageOwnName(m_mugenPath, row);
    return at->second;
}

bool NamedByRoster(const CharRow& row) {
    const std::string name = DefTrim(row.name);
    // Both sides are trimmed, so a name that differs from the def only in outer blanks counts as
    // none.
    return !name.empty() && name != DefTrim(row.def);
}

bool NamedByRoster(const StageRow& row) {
    const std::string name = DefTrim(row.name);
    return !name.empty() && name != DefTrim(row.def) && name != DefTrim(row.def + row.params);
}

namespace {

template <typename Row>
ShownName Shown(const RosterModel& roster, const Row& row, OwnNames& names) {
    if (NamedByRoster(row))
        return {row.name, roster.codePage, false};
    if (const std::optional<OwnName>& own = names.Of(row))
        return {own->bytes, own->codePage, true};
    // With no name from either side the row's text is shown as it stands, even if it is just the
    // def.
    return {row.name, roster.codePage, false};
}

}  // namespace

ShownName ShownCharName(const RosterModel& roster, const CharRow& row, OwnNames& names) {
    return Shown(roster, row, names);
}

ShownName ShownStageName(const RosterModel& roster, const StageRow& row, OwnNames& names) {
    return Shown(roster, row, names);
}

}  // namespace kdr

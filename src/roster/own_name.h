#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "platform/codepage.h"
#include "roster/roster_model.h"

namespace kdr {

// The name a character or stage gives itself in the [Info] of its own .def, as that file
// writes it, and the code page of that file.
struct OwnName {
    std::string bytes;
    CodePage codePage = CodePage::Windows1252;

    bool operator==(const OwnName&) const = default;
};

// The [Info] name of a definition file: a character's displayname, else its name; a stage's
// name. Through DefValue, blanks trimmed; nothing when the file cannot be read or gives none.
std::optional<OwnName> ReadOwnName(const std::string& defPath, bool character);
// The same from a .def's bytes.
std::optional<OwnName> OwnNameOf(const std::string& bytes, bool character);

// The own name of the .def a roster row names, by the engine's rules for finding it (inside
// its archive for a zipped character); nothing
// for a row that names no file (a space, randomselect) or a file that is not there.
std::optional<OwnName> CharOwnName(const std::string& mugenPath, const CharRow& row);
std::optional<OwnName> StageOwnName(const std::string& mugenPath, const StageRow& row);

// Own names read once each, on first use, so that a roster of hundreds of characters does not
// read every .def before it shows: a grid asks only for the rows it paints. Cleared when the
// files may have changed (a reload).
class OwnNames {
public:
    explicit OwnNames(const std::string& mugenPath) : m_mugenPath(mugenPath) {}
    const std::optional<OwnName>& Of(const CharRow& row);
    const std::optional<OwnName>& Of(const StageRow& row);
    void Clear();

private:
    const std::string& m_mugenPath;
    std::string m_readFor;  // the engine folder the names were read from
    std::unordered_map<std::string, std::optional<OwnName>> m_chars;
    std::unordered_map<std::string, std::optional<OwnName>> m_stages;
};

// Whether the roster line gives the row a name of its own: a comment after the row. A row read
// without one takes its def (a stage its whole line) as its name, which names nothing.
bool NamedByRoster(const CharRow& row);
bool NamedByRoster(const StageRow& row);

// The name the roster shows for a row: its own comment name, in the roster's code page, when
// it has one; else the character's own name (`own` true).
struct ShownName {
    std::string bytes;
    CodePage codePage = CodePage::Windows1252;
    bool own = false;
};
ShownName ShownCharName(const RosterModel& roster, const CharRow& row, OwnNames& names);
ShownName ShownStageName(const RosterModel& roster, const StageRow& row, OwnNames& names);

}  // namespace kdr

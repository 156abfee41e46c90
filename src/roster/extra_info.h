#pragma once

#include <optional>
#include <string>

namespace kdr {

struct AppState;

// The "Extra Info" section the tool keeps in a character's definition file: descriptive facts
// about the character that the add dialog shows and the automatic search filters by. Key names
// are the section's own, "Strenght" included.
struct ExtraInfo {
    std::string Manufactory;
    std::string Game;
    std::string Style;
    std::string AI;
    std::string Race;
    std::string Size;
    std::string Strenght;
    std::string Buttons;
    std::string Combos;
    bool Boss = false;
    bool SuperJump = false;
    bool Levitate = false;
    bool Secret = false;

    bool operator==(const ExtraInfo&) const = default;
};

// The definition file of a roster row's def: MugenPath + "chars\" + def when def names a .def
// file, else the file of the folder's own name inside it (chars\kfm\kfm.def for kfm).
std::string CharDefFile(const std::string& mugenPath, const std::string& def);

// The thirteen keys of the file: texts through DefValue, a missing key empty; a flag is on
// when its text is yes, on or 1 in any case. A file that cannot be read gives all empty.
ExtraInfo ReadExtraInfo(const std::string& defFile);

// The same from the bytes of a .def.
ExtraInfo ExtraInfoFromText(std::string bytes);

// The bytes of the .def a roster row's def names: the file below chars\, or for a zipped
// character ("x.zip", "x.zip:y.def") the .def inside its archive; nothing when it cannot be
// read.
std::optional<std::string> ReadCharDefText(const std::string& mugenPath, const std::string& def);

// Whether a roster row's def names a zipped character, whose .def (inside the archive) the
// tool never writes: Extra Info cannot be kept for it.
bool IsZippedCharDef(const std::string& def);

// Writes the thirteen keys in their order, texts unchanged, flags as 1 or 0, in one write
// through the engine-file writer: a file outside the engine folder is refused. Each key line is
// replaced whole (a comment on it goes). A refusal names the file in front of its message
// ("chars/kfm/kfm.def: Unable to write to ...").
void WriteExtraInfo(const AppState& state, const std::string& defFile, const ExtraInfo& info);

}  // namespace kdr

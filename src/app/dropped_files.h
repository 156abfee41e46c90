#pragma once

#include <optional>
#include <string>

#include "roster/roster_model.h"

namespace kdr {

// Files dropped on the characters and stages grids, taken as the add dialogs take a chosen
// file. `file` is a native path; `mugenPath` the engine folder.

// True when `file` is a .def below `folder` (an engine text ending in a separator), compared
// as the file dialog's choice is cut (without regard to case, "\" and "/" alike).
bool DefFileBelow(const std::string& file, const std::string& folder);

// The row the add dialog would add for a character's .def below MugenPath + "chars\": its
// display name, else its name; def relative to chars\, stage "random", order "1", the stage
// not included. Nothing when the file names no character (the dialog then shows nothing).
std::optional<CharRow> DroppedCharRow(const std::string& mugenPath, const std::string& file);

}  // namespace kdr

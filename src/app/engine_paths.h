#pragma once

#include <string>

namespace kdr {

struct AppState;

// The folder of a file the active motif names (its [Files] select or fight value):
// MugenPath + "data\" + MotifFolder when the file lies there, else MugenPath + "data\".
// Worked out afresh at each call; the roster and fight files and their backups use it.
std::string MotifFileFolder(const AppState& state, const std::string& fileValue);

}  // namespace kdr

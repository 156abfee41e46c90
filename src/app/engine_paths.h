#pragma once

#include <string>

namespace kdr {

struct AppState;

// The folder of a file the active motif names (its [Files] select or fight value):
// MugenPath + "data\" + MotifFolder when the file lies there, else MugenPath + "data\".
// Worked out afresh at each call; the roster and fight files and their backups use it.
std::string MotifFileFolder(const AppState& state, const std::string& fileValue);

// Every write to an engine file goes through this first. The roster, fight and motif files are
// found from texts inside downloaded screenpacks and rows: a "select = ../../x" must not make a
// save rewrite a file outside the installation. Throws, naming the file, when `path` (its "."
// and ".." parts resolved) lies outside MugenPath; links inside the folder are the player's own
// and stay allowed.
void CheckEngineWrite(const AppState& state, const std::string& path);

// A path chosen in the file dialog as the engine's files hold it: relative to `base` (for
// example MugenPath, or MugenPath + "chars\"), by cutting the base's characters off its front.
// The front must be the base, compared without regard to case and with "\" and "/" taken as
// the same; a path outside the base is kept whole, since a cut one would name nothing.
std::string CutBasePath(const std::string& chosen, const std::string& base);

}  // namespace kdr

#pragma once

#include <string>

namespace kdr {

// An engine path as the user reads it: the engine's files join their paths with "\" and "/"
// mixed ("/home/x/mugen/" + "data\" + "backup (mugen.cfg).txt"), which names one file but reads
// as two kinds of path. Shown with the system's own separator only ("/" on POSIX, "\" on
// Windows). For display only: the engine texts themselves keep their separators.
std::string ShownPath(std::string path);

}  // namespace kdr

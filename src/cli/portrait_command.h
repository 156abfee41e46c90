#pragma once

#include <string>
#include <vector>

namespace kdr::cli {

// kdr portrait DEF [--big] --out FILE.png [--engine DIR]: writes the portrait of the character
// a roster row names (kfm, kfm/kfm.def) as a PNG with its transparency. `args` are the words
// after "portrait". Exit 0 when written, 1 with the reason when there is no portrait (or the
// PNG cannot be written), 2 when no engine folder is known, 64 for wrong usage.
int RunPortrait(const std::vector<std::string>& args);

}  // namespace kdr::cli

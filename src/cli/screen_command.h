#pragma once

#include <string>
#include <vector>

namespace kdr::cli {

// kdr screen select|versus [--size WIDTHxHEIGHT] --out FILE.png [--p1 N --p2 M] [--engine DIR]:
// the picture of the active screenpack's select or versus screen, as the engine draws its
// first frame, written as a PNG and nothing else. `args` are the words after "screen". The
// default size is the game's (mugen.cfg [Config] GameWidth × GameHeight, else the motif's
// localcoord, else 320 × 240); --p1 and --p2 put the cursors on the cells of those roster rows
// (0 is the first row of [Characters]). What cannot be drawn is drawn as a frame and listed on
// standard error. Exit 0 when written, 1 when the motif cannot be read (or the PNG cannot be
// written), 2 when no engine folder is known, 64 for wrong usage.
int RunScreen(const std::vector<std::string>& args);

}  // namespace kdr::cli

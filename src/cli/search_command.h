#pragma once

#include <string>
#include <vector>

namespace kdr {

// kdr search chars|stages|packs [--all] [--engine DIR]: the automatic search's candidates as
// JSON, those no row names yet unless --all. Exit 0, 1 when reading failed, 2 when no engine
// folder is known, 64 for wrong usage.
int RunSearchCommand(const std::vector<std::string>& args);

}  // namespace kdr

#pragma once

#include <string>
#include <vector>

namespace kdr {

// kdr check [--engine DIR] [--json]: the health check of the installation. Prints the problems
// grouped by file, errors first, one line each, then the counts (nothing at all when there is
// no problem); with --json a list of objects. Exit 0 when there is no error or warning, 3 when
// there is, 1 when reading the installation failed for a reason the check does not explain, 2
// when no engine folder is known, 64 for wrong usage.
int RunCheckCommand(const std::vector<std::string>& args);

}  // namespace kdr

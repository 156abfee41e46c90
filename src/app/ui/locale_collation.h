#pragma once

#include <functional>
#include <string>

namespace kdr {

// The order in which the user's locale sorts texts, without regard to case, as a sorted list
// of the desktop orders its items: engine texts (code-page bytes) compared as the user reads
// them. The sorts of the list windows take it.
std::function<int(const std::string&, const std::string&)> LocaleCollation();

}  // namespace kdr

#pragma once

#include <functional>
#include <string>

namespace kdr {

// A locale ordering of texts: negative, zero or positive as a sorts before, with or after b.
// The windows pass the user's locale order; tests and kdr pass a fixed one.
using Collation = std::function<int(const std::string& a, const std::string& b)>;

}  // namespace kdr

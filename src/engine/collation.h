#pragma once

#include <functional>
#include <string_view>

namespace kdr {

// A locale ordering of texts: negative, zero or positive as a sorts before, with or after b.
// The windows pass the user's locale order; tests and kdr pass a fixed one.
using Collation = std::function<int(std::string_view a, std::string_view b)>;

}  // namespace kdr

#include "platform/error.h"

namespace kdr {

Error WriteError(const std::string& path) {
    return Error("Unable to write to " + QuotedValue(path));
}

std::string QuotedValue(std::string_view value) {
    constexpr std::size_t kShown = 200;
    if (value.size() <= kShown)
        return std::string(value);
    return std::string(value.substr(0, kShown)) + "\x85";
}

}  // namespace kdr

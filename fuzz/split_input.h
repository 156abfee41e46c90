#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace kdr::fuzz {

// An input is the file's bytes, then the marker, then the bytes that drive the operations.
// Without the marker (a seed taken straight from a file) the whole input is the file and
// also drives the operations, so plain files exercise the writes from the first run.
inline std::pair<std::string_view, std::string_view> SplitInput(const std::uint8_t* data,
                                                                std::size_t size) {
    constexpr std::string_view kMarker("\0OPS\0", 5);
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t at = all.find(kMarker);
    if (at == std::string_view::npos)
        return {all, all};
    return {all.substr(0, at), all.substr(at + kMarker.size())};
}

}  // namespace kdr::fuzz

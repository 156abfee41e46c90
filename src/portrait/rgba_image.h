#pragma once

#include <cstdint>
#include <vector>

namespace kdr {

// A decoded picture: width × height pixels, four bytes each (red, green, blue, alpha), row by
// row from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool operator==(const RgbaImage&) const = default;
};

}  // namespace kdr

// A sprite file as it may come damaged: every lookup ends with a picture of the size its
// pixels say, or with a reason, and never reads outside the input (the sanitizers watch).
#include <cstdlib>
#include <string_view>

#include "portrait/sprite_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kdr::MemorySource source(bytes);
    int wanted[3][2] = {{kdr::kPortraitGroup, kdr::kSmallPortraitImage},
                        {kdr::kPortraitGroup, kdr::kBigPortraitImage},
                        {0, 0}};
    // The last four bytes name one more sprite, so the fuzzer can reach any of them.
    if (size >= 4) {
        wanted[2][0] = data[size - 4] | data[size - 3] << 8;
        wanted[2][1] = data[size - 2] | data[size - 1] << 8;
    }
    for (const auto& w : wanted) {
        const kdr::SpriteResult r = kdr::ReadSprite(source, w[0], w[1]);
        if (r.ok()) {
            if (r.image.width <= 0 || r.image.height <= 0 ||
                r.image.pixels.size() != static_cast<std::size_t>(r.image.width) *
                                             static_cast<std::size_t>(r.image.height) * 4)
                std::abort();
        } else if (!r.image.pixels.empty()) {
            std::abort();
        }
    }
    return 0;
}

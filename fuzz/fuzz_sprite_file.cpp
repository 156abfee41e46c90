// A sprite file as it may come damaged: every lookup ends with a picture of the size its
// pixels say, or with a reason, and never reads outside the input (the sanitizers watch).
//
// The index the screens read a screenpack's system.sff through is walked too: every sprite it
// lists (the first 64) and the one named by the last four bytes, each with the palette the
// screens draw it in (version 1's "same as the one before" flags, links, version 2's palette
// list), and the palettes a version 2 font takes its banks from.
//
// An input that begins with the byte 0xFF is a sparse file: the four bytes after it, times 256,
// are zeros declared after the rest of the input, so the headers can declare counts, lengths
// and offsets in the gigabytes over a few stored bytes. Then no lookup may read more than a
// portrait's data can take (the largest picture's coding, 2048 x 2048 pixels, well under 64 MB).
#include <cstdlib>
#include <string_view>

#include "portrait/sprite_file.h"

namespace {

class Counted : public kdr::ByteSource {
public:
    Counted(std::string_view bytes, std::uint64_t size) : m_file(bytes, size) {}
    std::uint64_t Size() const override { return m_file.Size(); }
    bool Read(std::uint64_t offset, void* out, std::size_t n) override {
        bytes += n;
        return m_file.Read(offset, out, n);
    }
    std::uint64_t bytes = 0;

private:
    kdr::SparseSource m_file;
};

constexpr std::uint64_t kMostRead = std::uint64_t{64} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::uint64_t declared = size;
    if (size >= 5 && data[0] == 0xFF) {
        const std::uint64_t zeros = std::uint64_t{data[1]} | std::uint64_t{data[2]} << 8 |
                                    std::uint64_t{data[3]} << 16 | std::uint64_t{data[4]} << 24;
        bytes.remove_prefix(5);
        declared = bytes.size() + zeros * 256;
    }
    int wanted[3][2] = {{kdr::kPortraitGroup, kdr::kSmallPortraitImage},
                        {kdr::kPortraitGroup, kdr::kBigPortraitImage},
                        {0, 0}};
    // The last four bytes name one more sprite, so the fuzzer can reach any of them.
    if (size >= 4) {
        wanted[2][0] = data[size - 4] | data[size - 3] << 8;
        wanted[2][1] = data[size - 2] | data[size - 1] << 8;
    }
    for (const auto& w : wanted) {
        Counted source(bytes, declared);
        const kdr::SpriteResult r = kdr::ReadSprite(source, w[0], w[1], {}, kdr::kPortraitMaxSide);
        if (r.ok()) {
            if (r.image.width <= 0 || r.image.height <= 0 ||
                r.image.width > kdr::kPortraitMaxSide || r.image.height > kdr::kPortraitMaxSide ||
                r.image.pixels.size() != static_cast<std::size_t>(r.image.width) *
                                             static_cast<std::size_t>(r.image.height) * 4)
                std::abort();
        } else if (!r.image.pixels.empty()) {
            std::abort();
        }
        if (source.bytes > kMostRead)
            std::abort();
        Counted again(bytes, declared);
        kdr::CheckPortraits(again);
        if (again.bytes > kMostRead)
            std::abort();
    }
    Counted indexed(bytes, declared);
    const kdr::SpriteIndex index = kdr::ReadSpriteIndex(indexed);
    if (index.sprites.size() > 65536 || index.byNumber.size() > index.sprites.size())
        std::abort();
    auto check = [&](int group, int image) {
        Counted source(bytes, declared);
        const kdr::PalettedSprite s =
            kdr::ReadIndexedSprite(source, index, group, image, kdr::kPortraitMaxSide);
        if (s.ok()) {
            const std::size_t pixels = static_cast<std::size_t>(s.width) * s.height;
            if (s.width <= 0 || s.height <= 0 || s.width > kdr::kPortraitMaxSide ||
                s.height > kdr::kPortraitMaxSide)
                std::abort();
            if (s.rgba ? s.rgba->pixels.size() != pixels * 4 : s.indexes.size() != pixels)
                std::abort();
        }
        if (source.bytes > kMostRead)
            std::abort();
    };
    for (std::size_t i = 0; i < index.sprites.size() && i < 64; ++i)
        check(index.sprites[i].group, index.sprites[i].image);
    check(wanted[2][0], wanted[2][1]);
    for (int bank = 0; bank < 4; ++bank) {
        Counted source(bytes, declared);
        kdr::ReadIndexedPalette(source, index, 0, bank);
        if (source.bytes > 1024)
            std::abort();
    }
    if (indexed.bytes > kMostRead)
        std::abort();
    return 0;
}

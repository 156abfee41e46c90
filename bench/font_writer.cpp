/*
 * Builds a font file in memory: a 64-byte header, the strip as a PCX with its palette, then the
 * text, with offsets and lengths taken from the sizes of the parts.
 */
#include "bench/font_writer.h"

#include <cstdint>

namespace kdr::font_writer {

namespace {

void PutLe32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string WriteFntV1(const sprite_writer::Picture& strip, const sprite_writer::Palette& palette,
                       std::string_view text) {
    std::string pcx = sprite_writer::EncodePcx(strip);
    pcx += '\x0C';
    pcx.append(reinterpret_cast<const char*>(palette.data()), palette.size());
    std::string out(64, '\0');
    // The explicit length keeps the closing zero byte.
    out.replace(0, 12, std::string("ElecbyteFnt\0", 12));
    out[13] = 1;  // version 0, 1, 0, 0 as the engine's own fonts have it
    PutLe32(out, 16, 64);
    PutLe32(out, 20, static_cast<std::uint32_t>(pcx.size()));
    // The text follows the picture: a PCX of 1000 bytes puts it at 1064.
    PutLe32(out, 24, static_cast<std::uint32_t>(64 + pcx.size()));
    PutLe32(out, 28, static_cast<std::uint32_t>(text.size()));
    out += pcx;
    out += text;
    return out;
}

}  // namespace kdr::font_writer

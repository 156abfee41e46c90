// A font file as it may come damaged: the reader ends with a font or a reason, never reads
// outside the input, and drawing any text with any bank stays inside the canvas and the
// glyphs it cut (the sanitizers watch).
#include <cstdlib>
#include <string_view>

#include "screen/fnt_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kdr::screen::FontResult read = kdr::screen::ReadFntV1(bytes);
    if (!read.ok())
        return 0;
    for (const auto& glyph : read.font.glyphs)
        if (glyph && glyph->indexes.size() != static_cast<std::size_t>(glyph->width) *
                                                  static_cast<std::size_t>(glyph->height))
            std::abort();
    kdr::screen::Canvas canvas(64, 32);
    // The input's first bytes as the text, its size as the bank and the alignment.
    const std::string_view text = bytes.substr(0, std::min<std::size_t>(size, 12));
    const int bank = static_cast<int>(size % 20) - 2;
    const auto align = static_cast<kdr::screen::Align>(static_cast<int>(size % 3) - 1);
    kdr::screen::DrawText(canvas, read.font, text, 30, 20, bank, align, 1.5);
    if (canvas.Image().pixels.size() != 64u * 32u * 4u)
        std::abort();
    return 0;
}

#pragma once

#include <string>
#include <string_view>

#include "bench/sprite_writer.h"

// Writes the engine's version 1 font files from a strip of palette indexes, for the tests'
// fixtures and the sample engine's screenpack.
namespace kdr::font_writer {

// A `.fnt` file: the header, the strip as a PCX with `palette`, then `text` (the [Def] and
// [Map] sections) as the text block.
std::string WriteFntV1(const sprite_writer::Picture& strip, const sprite_writer::Palette& palette,
                       std::string_view text);

}  // namespace kdr::font_writer

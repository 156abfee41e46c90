#pragma once

#include <string>

// The pictures of the sample engine's screenpacks, drawn by our own code: their system.sff
// (cell backgrounds, the random icon, the cursors, the team menus' pieces and a backdrop) and
// their fonts, so that the screens of the sample engine show as a real installation's would.
namespace kdr::screenpack_art {

// A version 1 system.sff for a 320 × 240 screenpack; `look` 0 is the harbour's blue and brass,
// 1 the night's purple.
std::string SystemSprites(int look);

// A version 1 font of our own 5 × 7 capitals and digits (small letters show as capitals) on an
// 8-pixel-high glyph box, with `colours` colours a bank (a multiple of 16 gives banks). `wide`
// doubles every column for a title font.
std::string PixelFont(int colours, bool wide);

}  // namespace kdr::screenpack_art

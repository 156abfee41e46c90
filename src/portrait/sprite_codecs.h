#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "portrait/rgba_image.h"

// The pixel codings of the engine's sprite files. Each decoder writes exactly width × height
// palette indexes or fails with the reason; none reads outside its input.
namespace kdr::sprite {

using Bytes = std::span<const std::uint8_t>;
using Indexes = std::vector<std::uint8_t>;
// 256 colours, three bytes each (red, green, blue).
using Palette = std::array<std::uint8_t, 768>;

// The largest width or height of a sprite; larger ones are refused unread.
constexpr int kMaxSide = 4096;

// The size of a PCX picture from its 128-byte header, and the bytes of each of its coded lines;
// false, with the reason, for a header the reader cannot show (another kind of PCX, no pixels,
// larger than kMaxSide).
bool PcxSize(Bytes header, int& width, int& height, int& bytesPerLine, std::string& error);

// The PCX picture of a version 1 sprite: its 128-byte header, then the coded lines (the palette
// that may follow is not read here). Gives the picture's size in `width` and `height`, and in
// `linesEnd`, when given, where its coded lines end in `data`.
bool DecodePcx(Bytes data, int& width, int& height, Indexes& out, std::string& error,
               std::size_t* linesEnd = nullptr);

// A palette file of the character's (.act): 256 colours of three bytes in reverse order, its
// last colour being colour 0. False when it holds fewer than 768 bytes.
bool PaletteFromAct(Bytes act, Palette& out);

// The codings of version 2 sprites, on the coded data after the 4-byte decoded length.
bool DecodeRle8(Bytes data, std::size_t pixels, Indexes& out, std::string& error);
bool DecodeRle5(Bytes data, std::size_t pixels, Indexes& out, std::string& error);
bool DecodeLz5(Bytes data, std::size_t pixels, Indexes& out, std::string& error);

// Palette indexes to RGBA through `palette`; index 0 is transparent.
RgbaImage ApplyPalette(int width, int height, const Indexes& indexes, const Palette& palette);

}  // namespace kdr::sprite

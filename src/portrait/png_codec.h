#pragma once

#include <string>

#include "portrait/rgba_image.h"
#include "portrait/sprite_codecs.h"

namespace kdr::png {

// The largest width or height a PNG sprite may have; larger ones are refused unread.
constexpr int kMaxSide = sprite::kMaxSide;

bool HasSignature(sprite::Bytes data);

// The picture's size from its header chunk, which a PNG file begins with; false when the data
// is too short or begins otherwise.
bool HeaderSize(sprite::Bytes data, int& width, int& height);

// A paletted PNG of 8 bits a pixel, not interlaced, as its palette indexes, so that the
// sprite file's own palette colours it. False (with the reason) for any other PNG.
bool DecodeIndexes(sprite::Bytes data, int& width, int& height, sprite::Indexes& out,
                   std::string& error);

// Any PNG as RGBA, with its own colours and transparency.
bool DecodeRgba(sprite::Bytes data, RgbaImage& out, std::string& error);

// The picture as a PNG file (RGBA, 8 bits a channel).
std::string EncodeRgba(const RgbaImage& image);

}  // namespace kdr::png

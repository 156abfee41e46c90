#pragma once

#include <string>

#include "portrait/byte_source.h"
#include "portrait/rgba_image.h"

namespace kdr {

// The sprites of a character's sprite file that are its portraits.
constexpr int kPortraitGroup = 9000;
constexpr int kSmallPortraitImage = 0;
constexpr int kBigPortraitImage = 1;

// One sprite taken out of a sprite file: its picture, or, when it cannot be shown, the reason.
struct SpriteResult {
    RgbaImage image;
    std::string problem;

    bool ok() const { return problem.empty(); }
};

// Finds sprite (group, image) in an engine sprite file, version 1 (PCX pictures) or version 2
// (raw, RLE8, RLE5, LZ5 and PNG), and decodes it to RGBA with palette index 0 transparent.
// Reads the file's headers as far as the sprite and that one sprite's data, never the whole
// file; every offset and length is checked against the file's size, so a damaged or cut file
// gives a problem and nothing is read outside it.
SpriteResult ReadSprite(ByteSource& file, int group, int image);
// Finds the sprite and checks that its headers and the place of its data lie inside the file,
// without reading or decoding its picture: the result holds no pixels, or the reason.
SpriteResult LocateSprite(ByteSource& file, int group, int image);

}  // namespace kdr

#pragma once

#include <functional>
#include <optional>
#include <string>

#include "portrait/byte_source.h"
#include "portrait/rgba_image.h"
#include "portrait/sprite_codecs.h"

namespace kdr {

// The sprites of a character's sprite file that are its portraits.
constexpr int kPortraitGroup = 9000;
constexpr int kSmallPortraitImage = 0;
constexpr int kBigPortraitImage = 1;
// The largest width or height of a portrait: the engine shows none larger on any of its
// screens, and a larger one is refused with its size before anything is made for it.
constexpr int kPortraitMaxSide = 2048;

// One sprite taken out of a sprite file: its picture, or, when it cannot be shown, the reason.
struct SpriteResult {
    RgbaImage image;
    std::string problem;

    bool ok() const { return problem.empty(); }
};

// The colours a version 1 sprite is drawn in when the file holds no palette for it: the
// character's first palette file (its .def's pal1). Asked only then; nothing when there is none.
using PaletteFallback = std::function<std::optional<sprite::Palette>()>;

// Finds sprite (group, image) in an engine sprite file, version 1 (PCX pictures) or version 2
// (raw, RLE8, RLE5, LZ5 and PNG), and decodes it to RGBA with palette index 0 transparent.
// Reads the file's headers as far as the sprite and that one sprite's data, never the whole
// file; every offset and length is checked against the file's size, so a damaged or cut file
// gives a problem and nothing is read outside it. The work is bounded whatever the file
// declares: at most 65,536 sprite headers (what a link's 16-bit index can name), each link
// followed once (a loop is damage), no picture over `maxSide` a side (kPortraitMaxSide for a
// portrait), and no more of a sprite's data read than its coding can use for its size.
SpriteResult ReadSprite(ByteSource& file, int group, int image,
                        const PaletteFallback& fallback = {}, int maxSide = sprite::kMaxSide);
// Finds the sprite and checks its headers, the place of its data and its picture's own header
// (its size, within `maxSide`), without decoding its picture: the result holds no pixels, only
// the picture's width and height, or the reason.
SpriteResult LocateSprite(ByteSource& file, int group, int image, int maxSide = sprite::kMaxSide);

// The health check's look at a character's two portraits: each found and its headers checked
// (LocateSprite, within kPortraitMaxSide); the small one decoded too when it is no larger than a cell
// (kCheckedSide a side), so that the check costs about the reading of the files whatever size
// the pictures declare. Empty when both can be shown, else the first reason.
constexpr int kCheckedSide = 128;
std::string CheckPortraits(ByteSource& file);

}  // namespace kdr

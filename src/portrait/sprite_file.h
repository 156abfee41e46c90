#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    int axisX = 0, axisY = 0;  // the point of the picture that lands on a drawing position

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

// The sprite list of a sprite file, read once, for a reader that takes many sprites out of one
// file (the screens take dozens out of a screenpack's system.sff): each sprite's number, axis,
// and where its picture and its palette lie, links already followed. The walk is bounded as
// ReadSprite's is: at most 65,536 sprites, never past the end of the file, each place once.
struct SpriteIndexEntry {
    int group = 0, image = 0;
    int axisX = 0, axisY = 0;
    // The sprite whose picture this one shows (itself, unless linked).
    std::uint32_t source = 0;
    // Version 1: the PCX data, up to the next sprite's header; the 768 bytes of the palette
    // the engine draws it in (none when the file holds none for it).
    std::uint64_t dataAt = 0, dataEnd = 0;
    std::optional<std::uint64_t> paletteAt;
    // Version 2: the node's size, coding and palette (an index into the palette list).
    int width = 0, height = 0, format = 0, palette = 0;
    bool linked = false;
};

struct SpriteIndex {
    int version = 0;
    std::vector<SpriteIndexEntry> sprites;
    // The first sprite of each number, as the engine looks sprites up.
    std::map<std::pair<int, int>, std::uint32_t> byNumber;
    // Version 2: the data blocks, and each palette's group, item, colours and place in ldata
    // (links followed; `at` is none for a palette that cannot be read).
    std::uint64_t ldataAt = 0, ldataLength = 0, tdataAt = 0, tdataLength = 0;
    struct Palette {
        int group = 0, item = 0;
        std::uint64_t colours = 0;
        std::optional<std::uint64_t> at;
    };
    std::vector<Palette> palettes;
    std::map<std::pair<int, int>, std::uint32_t> paletteByNumber;
    // Why the list could not be read (whole or in part); the sprites before the fault are kept.
    std::string problem;

    const SpriteIndexEntry* Find(int group, int image) const;
    // What the index holds in memory, roughly.
    std::size_t Bytes() const;
};

SpriteIndex ReadSpriteIndex(ByteSource& file);

// A sprite as palette indexes with its axis and the palette the engine draws it in (version
// 1: its own, the one before it for a sprite flagged so, the first sprite's flag ignored, a
// linked sprite its target's; version 2: the palette its node names). A PNG sprite of its own
// colours (24 or 32 bits) comes as `rgba` instead.
struct PalettedSprite {
    int width = 0, height = 0, axisX = 0, axisY = 0;
    sprite::Indexes indexes;
    sprite::Palette palette{};
    std::optional<RgbaImage> rgba;
    std::string problem;

    bool ok() const { return problem.empty(); }
};

PalettedSprite ReadIndexedSprite(ByteSource& file, const SpriteIndex& index, int group, int image,
                                 int maxSide = sprite::kMaxSide);

// Palette (group, item) of a version 2 file's palette list; nothing when it has none.
std::optional<sprite::Palette> ReadIndexedPalette(ByteSource& file, const SpriteIndex& index,
                                                  int group, int item);

}  // namespace kdr

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes the engine's sprite files from pictures of palette indexes: the encoder of every
// format the tool reads, for the tests' fixtures, the sample engine's portraits and the
// generated installations. Independent of the reader it checks.
namespace kdr::sprite_writer {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indexes;  // row by row
};

using Palette = std::array<std::uint8_t, 768>;  // 256 × red, green, blue

// Version 1: PCX pictures.
struct V1Sprite {
    int group = 0;
    int image = 0;
    Picture picture;
    std::optional<int> link;     // reuse the picture of this earlier sprite (0-based)
    bool paletteBefore = false;  // no palette of its own: the one of the sprite before
    Palette palette{};           // written after the picture unless linked or paletteBefore
    int axisX = 0, axisY = 0;
    // Whether its palette is stored after the picture (real files store one on flagged
    // sprites too); default: unless flagged.
    std::optional<bool> storesPalette;
};
std::string WriteSffV1(const std::vector<V1Sprite>& sprites);

enum Format : int {
    kRaw = 0,
    kRle8 = 2,
    kRle5 = 3,
    kLz5 = 4,
    kPng8 = 10,
    kPng24 = 11,
    kPng32 = 12
};

// Version 2. PNG sprites of 24 and 32 bits carry the palette's colours; 32 bits makes index 0
// clear, 24 bits keeps it opaque.
struct V2Sprite {
    int group = 0;
    int image = 0;
    Picture picture;
    int format = kRaw;
    int palette = 0;          // palette node index
    std::optional<int> link;  // data length 0, picture of that sprite
    bool inTdata = false;
    std::optional<std::string> coded;  // written in place of the picture's coding (damage)
    int axisX = 0, axisY = 0;
};
struct V2Palette {
    Palette colours{};
    int count = 256;
    std::optional<int> link;  // length 0, colours of that palette
    int group = 1;
    std::optional<int> item;  // default: its place in the list
};
std::string WriteSffV2(const std::vector<V2Sprite>& sprites,
                       const std::vector<V2Palette>& palettes);

// A version 2 file laid out by hand, for files the writer above would not write (damage,
// sizes declared far past the bytes stored): `nodes` (28 bytes each) at 512, the palette nodes
// (16 bytes each) after them, 1024 bytes of data after that; the header declares `spriteCount`
// sprites, `paletteCount` palettes and data blocks that reach `size`.
std::string V2ByHand(const std::vector<std::string>& nodes, std::uint64_t spriteCount,
                     const std::vector<std::string>& paletteNodes, std::uint64_t paletteCount,
                     std::uint64_t size);
// A sprite node of such a file, its data at offset 0 of its block, and a palette node of 256
// colours.
std::string V2Node(int group, int image, int w, int h, int link, int format, std::uint32_t length,
                   int palette = 0);
std::string V2PaletteNode(int link, std::uint32_t length);

// The smallest sprite file a character can show on the select screen: its two portraits,
// 9000,0 and 9000,1, of 2 x 2 pixels.
std::string TinyPortraitFile();

// The codings alone (what follows the 4-byte length in a version 2 sprite; the whole PCX of a
// version 1 sprite, without palette).
std::string EncodePcx(const Picture& picture);
std::string EncodeRle8(const Picture& picture);
std::string EncodeRle5(const Picture& picture);  // long runs any index; short runs index < 32
std::string EncodeLz5(const Picture& picture);   // every index below 32
std::string EncodePng(const Picture& picture, const Palette& palette, int format);

// A face of our own drawing for a character's portraits: a coloured backdrop, a head, hair,
// eyes and a mouth, in indexes below 32 (so every coding can hold it) with index 0 round the
// corners. `look` picks the colours and the hair.
Picture DrawFace(int width, int height, int look);
Palette FacePalette(int look);

// A character's sprite file with the two portraits, small (25 × 25) and big (120 × 140), and
// one more sprite that links to the big one: `format` -1 writes version 1 (PCX, the big
// portrait in the palette of the small one), any other version 2 with that coding for both.
std::string PortraitSpriteFile(int look, int format);

}  // namespace kdr::sprite_writer

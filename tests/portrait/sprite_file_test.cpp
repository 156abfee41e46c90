/*
 * Builds sprite files in memory with the sprite_writer helpers, reads them back, and compares the
 * pixels or the reason given for having none. The picture and palette makers feed both the writer
 * and Expected, so the expected pixels come from the input and not from the reader under test. Bad
 * files are mostly good ones with bytes changed at fixed offsets, which ties those tests to the
 * layout the writer produces. For costly files a counting source also bounds how much the reader
 * asks for. The tests share no state, and each builds its own files.
 */
#include "portrait/sprite_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "bench/sprite_writer.h"
#include "portrait/sprite_codecs.h"

namespace {

namespace sw = kdr::sprite_writer;
using kdr::MemorySource;
using kdr::ReadSprite;
using kdr::RgbaImage;
using kdr::SpriteResult;

// Red is the index plus the seed, so two seeds used here differ in every colour and a picture
// shown in the wrong palette fails. Values wrap at 256: seed 2 gives index 5 the colour 7, 250,
// 41, and index 255 a red of 1.
sw::Palette MakePalette(int seed) {
    sw::Palette p{};
    for (int i = 0; i < 256; ++i) {
        p[i * 3] = static_cast<std::uint8_t>(i + seed);
        p[i * 3 + 1] = static_cast<std::uint8_t>(255 - i);
        p[i * 3 + 2] = static_cast<std::uint8_t>(i * 7 + seed * 3);
    }
    return p;
}

// 7 × 5, odd width (PCX pads its lines), long runs, repeats, clear pixels; `small` keeps every
// index below 32 (the short codes of RLE5 and LZ5), else it takes indexes of every range the
// codings treat apart (0x40..0x7F for RLE8, 0xC0 and up for PCX).
sw::Picture MakePicture(bool small) {
    sw::Picture p{7, 5, {}};
    // Seven values for seven columns, picked by (x + y) % 7, so each mixed row holds all of them,
    // shifted by its row number.
    const std::uint8_t wide[] = {0, 5, 0x41, 0x7F, 0xC0, 0xFF, 200};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            std::uint8_t v;
            if (y == 1)
                v = 3;  // a run across the whole line
            else if (y == 3)
                v = static_cast<std::uint8_t>(x % 2 ? 9 : 4);  // a repeat for the copies
            else
                v = small ? static_cast<std::uint8_t>((x * 5 + y * 3) % 32) : wide[(x + y) % 7];
            p.indexes.push_back(v);
        }
    p.indexes[0] = 0;
    return p;
}

// Gives the RGBA pixels the reader must return, four bytes each, so 7 x 5 makes 140 bytes. Index 0
// is fully clear with its colour zeroed too, because the comparison covers all four bytes. With
// opaqueZero it takes its palette colour instead, as in 24-bit PNG, which has no alpha channel.
RgbaImage Expected(const sw::Picture& p, const sw::Palette& pal, bool opaqueZero = false) {
    RgbaImage img{p.width, p.height, {}};
    for (std::uint8_t i : p.indexes) {
        if (i == 0 && !opaqueZero) {
            img.pixels.insert(img.pixels.end(), {0, 0, 0, 0});
        } else {
            img.pixels.insert(img.pixels.end(), {pal[i * 3], pal[i * 3 + 1], pal[i * 3 + 2], 255});
        }
    }
    return img;
}

// The defaults ask for the small portrait. The source is made anew for each call, so no read can
// depend on an earlier one.
SpriteResult Read(const std::string& file, int group = 9000, int image = 0) {
    MemorySource source(file);
    return ReadSprite(source, group, image);
}

// A link is the position in the file's sprite list of the sprite whose picture is used; without
// one the sprite carries its own data. The palette is a position in the palette list and is given
// for linked sprites too.
sw::V2Sprite V2(int group, int image, sw::Picture picture, int format, int palette,
                std::optional<int> link = std::nullopt) {
    sw::V2Sprite s;
    s.group = group;
    s.image = image;
    s.picture = std::move(picture);
    s.format = format;
    s.palette = palette;
    s.link = link;
    return s;
}

// A null palette marks the sprite as using the one before it, so no palette of its own is set.
// Otherwise the colours are copied, and the caller's palette need not outlive the call.
sw::V1Sprite V1(int group, int image, sw::Picture picture, const sw::Palette* palette,
                std::optional<int> link = std::nullopt) {
    sw::V1Sprite s;
    s.group = group;
    s.image = image;
    s.picture = std::move(picture);
    s.link = link;
    s.paletteBefore = palette == nullptr;
    if (palette)
        s.palette = *palette;
    return s;
}

// A palette's position follows the order of the seeds: Palettes({1, 5, 9}) puts seed 5 at position
// 1.
std::vector<sw::V2Palette> Palettes(std::initializer_list<int> seeds) {
    std::vector<sw::V2Palette> out;
    for (int seed : seeds) {
        out.emplace_back();
        out.back().colours = MakePalette(seed);
    }
    return out;
}

// The width is widened before multiplying, so the product is not computed in int.
sw::Picture Solid(int w, int h, std::uint8_t v) {
    return sw::Picture{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, v)};
}

// A version 2 file whose portrait (9000,0) comes after another sprite and uses palette 1.
std::string V2File(int format, const sw::Picture& picture, bool inTdata = false) {
    // The sprite in front has other pixels and palette 0. A reader that takes the first sprite or
    // the first palette therefore gives a wrong picture, not a right one by chance; the right
    // colours are those of seed 2.
    std::vector<sw::V2Sprite> sprites(2);
    sprites[0] = V2(0, 0, Solid(3, 2, 1), sw::kRaw, 0);
    sprites[1] = V2(9000, 0, picture, format, 1);
    sprites[1].inTdata = inTdata;
    return sw::WriteSffV2(sprites, Palettes({1, 2}));
}

TEST(SpriteFile, EachFormat_DecodesToTheExactPixels) {
    struct Case {
        const char* name;
        int format;
        bool small;
        bool opaqueZero;
    };
    // Only RLE5 and LZ5 take the small picture, whose indexes fit the five bits of their short
    // codes. Only the 24-bit PNG expects index 0 to be opaque.
    const Case cases[] = {
        {"raw", sw::kRaw, false, false},     {"rle8", sw::kRle8, false, false},
        {"rle5", sw::kRle5, true, false},    {"lz5", sw::kLz5, true, false},
        {"png8", sw::kPng8, false, false},   {"png24", sw::kPng24, false, true},
        {"png32", sw::kPng32, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sw::Picture picture = MakePicture(c.small);
        for (bool tdata : {false, true}) {
            const SpriteResult r = Read(V2File(c.format, picture, tdata));
            ASSERT_TRUE(r.ok()) << r.problem;
            EXPECT_EQ(r.image, Expected(picture, MakePalette(2), c.opaqueZero));
        }
    }
    // RLE5's long runs carry any index, its short ones only the low 32.
    sw::Picture mixed = MakePicture(true);
    // Offset 7 is the start of row 1 in a picture 7 wide, so exactly that row's run changes to
    // 0xE3, an index that does not fit in five bits.
    std::fill_n(mixed.indexes.begin() + 7, 7, 0xE3);
    EXPECT_EQ(Read(V2File(sw::kRle5, mixed)).image, Expected(mixed, MakePalette(2)));
}

TEST(SpriteFile, Version1Pcx_DecodesWithItsOwnPalette) {
    const sw::Picture picture = MakePicture(false);
    // The sprite in front has a palette of its own, so the test fails if the portrait shows in the
    // file's first palette.
    std::vector<sw::V1Sprite> sprites(2);
    const sw::Palette p1 = MakePalette(1), p3 = MakePalette(3);
    sprites[0] = V1(0, 0, Solid(2, 2, 1), &p1);
    sprites[1] = V1(9000, 0, picture, &p3);
    const SpriteResult r = Read(sw::WriteSffV1(sprites));
    ASSERT_TRUE(r.ok()) << r.problem;
    EXPECT_EQ(r.image, Expected(picture, MakePalette(3)));
}

TEST(SpriteFile, Version1_LinkedSpritesAndThePaletteOfTheSpriteBefore) {
    const sw::Picture a = MakePicture(false), b = MakePicture(true);
    std::vector<sw::V1Sprite> sprites(5);
    const sw::Palette p1 = MakePalette(1), p4 = MakePalette(4), unused = MakePalette(9);
    sprites[0] = V1(9000, 1, a, &p1);
    sprites[1] = V1(9000, 0, {}, &unused, 0);  // picture and palette of sprite 0
    sprites[2] = V1(5, 0, b, &p4);
    sprites[3] = V1(5, 1, a, nullptr);      // the palette met last: sprite 2's
    sprites[4] = V1(5, 2, {}, nullptr, 0);  // linked, palette of the one before
    const std::string file = sw::WriteSffV1(sprites);
    // Sprite 1 has no 'palette before' flag, so it takes the palette of the sprite it links to,
    // and seed 9 must show nowhere.
    EXPECT_EQ(Read(file, 9000, 0).image, Expected(a, MakePalette(1)));
    EXPECT_EQ(Read(file, 5, 1).image, Expected(a, MakePalette(4)));
    // The picture comes from sprite 0 but the colours do not: sprite 4 has the 'palette before'
    // flag, and the palette in force by then is still sprite 2's, seed 4, carried on through
    // sprite 3.
    EXPECT_EQ(Read(file, 5, 2).image, Expected(a, MakePalette(4)));
}

TEST(SpriteFile, Version2_LinkedSpritesAndLinkedPalettes) {
    const sw::Picture a = MakePicture(true);
    std::vector<sw::V2Sprite> sprites(3);
    sprites[0] = V2(9000, 1, a, sw::kLz5, 0);
    sprites[1] = V2(9000, 0, a, sw::kLz5, 2, 0);  // picture of sprite 0, in its own palette
    sprites[2] = V2(1, 0, a, sw::kRle8, 1, 1);    // linked to a linked sprite
    std::vector<sw::V2Palette> palettes = Palettes({1, 5, 9});
    palettes[2].link = 1;  // the colours of palette 1
    const std::string file = sw::WriteSffV2(sprites, palettes);
    EXPECT_EQ(Read(file, 9000, 1).image, Expected(a, MakePalette(1)));
    // Unlike version 1, a linked sprite here keeps its own palette entry: position 2, which links
    // to position 1 and so gives seed 5, while the sprite it links to shows in seed 1.
    EXPECT_EQ(Read(file, 9000, 0).image, Expected(a, MakePalette(5)));
    EXPECT_EQ(Read(file, 1, 0).image, Expected(a, MakePalette(5)));
}

TEST(SpriteFile, Lz5_ShortLongAndEveryFourthShortCopy) {
    // Eight single pixels 1..8, then: three short copies with offsets in their second byte
    // (the third saving the top bits 01), a fourth short copy whose offset is the saved bits
    // 00 00 01 01 + 1 = 6, a long run of ten 9s and a long copy of three from 17 back.
    const std::string coded = {0x00, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2F, 0x01,
                               7,    0x01, 2,    0x41, 4,    0x42, 0x09, 2,    0x00, 16,   0};
    // Copies count back from the end of what is written. After the 8 single pixels, offset 7 + 1 =
    // 8 gives 1 2; offset 3 gives 8 1; offset 5 gives 8 1 again; the fourth copy, three pixels
    // from 6 back, gives 1 2 8. That makes 17 pixels; the ten 9s and the last three bring it to
    // 30, which is 6 x 5.
    sw::Picture picture{6, 5, {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 8, 1, 8, 1, 1, 2, 8}};
    picture.indexes.insert(picture.indexes.end(), 10, 9);
    picture.indexes.insert(picture.indexes.end(), {8, 1, 8});
    std::vector<sw::V2Sprite> sprites(1);
    sprites[0] = V2(9000, 0, picture, sw::kLz5, 0);
    // The bytes made by hand replace the writer's own coding, because the test needs exactly these
    // packets, above all the fourth short copy.
    sprites[0].coded = coded;
    const SpriteResult r = Read(sw::WriteSffV2(sprites, Palettes({0})));
    ASSERT_TRUE(r.ok()) << r.problem;
    EXPECT_EQ(r.image, Expected(picture, MakePalette(0)));
}

// Checks the pixels as well as the status, so a picture decoded halfway before the failure must
// not come back with it.
void ExpectNoPortrait(const std::string& file, const char* what) {
    const SpriteResult r = Read(file);
    EXPECT_FALSE(r.ok()) << what;
    EXPECT_TRUE(r.image.pixels.empty()) << what;
}

TEST(SpriteFile, TruncatedAnywhere_GivesNoPortrait) {
    std::vector<sw::V1Sprite> v1(2);
    const sw::Palette p1 = MakePalette(1), p3 = MakePalette(3);
    v1[0] = V1(0, 0, Solid(2, 2, 1), &p1);
    v1[1] = V1(9000, 0, MakePicture(false), &p3);
    // The version 1 file must stay first: the loop below and the palette check after it pick it
    // out as files[0].
    std::vector<std::string> files = {sw::WriteSffV1(v1)};
    for (int format : {sw::kRaw, sw::kRle8, sw::kRle5, sw::kLz5, sw::kPng8, sw::kPng32})
        files.push_back(V2File(format, MakePicture(true), format == sw::kLz5));
    for (const std::string& file : files) {
        ASSERT_TRUE(Read(file).ok());
        // The last version 1 sprite's data runs to the end of the file: cut in its palette, it
        // shows in the file's first palette.
        const std::size_t whole = file == files[0] ? file.size() - 769 : file.size();
        for (std::size_t n = 0; n < whole; ++n)
            ExpectNoPortrait(file.substr(0, n), ("cut at " + std::to_string(n)).c_str());
    }
    // Covers the cuts left out above, from a palette missing altogether to one short of its last
    // byte. The picture is complete in each, so it must show, in the colours of sprite 0.
    for (std::size_t n = files[0].size() - 769; n < files[0].size(); ++n)
        EXPECT_EQ(Read(files[0].substr(0, n)).image, Expected(MakePicture(false), MakePalette(1)))
            << "cut at " << n;
}

// Finding a sprite without its picture: a file whose sprite data is gone still holds the
// sprite, but its place must lie inside the file; a sprite the file lacks is not found.
TEST(SpriteFile, Locate_FindsTheSpriteAndItsDataPlaceWithoutDecoding) {
    std::vector<sw::V1Sprite> v1(2);
    const sw::Palette p1 = MakePalette(1), p3 = MakePalette(3);
    v1[0] = V1(0, 0, Solid(2, 2, 1), &p1);
    v1[1] = V1(9000, 0, MakePicture(false), &p3);
    for (const std::string& file : {sw::WriteSffV1(v1), V2File(sw::kLz5, MakePicture(true))}) {
        MemorySource whole(file);
        // No decoding means a good result may come with an empty picture, so ok() alone tells
        // whether the sprite is there.
        const SpriteResult found = LocateSprite(whole, 9000, 0);
        EXPECT_TRUE(found.ok()) << found.problem;
        EXPECT_TRUE(found.image.pixels.empty());
        MemorySource again(file);
        EXPECT_FALSE(LocateSprite(again, 9000, 1).ok());
        // Cut in the portrait's data (version 2: the place of the data lies past the file's end)
        // or in its PCX header (version 1, whose data runs to the end of the file).
        const std::size_t pcx = sw::WriteSffV1({v1[0]}).size() + 32;
        // Byte 15 holds the file's major version, 1 or 2, and so picks the cut that fits the
        // format.
        const std::string cut =
            file[15] == 1 ? file.substr(0, pcx + 64) : file.substr(0, file.size() - 8);
        MemorySource short_(cut);
        EXPECT_FALSE(LocateSprite(short_, 9000, 0).ok());
    }
}

TEST(SpriteFile, DamagedFiles_GiveNoPortraitWithAReason) {
    // Takes the file by value and returns the changed copy, so calls can be nested to change
    // several fields while v1 and v2 stay whole for the other cases. Values are written low byte
    // first.
    auto set32 = [](std::string f, std::size_t at, std::uint32_t v) {
        std::string le;
        for (int i = 0; i < 4; ++i)
            le += static_cast<char>((v >> (8 * i)) & 0xFF);
        return f.replace(at, 4, le);
    };
    auto set16 = [](std::string f, std::size_t at, std::uint16_t v) {
        return f.replace(at, 2, {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)});
    };
    std::vector<sw::V1Sprite> v1s(2);
    const sw::Palette p1 = MakePalette(1), p3 = MakePalette(3);
    v1s[0] = V1(0, 0, Solid(2, 2, 1), &p1);
    v1s[1] = V1(9000, 0, MakePicture(false), &p3);
    const std::string v1 = sw::WriteSffV1(v1s);
    const std::string v2 = V2File(sw::kRle8, MakePicture(false));
    // The sprite list starts at 512 with 28 bytes a node. The cases below change these fields,
    // counted from the node's start: width 4, height 6, link 12, format 14, data offset 16, data
    // length 20, palette 24. A length of 0 is what makes a node count as linked.
    const std::size_t node1 = 512 + 28;  // the portrait's node
    // Makes a one-sprite file of 4 x 2 pixels with the given coded bytes, so a coding is right
    // only if it fills exactly 8 pixels.
    auto coded = [](int format, std::string bytes, int w = 4, int h = 2) {
        std::vector<sw::V2Sprite> s(1);
        s[0] = V2(9000, 0, Solid(w, h, 1), format, 0);
        s[0].coded = std::move(bytes);
        return sw::WriteSffV2(s, Palettes({0}));
    };
    // The portrait's header in the version 1 file: where the first header's link points.
    const std::size_t header1 =
        static_cast<unsigned char>(v1[512]) | static_cast<unsigned char>(v1[513]) << 8;
    // Each row has one fault, so the reader cannot reach its refusal through another. In the RLE8
    // rows 0x7F is a run of 0x7F & 0x3F = 63 pixels into a picture of 8, and 0x44 0x01 0x02 is a
    // run of 4 and one single pixel, 5 of the 8. The first LZ5 row copies before anything is
    // written.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"not a sprite file", "ElecbyteSpX" + v2.substr(11)},
        {"unknown version", set16(v2, 14, 0x0300)},
        {"v1 first header past the end", set32(v1, 24, 1u << 30)},
        {"v1 next header past the end", set32(v1, 512, static_cast<std::uint32_t>(v1.size()))},
        {"v1 linked to itself", set16(set32(v1, header1 + 4, 0), header1 + 16, 1)},
        {"v1 linked to a later sprite", set16(set32(v1, header1 + 4, 0), header1 + 16, 5)},
        {"v2 sprite list past the end", set32(v2, 40, 1u << 28)},
        {"v2 palette list past the end", set32(v2, 44, static_cast<std::uint32_t>(v2.size()))},
        {"v2 ldata past the end", set32(v2, 56, static_cast<std::uint32_t>(v2.size()))},
        {"v2 data offset past its block", set32(v2, node1 + 16, 1u << 20)},
        {"v2 data length past its block", set32(v2, node1 + 20, 1u << 20)},
        {"v2 palette index past the list", set16(v2, node1 + 24, 7)},
        {"v2 link past the list", set32(set16(v2, node1 + 12, 9), node1 + 20, 0)},
        {"v2 link loop", set32(set16(v2, node1 + 12, 1), node1 + 20, 0)},
        {"v2 unknown format", set16(v2, node1 + 14, 0x0807)},
        {"v2 no pixels", set16(v2, node1 + 4, 0)},
        {"v2 too large", set16(set16(v2, node1 + 4, 9000), node1 + 6, 9000)},
        {"v2 larger than its data holds", set16(set16(v2, node1 + 4, 2000), node1 + 6, 2000)},
        {"rle8 run longer than the picture", coded(sw::kRle8, "\x7F\x01")},
        {"rle8 too short", coded(sw::kRle8, "\x44\x01\x02")},
        {"rle5 run longer than the picture", coded(sw::kRle5, std::string("\x08\x00", 2))},
        {"rle5 short run past the end", coded(sw::kRle5, std::string("\x06\x01\xE1", 3))},
        {"raw too short", coded(sw::kRaw, "\x01\x01\x01")},
        {"lz5 copy before the start", coded(sw::kLz5, "\x01\x05\x00")},
        {"lz5 long copy before the start", coded(sw::kLz5, std::string("\x02\x21\x00\x05\x00", 5))},
        {"lz5 run longer than the picture", coded(sw::kLz5, std::string("\x00\x01\x20", 3))},
        {"png of another size",
         coded(sw::kPng8, sw::EncodePng(Solid(3, 2, 1), MakePalette(0), sw::kPng8))},
        {"png32 of another size",
         coded(sw::kPng32, sw::EncodePng(Solid(3, 2, 1), MakePalette(0), sw::kPng32))},
        {"png without its signature", coded(sw::kPng8, "not a png at all")},
        {"png with a cut chunk",
         coded(sw::kPng8, sw::EncodePng(Solid(4, 2, 1), MakePalette(0), sw::kPng8).substr(0, 40))},
    };
    for (const auto& c : cases) {
        ExpectNoPortrait(c.file, c.name);
        // A refusal must say why, since the reason is what is shown in place of the picture.
        EXPECT_FALSE(Read(c.file).problem.empty()) << c.name;
    }
    // Here the file is good and only the sprite is missing, so the reason must name the numbers
    // asked for.
    EXPECT_NE(Read(v2, 9000, 5).problem.find("no sprite 9000,5"), std::string::npos);
}

TEST(SpriteFile, PngWithAnEmptyFirstDataChunk_Decodes) {
    const sw::Picture picture = MakePicture(false);
    std::string png = sw::EncodePng(picture, MakePalette(2), sw::kPng32);
    // A PNG chunk begins with its four-byte length, so the chunk starts 4 bytes before its type
    // name. A place one byte off would split the chunk in front.
    const std::size_t idat = png.find("IDAT") - 4;
    // An empty chunk is 12 bytes: length 0, type, and a four-byte CRC. The count is passed because
    // the text begins with zero bytes, where a plain C string would end.
    png.insert(idat, std::string("\0\0\0\0IDAT\x35\xAF\x06\x1E", 12));
    std::vector<sw::V2Sprite> sprites(1);
    sprites[0] = V2(9000, 0, picture, sw::kPng32, 0);
    sprites[0].coded = png;
    const SpriteResult r = Read(sw::WriteSffV2(sprites, Palettes({2})));
    ASSERT_TRUE(r.ok()) << r.problem;
    EXPECT_EQ(r.image, Expected(picture, MakePalette(2)));
}

TEST(SpriteFile, PcxRunLongerThanThePicture_IsRefused) {
    std::string pcx = kdr::sprite_writer::EncodePcx(Solid(2, 1, 1));
    // Keeps just the 128-byte header of a 2 x 1 picture, so the bytes added next are all of its
    // data.
    pcx.resize(128);
    pcx += "\xC5\x01";  // five pixels into a line of two
    std::vector<std::uint8_t> bytes(pcx.begin(), pcx.end());
    int w = 0, h = 0;
    kdr::sprite::Indexes out;
    std::string error;
    EXPECT_FALSE(kdr::sprite::DecodePcx(bytes, w, h, out, error));
    EXPECT_NE(error.find("past the end"), std::string::npos) << error;

    // A header that claims 4000 × 4000 pixels over two bytes of data.
    bytes[8] = bytes[10] = static_cast<std::uint8_t>(3999 & 0xFF);
    // The PCX header stores the last column and row, not the size, hence 3999 for 4000. Bytes 66
    // and 67 hold the length of a line, which must agree, or the header could be refused for that
    // instead.
    bytes[9] = bytes[11] = static_cast<std::uint8_t>(3999 >> 8);
    bytes[66] = static_cast<std::uint8_t>(4000 & 0xFF);
    bytes[67] = static_cast<std::uint8_t>(4000 >> 8);
    EXPECT_FALSE(kdr::sprite::DecodePcx(bytes, w, h, out, error));
    // The size must be checked against the data before the output is made: 4000 x 4000 would be
    // 16,000,000 indexes for two bytes of input.
    EXPECT_TRUE(out.empty()) << "nothing made for it";
}

// --- Real version 1 files and hostile ones ------------------------------------------------

std::uint32_t Get32(const std::string& f, std::size_t at) {
    // The bytes go through unsigned char because a plain char may be signed, and 0x80 and up would
    // then spread ones over the higher bits. The top byte is widened before its shift so that it
    // does not move into an int's sign bit. The caller makes sure that four bytes exist at the
    // place.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(f[at]) |
                                      static_cast<unsigned char>(f[at + 1]) << 8 |
                                      static_cast<unsigned char>(f[at + 2]) << 16 |
                                      static_cast<std::uint32_t>(static_cast<unsigned char>(f[at + 3]))
                                          << 24);
}
// Changes the file in place and keeps the low 32 bits, so callers can pass sizes and sums
// directly. The four bytes must already exist; the file is not made longer.
void Set32(std::string& f, std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 4; ++i)
        f[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Keeps the low 16 bits, low byte first: 4096 becomes 0x00 0x10.
void Set16(std::string& f, std::size_t at, unsigned v) {
    f[at] = static_cast<char>(v & 0xFF);
    f[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// The places of a version 1 file's sprite headers, in file order.
std::vector<std::size_t> V1Headers(const std::string& f) {
    std::vector<std::size_t> out;
    // Follows the list from the offset at byte 24; the first four bytes of each header give the
    // next one. It ends at 0 or at an offset past the last byte, but not on a list that loops
    // back, so call it before making such a loop.
    for (std::size_t at = Get32(f, 24); at != 0 && at < f.size(); at = Get32(f, at))
        out.push_back(at);
    return out;
}

// `bytes` added at the end of sprite k's data, its length and the later offsets moved on.
std::string InsertAfterData(std::string f, std::size_t k, const std::string& bytes) {
    // The headers are collected before the insertion, as their old places are needed to tell which
    // of them move.
    const std::vector<std::size_t> headers = V1Headers(f);
    const std::size_t end = k + 1 < headers.size() ? headers[k + 1] : f.size();
    f.insert(end, bytes);
    // Sprite k's header lies before the insertion, so its old place is still right for changing
    // its length.
    Set32(f, headers[k] + 4, Get32(f, headers[k] + 4) + bytes.size());
    for (std::size_t i = 0; i < headers.size(); ++i) {
        // Headers at or behind the insertion are now further on, and so is what the offsets to
        // them must say. With 768 bytes put after sprite 0, its link to sprite 1 grows by 768,
        // while the 0 that ends the list stays 0.
        const std::size_t at = headers[i] < end ? headers[i] : headers[i] + bytes.size();
        if (Get32(f, at) >= end)
            Set32(f, at, Get32(f, at) + bytes.size());
    }
    return f;
}

TEST(SpriteFile, RealVersion1Files_ShowTheirPortraits) {
    const sw::Picture picture = MakePicture(false);
    const sw::Palette p1 = MakePalette(1), p3 = MakePalette(3), p4 = MakePalette(4),
                      p5 = MakePalette(5);
    const std::string twoSprites =
        sw::WriteSffV1({V1(0, 0, Solid(2, 2, 1), &p1), V1(9000, 0, picture, &p3)});
    const std::size_t last = V1Headers(twoSprites)[1];
    const std::string p3Bytes(p3.begin(), p3.end()), p1Bytes(p1.begin(), p1.end());

    std::string flag1First = sw::WriteSffV1({V1(9000, 0, picture, &p3)});
    // Byte 18 of a sprite header is the 'palette before' flag. On the first sprite there is none
    // before, so the palette stored with it must be used.
    flag1First[V1Headers(flag1First)[0] + 18] = 1;
    std::string lengthPastTheEnd = twoSprites;
    // The declared length now reaches 1000 bytes too far. The reader has to stop at the file's end
    // and look for the palette there.
    Set32(lengthPastTheEnd, last + 4, Get32(twoSprites, last + 4) + 1000);
    std::string nextIsTheSize = twoSprites;
    Set32(nextIsTheSize, last, twoSprites.size());
    std::string noMarker = twoSprites;
    // Byte 0x0C marks a PCX palette. With another value there the 768 colour bytes are no longer
    // taken for one, and the portrait falls back to the file's first palette.
    noMarker[twoSprites.size() - 769] = 0x0D;
    std::string flag1Chained =
        sw::WriteSffV1({V1(0, 0, Solid(2, 2, 1), &p1), V1(9000, 0, picture, nullptr)});
    // The first sprite's data now ends in two copies of its palette with only one marker in front,
    // so the palette has to be found by its marker and not just at the end of the data.
    flag1Chained = InsertAfterData(flag1Chained, 0, p1Bytes);
    const std::string noPalette = sw::WriteSffV1({V1(9000, 0, picture, nullptr)});
    const std::string paletteAfter =
        sw::WriteSffV1({V1(9000, 0, picture, nullptr), V1(1, 0, Solid(2, 2, 1), &p4)});
    const auto act = [&] {
        // The character's pal1: colours in reverse order.
        std::string bytes;
        // A palette file of this kind holds colour 255 first, so colour c starts at (255 - c) * 3.
        // PaletteFromAct has to undo that order, or the colours come out reversed.
        for (int c = 255; c >= 0; --c)
            bytes.append(p5.begin() + c * 3, p5.begin() + c * 3 + 3);
        kdr::sprite::Palette out;
        EXPECT_TRUE(kdr::sprite::PaletteFromAct(
            kdr::sprite::Bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
            out));
        return std::optional<kdr::sprite::Palette>(out);
    };

    const struct {
        const char* name;
        std::string file;
        std::optional<sw::Palette> palette;  // nothing: no portrait
        bool withPal1 = false;
    } cases[] = {
        {"flag 'previous' on the first sprite, its palette stored", flag1First, p3},
        {"palette followed by a copy of itself", InsertAfterData(twoSprites, 1, p3Bytes), p3},
        {"the sprite before: palette and its copy", flag1Chained, p1},
        {"last length past the end of the file", lengthPastTheEnd, p3},
        {"last next offset is the file's size", nextIsTheSize, p3},
        {"own palette not found: the file's first", noMarker, p1},
        {"no palette before: the first one after it", paletteAfter, p4},
        {"no palette in the file", noPalette, std::nullopt},
        {"no palette in the file: the character's pal1", noPalette, p5, true},
    };
    for (const auto& c : cases) {
        MemorySource source(c.file);
        const SpriteResult r =
            ReadSprite(source, 9000, 0, c.withPal1 ? kdr::PaletteFallback(act) : nullptr);
        if (c.palette) {
            ASSERT_TRUE(r.ok()) << c.name << ": " << r.problem;
            EXPECT_EQ(r.image, Expected(picture, *c.palette)) << c.name;
        } else {
            // The exact reason matters here: another one would mean that the file was refused
            // before its palettes were looked for.
            EXPECT_EQ(r.problem, "the sprite has no palette") << c.name;
        }
    }
    // The list ends at the file's size: a sprite it lacks is not found there.
    EXPECT_EQ(Read(nextIsTheSize, 9000, 1).problem, "the file has no sprite 9000,1");
}

// Reads out of a sparse file, counted.
class CountedSource : public kdr::ByteSource {
public:
    // The size is the length the source claims, which may be far beyond the bytes given.
    CountedSource(std::string_view bytes, std::uint64_t size) : m_file(bytes, size) {}
    std::uint64_t Size() const override { return m_file.Size(); }
    bool Read(std::uint64_t offset, void* out, std::size_t n) override {
        // Counts before passing the call on, so a failed read counts as well, and by the length
        // asked for rather than delivered. A reader cannot stay within the bounds by asking for
        // too much and failing.
        ++reads;
        bytes += n;
        // The type is written out because std::size_t and std::uint64_t can be different types,
        // and std::max takes two arguments of one type.
        largest = std::max<std::uint64_t>(largest, n);
        return m_file.Read(offset, out, n);
    }
    std::uint64_t reads = 0, bytes = 0, largest = 0;

private:
    kdr::SparseSource m_file;
};

// Makes a PCX header alone, with no pixel data behind it. Columns and rows are stored as the last
// position, so 2048 is written as 2047; the line length at 66 is the full width.
std::string PcxHeader(int w, int h) {
    std::string pcx = sw::EncodePcx(Solid(1, 1, 1)).substr(0, 128);
    Set16(pcx, 8, static_cast<unsigned>(w - 1));
    Set16(pcx, 10, static_cast<unsigned>(h - 1));
    Set16(pcx, 66, static_cast<unsigned>(w));
    return pcx;
}

// Files made by hand to cost time and memory: sparse (a few KB stored, hundreds of MB
// declared) or dense with headers. Each ends with its reason, or its picture, having read no
// more than its portrait can use.
TEST(SpriteFile, HostileFiles_CostWhatTheirPortraitCanUse) {
    // 256 MB. List lengths below are derived from it, such as (kSparse - 600) / 28, about 9.6
    // million nodes, so that a list fits in the declared file and is not refused for running past
    // its end.
    constexpr std::uint64_t kSparse = std::uint64_t{256} << 20;
    const sw::Palette p1 = MakePalette(1);

    std::string loop = sw::WriteSffV1({V1(1, 0, Solid(2, 2, 1), &p1), V1(1, 1, {}, &p1, 0)});
    // The sprite count is set to its maximum, so it cannot end the walk before the loop is
    // noticed.
    Set32(loop, 20, 0xFFFFFFFFu);
    // The second header now points back to the first. V1Headers runs before the change is written,
    // while the list still ends.
    Set32(loop, V1Headers(loop)[1], Get32(loop, 24));

    std::string chain = sw::WriteSffV1({V1(1, 0, Solid(2, 2, 1), &p1)});
    Set32(chain, 20, 0xFFFFFFFFu);
    Set32(chain, V1Headers(chain)[0], chain.size());
    for (int i = 0; i < 100000; ++i) {
        std::string h(32, '\0');
        // Each header points right behind itself, where the next one is added. The last points to
        // the file's end, which closes the list.
        Set32(h, 0, chain.size() + 32);
        Set16(h, 12, 1);
        // The image number wraps after 65535, which does no harm, as group 1 never matches the
        // portrait asked for.
        Set16(h, 14, static_cast<unsigned>(i + 1));
        chain += h;
    }

    std::string v1Large = sw::WriteSffV1({V1(9000, 0, Solid(1, 1, 1), &p1)});
    const std::size_t pcxAt = V1Headers(v1Large)[0] + 32;
    v1Large = v1Large.substr(0, pcxAt) + PcxHeader(2048, 2048);
    // The length field lies 4 bytes into the sprite's header, 32 bytes before the PCX data. It
    // claims 200 MB for a picture that can use only a small part of that.
    Set32(v1Large, pcxAt - 32 + 4, 200u << 20);
    std::string v1TooLarge = v1Large;
    v1TooLarge.replace(pcxAt, 128, PcxHeader(4096, 4096));

    // The portrait links to node 1, which links back to node 0, and both have length 0, so
    // following links never reaches data.
    const std::string v2LinkLoop = sw::V2ByHand(
        {sw::V2Node(9000, 0, 2, 2, 1, 0, 0), sw::V2Node(1, 0, 2, 2, 0, 0, 0)}, (kSparse - 600) / 28, {}, 0,
        kSparse);
    const std::string v2PaletteLoop =
        sw::V2ByHand({sw::V2Node(9000, 0, 2, 2, 0, 0, 8)}, 1, {sw::V2PaletteNode(1, 0), sw::V2PaletteNode(0, 0)},
                 (kSparse - 600) / 16, kSparse);
    // No node is stored, yet the list claims millions. The reader gives up after 65,536 of them,
    // about 1.8 MB at 28 bytes each.
    const std::string v2Zeros = sw::V2ByHand({}, (kSparse - 600) / 28, {}, 0, kSparse);
    // The declared 200 MB have to be cut down to what a 2048 x 2048 picture can use before they
    // are read, and the portrait still has to show.
    const std::string v2LongData = sw::V2ByHand({sw::V2Node(9000, 0, 2048, 2048, 0, sw::kRle8, 200u << 20)},
                                            1, {sw::V2PaletteNode(0, 1024)}, 1, kSparse);
    const std::string v2TooLarge = sw::V2ByHand({sw::V2Node(9000, 0, 4096, 4096, 0, sw::kRaw, 200u << 20)},
                                            1, {sw::V2PaletteNode(0, 1024)}, 1, kSparse);
    const std::string larger = "larger than the 2048x2048 the engine shows";

    const struct {
        const char* name;
        const std::string& file;
        std::uint64_t size;
        std::string problem;  // empty: the portrait shows
    } cases[] = {
        {"v1 header list that loops", loop, kSparse, "the sprite list loops back on itself"},
        {"v1 chain of 100,000 headers", chain, chain.size(),
         "the file has no sprite 9000,0"},
        {"v1 data running to a sparse end", v1Large, kSparse, "the sprite has no palette"},
        {"v1 4096 x 4096", v1TooLarge, kSparse, "the sprite is 4096x4096 pixels, " + larger},
        {"v2 link into a loop of zero-length sprites", v2LinkLoop, kSparse,
         "linked sprites form a loop"},
        {"v2 palette chain that loops", v2PaletteLoop, kSparse, "linked palettes form a loop"},
        {"v2 list of millions of empty sprites", v2Zeros, kSparse,
         "the file has no sprite 9000,0 among its first 65536"},
        {"v2 data longer than its picture", v2LongData, kSparse, ""},
        {"v2 4096 x 4096", v2TooLarge, kSparse, "the sprite is 4096x4096 pixels, " + larger},
    };
    for (const auto& c : cases) {
        CountedSource source(c.file, c.size);
        // Passes the side limit that portraits are read with; the two 4096 x 4096 rows depend on
        // it for their reason.
        const SpriteResult r = ReadSprite(source, 9000, 0, {}, kdr::kPortraitMaxSide);
        EXPECT_EQ(r.problem, c.problem) << c.name;
        if (c.problem.empty()) {
            EXPECT_EQ(r.image.pixels.size(), 2048u * 2048 * 4) << c.name;
        }
        // A 2048 x 2048 picture's data takes up to 8 MB in these codings.
        EXPECT_LE(source.largest, std::uint64_t{9} << 20) << c.name;
        // Leaves room for one picture's data and the lists, but not for reading the same data
        // twice.
        EXPECT_LE(source.bytes, std::uint64_t{12} << 20) << c.name;
        // The chain of 100,000 headers makes this bound matter: one read for each header would be
        // a hundred times too many, so headers have to be read in blocks.
        EXPECT_LE(source.reads, 1000u) << c.name;
    }
}

TEST(SpriteFile, CheckPortraits_ChecksHeadersAndDecodesOnlyCellSizedPictures) {
    // The coded bytes, if given, replace the data of the small portrait only; the big one stays
    // good.
    const auto file = [](int side, std::optional<std::string> coded = std::nullopt) {
        std::vector<sw::V2Sprite> sprites(2);
        sprites[0] = V2(9000, 0, Solid(side, side, 1), sw::kRle8, 0);
        sprites[0].coded = std::move(coded);
        sprites[1] = V2(9000, 1, Solid(side, side, 2), sw::kRle8, 0);
        return sw::WriteSffV2(sprites, Palettes({0}));
    };
    // Large pictures: their headers only, a few kilobytes read.
    const std::string large = file(2048);
    CountedSource big(large, large.size());
    EXPECT_EQ(kdr::CheckPortraits(big), "");
    // A run in RLE8 covers at most 63 pixels in two bytes, so each of these pictures takes over
    // 130,000 bytes. Reading even one whole would break the bound.
    EXPECT_LE(big.bytes, 64u * 1024);
    // A cell-sized small portrait is decoded: damage in its data is found.
    const std::string damaged = file(25, std::string("\x7F\x01\x7F\x01\x7F\x01", 6));
    CountedSource small(damaged, damaged.size());
    // Three runs of 63 give 189 of the 25 x 25 = 625 pixels, a fault that the headers alone do not
    // show.
    EXPECT_EQ(kdr::CheckPortraits(small), "the RLE8 data ends before the picture is complete");
    // A picture the engine cannot show is told by its header.
    std::string tooLarge = file(2);
    // Only the width and height of the first node at 512 change, while its data still fits 2 x 2.
    // The reason must therefore come from the size check, before the data is judged.
    Set16(tooLarge, 512 + 4, 4096);
    Set16(tooLarge, 512 + 6, 4096);
    CountedSource refused(tooLarge, tooLarge.size());
    EXPECT_EQ(kdr::CheckPortraits(refused),
              "the sprite is 4096x4096 pixels, larger than the 2048x2048 the engine shows");
}

}  // namespace

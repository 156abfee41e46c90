/*
 * Builds small version 1 and version 2 sprite files in memory, reads a portrait back and compares
 * it with the picture that went in. MakePalette and MakePicture supply the data, V1, V2 and V2File
 * wrap it in sprites, the functions of kdr::sprite_writer turn those into bytes, and Read decodes
 * them. Expected works out the RGBA pixels straight from indexes and palette, without the
 * decoders. Other tests cut a good file short or overwrite bytes at fixed offsets, and demand a
 * failed result with no pixels.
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

// The seed shifts red and blue, so a picture shown in the wrong palette fails the comparison. Sums
// wrap at 256: with seed 2, index 255 gets red 257 - 256 = 1, green 0 and blue 1791 mod 256 = 255.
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
    // Index 0 is the one Expected turns clear, so this pixel tests transparency whatever the
    // formulas above give.
    p.indexes[0] = 0;
    return p;
}

// Index 0 becomes four zero bytes, so the colour must be cleared along with the alpha. With
// opaqueZero it is an ordinary colour: MakePalette(2) makes it 2, 255, 6, 255.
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

SpriteResult Read(const std::string& file, int group = 9000, int image = 0) {
    MemorySource source(file);
    return ReadSprite(source, group, image);
}

// Both palette and link are positions in the lists handed to WriteSffV2, not group and image
// numbers. Without a link the sprite carries its own picture.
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

// A null palette sets paletteBefore: the sprite has no colours of its own and takes those met
// last.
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

std::vector<sw::V2Palette> Palettes(std::initializer_list<int> seeds) {
    std::vector<sw::V2Palette> out;
    for (int seed : seeds) {
        out.emplace_back();
        out.back().colours = MakePalette(seed);
    }
    return out;
}

sw::Picture Solid(int w, int h, std::uint8_t v) {
    return sw::Picture{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, v)};
}

// A version 2 file whose portrait (9000,0) comes after another sprite and uses palette 1.
std::string V2File(int format, const sw::Picture& picture, bool inTdata = false) {
    // Palettes({1, 2}) puts MakePalette(2) at position 1, which is why callers compare with seed
    // 2. Taking the first sprite or the first palette by mistake would show as a 3 × 2 picture or
    // seed 1 colours.
    std::vector<sw::V2Sprite> sprites(2);
    sprites[0] = V2(0, 0, Solid(3, 2, 1), sw::kRaw, 0);
    sprites[1] = V2(9000, 0, picture, format, 1);
    sprites[1].inTdata = inTdata;
    return sw::WriteSffV2(sprites, Palettes({1, 2}));
}

TEST(SpriteFile, EachFormat_DecodesToTheExactPixels) {
    // RLE5 and LZ5 need small, as their short codes have five bits for the index. PNG24 needs
    // opaqueZero, as it has no alpha to mark index 0 clear.
    struct Case {
        const char* name;
        int format;
        bool small;
        bool opaqueZero;
    };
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
    // Positions 7 to 13 are row 1, where MakePicture put its run of 3s. 0xE3 is 227, too big for
    // five bits, so it has to travel in a long run.
    std::fill_n(mixed.indexes.begin() + 7, 7, 0xE3);
    EXPECT_EQ(Read(V2File(sw::kRle5, mixed)).image, Expected(mixed, MakePalette(2)));
}

TEST(SpriteFile, Version1Pcx_DecodesWithItsOwnPalette) {
    const sw::Picture picture = MakePicture(false);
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
    // Sprite 4 shows that picture and colours are looked up separately: the link gives it sprite
    // 0's picture, but its colours are those met last. Sprite 3 has none of its own, so they are
    // still sprite 2's, seed 4. The seed 9 palette must not show in any result.
    std::vector<sw::V1Sprite> sprites(5);
    const sw::Palette p1 = MakePalette(1), p4 = MakePalette(4), unused = MakePalette(9);
    sprites[0] = V1(9000, 1, a, &p1);
    sprites[1] = V1(9000, 0, {}, &unused, 0);  // picture and palette of sprite 0
    sprites[2] = V1(5, 0, b, &p4);
    sprites[3] = V1(5, 1, a, nullptr);      // the palette met last: sprite 2's
    sprites[4] = V1(5, 2, {}, nullptr, 0);  // linked, palette of the one before
    const std::string file = sw::WriteSffV1(sprites);
    EXPECT_EQ(Read(file, 9000, 0).image, Expected(a, MakePalette(1)));
    EXPECT_EQ(Read(file, 5, 1).image, Expected(a, MakePalette(4)));
    EXPECT_EQ(Read(file, 5, 2).image, Expected(a, MakePalette(4)));
}

TEST(SpriteFile, Version2_LinkedSpritesAndLinkedPalettes) {
    const sw::Picture a = MakePicture(true);
    std::vector<sw::V2Sprite> sprites(3);
    // Sprite 2 resolves in two steps, 2 to 1 to 0, and is given kRle8 although the picture it
    // reaches is coded as LZ5: the coding has to come from sprite 0, the colours from sprite 2's
    // own palette. Sprite 1 uses palette 2, which leads to palette 1, so seed 9 colours would mean
    // that link was ignored.
    sprites[0] = V2(9000, 1, a, sw::kLz5, 0);
    sprites[1] = V2(9000, 0, a, sw::kLz5, 2, 0);  // picture of sprite 0, in its own palette
    sprites[2] = V2(1, 0, a, sw::kRle8, 1, 1);    // linked to a linked sprite
    std::vector<sw::V2Palette> palettes = Palettes({1, 5, 9});
    palettes[2].link = 1;  // the colours of palette 1
    const std::string file = sw::WriteSffV2(sprites, palettes);
    EXPECT_EQ(Read(file, 9000, 1).image, Expected(a, MakePalette(1)));
    EXPECT_EQ(Read(file, 9000, 0).image, Expected(a, MakePalette(5)));
    EXPECT_EQ(Read(file, 1, 0).image, Expected(a, MakePalette(5)));
}

TEST(SpriteFile, Lz5_ShortLongAndEveryFourthShortCopy) {
    // Eight single pixels 1..8, then: three short copies with offsets in their second byte
    // (the third saving the top bits 01), a fourth short copy whose offset is the saved bits
    // 00 00 01 01 + 1 = 6, a long run of ten 9s and a long copy of three from 17 back.
    const std::string coded = {0x00, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2F, 0x01,
                               7,    0x01, 2,    0x41, 4,    0x42, 0x09, 2,    0x00, 16,   0};
    // The pieces fill 6 × 5 exactly: 8 single pixels, copies of 2, 2, 2 and 3, the run of 10 and
    // the last copy of 3 make 30. The fourth short copy starts at position 14, goes 6 back to
    // position 8 and yields 1, 2, 8.
    sw::Picture picture{6, 5, {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 8, 1, 8, 1, 1, 2, 8}};
    picture.indexes.insert(picture.indexes.end(), 10, 9);
    picture.indexes.insert(picture.indexes.end(), {8, 1, 8});
    std::vector<sw::V2Sprite> sprites(1);
    sprites[0] = V2(9000, 0, picture, sw::kLz5, 0);
    sprites[0].coded = coded;
    const SpriteResult r = Read(sw::WriteSffV2(sprites, Palettes({0})));
    ASSERT_TRUE(r.ok()) << r.problem;
    EXPECT_EQ(r.image, Expected(picture, MakePalette(0)));
}

// A refusal must leave the image empty as well, so that half-decoded pixels cannot pass for a
// portrait.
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
    std::vector<std::string> files = {sw::WriteSffV1(v1)};
    for (int format : {sw::kRaw, sw::kRle8, sw::kRle5, sw::kLz5, sw::kPng8, sw::kPng32})
        files.push_back(V2File(format, MakePicture(true), format == sw::kLz5));
    for (const std::string& file : files) {
        // The whole file has to read first, or the cuts below would prove nothing. They run from 0
        // to size - 1 bytes, so the portrait must need the file's last byte: a writer that put
        // anything unneeded after it would make the longest cut succeed.
        ASSERT_TRUE(Read(file).ok());
        for (std::size_t n = 0; n < file.size(); ++n)
            ExpectNoPortrait(file.substr(0, n), ("cut at " + std::to_string(n)).c_str());
    }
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
        // No using line names LocateSprite; it is found through the namespace of its MemorySource
        // argument. Success here comes with an empty image.
        const SpriteResult found = LocateSprite(whole, 9000, 0);
        EXPECT_TRUE(found.ok()) << found.problem;
        EXPECT_TRUE(found.image.pixels.empty());
        MemorySource again(file);
        EXPECT_FALSE(LocateSprite(again, 9000, 1).ok());
        // Cut in the portrait's data: the place of the data lies past the file's end.
        const std::string cut = file.substr(0, file.size() - 8);
        MemorySource short_(cut);
        EXPECT_FALSE(LocateSprite(short_, 9000, 0).ok());
    }
}

TEST(SpriteFile, DamagedFiles_GiveNoPortraitWithAReason) {
    // Both helpers take the file by value and return a changed copy of the same length, low byte
    // first. Calls can therefore be nested, and v1 and v2 stay whole for the next case.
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
    // Nodes start at 512 and take 28 bytes each, and the portrait is the second sprite. Offsets
    // used below are +4 and +6 for the size, +12 link, +14 format, +16 data offset, +20 data
    // length and +24 palette.
    const std::size_t node1 = 512 + 28;  // the portrait's node
    // The sprite claims w × h, 8 pixels by default, and the bytes disagree. RLE8's 0x7F asks for a
    // run of 0x7F & 0x3F = 63. RLE5's 0x08 asks for 8 + 1 = 9; its 0x06 gives 7 pixels and 0xE1
    // then adds 8, which makes 15. LZ5's 0x01 0x20 is a long run of 0x20 + 8 = 40.
    auto coded = [](int format, std::string bytes, int w = 4, int h = 2) {
        std::vector<sw::V2Sprite> s(1);
        s[0] = V2(9000, 0, Solid(w, h, 1), format, 0);
        s[0].coded = std::move(bytes);
        return sw::WriteSffV2(s, Palettes({0}));
    };
    // The portrait's header in the version 1 file: where the first header's link points.
    const std::size_t header1 =
        static_cast<unsigned char>(v1[512]) | static_cast<unsigned char>(v1[513]) << 8;
    // A data length of 0 marks a sprite as linked, so the link cases clear the length as well as
    // setting the link. The portrait is sprite 1, so a link of 1 points at itself. The marker case
    // relies on the portrait's PCX ending the file: 256 × 3 = 768 palette bytes come last, with
    // the marker just before them.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"not a sprite file", "ElecbyteSpX" + v2.substr(11)},
        {"unknown version", set16(v2, 14, 0x0300)},
        {"v1 first header past the end", set32(v1, 24, 1u << 30)},
        {"v1 next header past the end", set32(v1, 512, static_cast<std::uint32_t>(v1.size()))},
        {"v1 data longer than the file", set32(v1, 512 + 4, 1u << 30)},
        {"v1 linked to itself", set16(set32(v1, header1 + 4, 0), header1 + 16, 1)},
        {"v1 linked to a later sprite", set16(set32(v1, header1 + 4, 0), header1 + 16, 5)},
        {"v1 palette marker missing", set16(v1, v1.size() - 769, 0x0D)},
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
        {"v2 larger than its data holds", set16(set16(v2, node1 + 4, 4000), node1 + 6, 4000)},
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
        EXPECT_FALSE(Read(c.file).problem.empty()) << c.name;
    }
    EXPECT_NE(Read(v2, 9000, 5).problem.find("no sprite 9000,5"), std::string::npos);
}

TEST(SpriteFile, PngWithAnEmptyFirstDataChunk_Decodes) {
    const sw::Picture picture = MakePicture(false);
    std::string png = sw::EncodePng(picture, MakePalette(2), sw::kPng32);
    const std::size_t idat = png.find("IDAT") - 4;
    // A complete chunk without data: length 0, type and CRC, 4 + 4 + 4 = 12 bytes. The explicit 12
    // is needed because the text starts with NUL bytes and would otherwise be empty. PNG lets
    // image data be split over several chunks, so the decoder must go on to the next one.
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
    // Keeps the 128 byte PCX header and drops lines and palette, so the run added next is all the
    // data there is.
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
    // Bytes 8 to 11 hold the last column and row, hence 3999 = 0x0F9F for a size of 4000. Bytes 66
    // and 67 hold the length of a line, 4000 = 0x0FA0.
    bytes[9] = bytes[11] = static_cast<std::uint8_t>(3999 >> 8);
    bytes[66] = static_cast<std::uint8_t>(4000 & 0xFF);
    bytes[67] = static_cast<std::uint8_t>(4000 >> 8);
    EXPECT_FALSE(kdr::sprite::DecodePcx(bytes, w, h, out, error));
    // The first call used the same out, so anything it left must be gone too.
    EXPECT_TRUE(out.empty()) << "nothing made for it";
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "bench/font_writer.h"
#include "screen/fnt_font.h"

namespace kdr::screen {
namespace {

using sprite_writer::Palette;
using sprite_writer::Picture;

// A palette whose entry i is (i, 255 - i, i / 2): every index has a colour of its own.
Palette Ramp() {
    Palette p{};
    for (int i = 0; i < 256; ++i) {
        p[i * 3] = static_cast<std::uint8_t>(i);
        p[i * 3 + 1] = static_cast<std::uint8_t>(255 - i);
        p[i * 3 + 2] = static_cast<std::uint8_t>(i / 2);
    }
    return p;
}

// A fixed font of `count` glyphs side by side, each `w` × `h` and filled with index 250: the
// engine's small system font has this shape (8 × 8, listed characters one after another).
std::string FixedFont(int w, int h, const std::string& characters, const std::string& def) {
    Picture strip{w * static_cast<int>(characters.size()), h, {}};
    strip.indexes.assign(static_cast<std::size_t>(strip.width) * h, 250);
    std::string text = "[Def]\r\n" + def + "\r\n[Map]\r\n";
    for (const char c : characters)
        text += std::string(1, c) + "\r\n";
    return font_writer::WriteFntV1(strip, Ramp(), text);
}

// The columns and rows of the pixels that are not the black of a fresh canvas.
Rect Drawn(const Canvas& canvas) {
    Rect r{canvas.Width(), canvas.Height(), -1, -1};
    const auto& px = canvas.Image().pixels;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * canvas.Width() + x) * 4;
            if (px[at] || px[at + 1] || px[at + 2]) {
                r.x1 = std::min(r.x1, x);
                r.y1 = std::min(r.y1, y);
                r.x2 = std::max(r.x2, x);
                r.y2 = std::max(r.y2, y);
            }
        }
    return r;
}

std::array<std::uint8_t, 3> At(const Canvas& canvas, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * canvas.Width() + x) * 4;
    const auto& px = canvas.Image().pixels;
    return {px[at], px[at + 1], px[at + 2]};
}

const std::string kLetters = "KungFMarcdeA";

// The default 1.0 screens' names and title in an 8 × 8 font (the engine's worked example).
TEST(FntFont, PlacesTextForTheThreeAlignments) {
    const FontResult read = ReadFntV1(FixedFont(8, 8, kLetters, "Size = 8,8\r\nColors = 16"));
    ASSERT_TRUE(read.ok()) << read.problem;
    struct Case {
        const char* text;
        int x, y;
        Align align;
        Rect expected;
    };
    const Case cases[] = {
        {"Kung Fu Man", 10, 162, Align::Left, {10, 155, 97, 162}},
        {"Kung Fu Man", 309, 162, Align::Right, {222, 155, 309, 162}},
        {"Arcade", 159, 13, Align::Centre, {135, 6, 182, 13}},
    };
    for (const Case& c : cases) {
        Canvas canvas(320, 240);
        DrawText(canvas, read.font, c.text, c.x, c.y, 0, c.align, 1.0);
        const Rect r = Drawn(canvas);
        EXPECT_EQ(std::make_tuple(r.x1, r.y1, r.x2, r.y2),
                  std::make_tuple(c.expected.x1, c.expected.y1, c.expected.x2, c.expected.y2))
            << c.text;
    }
    EXPECT_EQ(TextWidth(read.font, "Kung Fu Man"), 88);

    // At twice the size every unit is two pixels: the same text covers twice the columns.
    Canvas big(640, 480);
    DrawText(big, read.font, "Arcade", 159, 13, 0, Align::Centre, 2.0);
    const Rect r = Drawn(big);
    EXPECT_EQ(std::make_tuple(r.x1, r.y1, r.x2, r.y2), std::make_tuple(270, 12, 365, 27));
}

TEST(FntFont, CutsGlyphsWhereTheMapSaysAndSpacesWhatItLacks) {
    // Index 1 marks glyph A (columns 0..2), 2 glyph B (4..5), 3 the ";" glyph (6..8).
    Picture strip{9, 2, {1, 1, 1, 0, 2, 2, 3, 3, 3, 1, 1, 1, 0, 2, 2, 3, 3, 3}};
    const std::string text =
        "[Def]\r\nSize = 4,2 ; space\r\nSpacing = 1,0\r\nOffset = 0,0\r\nColors = 16\r\n"
        "[Map]\r\n; a comment line\r\nA 0 3\r\nB 4 2\r\n0x3B\r\n";
    const FontResult read = ReadFntV1(font_writer::WriteFntV1(strip, Ramp(), text));
    ASSERT_TRUE(read.ok()) << read.problem;
    const Font& font = read.font;
    ASSERT_TRUE(font.glyphs['A'] && font.glyphs['B'] && font.glyphs[';']);
    EXPECT_EQ(font.glyphs['A']->width, 3);
    EXPECT_EQ(font.glyphs['B']->width, 2);
    // ";" has no start of its own: it continues where B ended, at the font's width.
    EXPECT_EQ(font.glyphs[';']->width, 4);
    EXPECT_EQ(font.glyphs[';']->indexes[0], 3);
    EXPECT_EQ(font.glyphs[';']->indexes[3], 0);  // past the strip's edge: clear
    EXPECT_FALSE(font.glyphs['C']);
    // "ACB": C is missing and advances as a space; one pixel of spacing after each glyph.
    EXPECT_EQ(TextWidth(font, "ACB"), 3 + 4 + 2 + 2);
    Canvas canvas(20, 4);
    DrawText(canvas, font, "ACB", 0, 1, 0, Align::Left, 1.0);
    EXPECT_NE(At(canvas, 2, 0), (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(At(canvas, 3, 0), (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_NE(At(canvas, 9, 0), (std::array<std::uint8_t, 3>{0, 0, 0}));   // B starts at 3+1+4+1
    EXPECT_EQ(At(canvas, 8, 0), (std::array<std::uint8_t, 3>{0, 0, 0}));
}

// Colors = 16 gives 15 banks; bank b takes the 16 colours that end 16·b below the top, so
// index 250 in bank 3 shows the colour of entry 202.
TEST(FntFont, ColourBanksTakeTheBlocksBelowThePalettesTop) {
    const FontResult read = ReadFntV1(FixedFont(2, 2, "A", "Size = 2,2\r\nColors = 16"));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.font.banks.size(), 15u);
    const Palette ramp = Ramp();
    for (const auto& [bank, entry] : {std::pair{0, 250}, {3, 202}, {14, 26}, {15, 250}, {-1, 250}}) {
        Canvas canvas(2, 2);
        DrawText(canvas, read.font, "A", 0, 1, bank, Align::Left, 1.0);
        EXPECT_EQ(At(canvas, 0, 0), (std::array<std::uint8_t, 3>{ramp[entry * 3], ramp[entry * 3 + 1],
                                                                ramp[entry * 3 + 2]}))
            << "bank " << bank;
    }
}

TEST(FntFont, DamagedFilesGiveAProblem) {
    const std::string good = FixedFont(8, 8, "A", "Size = 8,8");
    std::string wrongOffset = good;
    wrongOffset[16] = '\x7F';
    wrongOffset[19] = '\x7F';
    const std::string cases[] = {
        "",
        "ElecbyteSpr" + std::string(60, '\0'),
        good.substr(0, 100),
        wrongOffset,
        good.substr(0, 64 + 128) + std::string(10, '\0'),
    };
    for (const std::string& bytes : cases)
        EXPECT_FALSE(ReadFntV1(bytes).ok()) << bytes.size();
}

TEST(Canvas, ScalesMirrorsAndClipsNearestNeighbour) {
    Paletted picture{2, 1, 0, 0, {1, 2}};
    const Palette ramp = Ramp();
    const std::array<std::uint8_t, 3> one{1, 254, 0}, two{2, 253, 1}, black{0, 0, 0};

    Canvas scaled(8, 2);
    DrawStyle style;
    style.scaleX = style.scaleY = 2;
    scaled.Draw(picture, ramp, 1, 0, style);
    EXPECT_EQ(At(scaled, 0, 0), black);
    EXPECT_EQ(At(scaled, 1, 1), one);
    EXPECT_EQ(At(scaled, 2, 0), one);
    EXPECT_EQ(At(scaled, 3, 0), two);
    EXPECT_EQ(At(scaled, 4, 1), two);
    EXPECT_EQ(At(scaled, 5, 0), black);

    Canvas mirrored(2, 1);
    DrawStyle flip;
    flip.flipX = true;
    mirrored.Draw(picture, ramp, 0, 0, flip);
    EXPECT_EQ(At(mirrored, 0, 0), two);
    EXPECT_EQ(At(mirrored, 1, 0), one);

    Canvas clipped(4, 1);
    DrawStyle clip;
    clip.clip = Rect{1, 0, 3, 0};
    clipped.Draw(picture, ramp, 0, 0, clip);
    EXPECT_EQ(At(clipped, 0, 0), black);
    EXPECT_EQ(At(clipped, 1, 0), two);

    // Colour 0 is left out unless the layer draws it.
    Paletted zero{1, 1, 0, 0, {0}};
    Canvas masked(1, 1, {9, 9, 9});
    masked.Draw(zero, ramp, 0, 0, {});
    EXPECT_EQ(At(masked, 0, 0), (std::array<std::uint8_t, 3>{9, 9, 9}));
    DrawStyle unmasked;
    unmasked.maskZero = false;
    masked.Draw(zero, ramp, 0, 0, unmasked);
    EXPECT_EQ(At(masked, 0, 0), (std::array<std::uint8_t, 3>{0, 255, 0}));
}

TEST(Canvas, BlendsAsTheLayersTransSays) {
    Paletted picture{1, 1, 0, 0, {100}};
    Palette flat{};
    flat[300] = 100;
    flat[301] = 50;
    flat[302] = 10;
    struct Case {
        Blend blend;
        std::array<std::uint8_t, 3> expected;
    };
    const Case cases[] = {
        {Blend::Normal, {100, 50, 10}},
        {Blend::Add, {200, 150, 30}},
        {Blend::Add1, {150, 100, 20}},
        {Blend::Sub, {0, 50, 10}},
    };
    for (const Case& c : cases) {
        Canvas canvas(1, 1, {100, 100, 20});
        DrawStyle style;
        style.blend = c.blend;
        canvas.Draw(picture, flat, 0, 0, style);
        EXPECT_EQ(At(canvas, 0, 0), c.expected) << static_cast<int>(c.blend);
    }
}

}  // namespace
}  // namespace kdr::screen

namespace kdr::screen {
namespace {

// A version 2 font's glyphs and palettes, as its sprite file would give them.
class FakeFontSprites : public FontSprites {
public:
    std::optional<Paletted> Glyph(int code, Palette& palette) override {
        if (code != 'A' && code != 'B')
            return std::nullopt;
        palette = Palette{};
        palette[3] = 77;  // the glyphs' own colour 1
        return Paletted{code == 'A' ? 3 : 2, 2, 0, 0, std::vector<std::uint8_t>(code == 'A' ? 6 : 4, 1)};
    }
    std::optional<Palette> PaletteOf(int group, int number) override {
        if (group != 0 || (number != 0 && number != 2))
            return std::nullopt;
        Palette p{};
        p[3] = static_cast<std::uint8_t>(100 + number);
        return p;
    }
};

TEST(FntFontV2, GlyphsAreSpritesAndBanksArePalettes) {
    const FontDefV2 def = ReadFontDefV2(
        "[FNT v2]\r\nfntversion = 2,00\r\n[Def]\r\nType = bitmap\r\nSize = 4,2 ;space\r\n"
        "Spacing = 1,0\r\nOffset = 0,1\r\nFile = \"name14.sff\"\r\n");
    EXPECT_FALSE(def.trueType);
    EXPECT_EQ(def.file, "name14.sff");
    FakeFontSprites sprites;
    const FontResult read = BuildFontV2(def, sprites);
    ASSERT_TRUE(read.ok()) << read.problem;
    EXPECT_EQ(TextWidth(read.font, "AB C"), 3 + 2 + 4 + 4 + 3);
    // Banks 0 and 2 are palettes 0,0 and 0,2; bank 1, missing between them, is the glyphs' own.
    ASSERT_EQ(read.font.banks.size(), 3u);
    EXPECT_EQ(read.font.Bank(0)[3], 100);
    EXPECT_EQ(read.font.Bank(1)[3], 77);
    EXPECT_EQ(read.font.Bank(2)[3], 102);
    EXPECT_EQ(read.font.Bank(9)[3], 100);

    const FontResult trueType = BuildFontV2(ReadFontDefV2("[Def]\nType = truetype\nFile = a.ttf\n"), sprites);
    EXPECT_EQ(trueType.problem, "TrueType fonts are not drawn");
}

}  // namespace
}  // namespace kdr::screen

#include <gtest/gtest.h>

#include "bench/sprite_writer.h"
#include "portrait/sprite_file.h"

namespace kdr {
namespace {

namespace sw = sprite_writer;

// A palette whose entry 1 is (tag, tag, tag): which palette a sprite is drawn in shows there.
sw::Palette Tagged(std::uint8_t tag) {
    sw::Palette p{};
    p[3] = p[4] = p[5] = tag;
    return p;
}

sw::Picture Block(int w, int h, std::uint8_t index = 1) {
    return {w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, index)};
}

sw::V1Sprite V1(int group, sw::Picture picture, std::uint8_t tag, bool flagged) {
    sw::V1Sprite s;
    s.group = group;
    s.picture = std::move(picture);
    s.palette = Tagged(tag);
    s.paletteBefore = flagged;
    return s;
}

// The palettes of a screenpack's version 1 system.sff as the engine draws them: a flagged
// sprite in the palette of the sprite before it that had data, the first sprite's flag ignored,
// a linked sprite in its target's palette; each sprite's own axis; the first of two sprites of
// one number found.
TEST(SpriteIndex, Version1PalettesFollowTheSystemFilesRules) {
    std::vector<sw::V1Sprite> s;
    s.push_back(V1(10, Block(3, 2), 10, true));  // first: flagged, with a palette stored
    s.back().storesPalette = true;
    s.back().axisX = 2;
    s.back().axisY = -3;
    s.push_back(V1(20, Block(4, 4), 20, false));
    s.push_back(V1(30, Block(2, 2), 99, true));  // flagged: 20's palette, not its own
    s.back().storesPalette = true;
    s.push_back(V1(40, {}, 0, false));  // linked to the first
    s.back().link = 0;
    s.back().axisX = 5;
    s.push_back(V1(50, Block(1, 1), 0, true));  // flagged after a linked sprite: still 20's
    s.push_back(V1(10, Block(9, 9), 77, false));  // a second 10,0: the first one counts
    const std::string file = sw::WriteSffV1(s);
    MemorySource source(file);
    const SpriteIndex index = ReadSpriteIndex(source);
    ASSERT_EQ(index.version, 1);
    EXPECT_EQ(index.problem, "");
    ASSERT_EQ(index.sprites.size(), 6u);
    const struct {
        int group;
        int width, axisX, axisY;
        std::uint8_t tag;
    } expected[] = {{10, 3, 2, -3, 10}, {20, 4, 0, 0, 20}, {30, 2, 0, 0, 20}, {40, 3, 5, 0, 10},
                    {50, 1, 0, 0, 20}};
    for (const auto& e : expected) {
        const PalettedSprite got = ReadIndexedSprite(source, index, e.group, 0);
        ASSERT_TRUE(got.ok()) << e.group << ": " << got.problem;
        EXPECT_EQ(got.width, e.width) << e.group;
        EXPECT_EQ(got.axisX, e.axisX) << e.group;
        EXPECT_EQ(got.axisY, e.axisY) << e.group;
        EXPECT_EQ(got.indexes[0], 1) << e.group;
        EXPECT_EQ(got.palette[3], e.tag) << e.group;
    }
    EXPECT_EQ(ReadIndexedSprite(source, index, 60, 0).problem, "the file has no sprite 60,0");
}

// Version 2: a sprite's palette is the one at its node's index in the palette list, a linked
// sprite shows its target's picture in its own palette, and a font's bank is found by the
// palette's group and item.
TEST(SpriteIndex, Version2TakesPalettesByIndexAndByNumber) {
    std::vector<sw::V2Sprite> s(3);
    s[0].group = 0;
    s[0].image = 65;
    s[0].picture = Block(3, 5);
    s[0].format = sw::kRle8;
    s[0].axisX = 1;
    s[0].axisY = 4;
    s[1].group = 0;
    s[1].image = 66;
    s[1].link = 0;
    s[1].palette = 1;
    s[2].group = 7;
    s[2].picture = Block(2, 2);
    s[2].format = sw::kLz5;
    s[2].palette = 2;
    std::vector<sw::V2Palette> palettes(3);
    palettes[0].colours = Tagged(11);
    palettes[0].group = 0;
    palettes[0].item = 0;
    palettes[1].colours = Tagged(22);
    palettes[1].group = 0;
    palettes[1].item = 1;
    palettes[2].link = 1;  // the colours of the palette before it
    palettes[2].group = 3;
    palettes[2].item = 0;
    const std::string file = sw::WriteSffV2(s, palettes);
    MemorySource source(file);
    const SpriteIndex index = ReadSpriteIndex(source);
    ASSERT_EQ(index.version, 2);
    const PalettedSprite a = ReadIndexedSprite(source, index, 0, 65);
    ASSERT_TRUE(a.ok()) << a.problem;
    EXPECT_EQ(std::make_tuple(a.width, a.height, a.axisX, a.axisY, a.palette[3]),
              std::make_tuple(3, 5, 1, 4, 11));
    const PalettedSprite b = ReadIndexedSprite(source, index, 0, 66);
    ASSERT_TRUE(b.ok()) << b.problem;
    EXPECT_EQ(std::make_tuple(b.width, b.palette[3]), std::make_tuple(3, 22));
    const PalettedSprite c = ReadIndexedSprite(source, index, 7, 0);
    ASSERT_TRUE(c.ok()) << c.problem;
    EXPECT_EQ(c.palette[3], 22);
    ASSERT_TRUE(ReadIndexedPalette(source, index, 0, 1));
    EXPECT_EQ((*ReadIndexedPalette(source, index, 0, 1))[3], 22);
    EXPECT_FALSE(ReadIndexedPalette(source, index, 0, 5));
}

// What a damaged or hostile list gives: the sprites before the damage, a reason, and no more
// work than the file's real size allows.
TEST(SpriteIndex, DamagedListsStopAtTheDamage) {
    std::vector<sw::V1Sprite> s = {V1(1, Block(2, 2), 1, false), V1(2, Block(2, 2), 2, false)};
    std::string looped = sw::WriteSffV1(s);
    // The second header's "next" points back at the first.
    const std::size_t second = 512 + 32 + (static_cast<unsigned char>(looped[512 + 4]) |
                                           static_cast<unsigned char>(looped[512 + 5]) << 8);
    looped[second] = 0;
    looped[second + 1] = 2;  // 512
    looped[second + 2] = looped[second + 3] = 0;
    looped[20] = 10;  // images declared beyond the two stored
    std::string many = sw::WriteSffV1(s);
    many[20] = many[21] = many[22] = '\xFF';  // four billion images declared
    std::string cut = sw::WriteSffV1(s);
    cut.resize(cut.size() - 769 - 3);  // into the last picture
    const struct {
        const char* name;
        std::string bytes;
        std::size_t sprites;
        std::string problem;
    } cases[] = {
        {"a list that loops", looped, 2, "the sprite list loops back on itself"},
        {"more images declared than stored", many, 2, ""},
        {"a cut file", cut, 2, ""},
        {"no sprite file", std::string("ElecbyteFnt") + std::string(40, '\0'), 0, "the file is not a sprite file"},
    };
    for (const auto& c : cases) {
        MemorySource source(c.bytes);
        const SpriteIndex index = ReadSpriteIndex(source);
        EXPECT_EQ(index.sprites.size(), c.sprites) << c.name;
        EXPECT_EQ(index.problem, c.problem) << c.name;
    }
    MemorySource source(cut);
    const SpriteIndex index = ReadSpriteIndex(source);
    EXPECT_TRUE(ReadIndexedSprite(source, index, 1, 0).ok());
    EXPECT_FALSE(ReadIndexedSprite(source, index, 2, 0).ok());
}

}  // namespace
}  // namespace kdr

#include <gtest/gtest.h>

#include "screen/screen_def.h"

namespace kdr::screen {
namespace {

// A 1.x screenpack's keys as real files write them: mixed case, tab-indented keys, comments
// right behind values, a background name used twice, and an animation with collision lines.
constexpr const char* kPack =
    "\xEF\xBB\xBF[Info]\r\nname = \"Pack\"\r\nlocalcoord = 1280,720\r\n"
    "[Files]\r\nspr = system.sff\r\nfont1 = f-4x6.fnt\r\nfont3 = \"jg.fnt\" ; big\r\n"
    "[Select Info]\r\n\trows = 6\r\ncolumns = 17\r\npos = -12,12;18,4\r\npos = 1,1\r\n"
    "cell.size = 42,102\r\ncell.spacing = 18\r\ncell.bg.spr = 150,0\r\ncell.random.spr = 151,0\r\n"
    "showEmptyBoxes = 1\r\nportrait.offset = 3,4\r\nportrait.scale = .5, .25\r\n"
    "p1.cursor.startcell = 0,2\r\np1.face.offset = 18,13\r\np2.face.facing = -1\r\n"
    "p1.name.font = 3,4,1\r\np2.name.font = 3,1,-1\r\ntitle.font = 3\r\n"
    "[VS Screen]\r\np1.pos = 20,31\r\np1.offset = 5,5\r\np2.facing = -1\r\np2.window = 0,0,10\r\n"
    "[SelectBGdef]\r\nbgclearcolor = 10,20,30\r\n"
    "[SelectBG 1]\r\ntype = normal\r\nspriteno = 100,0\r\nstart = 0,166\r\ntile = 1,0\r\n"
    "window = 85,0,235,239\r\ntrans = Sub\r\n"
    "[selectbg 1]\r\ntype = Anim\r\nactionno = 5\r\nlayerno = 1\r\nmask = 1\r\n"
    "[Begin Action 5]\r\nClsn2Default: 1\r\n Clsn2[0] = -10, 0, 10,-79\r\n"
    "200,1, 3,-4, 10, H, A1\r\n201,0, 0,0, 10\r\n"
    "[VersusBG Logo]\r\nspriteno = 200,0\r\nstart = 0,95\r\n";

TEST(ScreenDef, ReadsTheScreensKeysAsTheEngineDoes) {
    const MotifScreens m = ReadMotifScreens(kPack);
    EXPECT_TRUE(m.hasLocalcoord);
    EXPECT_EQ(m.localWidth, 1280);
    EXPECT_EQ(m.localHeight, 720);
    EXPECT_EQ(m.spr, "system.sff");
    EXPECT_EQ(m.fonts[1], "f-4x6.fnt");
    EXPECT_EQ(m.fonts[3], "jg.fnt");

    const SelectScreen& s = m.select;
    EXPECT_EQ(s.rows, 6);
    EXPECT_EQ(s.columns, 17);
    // The first pos wins, its comment cut off.
    EXPECT_EQ(s.pos.x, -12);
    EXPECT_EQ(s.pos.y, 12);
    EXPECT_EQ(s.cellSpacing.x, 18);
    EXPECT_EQ(s.cellSpacing.y, 18);
    EXPECT_EQ(s.cellBg.group, 150);
    EXPECT_TRUE(s.showEmptyBoxes);
    EXPECT_DOUBLE_EQ(s.portraitScale.x, 0.5);
    EXPECT_DOUBLE_EQ(s.portraitScale.y, 0.25);
    EXPECT_EQ(s.p[0].cursorStartCell[1], 2);
    EXPECT_EQ(s.p[1].faceFacing, -1);
    EXPECT_EQ(s.p[0].nameFont.font, 3);
    EXPECT_EQ(s.p[0].nameFont.bank, 4);
    EXPECT_EQ(s.p[0].nameFont.align, 1);
    EXPECT_EQ(s.p[1].nameFont.align, -1);
    EXPECT_EQ(s.titleFont.font, 3);
    EXPECT_EQ(s.titleFont.align, 0);  // a triple without its alignment is centred
    EXPECT_EQ(s.p[1].nameFont.font, 3);
    EXPECT_EQ(s.clearColour, (std::array<int, 3>{10, 20, 30}));

    // The 2001 name of the position and the 1.x one add up; a window of three numbers is none.
    EXPECT_EQ(m.versus.p[0].pos.x, 25);
    EXPECT_EQ(m.versus.p[0].pos.y, 36);
    EXPECT_EQ(m.versus.p[1].facing, -1);
    EXPECT_FALSE(m.versus.p[1].window);

    // A layer name used twice is two layers, in file order.
    ASSERT_EQ(s.bg.size(), 2u);
    EXPECT_EQ(s.bg[0].sprite.group, 100);
    EXPECT_EQ(s.bg[0].tile, (std::array<int, 2>{1, 0}));
    EXPECT_EQ(s.bg[0].trans, "sub");
    ASSERT_TRUE(s.bg[0].window);
    EXPECT_EQ((*s.bg[0].window)[2], 235);
    EXPECT_EQ(s.bg[1].type, LayerType::Anim);
    EXPECT_EQ(s.bg[1].layerNo, 1);
    EXPECT_TRUE(s.bg[1].mask);
    ASSERT_EQ(m.versus.bg.size(), 1u);
    EXPECT_EQ(m.versus.bg[0].name, "Logo");

    // An animation's still is its first element; collision lines are no element.
    ASSERT_EQ(m.actions.count(5), 1u);
    const AnimFrame& f = m.actions.at(5);
    EXPECT_EQ(f.sprite.group, 200);
    EXPECT_EQ(f.sprite.image, 1);
    EXPECT_EQ(f.offset.x, 3);
    EXPECT_EQ(f.offset.y, -4);
    EXPECT_TRUE(f.flipX);
    EXPECT_FALSE(f.flipY);
    EXPECT_EQ(f.trans, "A1");
}

TEST(ScreenDef, AFileWithoutLocalcoordIsLaidOutIn320By240) {
    const MotifScreens m = ReadMotifScreens("[Select Info]\nrows = 2\ncolumns = 5\npos = 90,170\n"
                                            "cell.size = 27,27\ncell.spacing = 2\n");
    EXPECT_FALSE(m.hasLocalcoord);
    EXPECT_EQ(m.localWidth, 320);
    // Entry 7 of a 5-column grid is row 1, column 2.
    const Point corner = CellCorner(m.select, 1, 2);
    EXPECT_EQ(corner.x, 148);
    EXPECT_EQ(corner.y, 199);
    EXPECT_DOUBLE_EQ(UnitScale(m, 640), 2.0);
    const MotifScreens wide = ReadMotifScreens(kPack);
    EXPECT_DOUBLE_EQ(UnitScale(wide, 640), 0.5);
}

TEST(ScreenDef, NumbersAreReadAsFarAsTheyGo) {
    struct Case {
        const char* value;
        std::vector<std::optional<double>> expected;
    };
    const Case cases[] = {
        {"90,170", {90, 170}},
        {" -12 , 12", {-12, 12}},
        {"1.5,x", {1.5, std::nullopt}},
        {"3,,1", {3, std::nullopt, 1}},
        {"", {std::nullopt}},
        {"7abc", {7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadNumbers(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace kdr::screen

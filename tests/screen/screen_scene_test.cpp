#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "bench/font_writer.h"
#include "bench/sprite_writer.h"
#include "deffile/ini_document.h"
#include "engine/app_state.h"
#include "motif/motif_model.h"
#include "motif/system_def.h"
#include "roster/roster_model.h"
#include "screen/screen_files.h"
#include "screen/screen_scene.h"
#include "support/temp_folder.h"

namespace kdr::screen {
namespace {

namespace sw = sprite_writer;
using Colour = std::array<std::uint8_t, 3>;

sw::Picture Block(int w, int h, std::uint8_t index) {
    return {w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, index)};
}

// Entry i of this palette is (i, 40, 200 - i): every index shows as a colour of its own.
sw::Palette Ramp() {
    sw::Palette p{};
    for (int i = 1; i < 256; ++i) {
        p[i * 3] = static_cast<std::uint8_t>(i);
        p[i * 3 + 1] = 40;
        p[i * 3 + 2] = static_cast<std::uint8_t>(200 - i % 200);
    }
    return p;
}
Colour RampColour(int i) {
    return {static_cast<std::uint8_t>(i), 40, static_cast<std::uint8_t>(200 - i % 200)};
}

Colour At(const ScreenPicture& p, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * p.image.width + x) * 4;
    return {p.image.pixels[at], p.image.pixels[at + 1], p.image.pixels[at + 2]};
}

// The first and last column of row `y` that hold `colour`.
std::pair<int, int> Span(const ScreenPicture& p, int y, Colour colour) {
    int first = -1, last = -1;
    for (int x = 0; x < p.image.width; ++x)
        if (At(p, x, y) == colour) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

bool Listed(const ScreenPicture& p, const std::string& item) {
    for (const DrawProblem& problem : p.problems)
        if (problem.item == item)
            return true;
    return false;
}

// A character whose portraits are blocks of one index of the face palette, small `s`×`s`
// and big `bw`×`bh`, with the .def's localcoord width `local` (none when 0).
void WriteCharacter(const test::TempFolder& engine, const std::string& name, int local, int s,
                    int bw, int bh, std::uint8_t index, int bigAxisX = 0) {
    std::string shown = name;  // the test font has capitals only
    for (char& c : shown)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string def = "[Info]\nname = " + name + "\ndisplayname = " + shown + " THE TESTER\n";
    if (local)
        def += "localcoord = " + std::to_string(local) + ",240\n";
    def += "[Files]\nsprite = " + name + ".sff\n";
    engine.Write("chars/" + name + "/" + name + ".def", def);
    std::vector<sw::V1Sprite> sprites(2);
    sprites[0].group = sprites[1].group = 9000;
    sprites[1].image = 1;
    sprites[0].picture = Block(s, s, index);
    sprites[1].picture = Block(bw, bh, index);
    sprites[1].axisX = bigAxisX;
    sprites[0].palette = sprites[1].palette = Ramp();
    engine.Write("chars/" + name + "/" + name + ".sff", sw::WriteSffV1(sprites), false);
}

// A version 1 font of 5 × 8 glyphs for the capitals and the blank, all of index 250, with
// 16 colours a bank.
std::string CapitalsFont() {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    sw::Picture strip = Block(5 * static_cast<int>(letters.size()), 8, 250);
    std::string text = "[Def]\r\nSize = 5,8\r\nSpacing = 1,0\r\nColors = 16\r\n[Map]\r\n";
    for (const char c : letters)
        text += std::string(1, c) + "\r\n";
    return font_writer::WriteFntV1(strip, Ramp(), text);
}

CharRow Row(const std::string& def, bool disabled = false) {
    CharRow row;
    row.def = def;
    row.disabled = disabled;
    return row;
}

struct Installation {
    test::TempFolder engine;
    AppState state;
    RosterModel roster;
    PortraitCache portraits;
    ScreenResources resources;

    Installation() {
        state.MugenPath = engine.Path();
        state.MotifPath = "data/system.def";
    }
    Scene Build(ScreenKind kind, Output output,
                std::function<void(IniDocument&)> edits = {}) {
        SceneSource source;
        source.state = &state;
        source.roster = &roster;
        source.portraits = &portraits;
        source.edits = std::move(edits);
        SceneRequest request;
        request.kind = kind;
        request.output = output;
        return BuildScene(source, resources, request);
    }
};

// A 2001 screenpack (no localcoord: 320 × 240 units, here on a 640 × 480 picture) with a
// version 1 system.sff, a font found in font/, and a roster with a disabled row, a random cell
// and a blank one.
constexpr const char* kOldPack =
    "[Files]\nspr = system.sff\nfont1 = small.fnt\nfont2 = nothere.fnt\n"
    "[Select Info]\nrows = 2\ncolumns = 3\npos = 20,100\ncell.size = 30,30\ncell.spacing = 4\n"
    "cell.bg.spr = 150,0\ncell.random.spr = 151,0\nportrait.offset = 1,1\nportrait.scale = 1,1\n"
    "p1.cursor.startcell = 0,0\np1.cursor.active.spr = 160,0\n"
    "p2.cursor.startcell = 1,0\np2.cursor.active.spr = 170,0\n"
    "p1.face.offset = 10,10\np2.face.offset = 300,10\np2.face.facing = -1\n"
    "p1.name.offset = 10,90\np1.name.font = 1,1,1\ntitle.offset = 160,20\ntitle.font = 2,0,0\n"
    "[SelectBGdef]\nspr = bg.sff\n[SelectBG back]\ntype = normal\nspriteno = 100,0\n"
    "start = -160,0\n"
    "[VS Screen]\np1.pos = 20,30\np2.pos = 300,30\np2.facing = -1\n";

void WriteOldPack(Installation& in) {
    in.engine.Write("data/system.def", kOldPack);
    std::vector<sw::V1Sprite> sprites(3);
    sprites[0].group = 150;
    sprites[0].picture = Block(32, 32, 1);
    sprites[0].axisX = sprites[0].axisY = 1;
    sprites[0].palette = Ramp();
    sprites[1].group = 151;
    sprites[1].picture = Block(28, 28, 2);
    sprites[1].paletteBefore = true;
    sprites[2].group = 160;
    sprites[2].picture = Block(2, 2, 3);
    sprites[2].paletteBefore = true;
    in.engine.Write("data/system.sff", sw::WriteSffV1(sprites), false);
    // The layers' own file, which alone holds their sprite.
    std::vector<sw::V1Sprite> layer(1);
    layer[0].group = 100;
    layer[0].picture = Block(320, 10, 5);
    layer[0].palette = Ramp();
    in.engine.Write("data/bg.sff", sw::WriteSffV1(layer), false);
    in.engine.Write("font/small.fnt", CapitalsFont(), false);
    WriteCharacter(in.engine, "alpha", 0, 20, 40, 50, 100);
    WriteCharacter(in.engine, "beta", 0, 20, 40, 50, 110);
    WriteCharacter(in.engine, "gamma", 640, 20, 40, 50, 120, 4);
    in.roster.chars = CharTable{Row("alpha"), Row("beta", true), Row("randomselect"),
                                Row("blank"), Row("gamma"), Row("alpha"), Row("alpha"),
                                Row("beta")};
}

TEST(ScreenScene, A2001ScreenpackDrawsTheRosterAsTheSavedFileHoldsIt) {
    Installation in;
    WriteOldPack(in);
    const Scene scene = in.Build(ScreenKind::Select, {640, 480});
    const ScreenPicture p = DrawScene(scene, ScreenKind::Select);
    ASSERT_EQ(p.scale, 2);
    // The disabled row takes no cell: alpha, random, blank, gamma fill cells 0 to 3; of the
    // 2 × 3 cells two are left, and the last row is past the grid.
    ASSERT_EQ(scene.cells.size(), 6u);
    ASSERT_EQ(scene.rosterCells.size(), 7u);
    const Colour bg = RampColour(1), random = RampColour(2);
    auto px = [&](double unitX, double unitY) { return At(p, int(unitX * 2), int(unitY * 2)); };
    // Cell k's background, axis 1,1, covers pos + (column·34, row·34) − 1 onwards.
    EXPECT_EQ(px(19, 99), bg);
    EXPECT_EQ(px(18.5, 99), (Colour{0, 0, 0}));
    EXPECT_EQ(px(20 + 34 - 1, 99), bg);
    EXPECT_EQ(px(20 + 34 + 2, 100 + 2), random);  // the random icon at corner + offset 1,1
    EXPECT_EQ(px(20 + 68 + 5, 100 + 5), (Colour{0, 0, 0}));  // blank, no showemptyboxes
    // The layer from [SelectBGdef] spr's file, its corner at the top left.
    EXPECT_EQ(px(5, 5), RampColour(5));
    EXPECT_EQ(px(5, 11), (Colour{0, 0, 0}));
    // Gamma, laid out 640 wide, shows its 20-pixel portrait at half: units 21..30 of its cell
    // in the second row.
    EXPECT_EQ(Span(p, 2 * 140, RampColour(120)), std::make_pair(2 * 21, 2 * 31 - 1));
    EXPECT_EQ(px(20 + 34 + 5, 100 + 5), random);  // not beta's portrait

    // P2's cursor starts on gamma's cell: its big portrait (40 × 50 at half, axis 4 = 2
    // units) faces left from 300, mirrored round its axis; the 2001 engine covers
    // 300 + 2 − 20 + 1 .. 300 + 2.
    EXPECT_EQ(Span(p, 2 * 20, RampColour(120)), std::make_pair(2 * 283, 2 * 303 - 1));
    // P1's face (alpha, 40 wide at 320) from 10 on.
    EXPECT_EQ(Span(p, 2 * 20, RampColour(100)).first, 20);
    // P1's name in bank 1 of font 1: the colour of entry 250 − 16, its box ending on row 90.
    EXPECT_EQ(px(11, 89), RampColour(234));
    EXPECT_EQ(px(11, 91), (Colour{0, 0, 0}));

    // P2's cursor sprite is missing and the title's font cannot be found: each is framed in
    // its place and listed, and the rest is drawn.
    EXPECT_TRUE(Listed(p, "p2.cursor.active"));
    EXPECT_TRUE(Listed(p, "title.font"));
    EXPECT_NE(px(20, 134), px(25, 140));  // the frame round gamma's cell
    bool fontListed = false;
    for (const std::string& problem : scene.problems)
        fontListed = fontListed || problem.find("nothere.fnt") != std::string::npos;
    EXPECT_TRUE(fontListed);
}

// A 1280 × 720 screenpack with a version 2 system.sff and a version 2 font, on a 640 × 360
// picture: every unit is half a pixel.
TEST(ScreenScene, A1280ScreenpackScalesCharactersByTheirLocalcoordAndUsesFontBanks) {
    Installation in;
    in.engine.Write("data/system.def",
                    "[Info]\nlocalcoord = 1280,720\n[Files]\nspr = system.sff\nfont1 = name.def\n"
                    "font3 = tt.def\n"
                    "[Select Info]\nrows = 1\ncolumns = 2\npos = 100,200\ncell.size = 100,100\n"
                    "cell.spacing = 10\ncell.bg.spr = 150,0\nportrait.scale = 1,1\n"
                    "p1.cursor.startcell = 0,0\np1.name.offset = 100,150\np1.name.font = 1,1,1\n"
                    "p2.cursor.startcell = 0,1\np1.face.offset = 0,400\np2.face.offset = 600,400\n"
                    "p2.name.offset = 1200,150\np2.name.font = 3,0,-1\n");
    std::vector<sw::V2Sprite> sprites(1);
    sprites[0].group = 150;
    sprites[0].picture = Block(106, 106, 1);
    sprites[0].axisX = sprites[0].axisY = 3;
    sprites[0].format = sw::kRle8;
    std::vector<sw::V2Palette> palettes(1);
    palettes[0].colours = Ramp();
    in.engine.Write("data/system.sff", sw::WriteSffV2(sprites, palettes), false);
    // The font: glyph 0,n for each capital, 5 × 8 of index 1; banks 0,0 and 0,1.
    std::vector<sw::V2Sprite> glyphs;
    for (char c = 'A'; c <= 'Z'; ++c) {
        sw::V2Sprite g;
        g.group = 0;
        g.image = c;
        g.picture = Block(5, 8, 1);
        glyphs.push_back(g);
    }
    std::vector<sw::V2Palette> banks(2);
    banks[0].group = banks[1].group = 0;
    banks[0].item = 0;
    banks[1].item = 1;
    banks[0].colours[3] = 200;       // bank 0: red
    banks[1].colours[3 + 1] = 200;   // bank 1: green
    in.engine.Write("data/name.sff", sw::WriteSffV2(glyphs, banks), false);
    in.engine.Write("data/name.def",
                    "[FNT v2]\nfntversion = 2,00\n[Def]\nType = bitmap\nSize = 5,8\n"
                    "Spacing = 1,0\nOffset = 0,0\nFile = name.sff\n");
    in.engine.Write("data/tt.def", "[FNT v2]\nfntversion = 2,00\n[Def]\nType = truetype\n"
                                   "Size = 0,20\nFile = arial.ttf\n");
    WriteCharacter(in.engine, "alpha", 0, 25, 120, 140, 100);   // 320 wide: shown 4 times
    WriteCharacter(in.engine, "delta", 1280, 100, 480, 560, 130);
    in.roster.chars = CharTable{Row("alpha"), Row("delta")};

    const Scene scene = in.Build(ScreenKind::Select, {640, 360});
    const ScreenPicture p = DrawScene(scene, ScreenKind::Select);
    EXPECT_EQ(p.scale, 0.5);
    // A TrueType font is not drawn: listed, and P2's name framed in its place.
    ASSERT_EQ(scene.problems.size(), 1u);
    EXPECT_NE(scene.problems[0].find("TrueType fonts are not drawn"), std::string::npos);
    EXPECT_TRUE(Listed(p, "p2.name.font"));
    // Cell 0 at unit 100: alpha's 25 × 25 ×4 covers units 100..199, pixels 50..99; cell 1 at
    // 210: delta's 100 × 100 as it is, pixels 105..154.
    EXPECT_EQ(Span(p, 120, RampColour(100)), std::make_pair(50, 99));
    EXPECT_EQ(Span(p, 120, RampColour(130)), std::make_pair(105, 154));
    // The cell background (axis 3,3) shows round the portraits: from unit 97.
    EXPECT_EQ(At(p, 49, 120), RampColour(1));
    EXPECT_EQ(At(p, 47, 120), (Colour{0, 0, 0}));
    // The name in bank 1, palette 0,1: "ALPHA THE TESTER" from unit 100, rows 143..150.
    EXPECT_EQ(At(p, 51, 73), (Colour{0, 200, 0}));
    EXPECT_EQ(At(p, 51, 76), (Colour{0, 0, 0}));
}

// A redraw of an unchanged screenpack reads nothing; an unsaved edit of the motif window shows
// at once; a sprite file changed on disk is read again.
TEST(ScreenScene, RedrawsReadNothingAndShowTheUnsavedEdits) {
    Installation in;
    WriteOldPack(in);
    DrawScene(in.Build(ScreenKind::Select, {320, 240}), ScreenKind::Select);
    const std::size_t reads = in.resources.Reads();
    EXPECT_GT(reads, 0u);
    const Scene again = in.Build(ScreenKind::Select, {320, 240});
    EXPECT_EQ(At(DrawScene(again, ScreenKind::Select), 19, 99), RampColour(1));
    EXPECT_EQ(in.resources.Reads(), reads);

    // The motif window moves the grid 40 units to the right; nothing is saved.
    MotifModel model;
    {
        const IniDocument doc = IniDocument::Parse(in.engine.Read("data/system.def"));
        ReadSystemDefKeys(doc, model, in.state, false);
    }
    model.selectPos = "60,100";
    const Scene edited = in.Build(ScreenKind::Select, {320, 240},
                                  [&](IniDocument& doc) { WriteSystemDefKeys(doc, model); });
    const ScreenPicture moved = DrawScene(edited, ScreenKind::Select);
    EXPECT_EQ(At(moved, 19, 99), (Colour{0, 0, 0}));
    EXPECT_EQ(At(moved, 59, 99), RampColour(1));
    EXPECT_EQ(in.resources.Reads(), reads);

    // Resources held to less than they need are let go between pictures, never during one.
    ScreenResources tight(1000);
    SceneSource source;
    source.state = &in.state;
    source.roster = &in.roster;
    source.portraits = &in.portraits;
    for (int pass = 0; pass < 2; ++pass) {
        const ScreenPicture small = DrawScene(BuildScene(source, tight, {}), ScreenKind::Select);
        EXPECT_EQ(At(small, 19, 99), RampColour(1)) << pass;
    }
    tight.Trim();
    EXPECT_LE(tight.BytesHeld(), 1000u);

    std::vector<sw::V1Sprite> sprites(1);
    sprites[0].group = 150;
    sprites[0].picture = Block(32, 32, 9);
    sprites[0].palette = Ramp();
    in.engine.Write("data/system.sff", sw::WriteSffV1(sprites), false);
    const Scene changed = in.Build(ScreenKind::Select, {320, 240});
    EXPECT_GT(in.resources.Reads(), reads);
    EXPECT_EQ(At(DrawScene(changed, ScreenKind::Select), 22, 125), RampColour(9));
}

// Fonts are looked for beside system.def, then in the engine folder, data/ and font/; sprite
// files beside system.def, then in data/, then in the engine folder. The first place that holds
// the file wins.
TEST(ScreenFiles, FontsAndSpriteFilesAreFoundInTheEnginesOrder) {
    test::TempFolder engine;
    const std::string motif = engine.Path("data/pack/");
    const std::string places[] = {"font/", "data/", "", "data/pack/"};
    for (const std::string& place : places) {
        engine.Write(place + "x.fnt", "font");
        EXPECT_EQ(FindScreenFont(engine.Path(), motif, "x.fnt").path, engine.Path(place + "x.fnt"))
            << place;
    }
    const std::string spritePlaces[] = {"", "data/", "data/pack/"};
    for (const std::string& place : spritePlaces) {
        engine.Write(place + "s.sff", "sprites");
        EXPECT_EQ(FindScreenSprites(engine.Path(), motif, "s.sff").path,
                  engine.Path(place + "s.sff"))
            << place;
    }
    EXPECT_FALSE(FindScreenFont(engine.Path(), motif, "none.fnt").Exists());
}

}  // namespace
}  // namespace kdr::screen

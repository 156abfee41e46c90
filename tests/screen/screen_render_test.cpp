#include <gtest/gtest.h>

#include <map>

#include "screen/screen_render.h"

namespace kdr::screen {
namespace {

// The screenpack's sprites, made by the test: each a block of one palette index.
class FakeSprites : public SpriteLookup {
public:
    void Add(SpriteRef ref, int w, int h, int axisX, int axisY, std::uint8_t index) {
        ScreenSprite s;
        s.picture = {w, h, axisX, axisY, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, index)};
        for (int i = 1; i < 256; ++i) {
            s.palette[i * 3] = static_cast<std::uint8_t>(i);
            s.palette[i * 3 + 1] = 100;
            s.palette[i * 3 + 2] = 200;
        }
        m_sprites[{ref.group, ref.image}] = s;
    }
    const ScreenSprite* Find(SpriteRef ref, std::string& problem) override {
        const auto it = m_sprites.find({ref.group, ref.image});
        if (it == m_sprites.end()) {
            problem = "system.sff has no sprite " + std::to_string(ref.group) + "," +
                      std::to_string(ref.image);
            return nullptr;
        }
        ++looked;
        return &it->second;
    }
    int looked = 0;

private:
    std::map<std::pair<int, int>, ScreenSprite> m_sprites;
};

using Colour = std::array<std::uint8_t, 3>;

Colour At(const ScreenPicture& p, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * p.image.width + x) * 4;
    return {p.image.pixels[at], p.image.pixels[at + 1], p.image.pixels[at + 2]};
}

// The columns (or rows) of a line of the picture that hold `colour`, first and last.
std::pair<int, int> Span(const ScreenPicture& p, int line, Colour colour, bool across = true) {
    int first = -1, last = -1;
    const int n = across ? p.image.width : p.image.height;
    for (int i = 0; i < n; ++i)
        if ((across ? At(p, i, line) : At(p, line, i)) == colour) {
            if (first < 0)
                first = i;
            last = i;
        }
    return {first, last};
}

RgbaImage Solid(int w, int h, Colour c) {
    RgbaImage image{w, h, {}};
    for (int i = 0; i < w * h; ++i)
        image.pixels.insert(image.pixels.end(), {c[0], c[1], c[2], 255});
    return image;
}

const Colour kBg{5, 100, 200}, kRandom{6, 100, 200}, kCursor{7, 100, 200}, kBlack{0, 0, 0};

// The default 2001 grid: 2 rows of 5 cells of 27 × 27 at 90,170, 2 apart; the cell background
// 150,0 is 27 × 27 with its axis at 1,1.
constexpr const char* kGrid =
    "[Select Info]\nrows = 2\ncolumns = 5\npos = 90,170\ncell.size = 27,27\ncell.spacing = 2\n"
    "cell.bg.spr = 150,0\ncell.random.spr = 151,0\nportrait.offset = 0,0\n"
    "p1.cursor.startcell = 1,2\np1.cursor.active.spr = 160,0\n";

std::vector<Cell> Roster(int n) {
    std::vector<Cell> cells(n);
    for (Cell& c : cells)
        c.kind = Cell::Kind::Character;
    return cells;
}

TEST(ScreenRender, CellBackgroundsStandAtTheirComputedPlacesScaled) {
    const MotifScreens motif = ReadMotifScreens(kGrid);
    FakeSprites sprites;
    sprites.Add({150, 0}, 27, 27, 1, 1, 5);
    sprites.Add({151, 0}, 25, 25, 0, 0, 6);
    sprites.Add({160, 0}, 29, 29, 2, 2, 7);
    SelectInput input;
    input.motif = &motif;
    input.sprites = &sprites;
    input.cells = Roster(9);
    input.cells[3].kind = Cell::Kind::Empty;   // a blank cell without showemptyboxes
    input.cells[8].kind = Cell::Kind::Random;
    input.output = {640, 480};
    const ScreenPicture p = DrawSelectScreen(input);
    for (const DrawProblem& problem : p.problems)
        EXPECT_NE(problem.item.find(".face"), std::string::npos) << problem.item;  // no faces given
    EXPECT_DOUBLE_EQ(p.scale, 2.0);

    // Cell k = 5 · row + column; its background covers corner − axis for 27 units.
    for (int k : {0, 4, 6, 8}) {
        const int row = k / 5, column = k % 5;
        const int x = 90 + column * 29 - 1, y = 170 + row * 29 - 1;
        EXPECT_EQ(At(p, 2 * x + 1, 2 * y + 1), kBg) << k;
        EXPECT_NE(At(p, 2 * x - 1, 2 * y + 1), kBg) << k;
        // The random icon (axis 0) covers the background from the cell's corner on.
        EXPECT_EQ(At(p, 2 * x + 3, 2 * y + 3), k == 8 ? kRandom : kBg) << k;
    }
    // The blank cell and the cell past the roster show nothing.
    EXPECT_EQ(At(p, 2 * (90 + 3 * 29) + 10, 2 * 170 + 10), kBlack);
    EXPECT_EQ(At(p, 2 * (90 + 4 * 29) + 10, 2 * 199 + 10), kBlack);
    // The random icon stands at the corner plus portrait.offset; the P1 cursor (axis 2,2) at
    // its start cell 1,2: units 146..174 across at row 199.
    EXPECT_EQ(Span(p, 2 * 210, kCursor), std::make_pair(2 * 146, 2 * 175 - 1));
}

TEST(ScreenRender, ACellBackgroundAnimationShowsItsFirstFrame) {
    // The animation wins over the sprite (which the file lacks): its first element's sprite,
    // moved by the element's offset.
    const MotifScreens motif = ReadMotifScreens(
        "[Select Info]\nrows = 1\ncolumns = 1\npos = 10,10\ncell.size = 27,27\n"
        "cell.bg.spr = 999,0\ncell.bg.anim = 500\n"
        "[Begin Action 500]\n150,0, 3,0, 4\n151,0, 0,0, 4\n");
    FakeSprites sprites;
    sprites.Add({150, 0}, 27, 27, 1, 1, 5);
    SelectInput input;
    input.motif = &motif;
    input.sprites = &sprites;
    input.cells = Roster(1);
    const ScreenPicture p = DrawSelectScreen(input);
    EXPECT_TRUE(p.problems.empty() || p.problems.front().item != "cell.bg.spr");
    EXPECT_EQ(Span(p, 20, kBg), std::make_pair(10 - 1 + 3, 10 - 1 + 3 + 26));
}

TEST(ScreenRender, AMissingSpriteIsFramedAndListedOnce) {
    const MotifScreens motif = ReadMotifScreens(kGrid);
    FakeSprites sprites;  // no sprite at all
    SelectInput input;
    input.motif = &motif;
    input.sprites = &sprites;
    input.cells = Roster(3);
    const ScreenPicture p = DrawSelectScreen(input);
    int bgProblems = 0;
    for (const DrawProblem& problem : p.problems)
        if (problem.item == "cell.bg.spr") {
            ++bgProblems;
            EXPECT_EQ(problem.why, "system.sff has no sprite 150,0");
        }
    EXPECT_EQ(bgProblems, 1);
    // Each occupied cell shows its place as a frame.
    EXPECT_NE(At(p, 90, 170), kBlack);
    EXPECT_NE(At(p, 90 + 29, 170), kBlack);
    EXPECT_EQ(At(p, 90 + 3 * 29, 170), kBlack);
}

TEST(ScreenRender, PortraitsTakeTheMotifOverTheCharactersWidth) {
    // A 1280-wide motif with 100-unit cells: a 320-wide character's 25 × 25 portrait is shown
    // four times as large, a 1280-wide character's 100 × 100 as it is.
    const MotifScreens motif = ReadMotifScreens(
        "[Info]\nlocalcoord = 1280,720\n[Select Info]\nrows = 1\ncolumns = 2\npos = 100,100\n"
        "cell.size = 100,100\ncell.spacing = 10\nportrait.scale = 1,1\n");
    const RgbaImage small = Solid(25, 25, {200, 0, 0}), big = Solid(100, 100, {0, 200, 0});
    SelectInput input;
    input.motif = &motif;
    input.cells = Roster(2);
    input.cells[0].portrait = {&small, 0, 0, 320, {}};
    input.cells[1].portrait = {&big, 0, 0, 1280, {}};
    input.output = {1280, 720};
    const ScreenPicture p = DrawSelectScreen(input);
    EXPECT_EQ(Span(p, 150, {200, 0, 0}), std::make_pair(100, 199));
    EXPECT_EQ(Span(p, 150, {0, 200, 0}), std::make_pair(210, 309));
}

TEST(ScreenRender, MirroredPicturesFollowTheEnginesRelease) {
    // The default versus screen's P2 (120 × 140, axis 0) at 299 facing left: the 2001 engine
    // covers 180..299, 1.x 179..298.
    const RgbaImage face = Solid(120, 140, {0, 0, 250});
    const char* keys = "[VS Screen]\np1.pos = 20,31\np2.pos = 299,31\np2.facing = -1\n";
    for (const auto& [info, first, last] :
         {std::tuple{"", 180, 299}, {"[Info]\nlocalcoord = 320,240\n", 179, 298}}) {
        const MotifScreens motif = ReadMotifScreens(std::string(info) + keys);
        VersusInput input;
        input.motif = &motif;
        input.p1.kind = input.p2.kind = Cell::Kind::Character;
        input.p1.face = input.p2.face = {&face, 0, 0, 320, {}};
        const ScreenPicture p = DrawVersusScreen(input);
        const auto span = Span(p, 100, {0, 0, 250});
        EXPECT_EQ(span.first, 20) << info;
        EXPECT_EQ(span.second, last) << info;
        // Between the two faces the screen stays clear.
        EXPECT_EQ(At(p, first - 1, 100), kBlack) << info;
    }
}

TEST(ScreenRender, LocalcoordIsScaledByTheWidthsEitherWay) {
    const std::string grid =
        "[Select Info]\nrows = 1\ncolumns = 1\npos = 0,0\ncell.size = 10,10\nshowemptyboxes = 1\n"
        "cell.bg.spr = 150,0\n";
    FakeSprites sprites;
    sprites.Add({150, 0}, 1280, 720, 0, 0, 5);
    struct Case {
        const char* info;
        Output output;
        double scale;
        Rect covered;  // the background's pixels
    };
    const Case cases[] = {
        // A 16:9 motif on a 4:3 picture covers its top; the rows below stay clear.
        {"[Info]\nlocalcoord = 1280,720\n", {640, 480}, 0.5, {0, 0, 639, 359}},
        // A 4:3 motif on a 16:9 picture: the width decides and the bottom is cut...
        {"", {1280, 720}, 4, {0, 0, 1279, 719}},
        // ... or, fitted, it stands in the middle with bars at its sides.
        {"", {1280, 720, true}, 3, {160, 0, 1119, 719}},
    };
    for (const Case& c : cases) {
        const MotifScreens motif = ReadMotifScreens(std::string(c.info) + grid);
        SelectInput input;
        input.motif = &motif;
        input.sprites = &sprites;
        input.output = c.output;
        const ScreenPicture p = DrawSelectScreen(input);
        EXPECT_DOUBLE_EQ(p.scale, c.scale);
        const auto across = Span(p, c.covered.y1, kBg);
        const auto down = Span(p, c.covered.x1, kBg, false);
        EXPECT_EQ(across, std::make_pair(c.covered.x1, c.covered.x2)) << c.output.width;
        EXPECT_EQ(down, std::make_pair(c.covered.y1, c.covered.y2)) << c.output.width;
    }
}

TEST(ScreenRender, BackgroundLayersTileFromTheCentreInsideTheirWindow) {
    // The default [SelectBG 1]: 320 × 62 at start 0,166 from the centre, endless across,
    // clipped to columns 85..235, subtracted from what is below.
    const MotifScreens motif = ReadMotifScreens(
        "[SelectBGdef]\nbgclearcolor = 50,150,250\n"
        "[SelectBG 1]\ntype = normal\nspriteno = 100,0\nstart = 0,166\ntile = 1,0\n"
        "window = 85,0,235,239\ntrans = sub\n"
        "[SelectBG 2]\ntype = normal\nspriteno = 101,0\nstart = -10,0\nlayerno = 1\n");
    FakeSprites sprites;
    sprites.Add({100, 0}, 320, 62, 0, 0, 20);  // colour (20, 100, 200)
    sprites.Add({101, 0}, 4, 4, 0, 0, 30);
    SelectInput input;
    input.motif = &motif;
    input.sprites = &sprites;
    const ScreenPicture p = DrawSelectScreen(input);
    const Colour under{30, 50, 50};  // (50,150,250) − (20,100,200)
    EXPECT_EQ(Span(p, 170, under), std::make_pair(85, 235));
    EXPECT_EQ(Span(p, 85, under, false), std::make_pair(166, 227));
    EXPECT_EQ(At(p, 84, 170), (Colour{50, 150, 250}));
    // The layer in front: its axis at 160 − 10 across, 0 down.
    EXPECT_EQ(Span(p, 1, {30, 100, 200}), std::make_pair(150, 153));
}

TEST(ScreenRender, TheDrawingFollowsTheCellsOnScreenNotTheGridsSize) {
    const MotifScreens motif = ReadMotifScreens(
        "[Select Info]\nrows = 100000\ncolumns = 31\npos = 0,0\ncell.size = 10,10\n"
        "cell.spacing = 1\ncell.bg.spr = 150,0\nshowemptyboxes = 1\n");
    FakeSprites sprites;
    sprites.Add({150, 0}, 10, 10, 0, 0, 5);
    SelectInput input;
    input.motif = &motif;
    input.sprites = &sprites;
    const ScreenPicture p = DrawSelectScreen(input);
    EXPECT_EQ(At(p, 0, 225), kBg);
    // The looked-up sprite is drawn once per cell that reaches the screen, and looked up once.
    EXPECT_EQ(sprites.looked, 1);
}

}  // namespace
}  // namespace kdr::screen

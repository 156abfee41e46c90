/*
 * Checks the schematic picture of the select and versus screens and the dragging of items on it.
 * The layout functions turn the model's text fields into an ordered list of PreviewBox; on the
 * select screen the background comes first, then the cells, the portraits, the title and the
 * names. The tests look a box up by its label and compare its pixel edges. The mouse functions go
 * the other way: the colour under the mouse picks an item, PreviewState holds it from call to
 * call, and the result lists the position fields with their new values. The colours drawn and the
 * colours recognised therefore have to agree.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "motif/preview_layout.h"
#include "platform/error.h"

namespace kdr {
namespace {

using M = MotifModel;
using Shape = PreviewBox::Shape;
namespace c = preview_colour;

// 2 rows of 3 cells at (10, 20), 25 by 25, 2 apart; the portraits, title and names set.
MotifModel Layout() {
    // The step from cell to cell is size plus spacing, 25 + 2 = 27. Column 2 therefore starts at
    // 10 + 2 * 27 = 64 and row 1 at 20 + 27 = 47, which is where the expected cell edges below
    // come from.
    MotifModel m;
    m.previewRows = "2";
    m.previewColumns = "3";
    m.previewPosX = "10";
    m.previewPosY = "20";
    m.previewCellSizeX = m.previewCellSizeY = "25";
    m.previewCellSpacing = "2";
    m.previewP1FaceOffsetX = "18";
    m.previewP1FaceOffsetY = "13";
    m.previewP1FaceScaleX = m.previewP1FaceScaleY = "100";
    m.previewP2FaceOffsetX = "300";
    m.previewP2FaceOffsetY = "13";
    m.previewP2FaceScaleX = m.previewP2FaceScaleY = "50";
    m.previewTitleOffsetX = "160";
    m.previewTitleOffsetY = "20";
    m.previewP1NameOffsetX = "18";
    m.previewP1NameOffsetY = "161";
    m.previewP2NameOffsetX = "310";  // right-aligned, as the font triple's default for player 2
    m.previewP2NameOffsetY = "161";
    return m;
}

CharTable Roster(std::vector<std::pair<std::string, std::string>> rows) {
    CharTable table;
    for (auto& [name, def] : rows) {
        CharRow row;
        row.name = name;
        row.def = def;
        table.push_back(row);
    }
    return table;
}

std::vector<PreviewBox> Select(const MotifModel& m, const CharTable& chars,
                               PreviewOptions options = {}, int zoom = 1) {
    std::vector<PreviewBox> out;
    LayoutSelect(m, chars, options, zoom, out);
    return out;
}

// Finds the first text box with exactly this label, or null when there is none; rectangles, lines
// and frames are passed over. The pointer refers into the given vector, which keeps ownership of
// the box.
const PreviewBox* Labelled(const std::vector<PreviewBox>& boxes, const std::string& label) {
    const auto it = std::find_if(boxes.begin(), boxes.end(), [&](const PreviewBox& b) {
        return b.shape == Shape::TextBox && b.label == label;
    });
    return it == boxes.end() ? nullptr : &*it;
}

std::vector<int> Edges(const PreviewBox& b) {
    return {b.left, b.top, b.right, b.bottom};
}

// Six rows fill the 2 by 3 grid exactly, so Sixth lands in its last cell. The def values mix bare
// folders, a slash and a backslash, and FolderLabels expects the folder from each of these forms.
const CharTable kSix = Roster({{"Kaito", "kaito"},
                               {"Brenna", "brenna/brenna.def"},
                               {"Oswin", "oswin"},
                               {"A", "a"},
                               {"B", "b"},
                               {"Sixth", "sixth\\sixth.def"}});

TEST(PreviewLayout, GridCellsFollowRowsColumnsAndSpacing) {
    // Edges grow with the zoom, but the font size and the text inset do not follow it: the font
    // goes from 6 to 8, and the label starts 2 pixels inside the cell at both zooms.
    for (int z : {1, 2}) {
        const auto boxes = Select(Layout(), kSix, {}, z);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(Edges(boxes[0]), (std::vector<int>{0, 0, 320 * z, 240 * z}));
        EXPECT_EQ(boxes[0].fill, c::Black);
        const PreviewBox* cell = Labelled(boxes, "Sixth");  // row 1, column 2
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(Edges(*cell), (std::vector<int>{64 * z, 47 * z, 89 * z, 72 * z}));
        EXPECT_EQ(cell->fill, c::Gray);
        EXPECT_EQ(cell->pen, c::White);
        EXPECT_EQ(cell->font, "Arial Narrow");
        EXPECT_EQ(cell->fontSize, z == 2 ? 8 : 6);
        EXPECT_EQ(cell->textX, 64 * z + 2);
        EXPECT_EQ(cell->textY, 47 * z + 2);
    }
}

// A motif with localcoord: positions and sizes are its units, placed by the ratio of the
// widths; the schematic's fixed sizes grow with the width, as a 320-unit character's pictures.
TEST(PreviewLayout, BoxesStandInTheMotifsUnits) {
    MotifModel m = Layout();
    m.previewPosX = m.previewPosY = "100";
    m.previewCellSizeX = m.previewCellSizeY = "100";
    m.previewCellSpacing = "10";
    // Zoom 2 makes the picture 640 pixels wide, so 1280 units give 0.5 pixels each. The height of
    // 720 takes no part in the ratio: the picture stays 480 pixels high, not 360.
    const PreviewSpace space = PreviewSpace::For(2, 1280, 720);  // half a pixel a unit
    std::vector<PreviewBox> boxes;
    LayoutSelect(m, kSix, {}, space, boxes);
    EXPECT_EQ(Edges(boxes[0]), (std::vector<int>{0, 0, 640, 480}));
    const PreviewBox* cell = Labelled(boxes, "Sixth");  // row 1, column 2: unit (320, 210)
    ASSERT_NE(cell, nullptr);
    // Columns and rows are 100 + 10 = 110 units apart, so the corner is 100 + 2 * 110 = 320 across
    // and 210 down, halved to 160 and 105. The 100-unit cell becomes 50 pixels.
    EXPECT_EQ(Edges(*cell), (std::vector<int>{160, 105, 210, 155}));
    // Player 1 at 18,13, 120 by 140 on a 320-unit screen: 480 by 560 units here.
    const PreviewBox* p1 = Labelled(boxes, "Player1");
    ASSERT_NE(p1, nullptr);
    // Unit 13 falls on 6.5 pixels and is cut to 6. The 560 units of height add 280 pixels, which
    // gives 286.
    EXPECT_EQ(Edges(*p1), (std::vector<int>{9, 6, 249, 286}));
    // Player 2's name, right-aligned at unit 310: its box ends there.
    const PreviewBox* p2name = Labelled(boxes, "P2 Nome");
    ASSERT_NE(p2name, nullptr);
    EXPECT_EQ(p2name->right, 155);
}

// The cells laid out are those that reach the picture, whatever the grid's size; the roster
// still fills them in order.
TEST(PreviewLayout, OnlyTheCellsOnThePictureAreLaidOut) {
    MotifModel m = Layout();
    // With 31 columns this is a grid of 3.1 million cells, so a layout that made a box for every
    // cell would grow with the field's value instead of with the picture.
    m.previewRows = "100000";
    m.previewColumns = "31";
    m.previewPosY = "-27";  // the first row is above the screen
    std::vector<PreviewBox> boxes;
    LayoutSelect(m, kSix, {}, 1, boxes);
    // 12 columns from x 10 and 9 rows from y -27 reach 320 by 240, a text box and a frame each.
    const std::size_t cells = std::count_if(
        boxes.begin(), boxes.end(), [](const PreviewBox& b) { return b.shape == Shape::Frame; });
    // Row 0 spans -27 to -2 and is out of sight. Rows 1 to 9 start at 0 to 216 and columns 0 to 11
    // at 10 to 307, so 9 by 12 cells touch the picture. Only cells add frames here, which lets the
    // frames stand for them.
    EXPECT_EQ(cells, 12u * 9u);
    const PreviewBox* second = Labelled(boxes, "Brenna");  // row 0 is above: not laid out
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(Labelled(boxes, "Kaito"), nullptr);
    const auto shown = std::count_if(boxes.begin(), boxes.end(), [](const PreviewBox& b) {
        return b.shape == Shape::TextBox && b.fill == c::Gray && !b.label.empty();
    });
    EXPECT_EQ(shown, 0) << "the six characters fill row 0, above the screen";

    m.previewPosY = "20";
    boxes.clear();
    LayoutSelect(m, kSix, {}, 1, boxes);
    ASSERT_NE(Labelled(boxes, "Sixth"), nullptr);
    // With 31 columns the sixth character is still in row 0, at column 5: 10 + 5 * 27 = 145.
    EXPECT_EQ(Edges(*Labelled(boxes, "Sixth")), (std::vector<int>{145, 20, 170, 45}));
}

TEST(PreviewLayout, CellsBeyondTheRosterAreEmptyBoxes) {
    const CharTable two = Roster({{"Kaito", "kaito"}, {"Brenna", "brenna"}});
    const auto named = Select(Layout(), two);
    const auto empty = std::count_if(named.begin(), named.end(), [](const PreviewBox& b) {
        return b.shape == Shape::TextBox && b.label.empty() && b.fill == c::Gray;
    });
    EXPECT_EQ(empty, 4);

    // The second flag turns names off and draws cells as plain rectangles. Filled and empty cells
    // then look alike, so all six are counted rather than the four empty ones.
    const auto plain = Select(Layout(), two, {false, true, false});
    const auto rects = std::count_if(plain.begin(), plain.end(), [](const PreviewBox& b) {
        return b.shape == Shape::Rectangle && b.fill == c::Gray && b.pen == c::White;
    });
    EXPECT_EQ(rects, 6);
    EXPECT_EQ(Labelled(plain, "Kaito"), nullptr);
}

// A disabled row is a comment of the roster file: the next row takes its cell.
TEST(PreviewLayout, DisabledRowsTakeNoCell) {
    CharTable table = kSix;
    table[1].disabled = true;
    table[2].disabled = true;
    const auto boxes = Select(Layout(), table);
    EXPECT_EQ(Labelled(boxes, "Brenna"), nullptr);
    EXPECT_EQ(Labelled(boxes, "Oswin"), nullptr);
    const PreviewBox* a = Labelled(boxes, "A");  // row 0, column 1
    ASSERT_NE(a, nullptr);
    // A is the fourth row but the second enabled one, so it must stand exactly where Brenna does
    // in the full roster, at x 37.
    EXPECT_EQ(Edges(*a), Edges(*Labelled(Select(Layout(), kSix), "Brenna")));
}

TEST(PreviewLayout, RandomAndSpaceCells) {
    // The markers are recognised in any mix of case, as RandomSelect and BLANK show.
    const CharTable table = Roster({{"", "RandomSelect"}, {"", "BLANK"}, {"Gone", "empty"}});
    const auto spaces = Select(Layout(), table);
    const PreviewBox* random = Labelled(spaces, "?");
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(random->font, "Arial");
    EXPECT_EQ(random->fontSize, 9);
    // Index 0 is the background, so index 1 is the first cell, here the random one.
    EXPECT_EQ(Select(Layout(), table, {}, 2)[1].fontSize, 15);
    // "empty" is no space marker here: it shows like a character.
    EXPECT_NE(Labelled(spaces, "Gone"), nullptr);
    // The space at cell (0, 1): a crossed gray box, or nothing at all.
    const auto crossed = std::find_if(spaces.begin(), spaces.end(),
                                      [](const PreviewBox& b) { return b.shape == Shape::Line; });
    ASSERT_NE(crossed, spaces.end());
    EXPECT_EQ(Edges(*crossed), (std::vector<int>{37, 20, 62, 45}));
    // A space is two entries, the rectangle and directly after it the line that crosses it. That
    // is why hiding spaces takes two boxes off the list in the last check.
    EXPECT_EQ(Edges(*(crossed - 1)), (std::vector<int>{37, 20, 62, 45}));
    EXPECT_EQ((crossed - 1)->shape, Shape::Rectangle);

    const auto hidden = Select(Layout(), table, {true, false, false});
    EXPECT_EQ(std::count_if(hidden.begin(), hidden.end(),
                            [](const PreviewBox& b) { return b.left == 37 && b.top == 20; }),
              0);
    EXPECT_EQ(hidden.size(), spaces.size() - 2);
}

TEST(PreviewLayout, FolderLabels) {
    // All three flags are on. The third asks for folder labels and wins over the second, which
    // alone would leave the cells without text.
    const auto boxes = Select(Layout(), kSix, {true, true, true});
    for (const char* label : {"kaito", "brenna", "oswin", "sixth"})
        EXPECT_NE(Labelled(boxes, label), nullptr) << label;
    EXPECT_EQ(Labelled(boxes, "Brenna"), nullptr);
}

TEST(PreviewLayout, PortraitsTitleAndNames) {
    for (int z : {1, 2}) {
        // Each item hangs on its offset by a different point. A portrait is 120 by 140 units at
        // scale 100, with player 1 held by the top left corner and player 2 by the top right.
        // Title and names are 100 by 10: the title is centred on 160, so 110 to 210, and ends at y
        // 20, while a name at y 161 spans 154 to 164.
        const auto boxes = Select(Layout(), kSix, {}, z);
        const PreviewBox* p1 = Labelled(boxes, "Player1");
        ASSERT_NE(p1, nullptr);
        EXPECT_EQ(Edges(*p1), (std::vector<int>{18 * z, 13 * z, 138 * z, 153 * z}));
        EXPECT_EQ(p1->fill, c::Blue);
        EXPECT_EQ(p1->pen, c::Aqua);
        EXPECT_EQ(p1->textX, 18 * z + 2);
        // Player 2 at x = 300, scale 50: 60 by 70 to the left of its position.
        const PreviewBox* p2 = Labelled(boxes, "Player2");
        ASSERT_NE(p2, nullptr);
        EXPECT_EQ(Edges(*p2), (std::vector<int>{240 * z, 13 * z, 300 * z, 83 * z}));
        EXPECT_EQ(p2->textX, 240 * z + 2);
        EXPECT_EQ(p2->pen, c::LightRed);
        const PreviewBox* title = Labelled(boxes, "Titulo");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(Edges(*title), (std::vector<int>{110 * z, 10 * z, 210 * z, 20 * z}));
        EXPECT_EQ(title->textX, 150 * z);
        const PreviewBox* n1 = Labelled(boxes, "P1 Nome");
        ASSERT_NE(n1, nullptr);
        EXPECT_EQ(Edges(*n1), (std::vector<int>{18 * z, 154 * z, 118 * z, 164 * z}));
        // This inset is one unit and grows with the zoom, unlike the fixed 2 pixels in cells and
        // portraits.
        EXPECT_EQ(n1->textX, 19 * z);
        // Player 2's name, right-aligned, ends at its offset.
        const PreviewBox* n2 = Labelled(boxes, "P2 Nome");
        ASSERT_NE(n2, nullptr);
        EXPECT_EQ(Edges(*n2), (std::vector<int>{210 * z, 154 * z, 310 * z, 164 * z}));
        EXPECT_EQ(n2->textX, 211 * z);
        EXPECT_EQ(n2->fill, c::Maroon);
        EXPECT_EQ(n2->pen, c::NameRed);
        EXPECT_EQ(n2->fontSize, z == 2 ? 8 : 6);
    }
}

TEST(PreviewLayout, WithoutNamesTheItemsAreBlocksOfTheirFillColour) {
    const auto boxes = Select(Layout(), kSix, {false, true, false});
    // Player 2's name is the last item drawn, so back() reaches it; a box without text cannot be
    // found through Labelled.
    const PreviewBox& n2 = boxes.back();
    EXPECT_EQ(n2.shape, Shape::Rectangle);
    EXPECT_EQ(Edges(n2), (std::vector<int>{210, 154, 310, 164}));
    EXPECT_EQ(n2.fill, c::Maroon);
    // The pen takes the fill colour, so the block shows no outline of its own.
    EXPECT_EQ(n2.pen, c::Maroon);
    EXPECT_EQ(Labelled(boxes, "Player1"), nullptr);
}

TEST(PreviewLayout, ItemsTakeTheFontTheLastCellLeft) {
    // The font is carried over from the last cell into the items after the grid. A random cell in
    // sixth place leaves Arial behind, a named one leaves Arial Narrow, so drawing the items in
    // another order would change their font.
    const auto boxes = Select(
        Layout(),
        Roster({{"K", "kaito"}, {"", "x"}, {"", "x"}, {"", "x"}, {"", "x"}, {"", "randomselect"}}));
    EXPECT_EQ(Labelled(boxes, "Player1")->font, "Arial");
    EXPECT_EQ(Labelled(Select(Layout(), kSix), "Player1")->font, "Arial Narrow");
}

TEST(PreviewLayout, FieldThatIsNoNumberStopsTheDrawingWithItsKeyAndKeepsWhatCameBefore) {
    MotifModel m = Layout();
    m.previewTitleOffsetY = "1x";
    std::vector<PreviewBox> out;
    try {
        // Boxes go into the caller's vector as they are made, so the portraits, which come before
        // the title, are still there after the throw. The path given here only leads the message.
        LayoutSelect(m, kSix, {}, 1, out, "data/sys/system.def");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "data/sys/system.def, [Select Info] title.offset: '1x' is not a valid integer "
                     "value");
    }
    EXPECT_NE(Labelled(out, "Player2"), nullptr);
    EXPECT_EQ(Labelled(out, "Titulo"), nullptr);
}

// A screenpack without the key leaves its field empty; the preview reads it as the engine reads
// the missing key (0 for an offset, a scale of 1).
TEST(PreviewLayout, EmptyFieldReadsAsItsMissingKey) {
    struct Case {
        MotifText field;
        const char* label;
        std::vector<int> edges;
    };
    // An empty offset puts the anchor at 0 and the box follows: the title spans -50 to 50, player
    // 2's name -7 to 3. The empty scale counts as 100 percent on its own axis only, so player 2
    // becomes 120 wide, 180 to 300, and keeps the 70 of its 50 percent height.
    const std::vector<Case> cases = {
        {&M::previewTitleOffsetX, "Titulo", {-50, 10, 50, 20}},
        {&M::previewTitleOffsetY, "Titulo", {110, -10, 210, 0}},
        {&M::previewP1NameOffsetX, "P1 Nome", {0, 154, 100, 164}},
        {&M::previewP2NameOffsetY, "P2 Nome", {210, -7, 310, 3}},
        {&M::previewP1FaceOffsetY, "Player1", {18, 0, 138, 140}},
        {&M::previewP2FaceScaleX, "Player2", {180, 13, 300, 83}},
    };
    for (const Case& c : cases) {
        MotifModel m = Layout();
        m.*c.field = "";
        const auto boxes = Select(m, kSix);
        const PreviewBox* box = Labelled(boxes, c.label);
        ASSERT_NE(box, nullptr) << c.label;
        EXPECT_EQ(Edges(*box), c.edges) << c.label;
    }
    MotifModel grid = Layout();
    // An empty row count reads as no rows, so not even the first character gets a cell.
    grid.previewRows = "";
    EXPECT_EQ(Labelled(Select(grid, kSix), "Kaito"), nullptr);
    EXPECT_NE(Labelled(Select(Layout(), kSix), "Kaito"), nullptr);
    std::vector<PreviewBox> versus;
    MotifModel none;
    LayoutVersus(none, 1, versus);
    // With nothing set, player 1 stands at the origin in full size, 120 by 140.
    EXPECT_EQ(Edges(*Labelled(versus, "Player1")), (std::vector<int>{0, 0, 120, 140}));
}

MotifModel Versus() {
    MotifModel m;
    m.previewVsP1PosX = "20";
    m.previewVsP1PosY = "30";
    m.previewVsP1ScaleX = m.previewVsP1ScaleY = "100";
    m.previewVsP2PosX = "300";
    m.previewVsP2PosY = "30";
    m.previewVsP2ScaleX = m.previewVsP2ScaleY = "100";
    m.previewVsP1NamePosX = "80";
    m.previewVsP1NamePosY = "180";
    m.previewVsP2NamePosX = "240";
    m.previewVsP2NamePosY = "180";
    return m;
}

TEST(PreviewLayout, VersusScreen) {
    std::vector<PreviewBox> boxes;
    LayoutVersus(Versus(), 2, boxes);
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(Edges(*Labelled(boxes, "Player1")), (std::vector<int>{40, 60, 280, 340}));
    EXPECT_EQ(Edges(*Labelled(boxes, "Player2")), (std::vector<int>{360, 60, 600, 340}));
    const PreviewBox* n2 = Labelled(boxes, "P2 Nome");
    // Names are centred on their position on this screen, not aligned to one side: 240 units less
    // and plus 50 give 190 to 290, at zoom 2 pixels 380 to 580. The bottom edge is the position
    // itself, 180 * 2 = 360.
    EXPECT_EQ(Edges(*n2), (std::vector<int>{380, 340, 580, 360}));
    EXPECT_EQ(n2->textX, 450);
    EXPECT_EQ(n2->font, "Arial");
    EXPECT_EQ(n2->fontSize, 8);
}

TEST(PreviewDrag, GridFollowsTheMouseInWholePreviewUnits) {
    MotifModel m = Layout();
    PreviewState s;
    s.zoom = 2;
    // The first call takes hold of an item. Nothing is dragged yet, so gray picks the grid, and
    // the values returned equal those in the model: the press alone moves nothing.
    auto set = MouseSelect(s, m, c::Gray, 30, 50);
    EXPECT_EQ(s.dragged, "icon");
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0].field, &M::previewPosX);
    EXPECT_EQ(set[0].value, "10");
    EXPECT_EQ(set[1].field, &M::previewPosY);
    EXPECT_EQ(set[1].value, "20");
    // 7 pixels to the right at zoom 2; during the drag the colour no longer matters.
    set = MouseSelect(s, m, c::Black, 37, 50);
    EXPECT_EQ(set[0].value, "13");
    EXPECT_EQ(set[1].value, "20");
    // The new position is rounded down, not the distance the mouse went. One pixel left at zoom 2
    // is 10 - 0.5 = 9.5 and gives 9; five pixels up is 20 - 2.5 = 17.5 and gives 17. Cutting the
    // distance to whole units first would give 10 and 18.
    set = MouseSelect(s, m, c::Black, 29, 45);
    EXPECT_EQ(set[0].value, "9");
    EXPECT_EQ(set[1].value, "17");
}

TEST(PreviewDrag, ColourPicksTheItem) {
    // An item answers to more than one colour, such as the blue fill and the aqua pen of player 1,
    // so a press on its outline or text takes hold too. Black and an unlisted colour pick nothing
    // and return no values.
    const std::vector<std::pair<Rgb, std::string>> cases = {
        {c::White, "icon"},       {c::Aqua, "p1"},        {c::Blue, "p1"},
        {c::Red, "p2"},           {c::LightRed, "p2"},    {c::Green, "title"},
        {c::LightGreen, "title"}, {c::Navy, "p1name"},    {c::LightBlue, "p1name"},
        {c::Maroon, "p2name"},    {c::NameRed, "p2name"}, {c::Black, ""},
        {Rgb{1, 2, 3}, ""},
    };
    for (const auto& [colour, item] : cases) {
        // Each colour needs a fresh state, because an item already held would win over the colour.
        PreviewState s;
        const auto set = MouseSelect(s, Layout(), colour, 100, 100);
        EXPECT_EQ(s.dragged, item);
        EXPECT_EQ(set.size(), item.empty() ? 0u : 2u);
    }
}

TEST(PreviewDrag, Player2NameMovesWithTheMouse) {
    for (int z : {1, 2}) {
        MotifModel m = Layout();
        PreviewState s;
        s.zoom = z;
        MouseSelect(s, m, c::Maroon, 250, 160);
        EXPECT_EQ(s.dragged, "p2name");
        // The box ends at its offset, yet the offset still grows as the mouse goes right: 10 units
        // give 310 + 10 = 320, and 4 units down give 165. The mouse distance is multiplied by z so
        // that both zooms expect the same values.
        const auto set = MouseSelect(s, m, c::Maroon, 250 + 10 * z, 160 + 4 * z);
        EXPECT_EQ(set[0].field, &M::previewP2NameOffsetX);
        EXPECT_EQ(set[0].value, std::to_string(310 + 10)) << z;
        EXPECT_EQ(set[1].value, "165") << z;
    }
}

TEST(PreviewDrag, VersusItems) {
    MotifModel m = Versus();
    PreviewState s;
    s.mode = PreviewMode::Versus;
    // Gray belongs to the grid, which this screen does not have, so the press returns nothing and
    // the next call is still free to pick an item.
    EXPECT_TRUE(MouseVersus(s, m, c::Gray, 10, 10).empty());
    MouseVersus(s, m, c::NameRed, 250, 175);
    EXPECT_EQ(s.dragged, "p2name");
    // Not mirrored on the versus screen.
    const auto set = MouseVersus(s, m, c::Black, 260, 175);
    EXPECT_EQ(set[0].field, &M::previewVsP2NamePosX);
    EXPECT_EQ(set[0].value, "250");
    EXPECT_EQ(set[1].value, "180");
}

// A cell shows the name the roster's grid shows: the row's own name in the roster's code page,
// else the character's own name in its file's code page, dimmed; by folder, the folder in the
// roster's code page. The dimmed text still grabs the grid.
TEST(PreviewLayout, CellsShowTheGridsNameDimmedWhenItIsTheCharactersOwn) {
    const CharTable chars = Roster({{"\x91\x90", "kyo"}, {"", "jie/jie.def"}});
    PreviewOptions options;
    options.rosterPage = CodePage::ShiftJis;
    // The last value of ShownName marks a name that is not the row's own; it changes the pen from
    // White to DimWhite.
    options.cellName = [](const CharRow& row) {
        return row.name.empty() ? ShownName{"\xBD\xD6", CodePage::Gbk, true}
                                : ShownName{row.name, CodePage::ShiftJis, false};
    };
    // The label keeps its bytes as they are, and each box carries the code page to read them with,
    // since two cells of one picture can differ in it.
    const std::vector<PreviewBox> boxes = Select(Layout(), chars, options);
    const PreviewBox* named = Labelled(boxes, "\x91\x90");
    const PreviewBox* own = Labelled(boxes, "\xBD\xD6");
    ASSERT_NE(named, nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(named->labelPage, CodePage::ShiftJis);
    EXPECT_EQ(named->pen, c::White);
    EXPECT_EQ(own->labelPage, CodePage::Gbk);
    EXPECT_EQ(own->pen, c::DimWhite);

    options.folders = true;
    const PreviewBox* folder = Labelled(Select(Layout(), chars, options), "jie");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->labelPage, CodePage::ShiftJis);
    EXPECT_EQ(folder->pen, c::White);

    PreviewState state;
    state.mode = PreviewMode::Select;
    // DimWhite has to count as a grid colour for the mouse as well, or a press on dimmed lettering
    // would miss the grid.
    EXPECT_EQ(MouseSelect(state, Layout(), c::DimWhite, 40, 25).size(), 2u);
    EXPECT_EQ(state.dragged, "icon");
}

}  // namespace
}  // namespace kdr

#include "motif/preview_portraits.h"

#include <gtest/gtest.h>

namespace kdr {
namespace {

CharRow Row(const char* def) {
    CharRow row;
    row.def = def;
    return row;
}

MotifModel Grid() {
    MotifModel m;
    m.edPrevIconRows = "2";
    m.edPrevIconCols = "3";
    m.edPrevIconPosX = "10";
    m.edPrevIconPosY = "20";
    m.edPrevIconSizeX = m.edPrevIconSizeY = "25";
    m.edPrevIconEsp = "2";
    m.edSelectPortOffset = "1, 2";
    m.edPrevCellScaleX = "50";
    m.edPrevCellScaleY = "200";
    m.edPrevP1PosX = "20", m.edPrevP1PosY = "100", m.edPrevP1ScaleX = m.edPrevP1ScaleY = "100";
    m.edPrevP2PosX = "300", m.edPrevP2PosY = "100", m.edPrevP2ScaleX = m.edPrevP2ScaleY = "50";
    return m;
}

TEST(PreviewPortraits, CellsInRosterOrderAtTheOffsetAndFacesOfTheFirstTwoCharacters) {
    const CharTable chars = {Row("randomselect"), Row("kfm"), Row("blank"),        Row(" Empty "),
                             Row("b/b.def"),      Row("c"),   Row("past the grid")};
    const std::vector<PortraitDraw> got = LayoutSelectPortraits(Grid(), chars, 2);
    ASSERT_EQ(got.size(), 5u);
    // Row 1 is cell (0, 1); row 5 is cell (1, 2), whose corner is (64, 47).
    EXPECT_EQ(got[0], (PortraitDraw{1, PortraitSize::Small, (37 + 1) * 2, (20 + 2) * 2, 1, 4}));
    EXPECT_EQ(got[1].row, 4u);
    EXPECT_EQ(got[2], (PortraitDraw{5, PortraitSize::Small, (64 + 1) * 2, (47 + 2) * 2, 1, 4}));
    // Player 2 faces left unless its facing says 1.
    EXPECT_EQ(got[3], (PortraitDraw{1, PortraitSize::Big, 40, 200, 2, 2, false}));
    EXPECT_EQ(got[4], (PortraitDraw{4, PortraitSize::Big, 600, 200, 1, 1, true}));

    MotifModel turned = Grid();
    turned.edP1FaceFacing = "-1";
    turned.edP2FaceFacing = "1";
    const std::vector<PortraitDraw> faces = LayoutSelectPortraits(turned, {Row("kfm")}, 1);
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_TRUE(faces[1].flip);
    EXPECT_FALSE(faces[2].flip);
    EXPECT_EQ(faces[2].row, 0u) << "one character shows on both faces";
}

TEST(PreviewPortraits, ADisabledRowTakesNoCellAndNoFace) {
    // kfm | (disabled) | blank | ryu : the engine reads kfm, blank, ryu into cells 0, 1, 2.
    CharRow off = Row("sol");
    off.disabled = true;
    const std::vector<PortraitDraw> got =
        LayoutSelectPortraits(Grid(), {Row("kfm"), off, Row("blank"), Row("ryu")}, 1);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].row, 0u);
    EXPECT_EQ(got[0].x, 10 + 1);
    EXPECT_EQ(got[1].row, 3u);
    EXPECT_EQ(got[1].x, 10 + 2 * 27 + 1) << "the third cell, as the boxes draw it";
    EXPECT_EQ(got[2].row, 0u);
    EXPECT_EQ(got[3].row, 3u) << "player 2's face skips the disabled row";
}

TEST(PreviewPortraits, VersusAtThePlayersPositionsWithTheirFacing) {
    MotifModel m;
    m.edPrevVsP1PosX = "20", m.edPrevVsP1PosY = "30";
    m.edPrevVsP1ScaleX = m.edPrevVsP1ScaleY = "100";
    m.edPrevVsP2PosX = "300", m.edPrevVsP2PosY = "30";
    m.edPrevVsP2ScaleX = m.edPrevVsP2ScaleY = "100";
    m.edVersusP1Facing = "1";
    const CharTable chars = {Row("blank"), Row("a"), Row("b")};
    const std::vector<PortraitDraw> got = LayoutVersusPortraits(m, chars, 1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (PortraitDraw{1, PortraitSize::Big, 20, 30, 1, 1, false}));
    EXPECT_EQ(got[1], (PortraitDraw{2, PortraitSize::Big, 300, 30, 1, 1, true}));
    EXPECT_TRUE(LayoutVersusPortraits(m, {Row("blank")}, 1).empty());
    m.edPrevVsP1PosX = "";
    EXPECT_EQ(LayoutVersusPortraits(m, chars, 1)[0].x, 0);
    m.edPrevVsP1PosX = "a";
    EXPECT_THROW(LayoutVersusPortraits(m, chars, 1), std::runtime_error);
}

}  // namespace
}  // namespace kdr

/*
 * Checks where character portraits are placed on the select and versus screens.
 * LayoutSelectPortraits gives the small cell portraits in roster order and then the two big faces;
 * LayoutVersusPortraits gives big ones only. A PortraitDraw names its character by index in the
 * table, so rows that draw nothing still count in that index.
 */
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
    m.previewRows = "2";
    m.previewColumns = "3";
    m.previewPosX = "10";
    m.previewPosY = "20";
    m.previewCellSizeX = m.previewCellSizeY = "25";
    m.previewCellSpacing = "2";
    m.selectPortraitOffset = "1, 2";
    m.previewPortraitScaleX = "50";
    m.previewPortraitScaleY = "200";
    m.previewP1FaceOffsetX = "20", m.previewP1FaceOffsetY = "100",
    m.previewP1FaceScaleX = m.previewP1FaceScaleY = "100";
    m.previewP2FaceOffsetX = "300", m.previewP2FaceOffsetY = "100",
    m.previewP2FaceScaleX = m.previewP2FaceScaleY = "50";
    return m;
}

TEST(PreviewPortraits, CellsInRosterOrderAtTheOffsetAndFacesOfTheFirstTwoCharacters) {
    const CharTable chars = {Row("randomselect"), Row("kfm"), Row("blank"),        Row(" Empty "),
                             Row("b/b.def"),      Row("c"),   Row("past the grid")};
    // Rows 0, 2 and 3 draw nothing but use up a cell, so c sits in the sixth and the last row has
    // none left. The offset is added before the zoom, (37 + 1) * 2 = 76, and scales of 50 and 200
    // percent become 1 and 4.
    const std::vector<PortraitDraw> got = LayoutSelectPortraits(Grid(), chars, 2);
    ASSERT_EQ(got.size(), 5u);
    // Row 1 is cell (0, 1); row 5 is cell (1, 2), whose corner is (64, 47).
    EXPECT_EQ(got[0], (PortraitDraw{1, PortraitSize::Small, (37 + 1) * 2, (20 + 2) * 2, 1, 4}));
    EXPECT_EQ(got[1].row, 4u);
    EXPECT_EQ(got[2], (PortraitDraw{5, PortraitSize::Small, (64 + 1) * 2, (47 + 2) * 2, 1, 4}));
    // Player 2 faces left unless its facing says 1.
    EXPECT_EQ(got[3], (PortraitDraw{1, PortraitSize::Big, 40, 200, 2, 2, false}));
    // The faces pass over the rows that draw nothing, so player 2 gets row 4. The position is the
    // plain offset, 300 * 2, with no width taken off.
    EXPECT_EQ(got[4], (PortraitDraw{4, PortraitSize::Big, 600, 200, 1, 1, true}));

    MotifModel turned = Grid();
    turned.selectP1FaceFacing = "-1";
    turned.selectP2FaceFacing = "1";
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
    // The index counts the disabled row and the cell does not: ryu is row 3 in cell 2, at 10 + 54
    // + 1 = 65.
    EXPECT_EQ(got[1].row, 3u);
    EXPECT_EQ(got[1].x, 10 + 2 * 27 + 1) << "the third cell, as the boxes draw it";
    EXPECT_EQ(got[2].row, 0u);
    EXPECT_EQ(got[3].row, 3u) << "player 2's face skips the disabled row";
}

TEST(PreviewPortraits, VersusAtThePlayersPositionsWithTheirFacing) {
    MotifModel m;
    m.previewVsP1PosX = "20", m.previewVsP1PosY = "30";
    m.previewVsP1ScaleX = m.previewVsP1ScaleY = "100";
    m.previewVsP2PosX = "300", m.previewVsP2PosY = "30";
    m.previewVsP2ScaleX = m.previewVsP2ScaleY = "100";
    m.vsP1Facing = "1";
    const CharTable chars = {Row("blank"), Row("a"), Row("b")};
    // The blank row is passed over, so the players are rows 1 and 2. Player 2 has no facing set
    // and is flipped.
    const std::vector<PortraitDraw> got = LayoutVersusPortraits(m, chars, 1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (PortraitDraw{1, PortraitSize::Big, 20, 30, 1, 1, false}));
    EXPECT_EQ(got[1], (PortraitDraw{2, PortraitSize::Big, 300, 30, 1, 1, true}));
    EXPECT_TRUE(LayoutVersusPortraits(m, {Row("blank")}, 1).empty());
    m.previewVsP1PosX = "";
    // An empty position reads as 0, while text that is no number throws.
    EXPECT_EQ(LayoutVersusPortraits(m, chars, 1)[0].x, 0);
    m.previewVsP1PosX = "a";
    EXPECT_THROW(LayoutVersusPortraits(m, chars, 1), std::runtime_error);
}

}  // namespace
}  // namespace kdr

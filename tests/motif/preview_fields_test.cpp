/*
 * Checks the text fields behind the preview: when an edit asks for a redraw, how a cell size
 * becomes a portrait scale, what a template fills in, and how Apply writes the layout back into
 * the motif's own fields. The values are strings in MotifModel, often reached through a member
 * pointer, so empty and malformed text are cases of their own. The Apply tests share
 * PreviewLayout, which runs a template and then sets further fields by hand.
 */
#include <gtest/gtest.h>

#include "motif/preview_fields.h"
#include "platform/error.h"

namespace kdr {
namespace {

using M = MotifModel;

TEST(PreviewFields, RedrawConditions) {
    struct Case {
        MotifText field;
        std::string text;
        bool redraws;
    };
    // The rule differs by field and looks at the text, not just the number. A column count of 05
    // asks for no redraw although it means 5, while a spacing or position of 0 does. A grid
    // position of -5 does not, yet a face offset of -3 does.
    const std::vector<Case> cases = {
        {&M::previewColumns, "10", true},       {&M::previewColumns, "1", true},
        {&M::previewColumns, "0", false},       {&M::previewColumns, "05", false},
        {&M::previewRows, "", false},           {&M::previewPosX, "-5", false},
        {&M::previewPosX, "0", true},           {&M::previewPosX, "10", true},
        {&M::previewCellSizeY, "", false},      {&M::previewCellSpacing, "0", true},
        {&M::previewP2FaceOffsetY, "-3", true}, {&M::previewP2FaceOffsetY, "", false},
        {&M::previewVsP1NamePosX, "7", true},   {&M::previewPortraitScaleX, "50", false},
    };
    for (const Case& c : cases) {
        MotifModel m;
        m.*c.field = c.text;
        EXPECT_EQ(PreviewFieldRedraws(m, c.field), c.redraws)
            << MotifFieldName(c.field) << " = '" << c.text << "'";
    }
}

// The title's own text does not decide. With 150 there is no redraw while player 1's offset on the
// same axis is empty, and an empty title Y still redraws once that offset is 13.
TEST(PreviewFields, TitleFieldsRedrawOnThePlayer1Position) {
    MotifModel m;
    m.previewTitleOffsetX = "150";
    EXPECT_FALSE(PreviewFieldRedraws(m, &M::previewTitleOffsetX));
    m.previewP1FaceOffsetX = "18";
    EXPECT_TRUE(PreviewFieldRedraws(m, &M::previewTitleOffsetX));
    m.previewTitleOffsetY = "";
    m.previewP1FaceOffsetY = "13";
    EXPECT_TRUE(PreviewFieldRedraws(m, &M::previewTitleOffsetY));
}

TEST(PreviewFields, AutoCellScaleFromTheCellSize) {
    // The scale is the size as a percentage of 27, rounded to the nearest whole number: 23 gives
    // 85.19 and so 85, 15 gives 55.56 and so 56. Only the scale of the same axis is written.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"27", "100"}, {"23", "85"}, {"16", "59"}, {"15", "56"},
        {"12", "44"},  {"10", "37"}, {"0", "0"},   {"54", "200"},
    };
    for (const auto& [size, scale] : cases) {
        MotifModel m;
        m.previewCellSizeX = size;
        AutoCellScale(m, &M::previewCellSizeX);
        EXPECT_EQ(m.previewPortraitScaleX, scale) << size;
        EXPECT_EQ(m.previewPortraitScaleY, "") << size;
    }
    MotifModel m;
    m.previewPortraitScaleY = "70";
    AutoCellScale(m, &M::previewCellSizeY);  // empty size: the scale stays
    EXPECT_EQ(m.previewPortraitScaleY, "70");
    m.previewCellSizeY = "-";
    // A lone minus is no number, and the call throws before it writes, so the scale keeps its 70.
    EXPECT_THROW(AutoCellScale(m, &M::previewCellSizeY), Error);
    EXPECT_EQ(m.previewPortraitScaleY, "70");
}

TEST(PreviewFields, TemplateSetsItsNineteenFieldsOnly) {
    MotifModel m;
    m.previewTitleOffsetX = "150";
    m.previewPortraitScaleX = "33";
    m.selectColumns = "7";
    // False leaves the portrait scales alone, so 33 survives; the later call with true sets both
    // of them.
    ApplyTemplate(m, 0, false);
    EXPECT_EQ(m.previewColumns, "5");
    EXPECT_EQ(m.previewRows, "2");
    EXPECT_EQ(m.previewP2FaceOffsetX, "302");
    EXPECT_EQ(m.previewP2NameOffsetY, "161");
    EXPECT_EQ(m.previewTitleOffsetX, "150");
    EXPECT_EQ(m.previewPortraitScaleX, "33");
    EXPECT_EQ(m.selectColumns, "7");

    ApplyTemplate(m, 4, true);
    EXPECT_EQ(LayoutTemplates()[4].name, std::string("90 chars"));
    EXPECT_EQ(m.previewColumns, "12");
    EXPECT_EQ(m.previewRows, "9");
    EXPECT_EQ(m.previewPortraitScaleX, "85");
    EXPECT_EQ(m.previewPortraitScaleY, "85");
    EXPECT_EQ(LayoutTemplates()[6].name, std::string("231 chars "));

    const MotifModel before = m;
    // An index of -1 is accepted and must leave the 12 columns of template 4 in place.
    ApplyTemplate(m, -1, true);
    EXPECT_EQ(m.previewColumns, before.previewColumns);
}

MotifModel PreviewLayout() {
    MotifModel m;
    // The template runs first, so it cannot overwrite what is set by hand below. It supplies the
    // grid of 10 columns and 6 rows, the faces and the names. The unequal scales 50 and 75 would
    // show up swapped axes.
    ApplyTemplate(m, 3, false);  // "60 chars"
    m.previewPortraitScaleX = "50";
    m.previewPortraitScaleY = "75";
    m.previewTitleOffsetX = "159";
    m.previewTitleOffsetY = "13";
    m.previewVsP1PosX = "20";
    m.previewVsP1PosY = "30";
    m.previewVsP1ScaleX = m.previewVsP1ScaleY = "100";
    m.previewVsP2PosX = "300";
    m.previewVsP2PosY = "30";
    m.previewVsP2ScaleX = "133";
    m.previewVsP2ScaleY = "35";
    m.previewVsP1NamePosX = "80";
    m.previewVsP1NamePosY = "180";
    m.previewVsP2NamePosX = "240";
    m.previewVsP2NamePosY = "181";
    return m;
}

TEST(PreviewFields, ApplySelectCopiesTheLayoutIntoTheMotifFields) {
    MotifModel m = PreviewLayout();
    m.selectP1FaceFacing = "1";
    // Pairs are joined as x,y and percentages become factors, so 50 and 75 give 0.5,0.75. The
    // facing is not part of the copy and must survive it.
    ApplySelectPreview(m);
    EXPECT_EQ(m.selectRows, "6");
    EXPECT_EQ(m.selectColumns, "10");
    EXPECT_EQ(m.selectPos, "17,15");
    EXPECT_EQ(m.selectCellSize, "27,27");
    EXPECT_EQ(m.selectCellSpacing, "2");
    EXPECT_EQ(m.selectPortraitScale, "0.5,0.75");
    EXPECT_EQ(m.selectP1FaceOffset, "1,193");
    EXPECT_EQ(m.selectP1FaceScale, "0.35,0.33");
    EXPECT_EQ(m.selectP2FaceOffset, "319,193");
    EXPECT_EQ(m.selectP2FaceScale, "0.35,0.33");
    EXPECT_EQ(m.selectTitleOffset, "159,13");
    EXPECT_EQ(m.selectP1NameOffset, "45,200");
    EXPECT_EQ(m.selectP2NameOffset, "44,200");
    EXPECT_EQ(m.selectP1FaceFacing, "1");
}

TEST(PreviewFields, ApplySelectStopsAtAPercentageThatIsNoNumber) {
    MotifModel m = PreviewLayout();
    m.previewP1FaceScaleX = "big";
    // Apply writes field by field and does not roll back. The portrait scale and player 1's offset
    // are already new when 'big' throws; "old" marks the failing field and a later one, which must
    // stay untouched.
    m.selectP1FaceScale = m.selectP2FaceOffset = "old";
    try {
        ApplySelectPreview(m, "data/system.def");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "data/system.def, [Select Info] p1.face.scale: 'big' is not a "
                     "valid floating point value");
    }
    EXPECT_EQ(m.selectPortraitScale, "0.5,0.75");
    EXPECT_EQ(m.selectP1FaceOffset, "1,193");
    EXPECT_EQ(m.selectP1FaceScale, "old");
    EXPECT_EQ(m.selectP2FaceOffset, "old");
}

// Fields a missing key left empty: both empty keep the motif field (Apply adds no key), one
// empty percentage is the missing key's scale of 1.
TEST(PreviewFields, ApplyReadsEmptyFieldsAsTheirMissingKeys) {
    MotifModel m = PreviewLayout();
    m.previewP1NameOffsetX = m.previewP1NameOffsetY = "";
    m.previewP1FaceScaleX = m.previewP1FaceScaleY = "";
    m.previewP2FaceScaleY = "";
    ApplySelectPreview(m);
    EXPECT_EQ(m.selectP1NameOffset, "");
    EXPECT_EQ(m.selectP1FaceScale, "");
    EXPECT_EQ(m.selectP2FaceScale, "0.35,1");
    EXPECT_EQ(m.selectP2NameOffset, "44,200");
}

TEST(PreviewFields, ApplyVersusCopiesPositionsScalesAndNames) {
    MotifModel m = PreviewLayout();
    m.vsP2Facing = "-1";
    // Whole factors are written without decimals: 100 becomes 1, while 133 becomes 1.33.
    ApplyVersusPreview(m);
    EXPECT_EQ(m.vsP1Pos, "20,30");
    EXPECT_EQ(m.vsP2Pos, "300,30");
    EXPECT_EQ(m.vsP1Scale, "1,1");
    EXPECT_EQ(m.vsP2Scale, "1.33,0.35");
    EXPECT_EQ(m.vsP1NamePos, "80,180");
    EXPECT_EQ(m.vsP2NamePos, "240,181");
    EXPECT_EQ(m.vsP2Facing, "-1");
}

}  // namespace
}  // namespace kdr

/*
 * Checks the text fields that drive the preview, without drawing anything. A field is addressed by
 * a pointer to a MotifModel member, so one function can decide for whichever field was edited
 * whether a redraw is due or which cell scale follows from it. Templates fill the layout fields in
 * one go, and the two apply functions turn the finished layout into the comma-separated pairs of
 * the motif fields. They write field by field, so an unusable number leaves the earlier fields
 * changed and the later ones as they were.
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
    // A count must not begin with 0, so "05" is refused like "0". A grid position may be 0 but not
    // negative, while a portrait position may be negative. An empty field does not redraw, and
    // neither does a cell scale that is filled in.
    const std::vector<Case> cases = {
        {&M::edPrevIconCols, "10", true}, {&M::edPrevIconCols, "1", true},
        {&M::edPrevIconCols, "0", false}, {&M::edPrevIconCols, "05", false},
        {&M::edPrevIconRows, "", false},  {&M::edPrevIconPosX, "-5", false},
        {&M::edPrevIconPosX, "0", true},  {&M::edPrevIconPosX, "10", true},
        {&M::edPrevIconSizeY, "", false}, {&M::edPrevIconEsp, "0", true},
        {&M::edPrevP2PosY, "-3", true},   {&M::edPrevP2PosY, "", false},
        {&M::edPrevVsP1NameX, "7", true}, {&M::edPrevCellScaleX, "50", false},
    };
    for (const Case& c : cases) {
        MotifModel m;
        // The dot binds tighter than the member pointer operator, so this writes the model member
        // that c.field points to.
        m.*c.field = c.text;
        EXPECT_EQ(PreviewFieldRedraws(m, c.field), c.redraws)
            << MotifFieldName(c.field) << " = '" << c.text << "'";
    }
}

TEST(PreviewFields, TitleFieldsRedrawOnThePlayer1Position) {
    MotifModel m;
    m.edPrevTitlePosX = "150";
    EXPECT_FALSE(PreviewFieldRedraws(m, &M::edPrevTitlePosX));
    m.edPrevP1PosX = "18";
    EXPECT_TRUE(PreviewFieldRedraws(m, &M::edPrevTitlePosX));
    // The title's own text plays no part: its y is empty here, and player 1's y alone allows the
    // redraw.
    m.edPrevTitlePosY = "";
    m.edPrevP1PosY = "13";
    EXPECT_TRUE(PreviewFieldRedraws(m, &M::edPrevTitlePosY));
}

TEST(PreviewFields, AutoCellScaleFromTheCellSize) {
    // The scale is the cell size as a percentage of 27, rounded to the nearest whole number: 16
    // gives 59.26 and so 59, 15 gives 55.56 and so 56.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"27", "100"}, {"23", "85"}, {"16", "59"}, {"15", "56"},
        {"12", "44"},  {"10", "37"}, {"0", "0"},   {"54", "200"},
    };
    for (const auto& [size, scale] : cases) {
        MotifModel m;
        m.edPrevIconSizeX = size;
        AutoCellScale(m, &M::edPrevIconSizeX);
        EXPECT_EQ(m.edPrevCellScaleX, scale) << size;
        // Each size field drives the scale of its own axis only.
        EXPECT_EQ(m.edPrevCellScaleY, "") << size;
    }
    MotifModel m;
    m.edPrevCellScaleY = "70";
    AutoCellScale(m, &M::edPrevIconSizeY);  // empty size: the scale stays
    EXPECT_EQ(m.edPrevCellScaleY, "70");
    // The size is converted before the scale is stored, so the error leaves 70 in place.
    m.edPrevIconSizeY = "-";
    EXPECT_THROW(AutoCellScale(m, &M::edPrevIconSizeY), Error);
    EXPECT_EQ(m.edPrevCellScaleY, "70");
}

TEST(PreviewFields, TemplateSetsItsNineteenFieldsOnly) {
    MotifModel m;
    m.edPrevTitlePosX = "150";
    m.edPrevCellScaleX = "33";
    m.edSelectCols = "7";
    // With false, the scale of 33 survives although the template brings a new cell size.
    ApplyTemplate(m, 0, false);
    EXPECT_EQ(m.edPrevIconCols, "5");
    EXPECT_EQ(m.edPrevIconRows, "2");
    EXPECT_EQ(m.edPrevP2PosX, "302");
    EXPECT_EQ(m.edPrevP2NamePosY, "161");
    EXPECT_EQ(m.edPrevTitlePosX, "150");
    EXPECT_EQ(m.edPrevCellScaleX, "33");
    EXPECT_EQ(m.edSelectCols, "7");

    ApplyTemplate(m, 4, true);
    EXPECT_EQ(LayoutTemplates()[4].name, std::string("90 chars"));
    EXPECT_EQ(m.edPrevIconCols, "12");
    EXPECT_EQ(m.edPrevIconRows, "9");
    // With true, the scale follows from the template's cell size; 85 is what a size of 23 gives.
    EXPECT_EQ(m.edPrevCellScaleX, "85");
    EXPECT_EQ(m.edPrevCellScaleY, "85");
    EXPECT_EQ(LayoutTemplates()[6].name, std::string("231 chars "));

    const MotifModel before = m;
    // An index of -1 selects no template and must not be used to look one up.
    ApplyTemplate(m, -1, true);
    EXPECT_EQ(m.edPrevIconCols, before.edPrevIconCols);
}

// Starts from a template, which sets neither the cell scale nor the title nor the versus fields,
// and fills those in. Most x and y values differ, so swapped axes show up in the pairs.
MotifModel PreviewLayout() {
    MotifModel m;
    ApplyTemplate(m, 3, false);  // "60 chars"
    m.edPrevCellScaleX = "50";
    m.edPrevCellScaleY = "75";
    m.edPrevTitlePosX = "159";
    m.edPrevTitlePosY = "13";
    m.edPrevVsP1PosX = "20";
    m.edPrevVsP1PosY = "30";
    m.edPrevVsP1ScaleX = m.edPrevVsP1ScaleY = "100";
    m.edPrevVsP2PosX = "300";
    m.edPrevVsP2PosY = "30";
    m.edPrevVsP2ScaleX = "133";
    m.edPrevVsP2ScaleY = "35";
    m.edPrevVsP1NameX = "80";
    m.edPrevVsP1NameY = "180";
    m.edPrevVsP2NameX = "240";
    m.edPrevVsP2NameY = "181";
    return m;
}

TEST(PreviewFields, ApplySelectCopiesTheLayoutIntoTheMotifFields) {
    MotifModel m = PreviewLayout();
    m.edP1FaceFacing = "1";
    ApplySelectPreview(m);
    EXPECT_EQ(m.edSelectRows, "6");
    EXPECT_EQ(m.edSelectCols, "10");
    EXPECT_EQ(m.edSelectPos, "17,15");
    EXPECT_EQ(m.edCellSize, "27,27");
    EXPECT_EQ(m.edCellSpacing, "2");
    // Percentages become factors: 50 and 75 are written as 0.5 and 0.75.
    EXPECT_EQ(m.edSelectPortScale, "0.5,0.75");
    EXPECT_EQ(m.edP1FaceOffset, "1,193");
    EXPECT_EQ(m.edP1FaceScale, "0.35,0.33");
    EXPECT_EQ(m.edP2FaceOffset, "319,193");
    EXPECT_EQ(m.edP2FaceScale, "0.35,0.33");
    EXPECT_EQ(m.edSelectTitleOffset, "159,13");
    EXPECT_EQ(m.edP1NameOffset, "45,200");
    EXPECT_EQ(m.edP2NameOffset, "44,200");
    EXPECT_EQ(m.edP1FaceFacing, "1");
}

TEST(PreviewFields, ApplySelectStopsAtAPercentageThatIsNoNumber) {
    MotifModel m = PreviewLayout();
    m.edPrevP1ScaleX = "big";
    // Marks two fields that come after the failing conversion, to show that neither is touched.
    m.edP1FaceScale = m.edP2FaceOffset = "old";
    try {
        ApplySelectPreview(m, "data/system.def");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "data/system.def, [Select Info] p1.face.scale: 'big' is not a "
                     "valid floating point value");
    }
    EXPECT_EQ(m.edSelectPortScale, "0.5,0.75");
    EXPECT_EQ(m.edP1FaceOffset, "1,193");
    EXPECT_EQ(m.edP1FaceScale, "old");
    EXPECT_EQ(m.edP2FaceOffset, "old");
}

// Fields a missing key left empty: both empty keep the motif field (Apply adds no key), one
// empty percentage is the missing key's scale of 1.
TEST(PreviewFields, ApplyReadsEmptyFieldsAsTheirMissingKeys) {
    MotifModel m = PreviewLayout();
    m.edPrevP1NamePosX = m.edPrevP1NamePosY = "";
    m.edPrevP1ScaleX = m.edPrevP1ScaleY = "";
    m.edPrevP2ScaleY = "";
    ApplySelectPreview(m);
    // A pair built from two empty halves would be a lone comma, so the empty text shows that no
    // pair was written.
    EXPECT_EQ(m.edP1NameOffset, "");
    EXPECT_EQ(m.edP1FaceScale, "");
    EXPECT_EQ(m.edP2FaceScale, "0.35,1");
    EXPECT_EQ(m.edP2NameOffset, "44,200");
}

TEST(PreviewFields, ApplyVersusCopiesPositionsScalesAndNames) {
    MotifModel m = PreviewLayout();
    m.edVersusP2Facing = "-1";
    ApplyVersusPreview(m);
    EXPECT_EQ(m.edVersusP1Pos, "20,30");
    EXPECT_EQ(m.edVersusP2Pos, "300,30");
    EXPECT_EQ(m.edVersusP1Scale, "1,1");
    EXPECT_EQ(m.edVersusP2Scale, "1.33,0.35");
    EXPECT_EQ(m.edVersusP1NamePos, "80,180");
    EXPECT_EQ(m.edVersusP2NamePos, "240,181");
    EXPECT_EQ(m.edVersusP2Facing, "-1");
}

}  // namespace
}  // namespace kdr

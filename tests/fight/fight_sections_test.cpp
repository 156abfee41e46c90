/*
 * Checks how a section of the fight file becomes rows of key and text, and how an edited row goes
 * back into the file. SectionRows is tested on a parsed document alone; the other tests write a
 * small fight.def to a temporary folder, pass values to StoreFightValue and compare the file's
 * full text or the rows ReadFightSection gives afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/app_state.h"
#include "fight/fight_sections.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

using Rows = std::vector<FightSectionRow>;

TEST(SectionRows, KeysInFirstOrderWithFirstRawText_EmptyAndRepeatsDropped) {
    // Repeated keys match without regard to case, so P1.POS = 999,999 is dropped and p1.pos keeps
    // 140,12. The first line decides even when it is empty: first.empty = 5 does not show. A
    // comment counts as text, which keeps ko.snd, while the second [Lifebar] adds nothing.
    const IniDocument doc = IniDocument::Parse(test::Crlf(
        "[Lifebar]\np1.pos = 140,12\n; p1.mid.spr = 1,1\np1.bg0.spr =\n"
        "p1.range.x = 0,-127   ;full to empty\nP1.POS = 999,999\ntext = \"HITS\"\n"
        "ko.snd =    ;no sound yet\nlabel\n\n[Simul Lifebar]\n[Face]\nunused =\nalso =   \n"
        "[Lifebar]\nsecond.section = 1\n[Combo]\nfirst.empty =\nfirst.empty = 5\n"));
    // A section that is absent or has nothing to show gives one blank row, not an empty list.
    const struct {
        const char* section;
        Rows rows;
    } cases[] = {
        {"Lifebar",
         {{"p1.pos", "140,12"},
          {"p1.range.x", "0,-127   ;full to empty"},
          {"text", "HITS"},
          {"ko.snd", ";no sound yet"}}},
        {"LIFEBAR",
         {{"p1.pos", "140,12"},
          {"p1.range.x", "0,-127   ;full to empty"},
          {"text", "HITS"},
          {"ko.snd", ";no sound yet"}}},
        {"Simul Lifebar", {{"", ""}}},
        {"Face", {{"", ""}}},
        {"Turns Face", {{"", ""}}},
        {"Combo", {{"", ""}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SectionRows(doc, c.section), c.rows) << c.section;
}

class StoreFightValueTest : public ::testing::Test {
protected:
    StoreFightValueTest() {
        state.MugenPath = dir.Path();
        state.FightFile = "fight.def";
        // Write turns the line ends into CRLF here, so the tests compare with Crlf(kFile).
        dir.Write("data/fight.def", kFile);
    }

    static constexpr const char* kFile =
        "; fight screen\n[Files]\nsff = fight.sff ;sprites\n\n[Lifebar]\np1.pos = 140,12\n"
        "p1.range.x = 0,-127   ;full to empty\n\n[Time]\npos = 160,9\n";
    test::TempFolder dir;
    AppState state;
};

TEST_F(StoreFightValueTest, ValueLandsOnItsLineAndNothingElseChanges) {
    StoreFightValue(state, "Lifebar", "p1.range.x", "0,-120 ;shorter");
    EXPECT_EQ(dir.Read("data/fight.def"),
              test::Crlf("; fight screen\n[Files]\nsff = fight.sff ;sprites\n\n[Lifebar]\n"
                         "p1.pos = 140,12\np1.range.x=0,-120 ;shorter\n\n[Time]\npos = 160,9\n"));
    EXPECT_EQ(ReadFightSection(state, "Lifebar"),
              (Rows{{"p1.pos", "140,12"}, {"p1.range.x", "0,-120 ;shorter"}}));
}

TEST_F(StoreFightValueTest, BlankRowWritesNothing_LineBreaksBecomeBlanks) {
    StoreFightValue(state, "Round", "", "x");
    EXPECT_EQ(dir.Read("data/fight.def"), test::Crlf(kFile));

    // Each line break character becomes one blank, so \r\n leaves two, and the text can't start a
    // [Files] section of its own.
    StoreFightValue(state, "Time", "pos", "1,1\r\n[Files]\nsff=evil.sff");
    EXPECT_EQ(ReadFightSection(state, "Time"), (Rows{{"pos", "1,1  [Files] sff=evil.sff"}}));
    EXPECT_EQ(ReadFightSection(state, "Files")[0], (FightSectionRow{"sff", "fight.sff ;sprites"}));
}

TEST_F(StoreFightValueTest, QuotedTextKeepsItsQuotes) {
    dir.Write("data/fight.def", "[Round]\nround.default.text = \"Round %i\"\nctrl.time = 30\n");
    ASSERT_EQ(ReadFightSection(state, "Round")[0],
              (FightSectionRow{"round.default.text", "Round %i"}));
    // The rows show the text without its quotes; the store puts them back because the line had
    // them, and leaves ctrl.time bare.
    StoreFightValue(state, "Round", "round.default.text", "Rodada %i");
    StoreFightValue(state, "Round", "ctrl.time", "40");
    EXPECT_EQ(dir.Read("data/fight.def"),
              test::Crlf("[Round]\nround.default.text=\"Rodada %i\"\nctrl.time=40\n"));
}

// The dialog gives back the line's raw text when the user changed nothing: the line, and the
// file with its modification time, stay as they are. A key the file no longer has is added only
// with a value.
TEST_F(StoreFightValueTest, UnchangedValue_LeavesTheFileUnwritten) {
    const std::string path = dir.Path("data/fight.def");
    const auto stamp = test::PastStamp(std::chrono::hours(1));
    // With the time set an hour back, even a rewrite of identical bytes would show.
    std::filesystem::last_write_time(path, stamp);
    StoreFightValue(state, "Lifebar", "p1.range.x", "0,-127   ;full to empty");
    StoreFightValue(state, "Lifebar", "p1.gone", "");
    EXPECT_EQ(dir.Read("data/fight.def"), test::Crlf(kFile));
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
}

}  // namespace
}  // namespace kdr

/*
 * Tests the rows that show one section of the fight file and the notes that edit their values.
 * SectionRows lists a section's keys with their raw text, SetSectionValue notes an edit in
 * FightFiles, and WriteSectionValues carries the notes into the document, while ShowSectionValues
 * lays them over rows already listed.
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

// The first line of a key decides, in any case: P1.POS is a repeat of p1.pos, and first.empty is
// dropped although a later line gives it 5. A second [Lifebar] adds nothing. A comment alone
// counts as text, so ko.snd stays. A section that is missing or has no usable key gives one blank
// row.
TEST(SectionRows, KeysInFirstOrderWithFirstRawText_EmptyAndRepeatsDropped) {
    const IniDocument doc = IniDocument::Parse(test::Crlf(
        "[Lifebar]\np1.pos = 140,12\n; p1.mid.spr = 1,1\np1.bg0.spr =\n"
        "p1.range.x = 0,-127   ;full to empty\nP1.POS = 999,999\ntext = \"HITS\"\n"
        "ko.snd =    ;no sound yet\nlabel\n\n[Simul Lifebar]\n[Face]\nunused =\nalso =   \n"
        "[Lifebar]\nsecond.section = 1\n[Combo]\nfirst.empty =\nfirst.empty = 5\n"));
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

// The value dialog edits a value alone: the blanks around it and the comment behind it stay.
TEST(SectionValues, TheValueAloneIsEditedAndWritten_TheLineKeepsItsBlanksAndComment) {
    // A semicolon inside quotes belongs to the value, so "a;b" is replaced whole, quotes included.
    // With only a comment the value is empty and the new one goes in front of it.
    const struct {
        const char* raw;
        const char* value;
        const char* with;  // the raw text with the value "9"
    } cases[] = {
        {"0,-127   ;full to empty", "0,-127", "9   ;full to empty"},
        {" 140,12", "140,12", " 9"},
        {"\"Round %i\" ; the text", "\"Round %i\"", "9 ; the text"},
        {"\"a;b\"", "\"a;b\"", "9"},
        {";only a comment", "", "9;only a comment"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SectionValueOf(c.raw), c.value) << c.raw;
        EXPECT_EQ(WithSectionValue(c.raw, "9"), c.with) << c.raw;
    }

    const std::string file =
        "; fight screen\n[Lifebar]\np1.pos  =  140,12\np1.range.x = 0,-127   ;full to empty\n"
        "[Round]\nround.default.text = \"Round %i\"\n";
    IniDocument doc = IniDocument::Parse(file);
    FightFiles files;
    SetSectionValue(files, "Lifebar", "p1.range.x", "0,-127   ;full to empty", "0,-120");
    SetSectionValue(files, "Lifebar", "p1.pos", "140,12", "1,1\n[Files]");
    SetSectionValue(files, "Lifebar", "p1.gone", "", "5");
    SetSectionValue(files, "Round", "round.default.text", "\"Round %i\"", "\"Rodada %i\"");
    // The note for p1.gone is kept here as well; that the file lacks the key matters only when the
    // notes are written.
    ASSERT_EQ(files.sectionValues.size(), 4u);
    WriteSectionValues(doc, files);
    EXPECT_EQ(doc.Serialize(),
              "; fight screen\n[Lifebar]\np1.pos  =  1,1 [Files]\n"
              "p1.range.x = 0,-120   ;full to empty\n[Round]\nround.default.text = \"Rodada %i\"\n")
        << "a line break becomes a blank; a key the file lacks is not added";

    // The file's own value typed back drops the note: nothing is left to save.
    SetSectionValue(files, "Lifebar", "P1.RANGE.X", "0,-127   ;full to empty", "0,-127");
    // The key matches in any case, and the typed text is compared with the value without its
    // comment, so four notes become three.
    EXPECT_EQ(files.sectionValues.size(), 3u);
    std::vector<FightSectionRow> rows = {{"p1.pos", "  140,12 ;c"}, {"p1.range.x", "0,-127"}};
    ShowSectionValues(rows, files, "Lifebar");
    // The shown row keeps the line break as it was typed; only writing turns it into a blank.
    EXPECT_EQ(rows[0].value, "  1,1\n[Files] ;c");
    EXPECT_EQ(rows[1].value, "0,-127");
}

}  // namespace
}  // namespace kdr

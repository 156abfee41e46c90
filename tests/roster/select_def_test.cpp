#include "roster/select_def.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/error.h"
#include "platform/shown_path.h"
#include "platform/text.h"
#include "roster/char_table.h"
#include "roster/stage_table.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

using test::Entries;
using test::ErrorOf;

namespace stdfs = std::filesystem;
using test::Crlf;
using test::TempFolder;

// The roster a text reads into, with the max-matches entries set to a marker first so that a
// test sees which ones the read reached.
RosterModel Read(const std::string& text) {
    RosterModel roster;
    roster.ArcadeMaxMatches.fill("a");
    roster.TeamMaxMatches.fill("t");
    ParseSelectText(text, roster);
    return roster;
}

std::vector<std::string> Defs(const CharTable& table) {
    std::vector<std::string> defs;
    for (const CharRow& row : table)
        defs.push_back(row.def);
    return defs;
}

TEST(CharLine, ReadsFieldsAndWritesTheRowFormat) {
    const struct {
        std::string line;
        CharRow row;  // name, stage, order, def, music, include, extra
        std::string written;
    } cases[] = {
        {"kfm", {"kfm", "", "", "kfm", "", "X", ""}, "kfm,,includestage=1;kfm"},
        {"kfm, stages/kfm.def, order=3, includestage=1 ;The fighter",
         {"The fighter", "stages/kfm.def", "3", "kfm", "", "X", ""},
         "kfm,stages/kfm.def,order=3,includestage=1;The fighter"},
        {"kfm ;Kung Fu Man",
         {"Kung Fu Man", "", "", "kfm", "", "X", ""},
         "kfm,,includestage=1;Kung Fu Man"},
        {"kfm ;Name, x", {"Name, x", "", "", "kfm", "", "X", ""}, "kfm,,includestage=1;Name, x"},
        {"blank", {"", "", "", "blank", "", "X", ""}, "blank,,includestage=1;"},
        {"randomselect",
         {"randomselect", "", "", "randomselect", "", "X", ""},
         "randomselect,,includestage=1;randomselect"},
        // Blanks around "=", as the engine's documentation writes its parameters.
        {"kfm, stages/kfm.def, order = 2",
         {"kfm", "stages/kfm.def", "2", "kfm", "", "X", ""},
         "kfm,stages/kfm.def,order=2,includestage=1;kfm"},
        {"kfm, stages/kfm.def, includestage= 1",
         {"kfm", "stages/kfm.def", "", "kfm", "", "X", ""},
         "kfm,stages/kfm.def,includestage=1;kfm"},
        {"kfm,s.def,MUSIC = \"sound/a b.mp3\" ,Order=4;K",
         {"K", "s.def", "4", "kfm", "sound/a b.mp3", "X", ""},
         "kfm,s.def,order=4,music=sound/a b.mp3,includestage=1;K"},
        // The engine includes the stage unless the line says includestage=0.
        {"kfm, s.def, includestage=0",
         {"kfm", "s.def", "", "kfm", "", " ", ""},
         "kfm,s.def,includestage=0;kfm"},
        {"kfm, s.def, includestage=",
         {"kfm", "s.def", "", "kfm", "", " ", ""},
         "kfm,s.def,includestage=0;kfm"},
        // The engine reads the first value of a parameter; the repeats go.
        {"kfm, s.def, order=2, order=5, includestage=1, includestage=0",
         {"kfm", "s.def", "2", "kfm", "", "X", ""},
         "kfm,s.def,order=2,includestage=1;kfm"},
        // Parameters of other engines (exclude, slot, unlock) and parts without "=" stay with
        // the row, in their order.
        {"kfm, stages/kfm.def, hidden=1",
         {"kfm", "stages/kfm.def", "", "kfm", "", "X", "hidden=1"},
         "kfm,stages/kfm.def,includestage=1,hidden=1;kfm"},
        {"kfm, s.def, bonus = 1 , order=1, unlock, ,",
         {"kfm", "s.def", "1", "kfm", "", "X", "bonus = 1,unlock"},
         "kfm,s.def,order=1,includestage=1,bonus = 1,unlock;kfm"},
        {"kfm, s.def, exclude=1, slot=2, includestage=0 ;K",
         {"K", "s.def", "", "kfm", "", " ", "exclude=1,slot=2"},
         "kfm,s.def,includestage=0,exclude=1,slot=2;K"},
        // A parameter in the stage's place is the stage, as the engine takes it.
        {"kfm, order=1",
         {"kfm", "order=1", "", "kfm", "", "X", ""},
         "kfm,order=1,includestage=1;kfm"},
        {"\"kfm\" , \"stages/x.def\"",
         {"kfm", "stages/x.def", "", "kfm", "", "X", ""},
         "kfm,stages/x.def,includestage=1;kfm"},
        // A def that would make the line a section header is written in quotes.
        {"\" [x]\", s.def",
         {" [x]", "s.def", "", " [x]", "", "X", ""},
         "\" [x]\",s.def,includestage=1; [x]"},
        // The placeholder names give an empty name; a name only looking like one stays.
        {"blank ;space", {"", "", "", "blank", "", "X", ""}, "blank,,includestage=1;"},
        {"blank ;espa\xE7o", {"", "", "", "blank", "", "X", ""}, "blank,,includestage=1;"},
        {"empty", {"", "", "", "empty", "", "X", ""}, "empty,,includestage=1;"},
        {".", {"", "", "", ".", "", "X", ""}, ".,,includestage=1;"},
        {"blank ; blank", {" blank", "", "", "blank", "", "X", ""}, "blank,,includestage=1; blank"},
        {"BLANK", {"BLANK", "", "", "BLANK", "", "X", ""}, "BLANK,,includestage=1;BLANK"},
        {"kfm ;Jos\xE9", {"Jos\xE9", "", "", "kfm", "", "X", ""}, "kfm,,includestage=1;Jos\xE9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const CharRow row = ParseCharLine(c.line);
        EXPECT_EQ(row, c.row) << c.line << " read as nome '" << row.name << "' stage '" << row.stage
                              << "' order '" << row.order << "' def '" << row.def << "' music '"
                              << row.music << "' include '" << row.include << "' extra '"
                              << row.extra << "'";
        EXPECT_EQ(FormatCharLine(row), c.written) << c.line;
        // A written line reads back to the same row.
        EXPECT_EQ(FormatCharLine(ParseCharLine(c.written)), c.written) << c.line;
    }
}

// A stage row with parameters behind its file.
StageRow Training(const std::string& name = "Training", const std::string& params = ", order=1 ") {
    StageRow row{name, "stages/training.def"};
    row.params = params;
    return row;
}

// What each roster field can hold so that its row reads back as typed, and the row formatter,
// which never writes a line break whatever a field holds.
TEST(RosterFields, SeparatorsAndLineBreaksAFieldCannotHold) {
    const struct {
        const char* field;
        std::string value;
        bool stageRow;
        bool refused;
    } cases[] = {
        {"music", "sound/a.mp3", false, false},
        {"music", "a.mp3;evil", false, true},
        {"music", "a.mp3,order=9", false, true},
        {"stage", "a, order=9", false, true},
        {"def", "kfm,x", false, true},
        {"order", "1;2", false, true},
        {"extra", "exclude=1,slot", false, false},
        {"extra", "exclude=1;x", false, true},
        {"nome", "Kaito; the; first, one", false, false},
        {"nome", "Kaito\r", false, true},
        {"def", "x.def;y", true, true},
        {"def", "stages/x, y.def", true, true},
        {"nome", "Harbor; night", true, false},
        {"def", "a.def\n[Hidden]", true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!RosterFieldFault(c.field, c.value, c.stageRow).empty(), c.refused)
            << c.field << " " << c.value;

    CharRow row{"Kai\r\nto", "stages/x.def", "1", "kaito", "a.mp3\n[Hidden]", "X", ""};
    EXPECT_EQ(FormatCharLine(row),
              "kaito,stages/x.def,order=1,music=a.mp3 [Hidden],includestage=1;Kai  to");
    EXPECT_EQ(FormatStageLine(StageRow{"Harbor\n[Options]", "stages/h.def\r"}),
              "stages/h.def ;Harbor [Options]");
}

TEST(StageLine, NameAfterSemicolonOrTheWholeLine) {
    const struct {
        std::string line;
        StageRow row;
        std::string written;
    } cases[] = {
        {"stages/harbor.def ;Old Harbor",
         {"Old Harbor", "stages/harbor.def"},
         "stages/harbor.def;Old Harbor"},
        {"  stages/quarry.def;  Red Quarry  ",
         {"Red Quarry", "stages/quarry.def"},
         "stages/quarry.def;Red Quarry"},
        {" stages/bell.def ",
         {" stages/bell.def ", "stages/bell.def"},
         "stages/bell.def; stages/bell.def "},
        {"stages/bell.def;", {"", "stages/bell.def"}, "stages/bell.def;"},
        {"stages/training.def, order=1 ;Training", Training(),
         "stages/training.def, order=1 ;Training"},
        {"stages/training.def,order=1,x=2",
         Training("stages/training.def,order=1,x=2", ",order=1,x=2"),
         "stages/training.def,order=1,x=2;stages/training.def,order=1,x=2"},
        // No file before the first ",": no parameters, the text is the row's whole.
        {",order=1;X", {"X", ",order=1"}, ",order=1;X"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseStageLine(c.line), c.row) << c.line;
        EXPECT_EQ(FormatStageLine(ParseStageLine(c.line)), c.written) << c.line;
    }
}

// The one-line comments of the file are remarks; only ";" right in front of a row line whose
// character or stage is a plain path is a commented-out row.
TEST(CommentedOutRow, OnlyRowsBehindTheSemicolonCount) {
    const struct {
        std::string line;
        bool character;
        bool stage;
    } cases[] = {
        {";kfm, stages/kfm.def", true, false},
        {";kfm, stages/kfm.def, order=2, exclude=1 ;Kung Fu Man", true, false},
        {";kfm,", true, false},
        // A .def file alone counts in both tables: the section tells which it is.
        {";kfm/kfm.def", true, true},
        {";stages/kfm.def ;Kung Fu Stage", true, true},
        {";STAGES\\Old.DEF", true, true},
        {"; kfm, stages/kfm.def", false, false},  // a blank after ";": a remark
        {";kfm", false, false},                   // one word: as likely a remark
        {";Note, the bosses come last", false, false},
        {";see chars/readme.txt first", false, false},
        {";----------, ----", false, false},
        {";[Characters], x", false, false},
        {";order=1, x", false, false},
        {";\"kfm\", x", false, false},
        {";stages/kfm", false, false},
        {";", false, false},
        {";;kfm, x", false, false},
        {"kfm, stages/kfm.def", false, false},
        {"  ;kfm, stages/kfm.def", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsCommentedCharLine(c.line), c.character) << c.line;
        EXPECT_EQ(IsCommentedStageLine(c.line), c.stage) << c.line;
    }
}

// Headers as the engine takes them: blanks in front and a comment behind hide none, case does
// not count, the first section of each name holds the table, and a header of any other section
// ends the table.
TEST(SelectText, HeadersAsTheEngineReadsThem) {
    const struct {
        std::string text;
        std::vector<std::string> chars;
        std::vector<std::string> stages;
        std::string arcade1;
    } cases[] = {
        {"[Characters] ;list\nkfm\n[Options] ; max matches\narcade.maxmatches = 3\n",
         {"kfm"},
         {""},
         "3"},
        {"  [CHARACTERS]\nkfm\n\t[extrastages]   ;x\nstages/a.def\n",
         {"kfm"},
         {"stages/a.def"},
         "6"},
        {"kfm ;before any header\n[Characters]\na\n[Other]\nb\n[Characters]\nc\n",
         {"a"},
         {""},
         "6"},
        {"[Characters]\na\n[ExtraStages]\ns/a.def\n[Characters]\nb\n[ExtraStages]\ns/b.def\n",
         {"a"},
         {"s/a.def"},
         "6"},
        {"[ExtraStages]\ns/a.def\n[Characters]\nkfm\n", {"kfm"}, {"s/a.def"}, "6"},
        {"[Characters]\n[Options] ;x\nkfm\n", {""}, {""}, "6"},
        {"[Options]\narcade.maxmatches = 2\n[Options]\narcade.maxmatches = 9\n", {""}, {""}, "2"},
        // A byte-order mark left before a header inside the file by pieces joined together.
        {"\xEF\xBB\xBF[Characters]\nkfm\n\xEF\xBB\xBF[ExtraStages]\ns/a.def\n"
         " \xEF\xBB\xBF[Options]\narcade.maxmatches = 4\n",
         {"kfm"},
         {"s/a.def"},
         "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RosterModel roster = Read(c.text);
        EXPECT_EQ(Defs(roster.chars), c.chars);
        std::vector<std::string> stages;
        for (const StageRow& row : roster.stages)
            stages.push_back(row.def);
        EXPECT_EQ(stages, c.stages);
        EXPECT_EQ(roster.ArcadeMaxMatches[0], c.arcade1);
        // Whatever the file, a save right after the read gives it back.
        EXPECT_EQ(BuildSelectText(c.text, roster), c.text);
    }
}

// A roster as installations have them: LF line ends, headers in capitals and with comments,
// groups of rows with comments between them, a commented-out character, parameters of other
// engines, rows without includestage, sections the tool does not know, a last line without end.
const std::string kRoster =
    "; Roster of the tournament, \xE9t\xE9 2026\n"
    "[Options] ; max matches\n"
    "arcade.maxmatches = 5,2,1,0,0,0,0,0,0,0 ;groups\n"
    "team.maxmatches = 4,1,1,0,0,0,0,0,0,0\n"
    "\n"
    "[CHARACTERS] ;list\n"
    "; first group\n"
    "kaito, stages/harbor.def, order=1\n"
    "brenna/brenna.def, stages/quarry.def, includestage=0 ;Brenna\n"
    ";oswin, stages/belltower.def, order=2\n"
    "; second group\n"
    "zed, random, order=3, exclude=1, unlock=1 ;Zed\n"
    "kfm, stages/kfm.def, slot=2\n"
    "blank\n"
    "randomselect\n"
    "\n"
    "; end of the roster\n"
    "[Other]\n"
    "some line, x\n"
    "[ExtraStages]\n"
    "stages/harbor.def ;Old Harbor\n"
    ";stages/old.def\n"
    "; stages that can be picked\n"
    "stages/quarry.def\n"
    "stages/training.def, order=1 ;Training\n"
    "\n"
    "[StoryMode]\n"
    "name = intro";

// The text with line `index` (0 for the first) replaced.
std::string WithLine(const std::string& text, std::size_t index, const std::string& line) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < index; ++i)
        from = text.find('\n', from) + 1;
    const std::size_t to = std::min(text.find('\n', from), text.size());
    return text.substr(0, from) + line + text.substr(to);
}

TEST(RosterFixture, ReadsWhatTheEngineReads) {
    const RosterModel roster = Read(kRoster);
    EXPECT_EQ(Defs(roster.chars),
              (std::vector<std::string>{"kaito", "brenna/brenna.def", "oswin", "zed", "kfm",
                                        "blank", "randomselect"}));
    std::vector<bool> disabled;
    std::string includes;
    for (const CharRow& row : roster.chars) {
        disabled.push_back(row.disabled);
        includes += row.include;
    }
    EXPECT_EQ(disabled, (std::vector<bool>{false, false, true, false, false, false, false}));
    EXPECT_EQ(includes, "X XXXXX");
    EXPECT_EQ(roster.chars[2].order, "2");
    EXPECT_EQ(roster.chars[3].extra, "exclude=1,unlock=1");
    EXPECT_EQ(roster.chars[4].extra, "slot=2");
    EXPECT_EQ(roster.chars[0].source.lead, "; first group\n");
    EXPECT_EQ(roster.chars[3].source.lead, "; second group\n");
    EXPECT_EQ(roster.stages, (StageTable{{"Old Harbor", "stages/harbor.def"},
                                         {"stages/old.def", "stages/old.def", true},
                                         {"stages/quarry.def", "stages/quarry.def"},
                                         Training()}));
    EXPECT_EQ(roster.ArcadeMaxMatches[0], "5");
    EXPECT_EQ(roster.ArcadeMaxMatches[9], "0");
    EXPECT_EQ(roster.TeamMaxMatches[2], "1");
}

TEST(RosterFixture, SaveWithoutEditsGivesTheSameBytes) {
    EXPECT_EQ(BuildSelectText(kRoster, Read(kRoster)), kRoster);
    // Also when the model held another roster before the read.
    RosterModel roster =
        Read(Crlf("[Characters]\na\nb\nc\nd\ne\nf\ng\nh\n[Options]\n"
                  "arcade.maxmatches=1,1,1,1,1,1,1,1,1,1,1\n"));
    ParseSelectText(kRoster, roster);
    EXPECT_EQ(BuildSelectText(kRoster, roster), kRoster);
}

TEST(RosterFixture, OneEditChangesExactlyItsLine) {
    const struct {
        std::function<void(RosterModel&)> edit;
        std::size_t line;
        std::string written;
    } cases[] = {
        {[](RosterModel& r) { r.chars[0].name = "Kaito"; }, 7,
         "kaito,stages/harbor.def,order=1,includestage=1;Kaito"},
        {[](RosterModel& r) { r.chars[1].include = "X"; }, 8,
         "brenna/brenna.def,stages/quarry.def,includestage=1;Brenna"},
        {[](RosterModel& r) { r.chars[2].order = "4"; }, 9,
         ";oswin,stages/belltower.def,order=4,includestage=1;oswin"},
        {[](RosterModel& r) { r.chars[3].order = "4"; }, 11,
         "zed,random,order=4,includestage=1,exclude=1,unlock=1;Zed"},
        {[](RosterModel& r) { r.chars[6].music = "m.mp3"; }, 14,
         "randomselect,,music=m.mp3,includestage=1;randomselect"},
        {[](RosterModel& r) { r.stages[0].name = "Harbor"; }, 20, "stages/harbor.def;Harbor"},
        {[](RosterModel& r) { r.stages[3].def = "stages/gym.def"; }, 24,
         "stages/gym.def, order=1 ;Training"},
        {[](RosterModel& r) { r.ArcadeMaxMatches[0] = "6"; }, 2,
         "arcade.maxmatches=6,2,1,0,0,0,0,0,0,0;groups"},
        {[](RosterModel& r) { r.TeamMaxMatches[9] = "2"; }, 3,
         "team.maxmatches=4,1,1,0,0,0,0,0,0,2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        RosterModel roster = Read(kRoster);
        c.edit(roster);
        const std::string written = BuildSelectText(kRoster, roster);
        EXPECT_EQ(written, WithLine(kRoster, c.line, c.written));
        // What was written reads back as the model.
        const RosterModel back = Read(written);
        EXPECT_EQ(back.chars, roster.chars);
        EXPECT_EQ(back.stages, roster.stages);
        EXPECT_EQ(back.ArcadeMaxMatches, roster.ArcadeMaxMatches);
    }
}

TEST(RosterFixture, DisableAndEnableAreByteExact) {
    const struct {
        bool character;
        std::size_t row;
        std::size_t line;
        std::string written;  // the line once the row's state is turned
    } cases[] = {
        {true, 0, 7, ";kaito, stages/harbor.def, order=1"},
        {true, 2, 9, "oswin, stages/belltower.def, order=2"},
        {true, 3, 11, ";zed, random, order=3, exclude=1, unlock=1 ;Zed"},
        {true, 5, 13, ";blank,,includestage=1;"},  // one word alone would read as a remark
        {false, 0, 20, ";stages/harbor.def ;Old Harbor"},
        {false, 1, 21, "stages/old.def"},
        {false, 3, 24, ";stages/training.def, order=1 ;Training"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        RosterModel roster = Read(kRoster);
        const auto turn = [&](RosterModel& r) -> bool {
            const bool on = c.character ? r.chars[c.row].disabled : r.stages[c.row].disabled;
            if (c.character)
                return static_cast<bool>(on ? EnableRow(r.chars, c.row) : DisableRow(r.chars, c.row));
            return static_cast<bool>(on ? EnableRow(r.stages, c.row)
                                        : DisableRow(r.stages, c.row));
        };
        ASSERT_TRUE(turn(roster));
        const std::string once = BuildSelectText(kRoster, roster);
        EXPECT_EQ(once, WithLine(kRoster, c.line, c.written));
        // Read back, the row is the same entry in its new state; turned back, the file is again
        // what it was.
        RosterModel back = Read(once);
        EXPECT_EQ(back.chars, roster.chars);
        EXPECT_EQ(back.stages, roster.stages);
        ASSERT_TRUE(turn(roster));
        EXPECT_EQ(BuildSelectText(kRoster, roster), kRoster);
        ASSERT_TRUE(turn(back));
        EXPECT_EQ(Read(BuildSelectText(once, back)).chars, Read(kRoster).chars);
    }
}

TEST(RosterFixture, DisableRefusesRowsThatWouldReadBackAsRemarks) {
    CharTable chars = {CharRow{"A", "", "", "my fighter/a.def", "", "X", ""}, CharRow{}};
    EXPECT_FALSE(DisableRow(chars, 0));  // a blank inside the path
    EXPECT_FALSE(DisableRow(chars, 1));  // nothing in it
    EXPECT_FALSE(chars[0].disabled);
    EXPECT_FALSE(EnableRow(chars, 0));
    EXPECT_FALSE(DisableRow(chars, 5));
    CharTable empty{CharRow{}};
    EXPECT_FALSE(DisableRow(empty, 0));
}

int NoCase(std::string_view a, std::string_view b) {
    return AsciiLower(a).compare(AsciiLower(b));
}

const std::string kGroups =
    "[Characters]\n"
    "; c comment\n"
    "c, s.def\n"
    "; a comment\n"
    "a, s.def ;A\n"
    "; b comment\n"
    "b\n"
    "; trailing\n"
    "[ExtraStages]\n"
    "; first\n"
    "stages/a.def\n"
    "stages/b.def\n"
    "; trailing\n";

// The comment lines in front of a row are the row's: they move with it and stay when it goes.
TEST(RowComments, MoveWithTheirRowAndStayWhenItIsDeleted) {
    const struct {
        std::function<void(RosterModel&)> edit;
        std::string written;
    } cases[] = {
        {[](RosterModel& r) { SortRows(r.chars, r.selectedChar, false, NoCase); },
         "[Characters]\n; a comment\na, s.def ;A\n; b comment\nb\n; c comment\nc, s.def\n"
         "; trailing\n"},
        {[](RosterModel& r) {
             r.selectedChar = 2;
             MoveRowUp(r.chars, r.selectedChar, false);
             r.selectedStage = 1;
             MoveRowUp(r.stages, r.selectedStage);
         },
         "[Characters]\n; c comment\nc, s.def\n; b comment\nb\n; a comment\na, s.def ;A\n"
         "; trailing\n[ExtraStages]\nstages/b.def\n; first\nstages/a.def\n; trailing\n"},
        {[](RosterModel& r) {
             r.selectedChar = 1;
             DeleteRow(r.chars, r.selectedChar, false);
             r.selectedStage = 0;
             DeleteRow(r.stages, r.selectedStage);
         },
         "[Characters]\n; c comment\nc, s.def\n; a comment\n; b comment\nb\n; trailing\n"
         "[ExtraStages]\n; first\nstages/b.def\n; trailing\n"},
        {[](RosterModel& r) {
             r.selectedChar = 1;
             DeleteRow(r.chars, r.selectedChar, true);
         },
         "[Characters]\n; c comment\nc, s.def\n; a comment\n; b comment\nb\n; trailing\n"},
        // The last row deleted: its comments stay at the end of the table.
        {[](RosterModel& r) {
             r.selectedChar = 2;
             DeleteRow(r.chars, r.selectedChar, false);
             r.selectedStage = 1;
             DeleteRow(r.stages, r.selectedStage);
         },
         "[Characters]\n; c comment\nc, s.def\n; a comment\na, s.def ;A\n; b comment\n"
         "; trailing\n"},
        // Every row deleted: every comment stays.
        {[](RosterModel& r) {
             for (int i = 0; i < 3; ++i)
                 DeleteRow(r.chars, r.selectedChar, false);
             for (int i = 0; i < 2; ++i)
                 DeleteRow(r.stages, r.selectedStage);
         },
         "[Characters]\n; c comment\n; a comment\n; b comment\n; trailing\n"
         "[ExtraStages]\n; first\n; trailing\n"},
        // A new row goes in front of the comments of the row it pushes down.
        {[](RosterModel& r) {
             r.selectedChar = 1;
             InsertRow(r.chars, r.selectedChar, false, NewRandomRow());
             r.selectedStage = 0;
             InsertRow(r.stages, r.selectedStage, StageRow{"N", "stages/n.def"});
         },
         "[Characters]\n; c comment\nc, s.def\nrandomselect,,includestage=0;[ ? ]\n"
         "; a comment\na, s.def ;A\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        RosterModel roster = Read(kGroups);
        c.edit(roster);
        const std::string written = BuildSelectText(kGroups, roster);
        EXPECT_EQ(written.substr(0, c.written.size()), c.written);
        EXPECT_EQ(Defs(Read(written).chars), Defs(roster.chars));
    }
}

// The rows that the lock keeps still under an insert copy the row above the selection; the
// copy does not take its comments along, and a row the new one overwrites leaves its comments.
TEST(RowComments, InsertUnderTheLockRepeatsNoComment) {
    const std::string text = "[Characters]\n; a\na, s.def\n; space\nblank\n; b\nb, s.def\n";
    RosterModel roster = Read(text);
    roster.selectedChar = 1;
    InsertRow(roster.chars, roster.selectedChar, true, NewRandomRow());
    const std::string written = BuildSelectText(text, roster);
    EXPECT_EQ(written,
              "[Characters]\n; a\na, s.def\n; space\nrandomselect,,includestage=0;[ ? ]\n"
              "a, s.def\n; b\nb, s.def\n");
}

TEST(SelectText, LineEndsOfTheFile) {
    const struct {
        std::string text;
        std::function<void(RosterModel&)> edit;
        std::string written;
    } cases[] = {
        // A new row takes the file's line end; a file without any takes CR LF.
        {"[Characters]\nkfm\n", [](RosterModel& r) { r.chars.push_back(NewSpaceRow()); },
         "[Characters]\nkfm\nblank,,includestage=0;\n"},
        {"[Characters]", [](RosterModel& r) { r.chars = {NewSpaceRow()}; },
         "[Characters]\r\nblank,,includestage=0;\r\n"},
        {"[Characters]\r\nkfm", [](RosterModel& r) { r.chars.push_back(NewSpaceRow()); },
         "[Characters]\r\nkfm\r\nblank,,includestage=0;\r\n"},
        // A last row without end moved up gets the file's end; the new last one keeps its own.
        {"[Characters]\r\na\nb",
         [](RosterModel& r) {
             std::size_t s = 1;
             MoveRowUp(r.chars, s, false);
         },
         "[Characters]\r\nb\r\na\n"},
        // Every kept line keeps its own end, a lone CR included.
        {"[Characters]\r\na\rb\n[ExtraStages]\r\ns/a.def;A\n[Options]\rteam.maxmatches=2\r\n",
         [](RosterModel& r) { r.TeamMaxMatches[1] = "1"; },
         "[Characters]\r\na\rb\n[ExtraStages]\r\ns/a.def;A\n[Options]\r"
         "team.maxmatches=2,1,,,,,,,,\r\n"},
        // A mark in front stays, and a missing [Options] comes at the end only for an edit.
        {"\xEF\xBB\xBF[Characters]\nkfm\n", [](RosterModel& r) { r.ArcadeMaxMatches[0] = "7"; },
         "\xEF\xBB\xBF[Characters]\nkfm\n[Options]\narcade.maxmatches=7,1,0,0,0,0,0,0,0,0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        RosterModel roster = Read(c.text);
        EXPECT_EQ(BuildSelectText(c.text, roster), c.text);
        c.edit(roster);
        EXPECT_EQ(BuildSelectText(c.text, roster), c.written);
    }
}

TEST(SelectText, FirstStageRowWithEmptyNameIsNotTheEmptyTable) {
    const RosterModel roster = Read(Crlf("[ExtraStages]\nstages/a.def;\nstages/b.def ;B\n"));
    EXPECT_EQ(roster.stages, (StageTable{{"", "stages/a.def"}, {"B", "stages/b.def"}}));
}

// A read into a model that holds another roster gives what a read into a fresh model gives:
// nothing of the rows before stays, however many there were.
TEST(SelectText, ReadOverAnotherRoster_LeavesNothingOfIt) {
    const std::string before = Crlf(
        "[Characters]\nkfm, stages/a.def, order=2, music=m.mp3, includestage=1, x=1;Kung Fu\n"
        "b\nc\nd\n");
    const std::vector<std::string> texts = {
        Crlf("[Characters]\n,\nzed\n"),
        Crlf("[Characters]\nzed;Z\n"),
        Crlf("; no rows\n"),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        RosterModel roster = Read(before);
        ParseSelectText(text, roster);
        EXPECT_EQ(roster.chars, Read(text).chars);
    }
}

TEST(SelectText, FileWithoutSections_EmptyTablesAndNoRowsWritten) {
    const std::string text = Crlf("; nothing here\nkfm\n");
    RosterModel roster = Read(text);
    EXPECT_TRUE(CharTableEmpty(roster.chars));
    EXPECT_TRUE(StageTableEmpty(roster.stages));
    EXPECT_EQ(roster.ArcadeMaxMatches[0], "6");
    EXPECT_EQ(roster.TeamMaxMatches[0], "4");

    roster.chars = {CharRow{"K", "", "", "kfm", "", "X", ""}};
    roster.stages = {StageRow{"S", "stages/s.def"}};
    EXPECT_EQ(BuildSelectText(text, roster), text);
}

TEST(SelectText, EmptyTablesWriteHeadersOnly_BlankRowAmongOthersIsWritten) {
    const std::string text = Crlf("[Characters]\nkfm\n[ExtraStages]\ns.def\n[Options]\n");
    RosterModel roster = Read(text);
    roster.chars = {CharRow{}};
    roster.stages = {StageRow{}};
    EXPECT_EQ(BuildSelectText(text, roster), Crlf("[Characters]\n[ExtraStages]\n[Options]\n"));

    roster.chars = {CharRow{"A", "", "", "a", "", " ", ""}, CharRow{}};
    EXPECT_EQ(BuildSelectText(text, roster),
              Crlf("[Characters]\na,,includestage=0;A\n,,includestage=0;\n[ExtraStages]\n"
                   "[Options]\n"));
}

// A row line whose fields are all blank is a row too: it stays where it is. Alone it is the
// empty table's row, which the first row added replaces; its comments stay.
TEST(SelectText, BlankRowLineIsARow) {
    const std::string text = "[Characters]\n,,includestage=0\n; x\nkfm\n";
    const RosterModel roster = Read(text);
    EXPECT_EQ(Defs(roster.chars), (std::vector<std::string>{"", "kfm"}));
    EXPECT_EQ(BuildSelectText(text, roster), text);

    const std::string alone = "[Characters]\n; x\n,,includestage=0\n";
    RosterModel one = Read(alone);
    EXPECT_TRUE(CharTableEmpty(one.chars));
    EXPECT_EQ(BuildSelectText(alone, one), alone);
    std::size_t s = 0;
    InsertRow(one.chars, s, false, NewSpaceRow());
    EXPECT_EQ(BuildSelectText(alone, one), "[Characters]\n; x\nblank,,includestage=0;\n");
}

TEST(SelectText, MaxMatchesSplit) {
    const struct {
        std::string line;  // the [Options] line, or none
        std::vector<std::string> arcade;
    } cases[] = {
        {"", {"6", "1", "0", "0", "0", "0", "0", "0", "0", "0"}},
        {"arcade.maxmatches = 6,1,1", {"6", "1", "1", "", "", "", "", "", "", ""}},
        {"arcade.maxmatches = 6, 1", {"6", " 1", "", "", "", "", "", "", "", ""}},
        {"arcade.maxmatches =", {"", "", "", "", "", "", "", "", "", ""}},
        {"arcade.maxmatches = 1,2,3,4,5,6,7,8,9,10,11,12",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {"arcade.maxmatches = 6,1,0,0,0,0,0,0,0,0   ;groups",
         {"6", "1", "0", "0", "0", "0", "0", "0", "0", "0"}},
        {"arcade.maxmatches = 6,1 ;few", {"6", "1", "", "", "", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        const RosterModel roster = Read(Crlf("[Options]\n" + c.line + "\n"));
        EXPECT_EQ(std::vector<std::string>(roster.ArcadeMaxMatches.begin(),
                                           roster.ArcadeMaxMatches.end()),
                  c.arcade)
            << c.line;
    }
}

// A max-matches line is rewritten only when it no longer reads as the entries; a missing key
// is added only when the entries differ from the default a missing key reads as.
TEST(SelectText, MaxMatchesRewrittenOnlyWhenChanged) {
    const struct {
        std::string options;  // the [Options] section as in the file
        std::string arcade;   // the entries set, joined by ","; empty: none
        std::string written;
    } cases[] = {
        {"[Options]\narcade.maxmatches = 6,1,1 ;x\n", "",
         "[Options]\narcade.maxmatches = 6,1,1 ;x\n"},
        {"[Options]\narcade.maxmatches = 6,1,1 ;x\n", "6,1,1,,,,,,,",
         "[Options]\narcade.maxmatches = 6,1,1 ;x\n"},
        {"[Options]\narcade.maxmatches = 6,1,1   ;x\n", "6,1,1,,,,,,,2",
         "[Options]\narcade.maxmatches=6,1,1,,,,,,,2;x\n"},
        {"[Options]\narcade.maxmatches = 6,1,1\n", "6,1,1,,,,,,,2",
         "[Options]\narcade.maxmatches=6,1,1,,,,,,,2\n"},
        {"[Options]\nARCADE.MaxMatches=\"6,1\"\n", "6,1,,,,,,,,",
         "[Options]\nARCADE.MaxMatches=\"6,1\"\n"},
        {"[Options]\n", "6,1,0,0,0,0,0,0,0,0", "[Options]\n"},
        {"[Options]\n", "6,2,0,0,0,0,0,0,0,0",
         "[Options]\narcade.maxmatches=6,2,0,0,0,0,0,0,0,0\n"},
        {"[Options] ;x\n; y\n", "1,1,1,1,1,1,1,1,1,1",
         "[Options] ;x\narcade.maxmatches=1,1,1,1,1,1,1,1,1,1\n; y\n"},
        {"\xEF\xBB\xBF[Options]\narcade.maxmatches = 6,1\n", "6,2,,,,,,,,",
         "\xEF\xBB\xBF[Options]\narcade.maxmatches=6,2,,,,,,,,\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options + " set " + c.arcade);
        const std::string text = "[Characters]\nkfm\n" + c.options;
        RosterModel roster = Read(text);
        if (!c.arcade.empty()) {
            std::size_t k = 0, from = 0;
            for (std::size_t i = 0; i <= c.arcade.size(); ++i) {
                if (i == c.arcade.size() || c.arcade[i] == ',') {
                    roster.ArcadeMaxMatches[k++] = c.arcade.substr(from, i - from);
                    from = i + 1;
                }
            }
        }
        EXPECT_EQ(BuildSelectText(text, roster), "[Characters]\nkfm\n" + c.written);
    }
}

// The sample engine's roster: read, then written without edits, gives the same bytes.
TEST(SelectText, RoundTripOfRealisticFile) {
    TempFolder dir;
    dir.CopySampleEngine();
    const std::string text = dir.Read("data/select.def");
    const RosterModel roster = Read(text);
    ASSERT_EQ(roster.chars.size(), 9u);
    EXPECT_EQ(roster.chars[1].name, "brenna/brenna.def");
    EXPECT_EQ(roster.stages.size(), 3u);
    EXPECT_EQ(BuildSelectText(text, roster), text);
}

class SelectDefFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws.state.MugenPath = dir.Path();
        ws.state.SelectFile = "select.def ;roster";
    }

    TempFolder dir;
    Workspace ws;
};

TEST_F(SelectDefFileTest, RosterInMotifFolderWhenThere_ElseInData) {
    dir.Write("data/select.def", "[Characters]\nkfm\n");
    dir.Write("data/pack/select.def", "[Characters]\noswin\n");
    ws.state.MotifFolder = "pack/";
    ReadSelectDef(ws.state, ws.roster);
    EXPECT_EQ(ws.roster.chars[0].def, "oswin");

    ws.state.MotifFolder = "other/";
    ReadSelectDef(ws.state, ws.roster);
    EXPECT_EQ(ws.roster.chars[0].def, "kfm");
}

TEST_F(SelectDefFileTest, MissingRoster_ThrowsAndKeepsModel) {
    ws.roster.chars = {CharRow{"K", "", "", "kfm", "", " ", ""}};
    const std::string message =
        ErrorOf([&] { ReadSelectDef(ws.state, ws.roster); });
    EXPECT_EQ(message.rfind(ShownPath("data/select.def") + ": ", 0), 0u) << message;
    EXPECT_EQ(ws.roster.chars[0].def, "kfm");
}

TEST_F(SelectDefFileTest, WriteReplacesRosterInPlaceAndLeavesNoWorkFiles) {
    dir.Write("data/select.def", "[Characters]\nkfm\n[ExtraStages]\n");
    dir.Write("data/select.old", "stale");
    ReadSelectDef(ws.state, ws.roster);
    ws.roster.chars.push_back(CharRow{"O", "", "1", "oswin", "", "X", ""});
    WriteSelectDef(ws.state, ws.roster);
    EXPECT_EQ(dir.Read("data/select.def"),
              Crlf("[Characters]\nkfm\noswin,,order=1,includestage=1;O\n[ExtraStages]\n"));
    EXPECT_EQ(Entries(dir.Path("data")),
              std::vector<std::string>{"select.def"});
}

TEST_F(SelectDefFileTest, RefusedWrite_RosterUnchangedAndNoWorkFileLeft) {
    const std::string before = Crlf("[Characters]\nkfm\n");
    dir.Write("data/select.def", "[Characters]\nkfm\n");
    ReadSelectDef(ws.state, ws.roster);
    ws.roster.chars[0].def = "oswin";
    // The message names the file with the system's one separator, as the user reads paths.
    const std::string message = ShownPath("data/select.def") + ": Unable to write to " +
                                ShownPath(dir.Path() + "data/select.def") + ": Permission denied";

    stdfs::permissions(dir.Path("data/select.def"), stdfs::perms::owner_read);
    EXPECT_EQ(ErrorOf([&] { WriteSelectDef(ws.state, ws.roster); }), message);
    EXPECT_EQ(dir.Read("data/select.def"), before);
    EXPECT_EQ(Entries(dir.Path("data")),
              std::vector<std::string>{"select.def"});

    stdfs::permissions(dir.Path("data/select.def"), stdfs::perms::owner_all);
    stdfs::permissions(dir.Path("data"), stdfs::perms::owner_read | stdfs::perms::owner_exec);
    EXPECT_EQ(ErrorOf([&] { WriteSelectDef(ws.state, ws.roster); }), message);
    EXPECT_EQ(dir.Read("data/select.def"), before);
    stdfs::permissions(dir.Path("data"), stdfs::perms::owner_all);
    EXPECT_EQ(Entries(dir.Path("data")),
              std::vector<std::string>{"select.def"});
}

// A save that changes nothing leaves the file alone, its modification time included; a write
// that is refused even then would still say so.
TEST_F(SelectDefFileTest, UnchangedRosterIsNotWritten) {
    ws.state.MotifFolder = "pack/";
    dir.Write("data/pack/select.def", "[Characters]\nkfm ;K\n[Options]\narcade.maxmatches = 1\n");
    ReadSelectDef(ws.state, ws.roster);
    const stdfs::path file = dir.Path("data/pack/select.def");
    const auto old = test::PastStamp(std::chrono::hours(24));
    stdfs::last_write_time(file, old);
    stdfs::permissions(file, stdfs::perms::owner_read);
    EXPECT_NO_THROW(WriteSelectDef(ws.state, ws.roster));
    EXPECT_EQ(stdfs::last_write_time(file), old);

    ws.roster.chars[0].name = "Kung Fu Man";
    EXPECT_EQ(ErrorOf([&] { WriteSelectDef(ws.state, ws.roster); }),
              ShownPath("data/pack/select.def") + ": Unable to write to " +
                  ShownPath(dir.Path() + "data/pack/select.def") + ": Permission denied");
    stdfs::permissions(file, stdfs::perms::owner_all);
    WriteSelectDef(ws.state, ws.roster);
    EXPECT_EQ(dir.Read("data/pack/select.def"),
              Crlf("[Characters]\nkfm,,includestage=1;Kung Fu Man\n[Options]\n"
                   "arcade.maxmatches = 1\n"));
}

TEST_F(SelectDefFileTest, MotifWithoutRosterFile_EmptiesTablesAndWritesNothing) {
    dir.Write("data/select.def", "[Characters]\nkfm\n");
    ReadSelectDef(ws.state, ws.roster);
    ws.state.SelectFile = "";
    ReadSelectDef(ws.state, ws.roster);
    EXPECT_TRUE(CharTableEmpty(ws.roster.chars));
    EXPECT_NO_THROW(WriteSelectDef(ws.state, ws.roster));
    EXPECT_EQ(dir.Read("data/select.def"), Crlf("[Characters]\nkfm\n"));
}

}  // namespace
}  // namespace kdr

#include "roster/select_def.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/error.h"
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
        CharRow row;  // nome, stage, order, def, music, include, extra
        std::string written;
    } cases[] = {
        {"kfm", {"kfm", "", "", "kfm", "", " ", ""}, "kfm,,includestage=0;kfm"},
        {"kfm, stages/kfm.def, order=3, includestage=1 ;The fighter",
         {"The fighter", "stages/kfm.def", "3", "kfm", "", "X", ""},
         "kfm,stages/kfm.def,order=3,includestage=1;The fighter"},
        {"kfm ;Kung Fu Man",
         {"Kung Fu Man", "", "", "kfm", "", " ", ""},
         "kfm,,includestage=0;Kung Fu Man"},
        {"kfm ;Name, x", {"Name, x", "", "", "kfm", "", " ", ""}, "kfm,,includestage=0;Name, x"},
        {"blank", {"", "", "", "blank", "", " ", ""}, "blank,,includestage=0;"},
        {"randomselect",
         {"randomselect", "", "", "randomselect", "", " ", ""},
         "randomselect,,includestage=0;randomselect"},
        // Blanks around "=", as the engine's documentation writes its parameters.
        {"kfm, stages/kfm.def, order = 2",
         {"kfm", "stages/kfm.def", "2", "kfm", "", " ", ""},
         "kfm,stages/kfm.def,order=2,includestage=0;kfm"},
        {"kfm, stages/kfm.def, includestage= 1",
         {"kfm", "stages/kfm.def", "", "kfm", "", "X", ""},
         "kfm,stages/kfm.def,includestage=1;kfm"},
        {"kfm,s.def,MUSIC = \"sound/a b.mp3\" ,Order=4;K",
         {"K", "s.def", "4", "kfm", "sound/a b.mp3", " ", ""},
         "kfm,s.def,order=4,music=sound/a b.mp3,includestage=0;K"},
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
        // Unknown parameters and parts without "=" stay with the row, in their order.
        {"kfm, stages/kfm.def, hidden=1",
         {"kfm", "stages/kfm.def", "", "kfm", "", " ", "hidden=1"},
         "kfm,stages/kfm.def,includestage=0,hidden=1;kfm"},
        {"kfm, s.def, bonus = 1 , order=1, unlock, ,",
         {"kfm", "s.def", "1", "kfm", "", " ", "bonus = 1,unlock"},
         "kfm,s.def,order=1,includestage=0,bonus = 1,unlock;kfm"},
        // A parameter in the stage's place is the stage, as the engine takes it.
        {"kfm, order=1",
         {"kfm", "order=1", "", "kfm", "", " ", ""},
         "kfm,order=1,includestage=0;kfm"},
        {"\"kfm\" , \"stages/x.def\"",
         {"kfm", "stages/x.def", "", "kfm", "", " ", ""},
         "kfm,stages/x.def,includestage=0;kfm"},
        // The placeholder names give an empty name; a name only looking like one stays.
        {"blank ;space", {"", "", "", "blank", "", " ", ""}, "blank,,includestage=0;"},
        {"blank ;espa\xE7o", {"", "", "", "blank", "", " ", ""}, "blank,,includestage=0;"},
        {"empty", {"", "", "", "empty", "", " ", ""}, "empty,,includestage=0;"},
        {".", {"", "", "", ".", "", " ", ""}, ".,,includestage=0;"},
        {"blank ; blank", {" blank", "", "", "blank", "", " ", ""}, "blank,,includestage=0; blank"},
        {"BLANK", {"BLANK", "", "", "BLANK", "", " ", ""}, "BLANK,,includestage=0;BLANK"},
        {"kfm ;Jos\xE9", {"Jos\xE9", "", "", "kfm", "", " ", ""}, "kfm,,includestage=0;Jos\xE9"},
    };
    for (const auto& c : cases) {
        const CharRow row = ParseCharLine(c.line);
        EXPECT_EQ(row, c.row) << c.line << " read as nome '" << row.nome << "' stage '" << row.stage
                              << "' order '" << row.order << "' def '" << row.def << "' music '"
                              << row.music << "' include '" << row.include << "' extra '"
                              << row.extra << "'";
        EXPECT_EQ(FormatCharLine(row), c.written) << c.line;
        // A written line reads back to the same row.
        EXPECT_EQ(FormatCharLine(ParseCharLine(c.written)), c.written) << c.line;
    }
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseStageLine(c.line), c.row) << c.line;
        EXPECT_EQ(FormatStageLine(ParseStageLine(c.line)), c.written) << c.line;
    }
}

TEST(SelectText, HeadersAndSectionState) {
    const RosterModel roster =
        Read(Crlf("kfm ;before any header\n"
                  "[characters]\n"
                  "a\n"
                  "  ; a comment\n"
                  "\t\n"
                  "[Characters] ;not a header\n"
                  " [ExtraStages]\n"
                  "[Other]\n"
                  "b\n"
                  "[EXTRASTAGES]   \n"
                  "stages/x.def ;X\n"
                  "[Options]\n"
                  "c\n"));
    EXPECT_EQ(Defs(roster.chars),
              (std::vector<std::string>{"a", "[Characters]", "[ExtraStages]", "[Other]", "b"}));
    ASSERT_EQ(roster.stages.size(), 1u);
    EXPECT_EQ(roster.stages[0], (StageRow{"X", "stages/x.def"}));
}

TEST(SelectText, RepeatedAndReversedHeadersAreNoRowsAndSaveStaysStable) {
    const std::string text = Crlf(
        "[ExtraStages]\n"
        "stages/a.def ;A\n"
        "[Characters]\n"
        "kfm\n"
        "[Characters]\n"
        "; second part\n"
        "oswin\n");
    const RosterModel roster = Read(text);
    EXPECT_EQ(Defs(roster.chars), (std::vector<std::string>{"kfm", "oswin"}));
    EXPECT_EQ(roster.stages, (StageTable{{"A", "stages/a.def"}}));

    const std::string once = BuildSelectText(text, roster);
    EXPECT_EQ(once, Crlf("[ExtraStages]\n"
                         "stages/a.def;A\n"
                         "[Characters]\n"
                         "kfm,,includestage=0;kfm\n"
                         "oswin,,includestage=0;oswin\n"
                         "[Characters]\n"
                         "; second part\n"
                         "[Options]\n"
                         "arcade.maxmatches=6,1,0,0,0,0,0,0,0,0\n"
                         "team.maxmatches=4,1,0,0,0,0,0,0,0,0\n"));
    EXPECT_EQ(BuildSelectText(once, Read(once)), once);
}

// "[Options] ;x" is a row here, not a header, while the definition-file rules would take it for
// the [Options] section: the max-matches keys must still go to the recognised one.
TEST(SelectText, HeaderLikeRow_MaxMatchesGoToTheRecognisedOptions) {
    const std::string text = Crlf(
        "[Characters]\n"
        "[Options] ;x\n"
        "kfm\n"
        "[Options]\n"
        "arcade.maxmatches=1\n");
    const RosterModel roster = Read(text);
    ASSERT_EQ(Defs(roster.chars), (std::vector<std::string>{"[Options]", "kfm"}));
    const std::string once = BuildSelectText(text, roster);
    EXPECT_EQ(once, Crlf("[Characters]\n"
                         "[Options],,includestage=0;x\n"
                         "kfm,,includestage=0;kfm\n"
                         "[Options]\n"
                         "arcade.maxmatches=1,a,a,a,a,a,a,a,a,a\n"
                         "team.maxmatches=4,1,0,0,0,0,0,0,0,0\n"));
    EXPECT_EQ(Read(once).chars, roster.chars);

    // Without a recognised [Options] the keys go into a new one at the end.
    const std::string bare = Crlf("[Characters]\n[Options] ;x\n");
    EXPECT_EQ(BuildSelectText(bare, Read(bare)),
              Crlf("[Characters]\n[Options],,includestage=0;x\n[Options]\n"
                   "arcade.maxmatches=6,1,0,0,0,0,0,0,0,0\nteam.maxmatches=4,1,0,0,0,0,0,0,0,0\n"));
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
    EXPECT_EQ(BuildSelectText(text, roster),
              Crlf("; nothing here\nkfm\n[Options]\narcade.maxmatches=6,1,0,0,0,0,0,0,0,0\n"
                   "team.maxmatches=4,1,0,0,0,0,0,0,0,0\n"));
}

TEST(SelectText, EmptyTablesWriteHeadersOnly_BlankRowAmongOthersIsWritten) {
    const std::string text = Crlf("[Characters]\nkfm\n[ExtraStages]\ns.def\n[Options]\n");
    RosterModel roster = Read(text);
    roster.chars = {CharRow{}};
    roster.stages = {StageRow{}};
    const std::string options =
        "[Options]\narcade.maxmatches=6,1,0,0,0,0,0,0,0,0\nteam.maxmatches=4,1,0,0,0,0,0,0,0,0\n";
    EXPECT_EQ(BuildSelectText(text, roster), Crlf("[Characters]\n[ExtraStages]\n" + options));

    roster.chars = {CharRow{"A", "", "", "a", "", " ", ""}, CharRow{}};
    EXPECT_EQ(
        BuildSelectText(text, roster),
        Crlf("[Characters]\na,,includestage=0;A\n,,includestage=0;\n[ExtraStages]\n" + options));
}

TEST(SelectText, MaxMatchesSplit) {
    const struct {
        std::string line;  // the [Options] line, or none
        std::vector<std::string> arcade;
    } cases[] = {
        {"", {"6", "1", "0", "0", "0", "0", "0", "0", "0", "0"}},
        {"arcade.maxmatches = 6,1,1", {"6", "1", "1", "a", "a", "a", "a", "a", "a", "a"}},
        {"arcade.maxmatches = 6, 1", {"6", " 1", "a", "a", "a", "a", "a", "a", "a", "a"}},
        {"arcade.maxmatches =", {"", "a", "a", "a", "a", "a", "a", "a", "a", "a"}},
        {"arcade.maxmatches = 1,2,3,4,5,6,7,8,9,10,11,12",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {"arcade.maxmatches = 6,1,0,0,0,0,0,0,0,0 ;groups",
         {"6", "1", "0", "0", "0", "0", "0", "0", "0", "0 ;groups"}},
        {"arcade.maxmatches = 6,1 ;few", {"6", "1 ;few", "a", "a", "a", "a", "a", "a", "a", "a"}},
    };
    for (const auto& c : cases) {
        const RosterModel roster = Read(Crlf("[Options]\n" + c.line + "\n"));
        EXPECT_EQ(std::vector<std::string>(roster.ArcadeMaxMatches.begin(),
                                           roster.ArcadeMaxMatches.end()),
                  c.arcade)
            << c.line;
    }
}

// The sample engine's roster: read, then written without edits, gives exactly what the rules
// predict; a second pass changes nothing.
TEST(SelectText, RoundTripOfRealisticFile) {
    TempFolder dir;
    dir.CopySampleEngine();
    const std::string text = dir.Read("data/select.def");
    const RosterModel roster = Read(text);
    ASSERT_EQ(roster.chars.size(), 9u);
    EXPECT_EQ(roster.chars[1].nome, "brenna/brenna.def");
    EXPECT_EQ(roster.stages.size(), 3u);

    const std::string expected = Crlf(
        "; Character and stage selection list\n"
        ";\n"
        "; [Characters]: one character per line, in the order of the select grid.\n"
        ";   folder or folder/file.def, stage, order=n, music=file, includestage=0/1\n"
        ";   A comment behind the line is the name shown in lists.\n"
        ";   \"randomselect\" is the random cell, \"blank\" leaves a cell empty.\n"
        "\n"
        "[Characters]\n"
        "kaito,stages/harbor.def,order=1,music=sound/harbor.mp3,includestage=1;Kaito\n"
        "brenna/brenna.def,stages/quarry.def,order=1,includestage=1;brenna/brenna.def\n"
        "oswin,random,order=2,includestage=0;oswin\n"
        "blank,,includestage=0;\n"
        "randomselect,,includestage=0;randomselect\n"
        "brenna/brenna.def,stages/harbor.def,order=1,includestage=0;Brenna (harbor)\n"
        "kaito,random,includestage=0;kaito\n"
        "blank,,includestage=0;\n"
        "oswin,stages/belltower.def,order=3,music=sound/belltower.mid,includestage=1;"
        "Oswin (boss)\n"
        "\n"
        "; second row\n"
        "\n"
        "[ExtraStages]\n"
        "stages/harbor.def;Old Harbor\n"
        "stages/quarry.def;Red Quarry\n"
        "stages/belltower.def;stages/belltower.def\n"
        "; stages that can be picked in versus mode\n"
        "\n"
        "[Options]\n"
        "; Matches of each order group in arcade mode, groups 1 to 10.\n"
        "arcade.maxmatches=6,1,1,0,0,0,0,0,0,0\n"
        "team.maxmatches=4,1,1,0,0,0,0,0,0,0\n");
    const std::string written = BuildSelectText(text, roster);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(BuildSelectText(written, Read(written)), expected);
}

TEST(SelectText, LineEndsAndOtherSectionsKept) {
    // LF ends, a lone CR, a last line without end, a mark in front, a section after the stages
    // with its keys in place, a high byte kept as it is.
    const std::string text =
        "\xEF\xBB\xBF[Characters]\nkfm ;K\xE9\rkaito\n[ExtraStages]\r\n[Options]\r\n"
        "team.maxmatches = 2 ;t\r\nx = 1\r\n[Mine]\r\nkey = value";
    const std::string written = BuildSelectText(text, Read(text));
    EXPECT_EQ(written,
              "\xEF\xBB\xBF[Characters]\r\nkfm,,includestage=0;K\xE9\r\n"
              "kaito,,includestage=0;kaito\r\n[ExtraStages]\r\n"
              "[Options]\r\nteam.maxmatches=2 ;t,t,t,t,t,t,t,t,t,t\r\nx = 1\r\n"
              "arcade.maxmatches=6,1,0,0,0,0,0,0,0,0\r\n[Mine]\r\nkey = value\r\n");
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
    ReadSelectDef(ws);
    EXPECT_EQ(ws.roster.chars[0].def, "oswin");
    EXPECT_EQ(ws.backups.select, dir.Path() + "data\\pack/backup (select.def).txt");
    EXPECT_TRUE(dir.Exists("data/pack/backup (select.def).txt"));

    ws.state.MotifFolder = "other/";
    ReadSelectDef(ws);
    EXPECT_EQ(ws.roster.chars[0].def, "kfm");
    EXPECT_EQ(ws.backups.select, dir.Path() + "data\\backup (select.def).txt");
}

TEST_F(SelectDefFileTest, BackupMadeOnceWithTheOptionAndAlwaysNamedSelectDef) {
    ws.state.SelectFile = "roster.txt";
    dir.Write("data/roster.txt", "[Characters]\nkfm\n");
    ws.options.Backup = false;
    ReadSelectDef(ws);
    EXPECT_FALSE(dir.Exists("data/backup (select.def).txt"));
    EXPECT_EQ(ws.backups.select, dir.Path() + "data\\backup (select.def).txt");

    ws.options.Backup = true;
    ReadSelectDef(ws);
    EXPECT_EQ(dir.Read("data/backup (select.def).txt"), Crlf("[Characters]\nkfm\n"));
    dir.Write("data/roster.txt", "[Characters]\noswin\n");
    ReadSelectDef(ws);
    EXPECT_EQ(dir.Read("data/backup (select.def).txt"), Crlf("[Characters]\nkfm\n"));
}

TEST_F(SelectDefFileTest, MissingRoster_ThrowsAndKeepsModelAfterTheBackupStep) {
    ws.roster.chars = {CharRow{"K", "", "", "kfm", "", " ", ""}};
    const std::string message = ErrorOf([&] { ReadSelectDef(ws); });
    EXPECT_NE(message.find("select.def"), std::string::npos) << message;
    EXPECT_EQ(ws.roster.chars[0].def, "kfm");
    EXPECT_EQ(ws.backups.select, dir.Path() + "data\\backup (select.def).txt");
}

TEST_F(SelectDefFileTest, WriteReplacesRosterInPlaceAndLeavesNoWorkFiles) {
    dir.Write("data/select.def", "[Characters]\nkfm\n[ExtraStages]\n");
    dir.Write("data/select.old", "stale");
    ReadSelectDef(ws);
    ws.roster.chars.push_back(CharRow{"O", "", "1", "oswin", "", "X", ""});
    WriteSelectDef(ws);
    EXPECT_EQ(dir.Read("data/select.def"),
              Crlf("[Characters]\nkfm,,includestage=0;kfm\noswin,,order=1,includestage=1;O\n"
                   "[ExtraStages]\n[Options]\narcade.maxmatches=6,1,0,0,0,0,0,0,0,0\n"
                   "team.maxmatches=4,1,0,0,0,0,0,0,0,0\n"));
    EXPECT_EQ(Entries(dir.Path("data")),
              (std::vector<std::string>{"backup (select.def).txt", "select.def"}));
}

TEST_F(SelectDefFileTest, RefusedWrite_RosterUnchangedAndNoWorkFileLeft) {
    const std::string before = Crlf("[Characters]\nkfm\n");
    dir.Write("data/select.def", "[Characters]\nkfm\n");
    ReadSelectDef(ws);
    ws.roster.chars[0].def = "oswin";
    const std::string roster = dir.Path() + "data\\select.def";

    stdfs::permissions(dir.Path("data/select.def"), stdfs::perms::owner_read);
    EXPECT_EQ(ErrorOf([&] { WriteSelectDef(ws); }), "Unable to write to " + roster);
    EXPECT_EQ(dir.Read("data/select.def"), before);
    EXPECT_EQ(Entries(dir.Path("data")),
              (std::vector<std::string>{"backup (select.def).txt", "select.def"}));

    stdfs::permissions(dir.Path("data/select.def"), stdfs::perms::owner_all);
    stdfs::permissions(dir.Path("data"), stdfs::perms::owner_read | stdfs::perms::owner_exec);
    EXPECT_EQ(ErrorOf([&] { WriteSelectDef(ws); }), "Unable to write to " + roster);
    EXPECT_EQ(dir.Read("data/select.def"), before);
    stdfs::permissions(dir.Path("data"), stdfs::perms::owner_all);
    EXPECT_EQ(Entries(dir.Path("data")),
              (std::vector<std::string>{"backup (select.def).txt", "select.def"}));
}

TEST_F(SelectDefFileTest, MotifWithoutRosterFile_EmptiesTablesAndWritesNothing) {
    dir.Write("data/select.def", "[Characters]\nkfm\n");
    ReadSelectDef(ws);
    ws.state.SelectFile = "";
    ReadSelectDef(ws);
    EXPECT_TRUE(CharTableEmpty(ws.roster.chars));
    EXPECT_EQ(ws.backups.select, "");
    EXPECT_NO_THROW(WriteSelectDef(ws));
    EXPECT_EQ(dir.Read("data/select.def"), Crlf("[Characters]\nkfm\n"));
}

}  // namespace
}  // namespace kdr

/*
 * Checks the JSON that DumpWorkspace makes of a workspace. The first test fills the roster by
 * hand; the second parses a select.def text and lets the dump look up names in .def files on disk.
 * Texts come out as UTF-8 whatever code page they were held in, so the expected strings are UTF-8
 * bytes.
 */
#include <gtest/gtest.h>

#include "app/workspace.h"
#include "cli/dump.h"
#include "roster/select_def.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

TEST(RosterDump, TablesAsTheModelHoldsThemAndTheBackupPath) {
    Workspace ws;
    ws.roster.chars = {CharRow{"Jos\xE9", "random", "1", "kfm", "m.mp3", "X", "hidden=1"}};
    ws.roster.ArcadeMaxMatches[0] = "6";
    ws.backups.select = "/m/data/backup (select.def).txt";
    const auto json = DumpWorkspace(ws, std::nullopt);
    EXPECT_EQ(
        json["roster"]["chars"].dump(),
        "[{\"nome\":\"Jos\xC3\xA9\",\"stage\":\"random\",\"order\":\"1\",\"def\":\"kfm\","
        "\"music\":\"m.mp3\",\"include\":\"X\",\"extra\":\"hidden=1\",\"shown\":\"Jos\xC3\xA9\"}]");
    // A new Workspace already holds one empty stage row.
    EXPECT_EQ(json["roster"]["stages"].dump(), "[{\"nome\":\"\",\"def\":\"\",\"shown\":\"\"}]");
    // Ten entries are dumped although just the first was set.
    EXPECT_EQ(json["roster"]["arcade"].size(), 10u);
    EXPECT_EQ(json["roster"]["arcade"][0], "6");
    EXPECT_EQ(json["roster"]["team"].size(), 10u);
    EXPECT_EQ(json["backups"]["select"], "/m/data/backup (select.def).txt");
}

// A roster written in Shift-JIS with characters from Japan, China and Taiwan: every text in
// the code page of its own file, and each row's `shown` name, its own or its .def's.
TEST(RosterDump, TextsInTheirFilesCodePagesAndTheShownNames) {
    test::TempFolder dir;
    dir.Write("chars/kyo/kyo.def",
              "[Info]\nname = \"Kyo\"\ndisplayname = \"\x91\x90\x93\xE3\x8B\x9E\"\n"
              "author = \"\x82\xE4\x82\xA4\x82\xAB\"\n");
    dir.Write("chars/iori/iori.def",
              "[Info]\nname = \"\xB0\xCB\xC9\xF1\xE2\xD6 (\xD6\xD0\xCE\xC4\xB0\xE6)\"\n");
    dir.Write("chars/plain/plain.def", "[Info]\nname = \"Plain\"\n");
    // The same three characters as in kyo.def, here in Big5, so both must give the same UTF-8
    // text.
    dir.Write("stages/tower.def",
              "[Info]\nname = \"\xAF\xF3\xEEK\xA8\xCA\"\nauthor = \"\xA4p\xA9\xFA\"\n");
    Workspace ws;
    // Must be set before the dump, which finds the .def files under this folder.
    ws.state.MugenPath = dir.Path();
    // The literal breaks after \x83 because a hex escape takes in every hex digit that follows,
    // and C is one. No code page is passed, so it has to be worked out from the text.
    ParseSelectText(test::Crlf("; \x83L\x83\x83\x83\x89\x83N\x83^\x81[\n[Characters]\nkyo\n"
                               "iori, stages/tower.def\nplain ;\x83J\x83"
                               "C\x83g\nmissing\n"
                               "[ExtraStages]\nstages/tower.def\nstages/tower.def ;\x8D`\n"),
                    ws.roster);
    const auto json = DumpWorkspace(ws, std::nullopt);
    const auto& roster = json["roster"];
    EXPECT_EQ(roster["codePage"], "Shift-JIS");
    const struct {
        const char* name;
        const char* shown;
    } chars[] = {
        {"kyo", "\xE8\x8D\x89\xE8\x96\x99\xE4\xBA\xAC"},
        {"iori", "\xE5\x85\xAB\xE7\xA5\x9E\xE5\xBA\xB5 (\xE4\xB8\xAD\xE6\x96\x87\xE7\x89\x88)"},
        {"\xE3\x82\xAB\xE3\x82\xA4\xE3\x83\x88", "\xE3\x82\xAB\xE3\x82\xA4\xE3\x83\x88"},
        {"missing", "missing"},
    };
    // A wrong count must stop the test, since the loop reads four rows by index.
    ASSERT_EQ(roster["chars"].size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(roster["chars"][i]["nome"], chars[i].name);
        EXPECT_EQ(roster["chars"][i]["shown"], chars[i].shown);
    }
    // This row has no comment, so the name comes from tower.def; the next row names the same file,
    // but its comment wins.
    EXPECT_EQ(roster["stages"][0]["shown"], "\xE8\x8D\x89\xE8\x96\x99\xE4\xBA\xAC");
    EXPECT_EQ(roster["stages"][1]["nome"], "\xE6\xB8\xAF");
    EXPECT_EQ(roster["stages"][1]["shown"], "\xE6\xB8\xAF");
}

}  // namespace
}  // namespace kdr

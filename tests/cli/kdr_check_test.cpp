#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "bench/sprite_writer.h"
#include "cli/kdr_run.h"
#include "platform/codepage.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

using test::KdrRun;
using test::RunKdr;

// The sample engine with the characters' sprite files, so that every file it names exists.
class KdrCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy comes first, and the sprite files are then added to its character folders.
        // Without them the check would have missing files to report in every test.
        dir.CopySampleEngine();
        for (const char* c : {"brenna", "kaito", "oswin"})
            dir.Write(std::string("chars/") + c + "/" + c + ".sff",
                      sprite_writer::TinyPortraitFile(), false);
    }
    test::TempFolder dir;
};

TEST_F(KdrCheckTest, CleanInstallation_ExitsZeroAndSaysNothingButItsNotes) {
    // The sample names brenna, kaito and oswin twice each, with other stages: notes only.
    const KdrRun run = RunKdr(dir.Path(), "check");
    // Notes alone do not change the exit code.
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(run.out.find(": error:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("0 errors, 0 warnings, 3 notes\n"), std::string::npos) << run.out;
    EXPECT_FALSE(dir.Exists("kdr.ini")) << "a check writes nothing";
    EXPECT_FALSE(dir.Exists("data/backup (select.def).txt")) << "a check writes nothing";

    // The new roster names each character once, in three spellings: a bare folder, a path with a
    // backslash and one with a slash. All three must be found, and no duplicate is left to note.
    dir.Write("data/select.def",
              "[Characters]\nkaito\nbrenna\\brenna.def\noswin/oswin.def\n[Options]\n");
    const KdrRun quiet = RunKdr(dir.Path(), "check");
    EXPECT_EQ(quiet.code, 0);
    // With no findings even the line of counts is left out, while the JSON form still prints an
    // empty list, so its output can always be parsed.
    EXPECT_EQ(quiet.out, "") << "nothing to say";
    EXPECT_EQ(RunKdr(dir.Path(), "check --json").out, "[]\n");
}

TEST_F(KdrCheckTest, Problems_OneLineEachWithFileAndLineThenTheCounts) {
    std::filesystem::remove(dir.Path("chars/kaito/kaito.cmd"));
    std::filesystem::remove(dir.Path("stages/quarry.def"));
    std::filesystem::remove(dir.Path("sound/harbor.mp3"));
    const KdrRun run = RunKdr(dir.Path(), "check");
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.out,
              "chars/kaito/kaito.def:11: error: cmd file chars/kaito/kaito.cmd is missing\n"
              "data/select.def:10: error: stage stages/quarry.def is missing\n"
              "data/select.def:24: error: stage stages/quarry.def is missing\n"
              "data/select.def:9: warning: music sound/harbor.mp3 is missing\n"
              "data/select.def:16: note: chars/brenna/brenna.def is in the roster already at "
              "line 10\n"
              "data/select.def:17: note: chars/kaito/kaito.def is in the roster already at line "
              "9\n"
              "data/select.def:19: note: chars/oswin/oswin.def is in the roster already at line "
              "11\n"
              "3 errors, 1 warning, 3 notes\n");

    const KdrRun json = RunKdr(dir.Path(), "check --json");
    EXPECT_EQ(json.code, 3);
    const auto list = nlohmann::json::parse(json.out);
    // The list holds the 4 findings and the 3 notes, but no entry for the counts.
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0]["file"], "chars/kaito/kaito.def");
    EXPECT_EQ(list[0]["line"], 11);
    EXPECT_EQ(list[0]["severity"], "error");
    EXPECT_EQ(list[0]["kind"], "missing-char-file");
    EXPECT_EQ(list[0]["row"]["table"], "chars");
    EXPECT_EQ(list[0]["row"]["index"], 0);
    EXPECT_EQ(list[0]["row"]["def"], "kaito");
    EXPECT_EQ(list[2]["row"]["table"], "stages") << "the extra stage's row";
    EXPECT_EQ(list[2]["row"]["index"], 1);
}

// The grid's rules as the health check has them: rows past a 1.x grid are notes, cells the
// roster fills off the screen a warning naming the keys.
TEST_F(KdrCheckTest, TheGridThatHoldsTheRoster) {
    dir.Write("data/select.def",
              "[Characters]\nkaito\nbrenna\\brenna.def\noswin/oswin.def\n[Options]\n");
    std::string system = dir.Read("data/system.def");
    system.replace(system.find("columns = 5"), 11, "columns = 1");
    system.replace(system.find("cell.size = 27,27"), 17, "cell.size = 27,60");
    dir.Write("data/system.def", system, false);
    // Two rows of one column: the third row lies past the grid. In steps of 62 from y 170 the
    // second cell starts at 232, cut by the screen's edge but seen.
    KdrRun run = RunKdr(dir.Path(), "check");
    EXPECT_NE(run.out.find("warning: row 3 lies beyond the 2 cells of the select grid"),
              std::string::npos)
        << run.out;

    system.replace(system.find("[Info]\r\n"), 8, "[Info]\r\nlocalcoord = 320,240\r\n");
    system.replace(system.find("cell.size = 27,60"), 17, "cell.size = 27,80");
    dir.Write("data/system.def", system, false);
    // In steps of 82 the second cell starts at 252, below the screen.
    run = RunKdr(dir.Path(), "check");
    EXPECT_NE(run.out.find("note: row 3 lies beyond the 2 cells of the select grid"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("data/system.def:80: warning: cell.size = 27,80 and cell.spacing = 2 "
                           "(from pos = 90,170) put 1 of the 2 cells the roster fills off the "
                           "320x240 screen\n"),
              std::string::npos)
        << run.out;
}

// The list speaks the language of kdr.ini, in UTF-8 as a terminal shows it; the JSON keeps its
// English fields for scripts and gives the message in that language beside them.
TEST_F(KdrCheckTest, ListInTheLanguageOfTheSettings_JsonKeepsTheEnglishBesideIt) {
    std::filesystem::remove(dir.Path("stages/quarry.def"));
    std::filesystem::remove(dir.Path("sound/harbor.mp3"));
    const struct {
        const char* code;
        const char* stage;
        const char* counts;
    } cases[] = {
        {"pt_BR",
         "data/select.def:10: erro: O cen\xC3\xA1rio stages/quarry.def n\xC3\xA3o foi encontrado\n",
         "2 erros, 1 aviso, 3 notas\n"},
        {"it", "data/select.def:10: errore: Manca lo stage stages/quarry.def\n",
         "2 errori, 1 avviso, 3 note\n"},
        {"es", "data/select.def:10: error: Falta el escenario stages/quarry.def\n",
         "2 errores, 1 aviso, 3 notas\n"},
        {"en", "data/select.def:10: error: stage stages/quarry.def is missing\n",
         "2 errors, 1 warning, 3 notes\n"},
    };
    for (const auto& c : cases) {
        dir.Write("kdr.ini", std::string("[KDR]\nLanguage=") + c.code + "\n");
        const KdrRun run = RunKdr(dir.Path(), "check");
        EXPECT_EQ(run.code, 3);
        EXPECT_NE(run.out.find(c.stage), std::string::npos) << c.code << "\n" << run.out;
        EXPECT_NE(run.out.find(c.counts), std::string::npos) << c.code << "\n" << run.out;
    }
    dir.Write("kdr.ini", "[KDR]\nLanguage=pt_BR\n");
    const auto list = nlohmann::json::parse(RunKdr(dir.Path(), "check --json").out);
    ASSERT_GE(list.size(), 1u);
    EXPECT_EQ(list[0]["severity"], "error");
    EXPECT_EQ(list[0]["kind"], "missing-stage");
    EXPECT_EQ(list[0]["message"], "stage stages/quarry.def is missing");
    EXPECT_EQ(list[0]["text"], "O cenário stages/quarry.def não foi encontrado");
}

TEST_F(KdrCheckTest, ExitCodes_NoEngineWrongUsageAndAFailedRead) {
    test::TempFolder empty;
    EXPECT_EQ(RunKdr(empty.Path(), "check").code, 2);
    EXPECT_EQ(RunKdr(dir.Path(), "check --all").code, 64);
    EXPECT_EQ(RunKdr(dir.Path(), "check extra").code, 64);
    EXPECT_EQ(RunKdr(empty.Path(), "check --engine '" + dir.Path() + "'").code, 0);

    // A fault the check does not explain is a failed reading.
    const std::string goodSystem = dir.Read("data/system.def");
    std::string system = goodSystem;
    system.replace(system.find("portrait.scale = 1,1"), 20, "portrait.scale = 1,big");
    dir.Write("data/system.def", system, false);
    const KdrRun unread = RunKdr(dir.Path(), "check", true);
    EXPECT_EQ(unread.code, 1) << unread.out;
    EXPECT_NE(unread.out.find("[Select Info] portrait.scale: 'big' is not a valid floating"),
              std::string::npos)
        << unread.out;
    dir.Write("data/system.def", goodSystem, false);

    // A number of mugen.cfg with a comment the engine does not know, or with no number at all,
    // is read as the engine reads it and told as a warning with its line and key.
    const std::string good = dir.Read("data/mugen.cfg");
    std::string cfg = good;
    cfg.replace(cfg.find("Difficulty = 4"), 14, "Difficulty = 4\x81G\x93\xEF\x88\xD5\x93x");
    const std::size_t line = static_cast<std::size_t>(std::count(
                                 cfg.begin(), cfg.begin() + cfg.find("Difficulty"), '\n')) +
                             1;
    dir.Write("data/mugen.cfg", cfg, false);
    const KdrRun loose = RunKdr(dir.Path(), "check");
    EXPECT_EQ(loose.code, 3) << loose.out;
    EXPECT_NE(loose.out.find("data/mugen.cfg:" + std::to_string(line) +
                             ": warning: [Options] Difficulty: '" +
                             Cp1252ToUtf8("4\x81G\x93\xEF\x88\xD5\x93x") +
                             "' is read as 4, the rest ignored"),
              std::string::npos)
        << loose.out;
    dir.Write("data/mugen.cfg", good, false);

    // An --engine that names no folder is no engine folder; the help gives every code.
    EXPECT_EQ(RunKdr(dir.Path(), "check --engine '" + dir.Path("no such folder") + "'").code, 2);
    const KdrRun help = RunKdr(dir.Path(), "check --help");
    EXPECT_EQ(help.code, 0);
    for (const char* code : {"0 no errors", "1 a file could not be read", "2 no engine folder",
                             "3 errors", "64 wrong usage"})
        EXPECT_NE(help.out.find(code), std::string::npos) << code << "\n" << help.out;

    // A missing roster file ends the reading, and the check tells why.
    std::filesystem::remove(dir.Path("data/select.def"));
    const KdrRun missing = RunKdr(dir.Path(), "check");
    EXPECT_EQ(missing.code, 3);
    EXPECT_NE(missing.out.find("data/system.def:14: error: select file select.def is missing"),
              std::string::npos)
        << missing.out;
}

TEST_F(KdrCheckTest, Search_ListsOnlyWhatNoRowNamesTheSameFile) {
    // The sample's rows: kaito, brenna/brenna.def, oswin; its stages are all extra stages.
    const auto chars = nlohmann::json::parse(RunKdr(dir.Path(), "search chars").out);
    EXPECT_EQ(chars, nlohmann::json::array());
    EXPECT_EQ(nlohmann::json::parse(RunKdr(dir.Path(), "search stages").out),
              nlohmann::json::array());

    // No roster row names this folder, so it is the one new character.
    dir.Write("chars/nell/nell.def",
              "[Info]\nname = Nell\n[Extra Info]\nGame = Harbor Tales\nBoss = 1\n");
    const KdrRun run = RunKdr(dir.Path(), "search chars");
    ASSERT_EQ(run.code, 0);
    const auto found = nlohmann::json::parse(run.out);
    ASSERT_EQ(found.size(), 1u) << run.out;
    // The path is given relative to chars and with a backslash, whatever the platform uses.
    EXPECT_EQ(found[0]["path"], "nell\\nell.def");
    EXPECT_EQ(found[0]["name"], "Nell");
    EXPECT_EQ(found[0]["extraInfo"]["Game"], "Harbor Tales");
    EXPECT_EQ(found[0]["extraInfo"]["Boss"], "1");
    // A key the section does not have is listed with an empty text instead of being left out.
    EXPECT_EQ(found[0]["extraInfo"]["Style"], "");
    // With --all the three characters already in the roster are listed too, which makes 3 + 1 = 4.
    EXPECT_EQ(nlohmann::json::parse(RunKdr(dir.Path(), "search chars --all").out).size(), 4u);

    // A pack kdr.ini lists with "\\" is not new; the other is.
    dir.Write("kdr.ini", "[Screenpacks]\nsp1=Nightfall;data\\NIGHTFALL\\system.def\n");
    const auto packs = nlohmann::json::parse(RunKdr(dir.Path(), "search packs").out);
    std::vector<std::string> paths;
    for (const auto& p : packs)
        paths.push_back(p["path"]);
    // The entry in kdr.ini counts as the same file despite its capitals, so only the main
    // system.def is left.
    EXPECT_EQ(paths, std::vector<std::string>{"data\\system.def"});
    // search needs one of the kinds it knows: leaving it out and giving an unknown word are both
    // wrong usage.
    EXPECT_EQ(RunKdr(dir.Path(), "search").code, 64);
    EXPECT_EQ(RunKdr(dir.Path(), "search faces").code, 64);
}

}  // namespace
}  // namespace kdr

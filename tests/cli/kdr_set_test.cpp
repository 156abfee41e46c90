// kdr set run as a program on a copy of the sample engine folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/kdr_run.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

namespace stdfs = std::filesystem;
using Json = nlohmann::json;
using test::RunKdr;

// Every file below `root`, by its relative path.
std::map<std::string, std::string> Files(const test::TempFolder& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : stdfs::recursive_directory_iterator(dir.Path())) {
        if (entry.is_regular_file()) {
            const std::string name = stdfs::relative(entry.path(), dir.Path()).generic_string();
            files[name] = dir.Read(name);
        }
    }
    return files;
}

Json Dump(const test::TempFolder& dir) {
    const test::KdrRun run = RunKdr(dir.Path(), "dump");
    EXPECT_EQ(run.code, 0) << run.out;
    return Json::parse(run.out);
}

// Each kind of field, set alone: the dump shows the new state, and the files are those of a
// plain resave except the one file that holds the field.
TEST(KdrSet, EachKindOfField_ChangesTheModelAndOnlyItsFile) {
    const struct {
        const char* argument;
        const char* pointer;  // into the dump's JSON
        Json expected;
        const char* file;  // the one file that differs from a plain resave
    } cases[] = {
        {"config.tbOptionsDifficulty=5", "/config/tbOptionsDifficulty", 5, "data/mugen.cfg"},
        {"config.edOptionsLife=120", "/config/edOptionsLife", "120", "data/mugen.cfg"},
        {"config.ckSoundPlayMidi=false", "/config/ckSoundPlayMidi", false, "data/mugen.cfg"},
        {"config.cbVideoRes=3", "/config/edVideoWidth", "800", "data/mugen.cfg"},
        {"config.edVideoHeight=600 config.edVideoWidth=800", "/config/cbVideoRes", 3,
         "data/mugen.cfg"},
        {"config.cbSoundCdaDevice.text=E:", "/config/cbSoundCdaDevice",
         Json{{"row", -1}, {"text", "E:"}}, "data/mugen.cfg"},
        {"'motif.edInfoName=My Pack'", "/motif/edInfoName", "My Pack", "data/system.def"},
        {"motif.cbP2CurBlink=0", "/motif/cbP2CurBlink", 0, "data/system.def"},
        // A preview field is a second view of its key, as in the window: both ways.
        {"motif.edPrevIconRows=3", "/motif/edSelectRows", "3", "data/system.def"},
        {"motif.edPrevP2PosX=290", "/motif/edP2FaceOffset", "290,13", "data/system.def"},
        {"motif.edCellSize=30,31", "/motif/edPrevIconSizeY", "31", "data/system.def"},
        {"fight.edFightSff=x.sff", "/fight/edFightSff", "x.sff", "data/fight.def"},
        {"options.Backup=false", "/options/Backup", false, "kdr.ini"},
        {"options.Language=es", "/options/Language", "es", "kdr.ini"},
        {"options.Language=pt_BR", "/options/Language", "pt_BR", "kdr.ini"},
        {"options.Language=it", "/options/Language", "it", "kdr.ini"},
        {"roster.arcade.2=3", "/roster/arcade/2", "3", "data/select.def"},
        {"roster.chars.4.music=sound/a.mp3", "/roster/chars/4/music", "sound/a.mp3",
         "data/select.def"},
        {"roster.stages.0.nome=Harbor", "/roster/stages/0/nome", "Harbor", "data/select.def"},
        {"roster.chars.5.include=X", "/roster/chars/5/include", "X", "data/select.def"},
        {"'roster.chars.0.nome=Kait\xC3\xB4'", "/roster/chars/0/nome", "Kait\xC3\xB4",
         "data/select.def"},
    };
    test::TempFolder plain;
    plain.CopySampleEngine();
    ASSERT_EQ(RunKdr(plain.Path(), "resave").code, 0);
    const auto resaved = Files(plain);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        test::TempFolder dir;
        dir.CopySampleEngine();
        const test::KdrRun run = RunKdr(dir.Path(), std::string("set ") + c.argument);
        ASSERT_EQ(run.code, 0) << run.out;
        EXPECT_EQ(Json::parse(run.out).at(Json::json_pointer(c.pointer)), c.expected);
        EXPECT_EQ(Dump(dir).at(Json::json_pointer(c.pointer)), c.expected) << "read back";
        auto files = Files(dir);
        ASSERT_EQ(files.size(), resaved.size());
        for (auto& [name, bytes] : files) {
            if (name == "kdr.ini") {
                // kdr.ini names the folder it was written for.
                const std::size_t at = bytes.find(dir.Path());
                ASSERT_NE(at, std::string::npos);
                bytes.replace(at, dir.Path().size(), plain.Path());
            }
            if (name == c.file)
                EXPECT_NE(bytes, resaved.at(name)) << name;
            else
                EXPECT_EQ(bytes, resaved.at(name)) << name;
        }
    }
    // The text of the command line is UTF-8; the file holds the engine's Windows-1252 byte.
    test::TempFolder dir;
    dir.CopySampleEngine();
    ASSERT_EQ(RunKdr(dir.Path(), "set 'roster.chars.0.nome=Kait\xC3\xB4'").code, 0);
    EXPECT_NE(dir.Read("data/select.def").find("Kait\xF4\r\n"), std::string::npos);
}

// A roster written in Shift-JIS takes a typed name in Shift-JIS, every other line kept byte for
// byte; a name the code page cannot hold is refused, naming the field, and nothing is written.
TEST(KdrSet, RosterTextsInTheRostersCodePage) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    const std::string select = test::Crlf(
        "; \x83L\x83\x83\x83\x89\x83N\x83^\x81[\n[Characters]\nkaito ;\x83J\x83"
        "C\x83g\n"
        "oswin\n[ExtraStages]\nstages/harbor.def ;\x8D`\n");
    dir.Write("data/select.def", select, false);
    const test::KdrRun run =
        RunKdr(dir.Path(), "set 'roster.chars.1.nome=\xE8\x8D\x89\xE8\x96\x99\xE4\xBA\xAC'");
    ASSERT_EQ(run.code, 0) << run.out;
    const std::string written = dir.Read("data/select.def");
    std::string expected = select;
    expected.replace(expected.find("oswin\r\n"), 7,
                     "oswin,,includestage=1;\x91\x90\x93\xE3\x8B\x9E\r\n");
    EXPECT_EQ(written, expected);
    EXPECT_EQ(Json::parse(run.out)["roster"]["chars"][0]["nome"],
              "\xE3\x82\xAB\xE3\x82\xA4\xE3\x83\x88");

    const test::KdrRun refused = RunKdr(dir.Path(), "set 'roster.chars.0.nome=\xED\x95\x9C'", true);
    EXPECT_EQ(refused.code, 64);
    EXPECT_NE(refused.out.find("roster.chars.0.nome: the value is not a text of select.def's "
                               "code page (Shift-JIS)"),
              std::string::npos)
        << refused.out;
    EXPECT_EQ(dir.Read("data/select.def"), written);
}

// A system.def written in Shift-JIS: the dump decodes its texts from it, a resave keeps every
// byte, a set text is written in it on its own line alone, and a text it cannot hold is refused,
// naming the field, with nothing written.
TEST(KdrSet, MotifTextsInSystemDefsCodePage) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    std::string system = dir.Read("data/system.def");
    const auto put = [&](const std::string& from, const std::string& to) {
        ASSERT_NE(system.find(from), std::string::npos) << from;
        system.replace(system.find(from), from.size(), to);
    };
    put("name = \"Harborlight\"",
        "name = \"\x83\x6E\x81\x5B\x83\x6F\x81\x5B\x83\x89\x83\x43\x83\x67\"");
    put("menu.itemname.arcade = \"ARCADE\"",
        "menu.itemname.arcade = \"\x83\x41\x81\x5B\x83\x50\x81\x5B\x83\x68\" ;\x91\xCE\x90\xED");
    dir.Write("data/system.def", system, false);

    const Json dumped = Dump(dir);
    EXPECT_EQ(dumped["codePages"]["system"], "Shift-JIS");
    EXPECT_EQ(
        dumped["motif"]["edInfoName"],
        "\xE3\x83\x8F\xE3\x83\xBC\xE3\x83\x90\xE3\x83\xBC\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\x88");
    EXPECT_EQ(dumped["motifRaw"]["Title Info/menu.itemname.arcade"],
              "\"\xE3\x82\xA2\xE3\x83\xBC\xE3\x82\xB1\xE3\x83\xBC\xE3\x83\x89\" "
              ";\xE5\xAF\xBE\xE6\x88\xA6");
    ASSERT_EQ(RunKdr(dir.Path(), "resave").code, 0);
    EXPECT_EQ(dir.Read("data/system.def"), system);

    // "対戦" typed for the arcade item.
    const test::KdrRun run =
        RunKdr(dir.Path(), "set 'motif.edTitleArcade=\xE5\xAF\xBE\xE6\x88\xA6'");
    ASSERT_EQ(run.code, 0) << run.out;
    const std::string written = dir.Read("data/system.def");
    const std::size_t line = system.find("menu.itemname.arcade");
    const std::size_t end = system.find("\r\n", line);
    EXPECT_EQ(written.substr(0, line), system.substr(0, line));
    const std::size_t writtenEnd = written.find("\r\n", line);
    EXPECT_EQ(written.substr(writtenEnd), system.substr(end));
    EXPECT_EQ(written.substr(line, writtenEnd - line),
              "menu.itemname.arcade=\"\x91\xCE\x90\xED\";\x91\xCE\x90\xED");
    EXPECT_EQ(Json::parse(run.out)["motif"]["edTitleArcade"], "\xE5\xAF\xBE\xE6\x88\xA6");

    // Korean has no place in Shift-JIS.
    const test::KdrRun refused = RunKdr(dir.Path(), "set 'motif.edInfoName=\xED\x95\x9C'", true);
    EXPECT_EQ(refused.code, 64);
    EXPECT_NE(refused.out.find("motif.edInfoName: the value is not a text of system.def's code "
                               "page (Shift-JIS)"),
              std::string::npos)
        << refused.out;
    EXPECT_EQ(dir.Read("data/system.def"), written);
}

// mugen.cfg in GBK and fight.def in Big5, each decided by its own bytes: the dump decodes each
// file's texts from its code page, a set text is written in it, and a text it cannot hold is
// refused naming the field.
TEST(KdrSet, ConfigAndFightTextsInTheirFilesCodePages) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    std::string cfg = dir.Read("data/mugen.cfg");
    // "街机模式" behind the motif, a GBK comment.
    cfg.replace(cfg.find(";screenpack to use"), 18, ";\xBD\xD6\xBB\xFA\xC4\xA3\xCA\xBD");
    dir.Write("data/mugen.cfg", cfg, false);
    std::string fight = dir.Read("data/fight.def");
    // "港灣之光" in Big5 as the comment of sff.
    fight.replace(fight.find(";life bars"), 10, ";\xB4\xE4\xC6\x57\xA4\xA7\xA5\xFA");
    dir.Write("data/fight.def", fight, false);

    const Json dumped = Dump(dir);
    EXPECT_EQ(dumped["codePages"]["mugen"], "GBK");
    EXPECT_EQ(dumped["codePages"]["fight"], "Big5");
    EXPECT_EQ(dumped["codePages"]["system"], "Windows-1252");
    EXPECT_EQ(dumped["configRaw"]["Options/motif"],
              "data/system.def   ;\xE8\xA1\x97\xE6\x9C\xBA\xE6\xA8\xA1\xE5\xBC\x8F");

    // "stages/街机.def" and "港灣.sff".
    const test::KdrRun run = RunKdr(dir.Path(),
                                    "set 'config.edDebugStage=stages/\xE8\xA1\x97\xE6\x9C\xBA.def' "
                                    "'fight.edFightSff=\xE6\xB8\xAF\xE7\x81\xA3.sff'");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(dir.Read("data/mugen.cfg").find("StartStage=stages/\xBD\xD6\xBB\xFA.def\r\n"),
              std::string::npos);
    EXPECT_NE(dir.Read("data/fight.def").find("sff=\xB4\xE4\xC6\x57.sff;"), std::string::npos);
    const Json set = Json::parse(run.out);
    EXPECT_EQ(set["config"]["edDebugStage"], "stages/\xE8\xA1\x97\xE6\x9C\xBA.def");
    EXPECT_EQ(set["fight"]["edFightSff"], "\xE6\xB8\xAF\xE7\x81\xA3.sff");

    const std::string written = dir.Read("data/mugen.cfg");
    const test::KdrRun refused =
        RunKdr(dir.Path(), "set 'config.edDebugStage=\xED\x95\x9C.def'", true);
    EXPECT_EQ(refused.code, 64);
    EXPECT_NE(refused.out.find("config.edDebugStage: the value is not a text of mugen.cfg's code "
                               "page (GBK)"),
              std::string::npos)
        << refused.out;
    EXPECT_EQ(dir.Read("data/mugen.cfg"), written);
}

// Names and values that are refused before the save: the whole command writes nothing, also
// when the refused edit follows good ones.
TEST(KdrSet, UnknownNameOrWrongValue_ExitsUsageAndWritesNothing) {
    const char* refused[] = {
        "config.nope=1",
        "config.tbOptionsDifficulty=hard",
        "config.tbOptionsDifficulty=9",
        "config.cbVideoVesa=7",
        "config.edOptionsLife=lots",
        "motif.edPrevIconCols=0",
        "motif.edPrevTitlePosX=1001",
        "config.cbSoundCdaDevice=E:",
        "options.Backup=1",
        "options.Language=de",
        "motif.nope=x",
        "motif.cbP2CurBlink=2",
        "fight.edFightSnd.x=y",
        "roster.chars.9.def=x",
        "roster.chars.-1.def=x",
        "roster.chars.0.colour=red",
        "roster.arcade.10=1",
        // The engine reads whole numbers there.
        "roster.chars.0.order=abc",
        "roster.arcade.0=lots",
        "roster.team.2=1.5",
        "roster.stages.0=x",
        "state.MugenPath=/elsewhere",
        "inputs.lbP1KeyJump=UP",
        "=5",
        "tbOptionsDifficulty",
        "'motif.edInfoName=\xE6\x97\xA5'",  // no byte of Windows-1252 for it
        // Texts that would not read back from their line.
        "'motif.edInfoName=a\"b;c'",
        "'motif.edInfoAuthor=x;y'",
        "'fight.edFightSff=a\"b.sff'",
        "'config.edDefAtk=.7;x'",
        "'motif.edInfoName= padded'",
        "config.tbOptionsDifficulty=5 roster.chars.0.nome=New 'motif.edInfoName=ok' bad.name=1",
        // Values a line cannot hold: a line break anywhere, and in the roster the separators
        // that would end the field.
        "'roster.chars.0.music=a.mp3\n[Hidden]'",
        "'roster.chars.0.nome=Kaito\r'",
        "'motif.edInfoName=My\nPack'",
        "'roster.arcade.0=1\n2'",
        "'roster.chars.0.music=a.mp3;evil'",
        "'roster.chars.0.stage=a, order=9'",
        "'roster.chars.0.def=kaito,x'",
        "'roster.chars.0.order=1;2'",
        "'roster.chars.0.extra=exclude=1;x'",
        "'roster.stages.0.def=x.def;y'",
        // The include mark is "X" or empty; any other text would include the stage.
        "roster.chars.0.include=maybe",
        "roster.chars.0.include=0",
        "roster.chars.0.include=false",
        "roster.chars.0.include=x",
    };
    test::TempFolder dir;
    dir.CopySampleEngine();
    // kdr.ini names the engine folder, so that the reading need not store it. No backup exists
    // yet: a refused command must not make them.
    dir.Write("kdr.ini", "[MUGEN]\nPath=" + dir.Path() + "\n");
    dir.Write("kodrane.lock", "");  // the lock's own empty file, which stays once made
    const auto before = Files(dir);
    for (const char* arguments : refused) {
        const test::KdrRun run = RunKdr(dir.Path(), std::string("set ") + arguments);
        EXPECT_EQ(run.code, 64) << arguments << "\n" << run.out;
        EXPECT_EQ(Files(dir), before) << arguments;
    }
    EXPECT_EQ(RunKdr(dir.Path(), "set").code, 64);
}

// A reading error ends the command before any edit: exit 1, the message in the JSON, nothing
// written.
TEST(KdrSet, ReadingError_ExitsOneAndWritesNothing) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    dir.Write("kdr.ini", "[MUGEN]\nPath=" + dir.Path() + "\n");
    std::string system = dir.Read("data/system.def");
    const std::size_t at = system.find("portrait.scale = 1,1");
    ASSERT_NE(at, std::string::npos);
    system.replace(at, 20, "portrait.scale = 1,hard");
    dir.Write("data/system.def", system, false);
    dir.Write("kodrane.lock", "");
    const auto before = Files(dir);
    const test::KdrRun run = RunKdr(dir.Path(), "set roster.chars.0.nome=New");
    EXPECT_EQ(run.code, 1);
    const Json json = Json::parse(run.out);
    EXPECT_NE(json["error"].get<std::string>().find("'hard' is not a valid floating point value"),
              std::string::npos)
        << json["error"];
    EXPECT_EQ(Files(dir), before);
}

// The motif's name renames the loaded pack's row of [Screenpacks] (here the second), never the
// first row of another pack.
TEST(KdrSet, MotifName_RenamesTheLoadedPackRowOnly) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    dir.Write("kdr.ini",
              "[Screenpacks]\nsp1=Nightfall;data/nightfall/system.def\nsp2=Old;data\\system.def\n");
    ASSERT_EQ(RunKdr(dir.Path(), "set 'motif.edInfoName=Renamed'").code, 0);
    const std::string ini = dir.Read("kdr.ini");
    EXPECT_NE(ini.find("sp1=Nightfall;data/nightfall/system.def"), std::string::npos) << ini;
    EXPECT_NE(ini.find("sp2=Renamed;data\\system.def"), std::string::npos) << ini;
}

}  // namespace
}  // namespace kdr

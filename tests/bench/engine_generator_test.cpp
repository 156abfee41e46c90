/*
 * Generates small engine folders and reads them back, mostly through the program's own readers, to
 * show that the generator's output is complete, repeatable and valid. GenerateEngine writes the
 * files and returns what it meant to write; the tests compare that record with what IniFile, the
 * startup code, the portrait reader and the health check find on disk. Each test generates into
 * its own temporary folder, so they share no state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "app/startup.h"
#include "app/health_input.h"
#include "app/workspace.h"
#include "bench/engine_generator.h"
#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "deffile/ini_file.h"
#include "deffile/numbers.h"
#include "health/health_check.h"
#include "platform/fs.h"
#include "portrait/portrait.h"
#include "support/temp_folder.h"

namespace kdr::bench {
namespace {

namespace stdfs = std::filesystem;

// Small enough to generate for each test, yet with at least eight characters, so that every way of
// storing portraits comes up. The numbers return in the tests: 60 characters, 25 stages, 8 packs
// and 65,536 bytes for system.def.
EngineOptions SmallEngine(std::uint32_t seed = 5) {
    EngineOptions options;
    options.chars = 60;
    options.seed = seed;
    options.stages = 25;
    options.packs = 8;
    options.systemDefBytes = 64 * 1024;
    return options;
}

// Every file below `root`, by its path relative to it.
std::map<std::string, std::string> Tree(const test::TempFolder& folder) {
    // An ordered map, so comparing two trees does not depend on the order in which the folders
    // were listed. Folders themselves are left out.
    std::map<std::string, std::string> files;
    const stdfs::path root = folder.Path();
    for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            const std::string relative = stdfs::relative(entry.path(), root).generic_string();
            // Read by the listed path itself: on Windows the relative text is UTF-8, which a
            // path made from a narrow text would not take back.
            std::ifstream in(entry.path(), std::ios::binary);
            files[relative].assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

// The path is joined by plain concatenation, so engineFolder has to end in a separator.
IniDocument Parse(const GeneratedEngine& engine, const std::string& relative) {
    return IniFile(engine.engineFolder + relative).Load();
}

// A missing key gives "erro", so a caller can tell it from a key with an empty value.
std::string Value(const IniDocument& doc, const char* section, const char* key) {
    return DefTrim(DefValue(doc.ReadText(section, key, "erro")));
}

TEST(GenerateEngine, SameSeed_GivesTheSameBytes_OtherSeedOthers) {
    test::TempFolder a, b, c;
    GenerateEngine(a.Path(), SmallEngine());
    GenerateEngine(b.Path(), SmallEngine());
    GenerateEngine(c.Path(), SmallEngine(6));
    std::map<std::string, std::string> first = Tree(a), second = Tree(b);
    // kdr.ini names the folder it was written to, and only that differs.
    const std::string ini = first.at("kdr.ini");
    // Taken out of both trees, since a and b lie in different folders and this file differs for
    // that reason alone.
    first.erase("kdr.ini");
    second.erase("kdr.ini");
    EXPECT_EQ(first, second);
    // "Path=" is 5 characters long, so the folder has to start right after it. If both were
    // missing the test would still fail, because npos + 5 wraps round to 4.
    EXPECT_EQ(ini.find(a.Path()), ini.find("Path=") + 5);
    // One file that depends on the seed is enough to show that seed 6 gives another engine.
    EXPECT_NE(Tree(c).at("data/select.def"), first.at("data/select.def"));
}

TEST(GenerateEngine, EngineFiles_EndLinesInCrLf_CarryCodePageBytes_SystemDefHasItsSize) {
    test::TempFolder folder;
    const EngineOptions options = SmallEngine();
    GenerateEngine(folder.Path(), options);
    bool codePage = false;
    for (const auto& [path, bytes] : Tree(folder)) {
        if (path.ends_with(".sff"))
            continue;  // the sprite files are binary
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                // Stops at the first bare line feed; going on could report one failure for every
                // line of the file.
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << path << " at " << i;
            }
        }
        // E7 lies outside ASCII, so finding it once shows that the text is not plain ASCII
        // throughout.
        if (bytes.find('\xE7') != std::string::npos)
            codePage = true;
    }
    EXPECT_TRUE(codePage);
    const std::size_t size = folder.Read("data/system.def").size();
    // The size asked for is a lower bound: 65,536 bytes at least, and less than 67,584.
    EXPECT_GE(size, options.systemDefBytes);
    EXPECT_LT(size, options.systemDefBytes + 2048);
}

TEST(GenerateEngine, Characters_InfoAndExtraInfo_ReadBackThroughIniFile) {
    test::TempFolder folder;
    const GeneratedEngine engine = GenerateEngine(folder.Path(), SmallEngine());
    ASSERT_EQ(engine.chars.size(), 60u);
    int withDisplay = 0, withExtra = 0, listed = 0;
    for (const GeneratedChar& c : engine.chars) {
        const IniDocument doc = Parse(engine, "chars/" + c.folder + "/" + c.folder + ".def");
        EXPECT_EQ(Value(doc, "Info", "name"), c.name) << c.folder;
        // A character without a display name has no such key at all, so the reader gives its
        // default "erro" and not an empty string.
        EXPECT_EQ(Value(doc, "Info", "displayname"), c.displayname.empty() ? "erro" : c.displayname)
            << c.folder;
        // The section is either complete with 13 keys or absent.
        EXPECT_EQ(doc.ReadKeys("Extra Info").size(), c.extraInfo ? 13u : 0u) << c.folder;
        // Each flag counts as 0 or 1, so these are plain tallies.
        withDisplay += !c.displayname.empty();
        withExtra += c.extraInfo;
        listed += c.listed;
    }
    // Most characters have a display name, some an Extra Info, and a few are not in the
    // roster, for the automatic search to find.
    EXPECT_GT(withDisplay, 30);
    // The upper bounds matter as much as the lower ones: at least one character must lack a
    // display name, and at least one must be out of the roster.
    EXPECT_LT(withDisplay, 60);
    EXPECT_GT(withExtra, 0);
    EXPECT_GT(listed, 45);
    EXPECT_LT(listed, 60);
}

TEST(GenerateEngine, KdrIni_NamesTheEngine_ScreenpackListReadsBackEveryPack) {
    test::TempFolder folder;
    const GeneratedEngine engine = GenerateEngine(folder.Path(), SmallEngine());
    // The settings have to be read before the packs, because the packs belong to the engine folder
    // that kdr.ini names.
    Workspace ws;
    ReadStartupSettings(ws, folder.Path());
    ReadStartupPacks(ws);
    EXPECT_EQ(ws.state.MugenPath, engine.engineFolder);
    EXPECT_TRUE(fs::FileExists(ws.state.MugenPath + "mugen.exe"));
    // Stops here if the count is wrong, since the loop indexes the generator's lists by the row
    // number.
    ASSERT_EQ(ws.packs.rows.size(), 8u);
    for (std::size_t i = 0; i < ws.packs.rows.size(); ++i) {
        const ScreenPackEntry& row = ws.packs.rows[i];
        EXPECT_EQ(row.path, engine.packs[i]);
        EXPECT_EQ(row.name, engine.packNames[i]);
        // The name is held twice, in the list and in the pack's own file, and both must agree.
        const IniDocument pack = IniFile(ws.state.MugenPath + row.path).Load();
        EXPECT_EQ(Value(pack, "Info", "name"), row.name) << row.path;
    }
}

TEST(GenerateEngine, MugenCfg_HasEveryKeyWithAValueItsReaderTakes) {
    test::TempFolder folder;
    const GeneratedEngine engine = GenerateEngine(folder.Path(), SmallEngine());
    const IniDocument cfg = Parse(engine, "data/mugen.cfg");
    // 59 + 44 = 103 keys; the count is fixed so that a key lost from the table does not shorten
    // the check unnoticed.
    ASSERT_EQ(MugenCfgKeys().size(), 59u + 44u);
    // Keys whose value is text; every other one must be a whole number.
    const std::set<std::string> texts = {"motif",
                                         "GameType",
                                         "Default.Attack.LifeToPowerMul",
                                         "Default.GetHit.LifeToPowerMul",
                                         "Super.TargetDefenceMul",
                                         "StartStage",
                                         "Vesamode",
                                         "WavDevice",
                                         "MidiDevice",
                                         "CDADevice"};
    for (const KeyRef& k : MugenCfgKeys()) {
        const auto raw = cfg.Find(k.section, k.key);
        ASSERT_TRUE(raw) << k.section << "/" << k.key;
        // Missing keys have stopped the test already, so only the form of the value is left to
        // check. A new text key in mugen.cfg has to be added to the set above, or it fails here as
        // no number.
        if (!texts.count(k.key)) {
            EXPECT_TRUE(TryStrToInt(DefValue(*raw))) << k.section << "/" << k.key << " = " << *raw;
        }
    }
    // motif is a path from the engine folder and has to lead to a file that was generated.
    const std::string motif = DefValue(cfg.ReadText("Options", "motif", ""));
    EXPECT_TRUE(fs::FileExists(engine.engineFolder + motif)) << motif;
}

TEST(GenerateEngine, SystemDefs_HaveThe171KeysWithValuesTheirReaderTakes) {
    test::TempFolder folder;
    const GeneratedEngine engine = GenerateEngine(folder.Path(), SmallEngine());
    const auto& keys = SystemDefKeys();
    ASSERT_EQ(keys.size(), 171u);
    std::set<std::string> sections;
    // Collects the distinct section names, so that the 171 keys are also known to spread over 13
    // sections.
    for (const KeyRef& k : keys) {
        sections.insert(k.section);
    }
    EXPECT_EQ(sections.size(), 13u);
    // The packs' system files must satisfy the same reader, so they go through the same checks as
    // the main one.
    std::vector<std::string> files = {"data/system.def"};
    files.insert(files.end(), engine.packs.begin(), engine.packs.end());
    for (const std::string& file : files) {
        const IniDocument doc = Parse(engine, file);
        for (const KeyRef& k : keys) {
            const auto raw = doc.Find(k.section, k.key);
            ASSERT_TRUE(raw) << file << ": " << k.section << "/" << k.key;
            const std::string key = k.key;
            const std::string value = DefValue(*raw);
            // A scale is a pair such as "1,1": the text on each side of the first comma must be a
            // number of its own. Keys that are neither a scale nor one of the whole numbers below
            // only have to exist.
            if (key.find("scale") != std::string::npos) {
                const std::size_t comma = value.find(',');
                ASSERT_NE(comma, std::string::npos) << file << ": " << key;
                EXPECT_TRUE(TryStrToFloat(DefTrim(value.substr(0, comma)))) << file << ": " << key;
                EXPECT_TRUE(TryStrToFloat(DefTrim(value.substr(comma + 1)))) << file << ": " << key;
            } else if (key == "p2.cursor.blink" || key == "rows" || key == "columns") {
                EXPECT_TRUE(TryStrToInt(value)) << file << ": " << key;
            }
        }
    }
}

TEST(GenerateEngine, SelectAndFightDefs_HoldTheirRowsAndSections) {
    test::TempFolder folder;
    const GeneratedEngine engine = GenerateEngine(folder.Path(), SmallEngine());
    // Rows of a section: its lines that are neither blank nor comments, up to the next header.
    std::map<std::string, int> rows;
    // Holds the header last seen, brackets included, which is why the counts are looked up as
    // "[Characters]".
    std::string section;
    const std::string select = folder.Read("data/select.def");
    for (std::size_t at = 0; at < select.size();) {
        // The lines are split by hand instead of through IniFile, as character rows are not key =
        // value pairs. Each line is taken to end in CR LF, the last one too.
        const std::size_t end = select.find("\r\n", at);
        const std::string line = select.substr(at, end - at);
        at = end + 2;
        if (!line.empty() && line[0] == '[')
            section = line;
        else if (!line.empty() && line[0] != ';')
            ++rows[section];
    }
    // Compared with the generator's own count, since not every line here stands for a generated
    // character and not every character is listed.
    EXPECT_EQ(rows["[Characters]"], engine.selectRows);
    EXPECT_EQ(rows["[ExtraStages]"], 25);
    const IniDocument options = Parse(engine, "data/select.def");
    const std::string arcade = DefValue(options.ReadText("Options", "arcade.maxmatches", ""));
    // Nine commas separate ten numbers.
    EXPECT_EQ(std::count(arcade.begin(), arcade.end(), ','), 9);

    const IniDocument fight = Parse(engine, "data/fight.def");
    for (const char* key :
         {"sff", "snd", "fightfx.sff", "fightfx.air", "common.snd", "font1", "font2", "font3",
          "font4", "font5", "font6", "font7", "font8", "font9"}) {
        EXPECT_TRUE(fight.Find("Files", key)) << key;
    }
    ASSERT_EQ(FightDisplaySections().size(), 14u);
    for (const std::string& s : FightDisplaySections()) {
        EXPECT_GE(fight.ReadKeys(s).size(), 4u) << s;
    }
    // Some packs bring their own roster and fight screen.
    EXPECT_TRUE(folder.Exists("data/pack4/select.def"));
    // Both sides are tested: packs that bring such a file, and pack1, which has no select.def of
    // its own.
    EXPECT_TRUE(folder.Exists("data/pack3/fight.def"));
    EXPECT_FALSE(folder.Exists("data/pack1/select.def"));
}

TEST(GenerateEngine, EveryCharacterHasBothPortraitsInTheEightWaysInTurn) {
    test::TempFolder folder;
    const GeneratedEngine engine = GenerateEngine(folder.Path(), SmallEngine());
    // The ways take turns by the character's index, so fewer than eight characters would leave
    // some untested.
    ASSERT_GE(engine.chars.size(), 8u);
    std::set<std::string> versions;
    for (std::size_t i = 0; i < engine.chars.size(); ++i) {
        const std::string& f = engine.chars[i].folder;
        for (PortraitSize size : {PortraitSize::Small, PortraitSize::Big}) {
            const SpriteResult r = ReadPortrait(engine.engineFolder, f, size);
            ASSERT_TRUE(r.ok()) << f << ": " << r.problem;
            // The widths differ, so a mix-up of the two portraits would show.
            EXPECT_EQ(r.image.width, size == PortraitSize::Small ? 25 : 120);
        }
        const std::string sff = folder.Read("chars/" + f + "/" + f + ".sff");
        // Byte 15 of a sprite file is its main version. In a version 2 file byte 14 of the first
        // sprite's record, which starts at 512 here, is the format. Every eighth character has a
        // version 1 file without such a record, so its text is "1" alone; version 2 with format 10
        // gives "210".
        versions.insert(std::to_string(sff[15]) +
                        (i % 8 == 0 ? "" : std::to_string(sff[512 + 14])));
    }
    // Version 1, and version 2 in raw, RLE8, RLE5, LZ5 and the three PNG formats.
    EXPECT_EQ(versions, (std::set<std::string>{"1", "20", "22", "23", "24", "210", "211", "212"}));
}

}  // namespace
}  // namespace kdr::bench

namespace kdr::bench {
namespace {

// --broken 0 leaves the health check nothing but notes to say; --broken N plants N problems
// of every kind it can. Its rows in another case are none where names have no case (Windows).
TEST(GenerateEngine, Broken_PlantsThatManyProblemsOfEveryKind) {
    // The same expectations serve both runs, with the counts scaled by the number planted.
    for (const int planted : {0, 3}) {
        test::TempFolder dir;
        EngineOptions options = SmallEngine();
        options.broken = planted;
        const GeneratedEngine engine = GenerateEngine(dir.Path(), options);
        Workspace ws;
        ReadStartupSettings(ws, engine.engineFolder);
        ReadStartupPacks(ws);
        ws.options.Backup = false;
        // Reads the whole installation as the program does, so the health check gets its input
        // from a real workspace and not from the generator's record.
        ReloadAll(ws);
        std::map<std::string, int> kinds;
        for (const Problem& p : CheckInstallation(HealthInputOf(ws))) {
            // Notes are left out, but repeated characters are counted whatever their severity.
            if (p.severity != Severity::Note || p.kind == ProblemKind::DuplicateChar)
                ++kinds[KindName(p.kind)];
        }
        const int n = planted;
        // Most kinds come up once per planted problem, missing stages twice: with 3 planted, 6 are
        // expected.
        std::map<std::string, int> expected = {
            {"missing-char-def", n},  {"missing-char-file", n},
            {"missing-stage", 2 * n}, {"missing-music", n},
            {"bad-order", n},         {"other-case", fs::kNamesHaveCase ? n : 0},
            {"beyond-grid", n},       {"bad-maxmatches", n},
            {"missing-pack", n},      {"missing-motif-file", n},
            {"duplicate-char", n},
            // The planted grid of one column runs down past the screen.
            {"grid-off-screen", 1},
        };
        // A kind that was not reported has no entry in kinds at all, so expected zeros have to go
        // before the two maps can be equal.
        std::erase_if(expected, [](const auto& kind) { return kind.second == 0; });
        EXPECT_EQ(kinds, expected) << "--broken " << planted;
    }
}

}  // namespace
}  // namespace kdr::bench

// Installations shaped like those of the engine's releases (fixtures/releases/<name>/, each an
// engine folder): WinMUGEN with [Video Win] and [Sound Win] and no [Video] or [Sound]; 1.0
// with upper-case and repeated keys, mixed line ends and GBK bytes; 1.1 with a UTF-8 byte
// order mark, LF line ends, [Music] plugin lines, headers with a comment behind them, a
// repeated section, Shift-JIS bytes and a last line without its end. Each opens, a save without
// edits leaves mugen.cfg, system.def and fight.def untouched (bytes and modification time), and one
// edit changes exactly its line.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "motif/system_def.h"
#include "platform/error.h"
#include "platform/shown_path.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

namespace stdfs = std::filesystem;

struct Release {
    std::string name;
    std::string motifFolder;  // where system.def and fight.def lie, below data/
};

void PrintTo(const Release& release, std::ostream* out) {
    *out << release.name;
}

const std::vector<Release> kReleases = {
    {"winmugen", ""},
    {"mugen10", ""},
    {"mugen11", "night/"},
};

// A copy of the release's engine folder in a scratch folder, read as the program reads it.
class ReleaseTest : public ::testing::TestWithParam<Release> {
protected:
    void SetUp() override {
        stdfs::copy(std::string(KDR_RELEASES) + "/" + GetParam().name, dir.Path("engine"),
                    stdfs::copy_options::recursive);
        ws.state.MugenPath = dir.Path("engine/");
        ws.state.StartPath = dir.Path();
        ASSERT_EQ(test::ErrorOf([&] { ReloadAll(ws); }), "<no error>");
    }

    std::vector<std::string> Files() const {
        const std::string pack = "engine/data/" + GetParam().motifFolder;
        return {"engine/data/mugen.cfg", pack + "system.def", pack + "fight.def"};
    }

    test::TempFolder dir;
    Workspace ws;
};

TEST_P(ReleaseTest, SaveWithoutEdits_WritesNoneOfTheFiles) {
    const auto stamp = test::PastStamp(std::chrono::hours(1));
    std::vector<std::string> before;
    for (const std::string& file : Files()) {
        before.push_back(dir.Read(file));
        stdfs::last_write_time(dir.Path(file), stamp);
    }
    SaveAll(ws);
    for (std::size_t i = 0; i < Files().size(); ++i) {
        SCOPED_TRACE(Files()[i]);
        EXPECT_EQ(dir.Read(Files()[i]), before[i]);
        EXPECT_EQ(stdfs::last_write_time(dir.Path(Files()[i])), stamp);
    }
}

INSTANTIATE_TEST_SUITE_P(Releases, ReleaseTest, ::testing::ValuesIn(kReleases),
                         [](const auto& info) { return info.param.name; });

TEST(EngineReleases, EachOpensWithWhatItHas) {
    for (const Release& release : kReleases) {
        SCOPED_TRACE(release.name);
        test::TempFolder dir;
        stdfs::copy(std::string(KDR_RELEASES) + "/" + release.name, dir.Path("engine"),
                    stdfs::copy_options::recursive);
        Workspace ws;
        ws.state.MugenPath = dir.Path("engine/");
        ws.state.StartPath = dir.Path();
        ASSERT_EQ(test::ErrorOf([&] { ReloadAll(ws); }), "<no error>");
        EXPECT_FALSE(ws.state.Loading);
        EXPECT_EQ(ws.roster.chars.at(0).def, "kfm");
        if (release.name == "winmugen") {
            // The video and sound keys from [Video Win] and [Sound Win]; no [Options]
            // WavVolume: the state before any read.
            EXPECT_EQ(ws.config.width, "640");
            EXPECT_EQ(ws.config.optionsWavVolume, EngineConfig().optionsWavVolume);
            EXPECT_EQ(ws.config.soundWavVolume, 128);
            EXPECT_EQ(ws.config.inputs[26].name, "Button 1");  // [P1 Joystick] ;Default config
            EXPECT_EQ(ws.motif.infoName, "Classic Pack");
        } else if (release.name == "mugen10") {
            EXPECT_EQ(ws.config.difficulty, 5);                // DIFFICULTY
            EXPECT_EQ(ws.state.MotifPath, "data/system.def");  // the first of two motif keys
            EXPECT_EQ(ws.motif.infoAuthor, "\xd7\xf7\xd5\xdf");
        } else {
            EXPECT_EQ(ws.config.difficulty, 4);  // behind the byte order mark
            EXPECT_EQ(ws.state.MotifFolder, "night/");
            EXPECT_EQ(ws.motif.infoName, "Night Pack");
            EXPECT_EQ(ws.motif.selectP2CursorBlink, 1);            // [Select Info];the grid
            EXPECT_EQ(ws.motif.musicTitleBgm, "sound/title.ogg");  // the first [Music]
            EXPECT_EQ(ws.motif.vsP2Scale, "1,1");                  // the last line, without its end
            EXPECT_EQ(ws.fight.sff, "fight.sff");
        }
    }
}

// One edit through the model, then Save: the file differs from what it was in that one line,
// which takes the new value and keeps the line's comment and quotes.
TEST(EngineReleases, OneEdit_ChangesExactlyItsLine) {
    struct Case {
        std::string release;
        std::string file;
        std::function<void(Workspace&)> edit;
        std::string line;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"winmugen", "data/mugen.cfg", [](Workspace& ws) { ws.config.difficulty = 6; },
         "Difficulty = 4            ;1 (easiest) to 8 (hardest)",
         "Difficulty=6;1 (easiest) to 8 (hardest)"},
        {"winmugen", "data/mugen.cfg", [](Workspace& ws) { ws.config.width = "800"; },
         "Width = 640", "Width=800"},
        {"winmugen", "data/system.def", [](Workspace& ws) { ws.motif.infoName = "New Pack"; },
         "name = \"Classic Pack\"", "name=\"New Pack\""},
        {"mugen10", "data/mugen.cfg", [](Workspace& ws) { ws.config.difficulty = 2; },
         "DIFFICULTY = 5", "DIFFICULTY=2"},
        {"mugen10", "data/system.def", [](Workspace& ws) { ws.motif.infoAuthor = "X"; },
         "author = \"\xd7\xf7\xd5\xdf\"", "author=\"X\""},
        {"mugen11", "data/mugen.cfg", [](Workspace& ws) { ws.config.difficulty = 5; },
         "Difficulty = 4   ; hard", "Difficulty=5; hard"},
        {"mugen11", "data/night/system.def",
         [](Workspace& ws) { ws.motif.musicTitleBgm = "sound/x.ogg"; },
         "title.bgm = sound/title.ogg", "title.bgm=sound/x.ogg"},
        {"mugen11", "data/night/fight.def", [](Workspace& ws) { ws.fight.sff = "new.sff"; },
         "sff = fight.sff ;sprites", "sff=new.sff;sprites"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release + " " + c.file + ": " + c.line);
        test::TempFolder dir;
        stdfs::copy(std::string(KDR_RELEASES) + "/" + c.release, dir.Path("engine"),
                    stdfs::copy_options::recursive);
        Workspace ws;
        ws.state.MugenPath = dir.Path("engine/");
        ws.state.StartPath = dir.Path();
        ReloadAll(ws);
        const std::string file = "engine/" + c.file;
        std::string expected = dir.Read(file);
        const std::size_t at = expected.find(c.line);
        ASSERT_NE(at, std::string::npos);
        expected.replace(at, c.line.size(), c.written);
        c.edit(ws);
        SaveAll(ws);
        EXPECT_EQ(dir.Read(file), expected);
    }
}

// A mugen.cfg number without a leading number reads as the key's default, as the engine reads
// it; a system.def value that is there but not a number still stops the reading, and the
// message names the file, relative to the engine folder, and the key.
TEST(EngineReleases, InvalidValue_StopsTheReadingNamingFileAndKey) {
    test::TempFolder dir;
    stdfs::copy(std::string(KDR_RELEASES) + "/mugen11", dir.Path("engine"),
                stdfs::copy_options::recursive);
    std::string cfg = dir.Read("engine/data/mugen.cfg");
    cfg.replace(cfg.find("Time = 99"), 9, "Time = loud");
    dir.Write("engine/data/mugen.cfg", cfg, false);
    Workspace ws;
    ws.state.MugenPath = dir.Path("engine/");
    ws.config.time = 5;
    EXPECT_EQ(test::ErrorOf([&] { ReloadAll(ws); }), "<no error>");
    EXPECT_EQ(ws.config.time, EngineConfig().time);

    dir.Write("engine/data/night/system.def", "[Select Info]\nportrait.scale = 1,big\n");
    ws.state.MotifPath = "data/night/system.def";
    EXPECT_EQ(test::ErrorOf([&] {
                  ReadSystemDef(ws.state, ws.view.AutoScale, ws.motif);
              }),
              ShownPath("data/night/system.def") +
                  ", [Select Info] portrait.scale: 'big' is not a valid floating point value");
}

}  // namespace
}  // namespace kdr

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/settings.h"
#include "cli/kdr_run.h"
#include "platform/fs.h"
#include "support/temp_folder.h"
#include "translation/translation.h"

namespace kdr {
namespace {

using test::KdrRun;
using test::RunKdr;

// A reading command writes nothing: the engine folder it found is not stored in kdr.ini (a
// later first start of the windows then still takes the locale's language), and no backup is
// made.
TEST(Kdr, DumpInEngineFolder_FindsItAndWritesNothing) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    const KdrRun run = RunKdr(dir.Path(), "dump");
    ASSERT_EQ(run.code, 0) << run.out;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_TRUE(json["error"].is_null());
    EXPECT_EQ(json["state"]["MugenPath"], dir.Path());
    EXPECT_EQ(json["state"]["StartPath"], dir.Path());
    EXPECT_EQ(json["state"]["Loading"], false);
    EXPECT_EQ(json["options"]["Backup"], true);
    ASSERT_TRUE(json["packs"].is_array());
    EXPECT_FALSE(dir.Exists("kdr.ini"));
    EXPECT_FALSE(dir.Exists("data/backup (mugen.cfg).txt"));
    EXPECT_FALSE(dir.Exists("data/backup (select.def).txt"));
}

TEST(Kdr, TranslationKeys_ListTheTable) {
    test::TempFolder dir;
    const KdrRun run = RunKdr(dir.Path(), "--translation-keys");
    ASSERT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("\nplay\tJogar\tPlay\tJugar\tJogar\tGioca\n"), std::string::npos);
    EXPECT_EQ(run.out, TranslationKeyList());
    EXPECT_FALSE(dir.Exists("kdr.ini"));
}

TEST(Kdr, NoEngineFolder_ExitsTwoAndWritesNothing) {
    test::TempFolder dir;
    const KdrRun run = RunKdr(dir.Path(), "dump");
    EXPECT_EQ(run.code, 2);
    EXPECT_FALSE(dir.Exists("kdr.ini"));
}

TEST(Kdr, ResaveWithEngine_WritesSettingsAndKeepsPacks) {
    test::TempFolder start, engine;
    engine.CopySampleEngine();
    // The only pack is numbered sp2 here. The save numbers packs anew from 1, so the same entry is
    // expected back as sp1, with a CRLF line end.
    start.Write("kdr.ini", "[Screenpacks]\nsp2=Nightfall;data/nightfall/system.def\n");
    const KdrRun run = RunKdr(start.Path(), "resave --engine '" + engine.Path() + "'");
    ASSERT_EQ(run.code, 0) << run.out;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["packs"][0]["name"], "Nightfall");
    const std::string ini = start.Read("kdr.ini");
    EXPECT_NE(ini.find("sp1=Nightfall;data/nightfall/system.def\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("path=" + engine.Path() + "\r\n"), std::string::npos) << ini;
}

// Started outside a portable install (no kdr.ini, no mugen.exe in the current folder), kdr
// keeps its settings in the user's configuration folder, as the window does, and reads them
// there the next time.
TEST(Kdr, StartedElsewhere_SettingsInTheUsersFolder) {
    test::TempFolder start, engine;
    engine.CopySampleEngine();
    const std::string userIni = UserSettingsFolder() + "kdr.ini";
    ASSERT_EQ(
        RunKdr(start.Path(), "set options.ExtraInfo=true --engine '" + engine.Path() + "'").code,
        0);
    EXPECT_FALSE(start.Exists("kdr.ini"));
    EXPECT_FALSE(engine.Exists("kdr.ini"));
    ASSERT_TRUE(fs::FileExists(userIni));
    EXPECT_NE(fs::ReadFile(userIni).find("ExtraInfo=1\r\n"), std::string::npos);
    const KdrRun run = RunKdr(start.Path(), "dump");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(nlohmann::json::parse(run.out)["options"]["ExtraInfo"], true);
}

TEST(Kdr, ResaveRefused_ReportsErrorInJson) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    dir.Write("kdr.ini", "[Mugen]\nPath=" + dir.Path() + "\n");
    std::filesystem::permissions(dir.Path("kdr.ini"), std::filesystem::perms::owner_read);
    const KdrRun run = RunKdr(dir.Path(), "resave");
    EXPECT_EQ(run.code, 1);
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["error"], "Unable to write to " + dir.Path() + "kdr.ini: Permission denied");
}

// A folder without data/ has nothing a resave could write to: it says so and fails, instead
// of exiting 0 with no error having written nothing.
TEST(Kdr, ResaveWithoutDataFolder_FailsWithTheReason) {
    test::TempFolder dir;
    dir.Write("mugen.exe", "");
    const KdrRun run = RunKdr(dir.Path(), "resave");
    EXPECT_EQ(run.code, 1);
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["error"], "The engine folder " + dir.Path() +
                                 " has no data/, so nothing can be saved");
    EXPECT_FALSE(dir.Exists("data"));
}

TEST(Kdr, UsageErrors) {
    test::TempFolder dir;
    const KdrRun help = RunKdr(dir.Path(), "--help");
    EXPECT_EQ(help.code, 0);
    // Every command is listed.
    for (const char* command : {"dump", "resave", "set NAME", "check", "portrait", "screen"})
        EXPECT_NE(help.out.find(std::string("\n  ") + command), std::string::npos) << command;
    EXPECT_EQ(RunKdr(dir.Path(), "frobnicate").code, 64);
    EXPECT_EQ(RunKdr(dir.Path(), "dump --engine").code, 64);
}

}  // namespace
}  // namespace kdr

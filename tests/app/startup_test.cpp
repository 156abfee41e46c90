/*
 * Checks how a start finds the engine folder and which settings it stores on the way.
 * LoadStartupSettings fills a Workspace from kdr.ini and, where no usable path is stored, takes
 * the start folder if it holds mugen.exe or else asks through the desktop's file dialog.
 * FakeDesktop supplies the answers and records the dialogs, so a test can prove that none was
 * opened. TakeFirstStartLanguage has to run before the load, because it acts only while no
 * settings are stored.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.h"
#include "app/workspace.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

// The cut is at the first place the name occurs, even inside a longer folder name:
// "/a/mugen.exe.old/mugen.exe" gives "/a/". A path without the name gives an empty text.
TEST(EngineFolderOf, CutsAtFirstMugenExeWithoutRegardToCase) {
    const struct {
        std::string chosen, folder;
    } cases[] = {
        {"/games/mugen/mugen.exe", "/games/mugen/"},
        {"C:\\Games\\MUGEN\\MUGEN.EXE", "C:\\Games\\MUGEN\\"},
        {"/a/mugen.exe.old/mugen.exe", "/a/"},
        {"/games/mugen/game.exe", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EngineFolderOf(c.chosen), c.folder) << c.chosen;
}

TEST(EngineFolderArgument, IsAbsoluteAndEndsInTheSeparator) {
    test::TempFolder dir;
    std::string bare = dir.Path();
    // Path() ends in the separator; without it, this is the folder as a user may type it.
    bare.pop_back();
    const std::string sep(1, fs::Separator());
    const struct {
        std::string argument, folder;
    } cases[] = {
        {bare, dir.Path()},
        {dir.Path(), dir.Path()},
        {"mugen", fs::CurrentFolder() + "mugen" + sep},
        {"games" + sep + "mugen" + sep, fs::CurrentFolder() + "games" + sep + "mugen" + sep},
    };
    // Relative names are completed with the current folder, and a separator already at the end is
    // not doubled.
    for (const auto& c : cases)
        EXPECT_EQ(EngineFolderArgument(c.argument), c.folder) << c.argument;
}

class StartupTest : public ::testing::Test {
protected:
    test::TempFolder dir;
    test::FakeDesktop desktop;
    Workspace ws;
};

TEST_F(StartupTest, FolderWithMugenExe_NoSettings_CreatesKdrIniWithPath) {
    dir.Write("mugen.exe", "#!/bin/sh\n", false);
    // The result reports the Translate switch, which is off when no file sets it.
    const bool translate = LoadStartupSettings(ws, desktop, dir.Path());
    EXPECT_FALSE(translate);
    EXPECT_TRUE(desktop.picks.empty()) << "no dialog when the start folder holds mugen.exe";
    EXPECT_EQ(ws.state.StartPath, dir.Path());
    EXPECT_EQ(ws.state.MugenPath, dir.Path());
    EXPECT_EQ(dir.Read("kdr.ini"), "[MUGEN]\r\nPath=" + dir.Path() + "\r\n");
}

TEST_F(StartupTest, EngineFolderGiven_TakesItOverSettingsWithoutDialogOrWrite) {
    test::TempFolder engine;
    const std::string settings =
        "[Mugen]\nPath=erro\n[Screenpacks]\nsp1=Night;data/night/system.def\n";
    // A stored "erro" would otherwise open the dialog, so an empty list of picks shows that the
    // given folder was taken first.
    dir.Write("kdr.ini", settings);
    LoadStartupSettings(ws, desktop, dir.Path(), engine.Path());
    EXPECT_EQ(ws.state.MugenPath, engine.Path());
    EXPECT_TRUE(desktop.picks.empty());
    ASSERT_EQ(ws.packs.rows.size(), 1u);
    EXPECT_EQ(ws.packs.rows[0].name, "Night") << "the screenpack list is still read";
    EXPECT_EQ(dir.Read("kdr.ini"), test::Crlf(settings));
}

TEST_F(StartupTest, MugenExeInOtherCase_IsFound) {
    dir.Write("MUGEN.EXE", "", false);
    LoadStartupSettings(ws, desktop, dir.Path());
    EXPECT_EQ(ws.state.MugenPath, dir.Path());
}

TEST_F(StartupTest, KnownPath_IsKeptAndNothingIsWritten) {
    dir.Write("kdr.ini", "[Mugen]\nPath=/games/mugen/\n[Translate]\nTranslate=1\n");
    EXPECT_TRUE(LoadStartupSettings(ws, desktop, dir.Path()));
    EXPECT_EQ(ws.state.MugenPath, "/games/mugen/");
    EXPECT_EQ(dir.Read("kdr.ini"),
              test::Crlf("[Mugen]\nPath=/games/mugen/\n[Translate]\nTranslate=1\n"));
}

TEST_F(StartupTest, DialogAnswers_SetAndWritePath_CancelWritesNothing) {
    // Both a missing path, stored as "" or "erro", and a missing file lead to the dialog. Choosing
    // a file other than mugen.exe stores an empty path over "erro"; cancelling keeps what was
    // there, or "erro" in memory if there was no file.
    const struct {
        std::optional<std::string> answer;
        std::optional<std::string> before;  // Path in kdr.ini, or no file
        std::string after;
    } cases[] = {
        {std::string("/games/m/Mugen.exe"), std::nullopt, "/games/m/"},
        {std::string("/games/m/other.exe"), "erro", ""},
        {std::nullopt, std::nullopt, "erro"},
        {std::nullopt, "", ""},
        {std::nullopt, "erro", "erro"},
    };
    // Without a kdr.ini in the start folder (and no mugen.exe there) the settings are the
    // user's, in the configuration folder.
    const std::string userIni = UserSettingsFolder() + "kdr.ini";
    for (const auto& c : cases) {
        test::TempFolder start;
        test::FakeDesktop d;
        Workspace w;
        // The user's file is shared by all rounds, so one left by an earlier round would change
        // where this one starts.
        std::filesystem::remove(userIni);
        if (c.before)
            start.Write("kdr.ini", "[MUGEN]\nPath=" + *c.before + "\n");
        d.pickAnswers.push_back(c.answer);
        LoadStartupSettings(w, d, start.Path());
        ASSERT_EQ(d.picks.size(), 1u);
        EXPECT_EQ(d.picks[0].title, "Localizar o Mugen");
        EXPECT_EQ(d.picks[0].filter, "mugen.exe|mugen.exe");
        EXPECT_EQ(d.picks[0].startFolder, start.Path());
        EXPECT_EQ(w.state.MugenPath, c.after) << c.answer.value_or("cancel");
        // A cancelled dialog found nothing and stores nothing: kdr.ini stays as it was.
        const std::string written = c.before ? start.Path("kdr.ini") : userIni;
        // Only the cancelled round without a file takes the other branch.
        if (c.answer || c.before)
            EXPECT_EQ(fs::ReadFile(written), "[MUGEN]\r\nPath=" + c.after + "\r\n");
        else
            EXPECT_FALSE(fs::FileExists(userIni));
        // Settings kept in the user's folder must not make a kdr.ini appear in the start folder.
        EXPECT_EQ(std::filesystem::exists(start.Path("kdr.ini")), c.before.has_value());
    }
}

TEST_F(StartupTest, ReadOnlySettings_WhenPathMustBeWritten_Fails) {
    dir.Write("mugen.exe", "", false);
    // The file has no path, so finding mugen.exe forces a write, which the permissions refuse.
    dir.Write("kdr.ini", "[KDR]\nWindow=1\n");
    std::filesystem::permissions(dir.Path("kdr.ini"), std::filesystem::perms::owner_read);
    EXPECT_THROW(LoadStartupSettings(ws, desktop, dir.Path()), Error);
    EXPECT_EQ(dir.Read("kdr.ini"), test::Crlf("[KDR]\nWindow=1\n"));
}

TEST_F(StartupTest, FirstStart_TakesTheLanguageOfTheLocale_StoredSettingsKeepTheirs) {
    dir.Write("mugen.exe", "", false);
    // Creates kdr.ini with the language alone; the load then reads it and adds [MUGEN] below.
    // "es_AR" is shortened to "es", while "pt_BR" further down is kept whole.
    TakeFirstStartLanguage(dir.Path(), "es_AR");
    LoadStartupSettings(ws, desktop, dir.Path());
    EXPECT_EQ(ws.options.Language, "es");
    EXPECT_EQ(dir.Read("kdr.ini"),
              "[KDR]\r\nLanguage=es\r\n[MUGEN]\r\nPath=" + dir.Path() + "\r\n");

    test::TempFolder portuguese;
    portuguese.Write("mugen.exe", "", false);
    TakeFirstStartLanguage(portuguese.Path(), "pt_BR");
    EXPECT_EQ(portuguese.Read("kdr.ini"), "[KDR]\r\nLanguage=pt_BR\r\n");

    // An existing file counts as stored settings even without a Language key, so the locale is
    // ignored and the file stays as it was.
    test::TempFolder stored;
    stored.Write("kdr.ini", "[Mugen]\nPath=/games/mugen/\n");
    TakeFirstStartLanguage(stored.Path(), "en_US");
    Workspace other;
    LoadStartupSettings(other, desktop, stored.Path());
    EXPECT_EQ(other.options.Language, "original");
    EXPECT_EQ(stored.Read("kdr.ini"), test::Crlf("[Mugen]\nPath=/games/mugen/\n"));
}

}  // namespace
}  // namespace kdr

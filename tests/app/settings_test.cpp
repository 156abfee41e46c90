/*
 * Checks how the text of kdr.ini becomes the fields of a Workspace and how those fields get back
 * into the file. The reading tests hand text to ReadSettings and ReadScreenPackList through
 * ReadFrom, while WriteSettingsTest keeps a real kdr.ini in a temporary folder, changes a
 * Workspace, calls WriteSettings and compares the file or its parsed keys. Loading before saving
 * matters where a second program writes too: a save compares the fields with what the workspace
 * read earlier to tell which side changed a key. The SettingsFolder tests cover the choice of the
 * folder that holds the file and its creation on the first save.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <map>
#include <optional>

#include "app/settings.h"
#include "app/workspace.h"
#include "deffile/ini_document.h"
#include "deffile/ini_file.h"
#include "platform/error.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

// Runs both readers over one parsed document, as Load does with a file, so a test supplies only
// text. StartPath stays unset: a test that goes on to WriteSettings has to set it first, as the
// language test does.
Workspace ReadFrom(const std::string& kdrIni) {
    Workspace ws;
    const IniDocument doc = IniDocument::Parse(test::Crlf(kdrIni));
    ReadSettings(doc, ws);
    ReadScreenPackList(doc, ws);
    return ws;
}

// An empty document takes the place of a missing file. The state fields are compared as texts and
// the view and option fields as numbers or flags, so a default such as "-2" for Left is the text
// itself.
TEST(ReadSettings, MissingFile_TakesEveryDefault) {
    const Workspace ws = ReadFrom("");
    EXPECT_EQ(ws.state.MugenPath, "erro");
    EXPECT_EQ(ws.state.Maximized, "0");
    EXPECT_EQ(ws.state.Left, "-2");
    EXPECT_EQ(ws.state.Top, "-2");
    EXPECT_EQ(ws.state.WindowCode, "0");
    EXPECT_EQ(ws.view.WinSetup, 0);
    EXPECT_EQ(ws.view.WinSystem, 0);
    EXPECT_FALSE(ws.options.AutoClose);
    EXPECT_TRUE(ws.options.AutoSave);
    EXPECT_TRUE(ws.options.Backup);
    EXPECT_FALSE(ws.options.ExtraInfo);
    EXPECT_FALSE(ws.view.LockSpaces);
    EXPECT_TRUE(ws.view.ShowNames);
    EXPECT_TRUE(ws.view.ShowSpaces);
    EXPECT_TRUE(ws.view.AutoScale);
    EXPECT_TRUE(ws.view.IconsNames);
    EXPECT_EQ(ws.options.Language, "original") << "a kdr.ini without the key keeps its look";
    // Without a [Screenpacks] section the list still holds one default entry and is not empty. The
    // save side drops such a row because it has no path, so reading and saving again adds no
    // section.
    ASSERT_EQ(ws.packs.rows.size(), 1u);
    EXPECT_EQ(ws.packs.rows[0], ScreenPackEntry{});
}

TEST(ReadSettings, ValuesAsWritten_TextsExactFlagsAsNumbers) {
    const Workspace ws = ReadFrom(
        "[mugen]\n"
        "path=C:\\Games\\Mugen\\\n"
        "[KDR]\n"
        "Window=5\n"
        "WinSetup=3\n"
        "WinSystem=x\n"
        "AutoClose=2\n"
        "AutoSave=yes\n"
        "Backup=0\n"
        "ExtraInfo=0x10\n"
        "Maximizado=1\n"
        "Left=120\n"
        "Top=top\n"
        "TravaEspaco=1\n"
        "ShowNames=0\n"
        "ShowSpaces=\n"
        "AutoScale=0\n"
        "Icons=Names\n");
    // The value ends in a backslash right before the line break; it is kept and does not join the
    // next line to this one.
    EXPECT_EQ(ws.state.MugenPath, "C:\\Games\\Mugen\\");
    EXPECT_EQ(ws.state.WindowCode, "5");
    EXPECT_EQ(ws.view.WinSetup, 3);
    EXPECT_EQ(ws.view.WinSystem, 0) << "a page index that is not a number selects page 0";
    EXPECT_TRUE(ws.options.AutoClose) << "2 is not 0";
    EXPECT_TRUE(ws.options.AutoSave) << "a word takes the default";
    // Backup is on by default, so false can only come from the 0 in the file.
    EXPECT_FALSE(ws.options.Backup);
    // ExtraInfo is off by default, so true shows that 0x10 was taken as a number other than 0 and
    // did not fall back as a word does.
    EXPECT_TRUE(ws.options.ExtraInfo);
    EXPECT_EQ(ws.state.Maximized, "1");
    EXPECT_EQ(ws.state.Left, "120");
    EXPECT_EQ(ws.state.Top, "-2") << "a Top that is not a whole number takes its default";
    EXPECT_TRUE(ws.view.LockSpaces);
    EXPECT_FALSE(ws.view.ShowNames);
    EXPECT_TRUE(ws.view.ShowSpaces) << "an empty value takes the default";
    EXPECT_FALSE(ws.view.AutoScale);
    EXPECT_FALSE(ws.view.IconsNames) << "Icons is compared exactly: Names checks the folder choice";
}

TEST(ReadScreenPackList, TakesNamesAndPathsByRule) {
    const Workspace ws = ReadFrom(
        "[Screenpacks]\n"
        "sp1=Harborlight;data/system.def\n"
        "sp2=\"Night Fall\" ; data\\nightfall\\system.def \n"
        "sp3=No path at all\n"
        "sp4=Quoted;\"data/q/system.def\"\n");
    // The semicolon splits name from path. The name comes out without its quotes and the blanks
    // around it, while the path loses its blanks but keeps its quotes, as the last row shows.
    // Without a semicolon the whole value is the name and the path is empty.
    const std::vector<ScreenPackEntry> expected = {
        {"Harborlight", "data/system.def"},
        {"Night Fall", "data\\nightfall\\system.def"},
        {"No path at all", ""},
        {"Quoted", "\"data/q/system.def\""},
    };
    EXPECT_EQ(ws.packs.rows, expected);
}

// Rows must follow the number in the key. The order of the lines, or a sort of the keys as text,
// would give sp1, sp10, sp11, sp12, sp2; by number, sp2 lands at index 1 and sp10 at index 9.
TEST(ReadScreenPackList, TwelvePacksComeBackInSavedOrder) {
    std::string ini = "[Screenpacks]\n";
    // Written as the writer numbers them, but listed in the file in text order.
    for (int i : {1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9}) {
        ini += "sp" + std::to_string(i) + "=Pack " + std::to_string(i) + ";data/p" +
               std::to_string(i) + "/system.def\n";
    }
    // A key without an sp number is still read as a pack, and here it comes after the twelve
    // numbered ones.
    ini += "other=Other;data/o/system.def\n";
    const Workspace ws = ReadFrom(ini);
    ASSERT_EQ(ws.packs.rows.size(), 13u);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(ws.packs.rows[i - 1].name, "Pack " + std::to_string(i));
    }
    EXPECT_EQ(ws.packs.rows[12].name, "Other");
}

// Googletest builds a new fixture object for each test, so no test sees the kdr.ini of another.
// Tests change the file through dir, both to prepare it and to play a second program that writes
// between Load and WriteSettings.
class WriteSettingsTest : public ::testing::Test {
protected:
    // Sets StartPath before asking for SettingsPath, which derives the file's place from it. Each
    // call fills a new Workspace, so a check on Load() proves what is in the file and not what the
    // saved workspace still holds in memory.
    Workspace Load() {
        Workspace ws;
        ws.state.StartPath = dir.Path();
        const IniDocument doc = IniFile(SettingsPath(ws)).Load();
        ReadSettings(doc, ws);
        ReadScreenPackList(doc, ws);
        return ws;
    }

    test::TempFolder dir;
};

TEST_F(WriteSettingsTest, RoundTrip_KeepsUnknownLinesAndTranslateAndWritesInOrder) {
    dir.Write("kdr.ini",
              "; my settings\n"
              "[mugen]\n"
              "path=/games/mugen/\n"
              "\n"
              "[Translate]\n"
              "Translate=0\n"
              "chars.title=Fighters\n"
              "[KDR]\n"
              "Window=3\n"
              "Custom=kept\n"
              "Icons=pastas\n"
              "[Screenpacks]\n"
              "sp1=Old;data/old/system.def\n"
              "sp7=Gone;data/gone/system.def\n");
    Workspace ws = Load();
    ws.state.Left = "10";
    ws.state.Top = "20";
    ws.view.WinSetup = 4;
    ws.options.AutoClose = true;
    // B has no path and gets no line, yet it uses up its number: A is written as sp1 and C as sp3.
    // The old sp1 and sp7 lines must both go, since the new list replaces the section's content.
    ws.packs.rows = {{"A", "data/a/system.def"}, {"B", ""}, {"C", "data\\c\\system.def"}};
    WriteSettings(ws);

    // Keys already in the file keep their place and the spelling of their section, so Window and
    // Icons stay around the unknown Custom. Keys the file lacked follow at the end of [KDR] in the
    // writer's own order, from WinSetup to AutoScale. Comment, blank line and [Translate] come
    // through as they were.
    EXPECT_EQ(dir.Read("kdr.ini"), test::Crlf("; my settings\n"
                                              "[mugen]\n"
                                              "path=/games/mugen/\n"
                                              "\n"
                                              "[Translate]\n"
                                              "Translate=0\n"
                                              "chars.title=Fighters\n"
                                              "[KDR]\n"
                                              "Window=3\n"
                                              "Custom=kept\n"
                                              "Icons=pastas\n"
                                              "WinSetup=4\n"
                                              "WinSystem=0\n"
                                              "AutoClose=1\n"
                                              "AutoSave=1\n"
                                              "ExtraInfo=0\n"
                                              "Maximizado=0\n"
                                              "Left=10\n"
                                              "Top=20\n"
                                              "Backup=1\n"
                                              "TravaEspaco=0\n"
                                              "ShowNames=1\n"
                                              "ShowSpaces=1\n"
                                              "AutoScale=1\n"
                                              "[Screenpacks]\n"
                                              "sp1=A;data/a/system.def\n"
                                              "sp3=C;data\\c\\system.def\n"));

    // Reading back closes the gap left by sp2: the numbers order the rows and do not make an empty
    // one, so C is the second row.
    const Workspace again = Load();
    EXPECT_EQ(again.state.MugenPath, "/games/mugen/");
    EXPECT_TRUE(again.options.AutoClose);
    EXPECT_EQ(again.view.WinSetup, 4);
    EXPECT_FALSE(again.view.IconsNames);
    const std::vector<ScreenPackEntry> packs = {{"A", "data/a/system.def"},
                                                {"C", "data\\c\\system.def"}};
    EXPECT_EQ(again.packs.rows, packs);
}

TEST_F(WriteSettingsTest, PortraitSwitches_JoinTheFileOnlyOnceTurnedOff) {
    dir.Write("kdr.ini", "[KDR]\nWindow=1\n");
    Workspace ws = Load();
    EXPECT_TRUE(ws.view.Portraits);
    EXPECT_TRUE(ws.view.PreviewPortraits);
    WriteSettings(ws);
    // PreviewPortraits contains the searched word too, so this one search rules out both keys.
    EXPECT_EQ(dir.Read("kdr.ini").find("Portraits"), std::string::npos);

    ws.view.PreviewPortraits = false;
    WriteSettings(ws);
    EXPECT_NE(dir.Read("kdr.ini").find("PreviewPortraits=0\r\n"), std::string::npos);
    EXPECT_FALSE(Load().view.PreviewPortraits);
    // Turning one switch off must not bring the other along: Portraits still reads as its default.
    EXPECT_TRUE(Load().view.Portraits);

    // Once in the file, a switch is written whatever its value.
    ws.view.PreviewPortraits = true;
    ws.view.Portraits = false;
    WriteSettings(ws);
    const std::string written = dir.Read("kdr.ini");
    EXPECT_NE(written.find("PreviewPortraits=1\r\n"), std::string::npos) << written;
    // The leading line break ties the match to the start of a line; without it,
    // "PreviewPortraits=0" would match as well.
    EXPECT_NE(written.find("\nPortraits=0\r\n"), std::string::npos) << written;
    EXPECT_FALSE(Load().view.Portraits);
}

TEST_F(WriteSettingsTest, NewFile_OnlyRowsWithPathsAndIconsChoice) {
    Workspace ws;
    ws.state.StartPath = dir.Path();
    ws.state.MugenPath = "/m/";
    ws.view.IconsNames = false;
    // One row without a path is what reading a file without screenpacks gives, so this is the list
    // of a user who has none.
    ws.packs.rows = {ScreenPackEntry{}};
    WriteSettings(ws);
    const std::string written = dir.Read("kdr.ini");
    // Searching backwards from position 0 can match only at the start of the text, so this tests a
    // prefix: [Mugen] comes first, then [KDR] beginning with Window.
    EXPECT_EQ(written.rfind("[Mugen]\r\npath=/m/\r\n[KDR]\r\nWindow=0\r\n", 0), 0u) << written;
    EXPECT_NE(written.find("Icons=pastas\r\n"), std::string::npos);
    EXPECT_EQ(written.find("Screenpacks"), std::string::npos) << "an empty list writes no section";
}

TEST_F(WriteSettingsTest, ReadOnlyFile_FailsAndKeepsFile) {
    dir.Write("kdr.ini", "[KDR]\nWindow=2\n");
    // Read permission stays, because Load below has to succeed and only the save is meant to fail.
    std::filesystem::permissions(dir.Path("kdr.ini"), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::group_read);
    Workspace ws = Load();
    ws.state.WindowCode = "4";
    try {
        WriteSettings(ws);
        // FAIL records the failure and returns from the test; it throws nothing that the handler
        // below could take for the expected error.
        FAIL() << "the write should be refused";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + dir.Path("kdr.ini") +
                                             ": Permission denied");
    }
    EXPECT_EQ(dir.Read("kdr.ini"), test::Crlf("[KDR]\nWindow=2\n"));
}

#ifndef _WIN32  // a file without read permission, and another user through fork
// A kdr.ini that is there but cannot be read: a write would leave only [Mugen] and [KDR],
// losing the translation and the sections of other programs. Root reads every file, so the
// write runs as another user then.
TEST_F(WriteSettingsTest, UnreadableFile_FailsAndKeepsFile) {
    namespace stdfs = std::filesystem;
    const std::string text = "[Translate]\nchars.title=Fighters\n[Other]\nx=1\n[KDR]\nWindow=2\n";
    dir.Write("kdr.ini", text);
    // The other user must be able to reach kdr.ini and even replace it, so that the folder's
    // permissions are not what stops the write.
    stdfs::permissions(dir.Path(), stdfs::perms::all);
    // Writing is allowed and reading is not: a save that took the failed read for an empty file
    // could go through and lose [Translate] and [Other].
    stdfs::permissions(dir.Path("kdr.ini"), stdfs::perms::owner_write | stdfs::perms::group_write |
                                                stdfs::perms::others_write);
    // Filled by hand, since Load would have to read the file.
    Workspace ws;
    ws.state.StartPath = dir.Path();
    ws.state.WindowCode = "4";
    // The change of user stays in the child process; the parent keeps its rights to restore the
    // permissions and read the file afterwards.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group has to change first, because after setuid the process no longer has the right
        // to change it. Exit code 3 tells a failed switch from a wrong error, which gives 1. A
        // user other than root skips the switch.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        const std::string error = test::ErrorOf([&] { WriteSettings(ws); });
        // _exit runs no destructors or exit handlers, so the child does not tear down the fixture
        // that the parent still uses. Only the start of the message is compared, and 0 stands for
        // the expected refusal.
        _exit(error.rfind("Cannot open file \"" + dir.Path("kdr.ini") + "\".", 0) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit code has a meaning only if the child ended by itself and not through a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was not refused with the file's error";
    // Reading back needs the read permission again.
    stdfs::permissions(dir.Path("kdr.ini"), stdfs::perms::owner_all);
    EXPECT_EQ(dir.Read("kdr.ini"), test::Crlf(text));
}
#endif

TEST_F(WriteSettingsTest, Language_JoinsTheFileOnlyOnceChosen) {
    const struct {
        std::string before, language;
        bool written;
    } cases[] = {
        {"[KDR]\nWindow=1\n", "original", false},
        {"[KDR]\nWindow=1\n", "es", true},
        {"[KDR]\nLanguage=en\n", "original", true},
    };
    // The default "original" stays out of a file that has no Language key, but replaces "en" where
    // the key exists; otherwise the old choice would return at the next start. "es" differs from
    // the default and is added.
    for (const auto& c : cases) {
        dir.Write("kdr.ini", c.before);
        Workspace ws = ReadFrom(c.before);
        ws.state.StartPath = dir.Path();
        ws.options.Language = c.language;
        WriteSettings(ws);
        const std::string written = dir.Read("kdr.ini");
        EXPECT_EQ(written.find("Language=" + c.language + "\r\n") != std::string::npos, c.written)
            << c.before << c.language;
        // Holds for the unwritten case too, because a missing key reads as "original".
        EXPECT_EQ(ReadFrom(written).options.Language, c.language);
    }
}

// Where the settings live: the start folder's kdr.ini for a portable install or a start in
// the engine folder, else the user's configuration folder as the desktop's standard names it.
TEST(SettingsFolder, PortableInstallElseTheUsersConfigurationFolder) {
    using Env = std::map<std::string, std::string>;
    const auto lookup = [](const Env& env) {
        return [env](const char* name) -> std::optional<std::string> {
            const auto it = env.find(name);
            return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
    };
#ifndef _WIN32
    // An empty or relative XDG_CONFIG_HOME counts as unset and falls back to .config under HOME. A
    // closing slash on either variable is not doubled: "/x/conf" and "/x/conf/" give the same
    // folder.
    const struct {
        Env env;
        std::string folder;
    } places[] = {
        {{{"XDG_CONFIG_HOME", "/x/conf"}, {"HOME", "/home/p"}}, "/x/conf/kodrane/"},
        {{{"XDG_CONFIG_HOME", "/x/conf/"}, {"HOME", "/home/p"}}, "/x/conf/kodrane/"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.config/kodrane/"},
        {{{"XDG_CONFIG_HOME", "rel/conf"}, {"HOME", "/home/p"}}, "/home/p/.config/kodrane/"},
        {{{"HOME", "/home/p/"}}, "/home/p/.config/kodrane/"},
    };
    for (const auto& p : places)
        EXPECT_EQ(UserSettingsFolder(lookup(p.env)), p.folder) << p.folder;
#endif

    test::TempFolder user;
    // Names the same folder for both kinds of system, so the checks from here on run on Windows as
    // well.
    const Env env = {{"XDG_CONFIG_HOME", user.Path() + "conf"},
                     {"LOCALAPPDATA", user.Path() + "conf"},
                     {"HOME", user.Path()}};
    const std::string userFolder = UserSettingsFolder(lookup(env));
    EXPECT_EQ(userFolder.rfind(user.Path() + "conf", 0), 0u) << userFolder;
    const struct {
        const char* file;  // in the start folder, or none
        bool portable;
    } starts[] = {{nullptr, false}, {"kdr.ini", true}, {"mugen.exe", true}, {"KDR.txt", false}};
    // A new start folder for each case keeps the file of one round from deciding the next. Empty
    // files are enough, as the name makes the install portable: kdr.ini or mugen.exe does, KDR.txt
    // does not.
    for (const auto& c : starts) {
        test::TempFolder start;
        if (c.file)
            start.Write(c.file, "");
        EXPECT_EQ(SettingsFolderFor(start.Path(), lookup(env)),
                  c.portable ? start.Path() : userFolder)
            << (c.file ? c.file : "empty start folder");
    }
}

// The first write into the user's configuration folder makes the folder.
TEST(SettingsFolder, FirstSaveMakesTheUsersFolder) {
    test::TempFolder start, user;
    Workspace ws;
    ws.state.StartPath = start.Path();
    // Neither conf nor kodrane exists yet, so the save has to make two levels. With SettingsFolder
    // set, the file goes there and not to StartPath, which the last check confirms.
    ws.state.SettingsFolder = user.Path() + "conf/kodrane/";
    ws.state.MugenPath = "/m/";
    WriteSettings(ws);
    EXPECT_NE(user.Read("conf/kodrane/kdr.ini").find("path=/m/\r\n"), std::string::npos);
    EXPECT_FALSE(start.Exists("kdr.ini"));
}

// Another program writes kdr.ini while the window is open (kdr set, a second window): a save
// writes what the window changed and keeps what the other program changed, and the models take
// it; the engine folder the window works on stays its own.
TEST_F(WriteSettingsTest, ChangedByAnotherProgram_KeepsItsKeysAndWritesTheWindows) {
    dir.Write("kdr.ini",
              "[Mugen]\nPath=/games/a/\n[KDR]\nWindow=1\nAutoClose=0\nBackup=1\nLeft=5\n"
              "[Screenpacks]\nsp1=A;data/a/system.def\n");
    // What is read here is the base for the later comparison: AutoClose=0, Backup=1, Window=1 and
    // one pack.
    Workspace ws = Load();
    // Meanwhile: kdr set options.AutoClose=true, another engine folder, a key of its own, a
    // new screenpack.
    dir.Write("kdr.ini",
              "[Mugen]\nPath=/games/b/\n[KDR]\nWindow=1\nAutoClose=1\nBackup=1\nLeft=5\n"
              "Other=x\n[Screenpacks]\nsp1=A;data/a/system.def\nsp2=B;data/b/system.def\n");
    // Window and Backup now differ from the base on the window's side only, AutoClose and the pack
    // list on the file's side only, so both sets of changes can be kept.
    ws.state.WindowCode = "3";  // the window's own change
    ws.options.Backup = false;
    WriteSettings(ws);
    IniDocument written = IniFile(dir.Path("kdr.ini")).Load();
    EXPECT_EQ(written.ReadText("KDR", "AutoClose", "-"), "1");
    EXPECT_EQ(written.ReadText("KDR", "Other", "-"), "x");
    EXPECT_EQ(written.ReadText("KDR", "Window", "-"), "3");
    EXPECT_EQ(written.ReadText("KDR", "Backup", "-"), "0");
    EXPECT_EQ(written.ReadText("Mugen", "Path", "-"), "/games/b/");
    EXPECT_EQ(written.ReadKeys("Screenpacks").size(), 2u);
    EXPECT_TRUE(ws.options.AutoClose) << "the model takes the other program's value";
    EXPECT_EQ(ws.packs.rows.size(), 2u);
    EXPECT_EQ(ws.state.MugenPath, "/games/a/") << "the window goes on with its engine folder";
    // One save that took over foreign values counts as one adoption, however many keys it took.
    EXPECT_EQ(ws.settingsRead.adoptions, 1);

    // The next save changes nothing the other program wrote, and what the window changes now
    // is written.
    ws.options.AutoClose = false;
    WriteSettings(ws);
    written = IniFile(dir.Path("kdr.ini")).Load();
    EXPECT_EQ(written.ReadText("KDR", "AutoClose", "-"), "0");
    EXPECT_EQ(written.ReadText("Mugen", "Path", "-"), "/games/b/");
    EXPECT_EQ(written.ReadKeys("Screenpacks").size(), 2u);
    // Up to here the workspace said /games/a/ and the file /games/b/, and saving left that
    // difference alone. Only a new value in the workspace replaces the file's path.
    ws.state.MugenPath = "/games/c/";
    WriteSettings(ws);
    EXPECT_EQ(IniFile(dir.Path("kdr.ini")).Load().ReadText("Mugen", "Path", "-"), "/games/c/");
    // The later saves met no foreign change, so the count stays at 1.
    EXPECT_EQ(ws.settingsRead.adoptions, 1);
}

// Both changed one key: the window's save writes its own value, as it does for any key it
// changed; a list the window changed replaces the other program's.
TEST_F(WriteSettingsTest, ChangedByBoth_TheWindowsChangeIsWritten) {
    dir.Write("kdr.ini", "[KDR]\nWindow=1\n[Screenpacks]\nsp1=A;data/a/system.def\n");
    Workspace ws = Load();
    dir.Write("kdr.ini", "[KDR]\nWindow=2\n[Screenpacks]\nsp1=B;data/b/system.def\n");
    ws.state.WindowCode = "3";
    ws.packs.rows = {{"C", "data/c/system.def"}};
    WriteSettings(ws);
    const IniDocument written = IniFile(dir.Path("kdr.ini")).Load();
    EXPECT_EQ(written.ReadText("KDR", "Window", "-"), "3");
    // The list counts as one value: it is replaced whole and not merged row by row, so neither A
    // nor B is left.
    EXPECT_EQ(written.ReadKeys("Screenpacks"), std::vector<std::string>{"sp1"});
    EXPECT_EQ(written.ReadText("Screenpacks", "sp1", "-"), "C;data/c/system.def");
}

}  // namespace
}  // namespace kdr

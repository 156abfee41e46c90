#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app_state.h"
#include "engine/backup.h"
#include "engine/engine_paths.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/shown_path.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

TEST(MotifFileFolder, MotifFolderWhenTheFileIsThereElseData) {
    test::TempFolder dir;
    dir.Write("data/select.def", "[Characters]\n");
    dir.Write("data/pack/select.def", "[Characters]\n");
    dir.Write("data/pack/fight.def", "[Files]\n");
    AppState state;
    state.MugenPath = dir.Path();
    state.MotifFolder = "pack/";
    EXPECT_EQ(MotifFileFolder(state, "select.def"), dir.Path() + "data\\pack/");
    EXPECT_EQ(MotifFileFolder(state, "other.def"), dir.Path() + "data\\");
    state.MotifFolder = "";
    EXPECT_EQ(MotifFileFolder(state, "fight.def"), dir.Path() + "data\\");
}

TEST(CheckEngineWrite, RefusesTargetsOutsideTheEngineFolder) {
    test::TempFolder dir;
    dir.Write("mugen/data/select.def", "");
    AppState state;
    state.MugenPath = dir.Path() + "mugen/";
    // A target need not exist: new.def is allowed, and pack/../select.def works out to
    // data/select.def although pack was never created. data\../../outside.def climbs from data to
    // mugen and then out of it, so it is refused. mugen-other merely begins like the engine
    // folder's name, and the engine folder itself is no valid target either.
    const struct {
        std::string path;
        bool allowed;
    } cases[] = {
        {state.MugenPath + "data\\select.def", true},
        {state.MugenPath + "data\\pack/../select.def", true},
        {state.MugenPath + "data\\new.def", true},
        {state.MugenPath + "data\\../../outside.def", false},
        {state.MugenPath + "data/../../mugen-other/x.def", false},
        {state.MugenPath + "..", false},
        {state.MugenPath, false},
        {"/etc/passwd", false},
    };
    for (const auto& c : cases) {
        if (c.allowed) {
            EXPECT_NO_THROW(CheckEngineWrite(state, c.path)) << c.path;
        } else {
            // Caught by hand rather than with EXPECT_THROW, because the message has to name the
            // refused path as well.
            try {
                CheckEngineWrite(state, c.path);
                ADD_FAILURE() << "allowed " << c.path;
            } catch (const Error& e) {
                // The path with the system's one separator.
                EXPECT_NE(std::string(e.what()).find(ShownPath(c.path)), std::string::npos)
                    << e.what();
            }
        }
    }
}

// Only the comparison ignores case and separators; the rest keeps its own, as in Stages\x.def. A
// path outside the base or shorter than it comes back whole, and the base itself gives an empty
// text.
TEST(CutBasePath, CutsTheBaseWhateverItsSeparatorsAndCase) {
    const struct {
        std::string chosen, base, expected;
    } cases[] = {
        {"/games/mugen/chars/kfm/kfm.def", "/games/mugen/chars\\", "kfm/kfm.def"},
        {"C:\\Mugen\\Stages\\x.def", "c:\\mugen\\", "Stages\\x.def"},
        {"/elsewhere/kfm.def", "/games/mugen/", "/elsewhere/kfm.def"},
        {"/games/mu", "/games/mugen/", "/games/mu"},
        {"/games/mugen/", "/games/mugen/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutBasePath(c.chosen, c.base), c.expected) << c.chosen;
}

// The "..." buttons: the dialog opens at the start folder as the system names it, and the
// chosen file reaches its field relative to the base; a cancel gives nothing.
TEST(PickRelative, AsksAtTheStartFolderAndCutsTheBase) {
    test::TempFolder dir;
    dir.Write("Stages/x.def", "[Info]\n");
    test::FakeDesktop desktop;
    // The answers serve the two calls below in order: the first picks a file, the second is
    // cancelled.
    desktop.pickAnswers = {dir.Path("Stages/x.def"), std::nullopt};
    const FilePick pick{"Stage", "*.def|*.def", dir.Path() + "stages\\", dir.Path()};
    EXPECT_EQ(PickRelative(desktop, pick), "Stages/x.def");
    // A failure has to end the test here, since the next lines index picks[0].
    ASSERT_EQ(desktop.picks.size(), 1u);
    EXPECT_EQ(desktop.picks[0].title, "Stage");
    EXPECT_EQ(desktop.picks[0].filter, "*.def|*.def");
    // Where names have case, the folder as the disk names it; elsewhere the system finds it.
    EXPECT_EQ(desktop.picks[0].startFolder,
              fs::kNamesHaveCase ? dir.Path("Stages/") : dir.Path() + "stages\\");
    EXPECT_EQ(PickRelative(desktop, pick), std::nullopt);
}

TEST(MakeBackup, MadeOnceOnlyWithTheOptionAndFailureIgnored) {
    test::TempFolder dir;
    dir.Write("data/mugen.cfg", "[Options]\nLife=100\n");
    AppState state;
    state.MugenPath = dir.Path();
    const std::string engineFile = dir.Path("data/mugen.cfg");
    const std::string backup = dir.Path() + "data\\backup (mugen.cfg).txt";

    MakeBackup(state, false, engineFile, backup);
    EXPECT_FALSE(dir.Exists("data/backup (mugen.cfg).txt")) << "no backup without the option";

    MakeBackup(state, true, engineFile, backup);
    EXPECT_EQ(dir.Read("data/backup (mugen.cfg).txt"), dir.Read("data/mugen.cfg"));

    // The engine file now differs from its backup, so a second copy would show.
    dir.Write("data/mugen.cfg", "[Options]\nLife=50\n");
    MakeBackup(state, true, engineFile, backup);
    EXPECT_EQ(dir.Read("data/backup (mugen.cfg).txt"), test::Crlf("[Options]\nLife=100\n"))
        << "an existing backup is never refreshed";

    // A source that is not there neither throws nor leaves an empty backup behind.
    EXPECT_NO_THROW(MakeBackup(state, true, dir.Path("data/missing.def"), dir.Path("data/b.txt")));
    EXPECT_FALSE(dir.Exists("data/b.txt"));
}

// data\ linked to a folder outside: the engine file is read through the link, but no backup is
// written there.
TEST(MakeBackup, NotWrittenOutsideTheEngineFolder) {
    test::TempFolder dir;
    dir.Write("outside/mugen.cfg", "[Options]\nLife=100\n");
    std::filesystem::create_directory(dir.Path("mugen"));
    std::filesystem::create_directory_symlink(dir.Path("outside"), dir.Path("mugen/data"));
    AppState state;
    state.MugenPath = dir.Path("mugen/");
    EXPECT_NO_THROW(MakeBackup(state, true, state.MugenPath + "data\\mugen.cfg",
                               state.MugenPath + "data\\backup (mugen.cfg).txt"));
    EXPECT_EQ(test::Entries(dir.Path("outside")), std::vector<std::string>{"mugen.cfg"});
}

}  // namespace
}  // namespace kdr

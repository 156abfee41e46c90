#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "app/engine_folder.h"
#include "app/workspace.h"
#include "platform/fs.h"
#include "platform/shown_path.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

namespace stdfs = std::filesystem;

const char* const kEngineFiles[] = {"mugen/data/mugen.cfg", "mugen/data/system.def",
                                    "mugen/data/select.def", "mugen/data/fight.def"};

// The sample engine in mugen/, kdr.ini's folder beside it, read as the start reads it.
class SaveSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.CopySampleEngine("mugen");
        stdfs::create_directories(dir.Path("start"));
        ws.state.MugenPath = dir.Path("mugen/");
        ws.state.StartPath = dir.Path("start/");
        ws.options.Backup = false;
    }
    void TearDown() override {
        for (const char* file : kEngineFiles)
            fs::SetReadFailureForTesting(dir.Path(file), 0);
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> bytes;
        for (const char* file : kEngineFiles)
            bytes.push_back(dir.Read(file));
        return bytes;
    }
    std::string SaveError() { return test::ErrorOf([&] { SaveAll(ws); }); }

    test::TempFolder dir;
    Workspace ws;
};

#ifndef _WIN32
// A save works out every file it will write and checks each target before the first write: a
// refused target leaves every file as it was, the message names it; a file the save leaves as
// it is is not checked, wherever it lies.
TEST_F(SaveSafetyTest, RefusedTargetWritesNothing_UnwrittenTargetIsNotChecked) {
    dir.Write("outside/fight.def", dir.Read("mugen/data/fight.def"), false);
    stdfs::remove(dir.Path("mugen/data/fight.def"));
    stdfs::create_symlink(dir.Path("outside/fight.def"), dir.Path("mugen/data/fight.def"));
    dir.Write("outside/pack/system.def", dir.Read("mugen/data/system.def"), false);
    const std::string outsideFight = dir.Read("outside/fight.def");

    // The linked fight.def unchanged: the roster is saved.
    ReloadAll(ws);
    ws.roster.chars[0].name = "Saved";
    ASSERT_EQ(SaveError(), "<no error>");
    EXPECT_NE(dir.Read("mugen/data/select.def").find("Saved"), std::string::npos);
    stdfs::remove(dir.Path("start/kdr.ini"));

    // Changed: refused before select.def, which comes first, is written.
    const std::vector<std::string> before = Files();
    ws.roster.chars[0].name = "Not saved";
    ws.fight.sff = "other.sff";
    const std::string message = SaveError();
    EXPECT_EQ(message.rfind("data/fight.def: Refused to write ", 0), 0u) << message;
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(dir.Read("outside/fight.def"), outsideFight);

    // A screenpack named outside the engine folder: the same for its system.def.
    ws.fight.sff = "fight.sff";
    ws.state.MotifPath = "../outside/pack/system.def";
    ws.motif.infoName = "Renamed";
    const std::string motif = SaveError();
    EXPECT_NE(motif.find("Refused to write " + ShownPath(dir.Path("mugen/../outside/pack/system.def"))),
              std::string::npos)
        << motif;
    EXPECT_EQ(Files(), before);
    EXPECT_FALSE(dir.Exists("start/kdr.ini")) << "nor is kdr.ini written";
}

// The system's reason follows the refusal, and the check before the writes gives it too.
TEST_F(SaveSafetyTest, ReadOnlyFileIsRefusedWithItsReasonBeforeAnyWrite) {
    ReloadAll(ws);
    const std::vector<std::string> before = Files();
    stdfs::permissions(dir.Path("mugen/data/system.def"), stdfs::perms::owner_read);
    ws.roster.chars[0].name = "Not saved";
    ws.motif.infoName = "Renamed";
    EXPECT_EQ(SaveError(), "data/system.def: Unable to write to " +
                               ShownPath(dir.Path("mugen/data/system.def")) + ": Permission denied");
    EXPECT_EQ(Files(), before);
}

// One read-only file among writable ones (a file copied from a read-only disc) leaves the
// installation open for saves: one that leaves the file as it is writes the others, one that
// changes it is refused naming it, before anything is written. Every file read-only opens it
// read-only.
TEST_F(SaveSafetyTest, OneReadOnlyFileStopsOnlyTheSavesThatChangeIt) {
    stdfs::permissions(dir.Path("mugen/data/fight.def"), stdfs::perms::owner_read);
    ReloadAll(ws);
    EXPECT_EQ(ws.readOnly, "");
    ws.roster.chars[0].name = "Saved";
    EXPECT_EQ(SaveError(), "<no error>");
    EXPECT_NE(dir.Read("mugen/data/select.def").find("Saved"), std::string::npos);

    // The work files an older version left beside select.def stay too when the save is
    // refused: the save removes them only as it writes.
    dir.Write("mugen/data/select.kdr", "left\r\n");
    dir.Write("mugen/data/select.old", "left\r\n");
    const std::vector<std::string> before = Files();
    const std::string snd = ws.fight.snd;
    ws.roster.chars[0].name = "Not saved";
    ws.fight.snd = "other.snd";
    EXPECT_EQ(SaveError(), "data/fight.def: Unable to write to " +
                               ShownPath(dir.Path("mugen/data/fight.def")) + ": Permission denied");
    EXPECT_EQ(Files(), before);
    EXPECT_TRUE(stdfs::exists(dir.Path("mugen/data/select.kdr")));
    EXPECT_TRUE(stdfs::exists(dir.Path("mugen/data/select.old")));
    ws.fight.snd = snd;
    EXPECT_EQ(SaveError(), "<no error>");
    EXPECT_FALSE(stdfs::exists(dir.Path("mugen/data/select.kdr")));
    EXPECT_FALSE(stdfs::exists(dir.Path("mugen/data/select.old")));

    for (const char* file : kEngineFiles)
        stdfs::permissions(dir.Path(file), stdfs::perms::owner_read);
    ReloadAll(ws);
    EXPECT_EQ(ws.readOnly, "data/mugen.cfg: Unable to write to " +
                               ShownPath(dir.Path("mugen/data/mugen.cfg")) + ": Permission denied");
}

// An engine file that is there and cannot be read (root reads a file without permissions, so
// the failure is the one a player's account meets, put in by the test) is an error naming it
// with the reason; the other files are read all the same, and no save writes anything.
TEST_F(SaveSafetyTest, UnreadableFile_IsAnErrorAndTheWorkspaceReadOnly) {
    for (const char* file : {"mugen/data/system.def", "mugen/data/fight.def"}) {
        SCOPED_TRACE(file);
        fs::SetReadFailureForTesting(dir.Path(file), EACCES);
        const std::string error = test::ErrorOf([&] { ReloadAll(ws); });
        const std::string shown = std::string(file).substr(6);
        EXPECT_EQ(error.rfind(shown + ": Cannot open file ", 0), 0u) << error;
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
        EXPECT_EQ(ws.readOnly, error);
        EXPECT_FALSE(ws.state.Loading);
        // What could be read is there: the roster after an unreadable fight.def, mugen.cfg's
        // values after an unreadable system.def.
        EXPECT_EQ(ws.config.life, "100");
        const std::vector<std::string> before = Files();
        ws.roster.chars[0].name = "Not saved";
        EXPECT_EQ(SaveError(), error);
        EXPECT_EQ(Files(), before);
        EXPECT_FALSE(dir.Exists("start/kdr.ini"));
        fs::SetReadFailureForTesting(dir.Path(file), 0);
    }
    EXPECT_EQ(test::ErrorOf([&] { ReloadAll(ws); }), "<no error>");
    EXPECT_EQ(ws.readOnly, "");
    EXPECT_EQ(ws.roster.chars[0].def, "kaito");
}

// A folder that refuses writes (an installation on a read-only disk, or of another user):
// read in full, and read-only with the reason.
TEST_F(SaveSafetyTest, ReadOnlyFolder_ReadsEverythingAndSavesNothing) {
    for (const char* file : kEngineFiles)
        stdfs::permissions(dir.Path(file), stdfs::perms::owner_read);
    stdfs::permissions(dir.Path("mugen/data"), stdfs::perms::owner_read | stdfs::perms::owner_exec);
    stdfs::permissions(dir.Path("start"), stdfs::perms::owner_read | stdfs::perms::owner_exec);
    EXPECT_EQ(test::ErrorOf([&] { ReloadAll(ws); }), "<no error>");
    EXPECT_EQ(ws.roster.chars[0].def, "kaito");
    EXPECT_EQ(ws.readOnly,
              "Unable to write to " + dir.Path("start/kdr.ini") + ": Permission denied");
    ws.roster.chars[0].name = "Not saved";
    EXPECT_EQ(SaveError(), ws.readOnly);
    stdfs::permissions(dir.Path("mugen/data"), stdfs::perms::owner_all);
    stdfs::permissions(dir.Path("start"), stdfs::perms::owner_all);
    EXPECT_EQ(dir.Read("mugen/data/select.def").find("Not saved"), std::string::npos);
    EXPECT_FALSE(dir.Exists("start/kdr.ini"));
}

// The temporary files of other programs behind a link (a screenpack shared between two
// installations) stay, also when the save is refused; the tool's own stale ones inside go.
TEST_F(SaveSafetyTest, StaleTemporariesBehindALinkStay) {
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string stale = "system.def." + std::to_string(ended) + "-0123456789abcdef.kdr-tmp";
    dir.Write("shared/system.def", "[Info]\n");
    dir.Write("shared/" + stale, "another installation's write");
    dir.Write("shared/system.def.kdr-tmp", "another installation's write");
    stdfs::create_symlink(dir.Path("shared"), dir.Path("mugen/data/sharedpack"));
    dir.Write("mugen/data/" + stale, "left by this installation's save");
    ReloadAll(ws);
    ws.motif.infoName = "Renamed";
    stdfs::permissions(dir.Path("mugen/data/system.def"), stdfs::perms::owner_read);
    EXPECT_NE(SaveError(), "<no error>");
    stdfs::permissions(dir.Path("mugen/data/system.def"), stdfs::perms::owner_all);
    EXPECT_EQ(SaveError(), "<no error>");
    EXPECT_EQ(test::Entries(dir.Path("shared")),
              (std::vector<std::string>{"system.def", stale, "system.def.kdr-tmp"}));
    EXPECT_FALSE(dir.Exists("mugen/data/" + stale));
}
#endif

// A folder without data/, or without the motif's files: the start says what is missing, and
// a save says why it writes nothing, instead of writing nothing without a word.
TEST_F(SaveSafetyTest, NotAnEngineFolder_SaysWhatIsMissingAndSavesNothing) {
    test::TempFolder empty;
    empty.Write("mugen.exe", "");
    ws.state.MugenPath = empty.Path();
    ReloadAll(ws);
    EXPECT_EQ(MissingEngineParts(ws.state), std::vector<std::string>{"data/"});
    EXPECT_EQ(NotEngineFolderMessage(ws.state),
              "The folder " + ShownPath(empty.Path()) +
                  " does not look like an engine folder: it has no data/");
    ws.roster.chars[0].name = "Lost";
    EXPECT_EQ(SaveError(), "The engine folder " + ShownPath(empty.Path()) +
                               " has no data/, so nothing can be saved");
    EXPECT_EQ(test::Entries(empty.Path()), std::vector<std::string>{"mugen.exe"});
    EXPECT_FALSE(dir.Exists("start/kdr.ini"));

    // data/ there, but not the motif's system.def.
    stdfs::remove(dir.Path("mugen/data/system.def"));
    ws.state.MugenPath = dir.Path("mugen/");
    ReloadAll(ws);
    EXPECT_EQ(MissingForSave(ws.state), std::vector<std::string>{"data/system.def"});
    EXPECT_NE(SaveError().find("has no data/system.def"), std::string::npos);

    // The sample as it is: nothing missing.
    test::TempFolder whole;
    whole.CopySampleEngine();
    ws.state.MugenPath = whole.Path();
    ReloadAll(ws);
    EXPECT_EQ(MissingEngineParts(ws.state), std::vector<std::string>{});
    EXPECT_EQ(SaveRefusal(ws), "");
}

}  // namespace
}  // namespace kdr

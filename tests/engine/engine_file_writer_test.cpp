#include "engine/engine_file_writer.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "engine/app_state.h"
#include "platform/error.h"
#include "platform/shown_path.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

namespace stdfs = std::filesystem;
using test::Crlf;
using test::Entries;
using test::ErrorOf;
using test::TempFolder;

class EngineFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("mugen/data/fight.def", "[Files]\nsff = fight.sff ;bars\n[Round]\nx = 1\n");
        state.MugenPath = dir.Path("mugen/");
    }

    std::string Target() const { return state.MugenPath + "data\\fight.def"; }

    TempFolder dir;
    AppState state;
};

// Permission bits beyond the read-only attribute, and links, are what only POSIX systems have.
#ifndef _WIN32
TEST_F(EngineFileWriterTest, CommitPutsTheNewTextInPlaceKeepingLinesAndPermissions) {
    stdfs::permissions(dir.Path("mugen/data/fight.def"), stdfs::perms::owner_read |
                                                             stdfs::perms::owner_write |
                                                             stdfs::perms::group_read);
    EngineFileWriter file(state, Target());
    file.Document().WriteValue("Round", "x", "2");
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(dir.Read("mugen/data/fight.def"),
              Crlf("[Files]\nsff = fight.sff ;bars\n[Round]\nx=2\n"));
    EXPECT_EQ(stdfs::status(dir.Path("mugen/data/fight.def")).permissions(),
              stdfs::perms::owner_read | stdfs::perms::owner_write | stdfs::perms::group_read);
    EXPECT_EQ(Entries(dir.Path("mugen/data")), std::vector<std::string>{"fight.def"});

    // Whole bytes go the same way, a file the target folder lacks included.
    EngineFileWriter created(state, state.MugenPath + "data\\new.def");
    EXPECT_EQ(created.Original(), "");
    created.SetText("[Info]\r\n");
    EXPECT_TRUE(created.Commit());
    EXPECT_EQ(dir.Read("mugen/data/new.def"), "[Info]\r\n");
}

#endif

// Nothing reaches the disk before the commit: a writer that throws, or is dropped, leaves the
// target and its folder exactly as they were.
TEST_F(EngineFileWriterTest, WithoutCommitNothingIsWritten) {
    const std::string before = dir.Read("mugen/data/fight.def");
    try {
        EngineFileWriter file(state, Target());
        file.Document().WriteValue("Files", "sff", "other.sff");
        file.SetText("replaced");
        throw std::runtime_error("the edit failed");
    } catch (const std::runtime_error&) {
    }
    {
        EngineFileWriter dropped(state, state.MugenPath + "data\\new.def");
        dropped.SetText("never written");
    }
    EXPECT_EQ(dir.Read("mugen/data/fight.def"), before);
    EXPECT_EQ(Entries(dir.Path("mugen/data")), std::vector<std::string>{"fight.def"});
}

// A text that is the file's own is not written: not its bytes, not its modification time, and
// a read-only file raises no error then. A change to it would still be refused.
TEST_F(EngineFileWriterTest, UnchangedTextIsNotWritten) {
    const stdfs::path path = dir.Path("mugen/data/fight.def");
    const auto old = test::PastStamp(std::chrono::hours(24));
    stdfs::last_write_time(path, old);
    stdfs::permissions(path, stdfs::perms::owner_read);
    {
        EngineFileWriter file(state, Target());
        EXPECT_EQ(file.Document().Find("Round", "x"), "1");  // loaded, nothing edited
        EXPECT_FALSE(file.Commit());
    }
    {
        EngineFileWriter file(state, Target());
        file.SetText(file.Original());
        EXPECT_FALSE(file.Commit());
    }
    {
        EngineFileWriter missing(state, state.MugenPath + "data\\new.def");
        missing.Document();
        EXPECT_FALSE(missing.Commit());
        EXPECT_FALSE(dir.Exists("mugen/data/new.def"));
    }
    EXPECT_EQ(stdfs::last_write_time(path), old);

    EngineFileWriter file(state, Target());
    file.Document().WriteValue("Round", "x", "3");
    EXPECT_EQ(ErrorOf([&] { file.Commit(); }),
              "Unable to write to " + Target() + ": Permission denied");
    stdfs::permissions(path, stdfs::perms::owner_all);
    EXPECT_EQ(dir.Read("mugen/data/fight.def"),
              Crlf("[Files]\nsff = fight.sff ;bars\n[Round]\nx = 1\n"));
}

#ifndef _WIN32
// A target outside the engine folder, by its path or through a link, is refused when the
// writer would write it, with nothing written; one it leaves as it is is read and left alone.
TEST_F(EngineFileWriterTest, TargetsOutsideTheEngineFolderAreRefused) {
    dir.Write("outside/fight.def", "[Files]\n");
    stdfs::create_symlink(dir.Path("outside/fight.def"), dir.Path("mugen/data/linked.def"));
    stdfs::create_directory_symlink(dir.Path("outside"), dir.Path("mugen/data/pack"));
    for (const std::string& target :
         {state.MugenPath + "data\\..\\..\\outside\\fight.def", state.MugenPath + "data/linked.def",
          state.MugenPath + "data\\pack\\fight.def", dir.Path("outside/new.def")}) {
        EngineFileWriter unchanged(state, target);
        unchanged.Document();
        EXPECT_EQ(ErrorOf([&] { EXPECT_FALSE(unchanged.Commit()); }), "<no error>");
        EngineFileWriter file(state, target);
        file.Document().WriteValue("Round", "x", "3");
        EXPECT_EQ(ErrorOf([&] { file.Commit(); }),
                  "Refused to write " + ShownPath(target) +
                      ": the file lies outside the engine folder " + ShownPath(state.MugenPath));
    }
    EXPECT_EQ(dir.Read("outside/fight.def"), Crlf("[Files]\n"));
    EXPECT_EQ(Entries(dir.Path("outside")), std::vector<std::string>{"fight.def"});
}

// A file that is there but cannot be read is not rewritten from nothing: the first use of the
// writer throws the system's text, and the file keeps its keys. Root reads every file, so the
// writer runs as another user then.
TEST_F(EngineFileWriterTest, UnreadableFileIsRefused) {
    const std::string before = dir.Read("mugen/data/fight.def");
    for (const char* folder : {"", "mugen", "mugen/data"})
        stdfs::permissions(dir.Path(folder), stdfs::perms::all);
    stdfs::permissions(dir.Path("mugen/data/fight.def"), stdfs::perms::owner_write |
                                                             stdfs::perms::group_write |
                                                             stdfs::perms::others_write);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        const std::string error = ErrorOf([&] {
            EngineFileWriter file(state, Target());
            file.Document().WriteValue("Round", "x", "2");
            file.Commit();
        });
        _exit(error.rfind("Cannot open file \"", 0) == 0 &&
                      error.find("fight.def") != std::string::npos
                  ? 0
                  : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was not refused with the file's error";
    stdfs::permissions(dir.Path("mugen/data/fight.def"), stdfs::perms::owner_all);
    EXPECT_EQ(dir.Read("mugen/data/fight.def"), before);
}
#endif

}  // namespace
}  // namespace kdr

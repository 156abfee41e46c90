/*
 * Runs the load and save path of a workspace against damaged input and failing disks, on a
 * temporary copy of a sample engine folder. The parameterized half plants one bad file or link in
 * that copy, reloads and saves, then checks that the engine files still exist and that the
 * automatic search does not throw. The fixture half loads good files, edits the models in memory
 * and makes the save fail or meet leftovers and outside changes, comparing the files byte for byte
 * with copies taken before. ReloadAll has to come before SaveAll throughout, because a save is
 * checked against what was last read.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <functional>

#include "app/workspace.h"
#include "platform/error.h"
#include "platform/shown_path.h"
#include "roster/auto_search.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

namespace stdfs = std::filesystem;

// The order matters to EngineFolderTest, which pairs each path with its saved bytes by index.
const char* const kEngineFiles[] = {"data/mugen.cfg", "data/system.def", "data/select.def",
                                    "data/fight.def"};

// What a run of the readers and writers gave: nothing, or the message of the error that ended
// it. Anything else (another exception, a crash) fails the test.
struct Outcome {
    bool reloaded = false;
    std::string error;
};

// When ReloadAll throws, SaveAll is skipped, so a failed read is never followed by a write.
// Exceptions other than Error pass through to the test framework.
Outcome ReloadAndSave(Workspace& ws) {
    Outcome outcome;
    try {
        ReloadAll(ws);
        outcome.reloaded = true;
        SaveAll(ws);
    } catch (const Error& e) {
        outcome.error = e.what();
    }
    return outcome;
}

// Repeatable noise: the same seed gives the same bytes, so a failing case can be run again
// exactly. The unsigned arithmetic wraps by definition, and bits 16 to 23 are taken because the
// low bits of such a generator repeat after short cycles. With seed 1 the first state is
// 0x41C67EA6, so the first byte is 0xC6.
std::string Garbage(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(seed >> 16);
    }
    return bytes;
}

struct BadInput {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::function<void(const test::TempFolder&)> plant;
};

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

// Each bad input is put where the tool reads it. The tool must end with a clear message or
// read what it can, and every engine file must still be there afterwards.
TEST_P(BadInputTest, GivesAMessageOrReadsWhatItCanAndLosesNoFile) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    // Planting follows the copy because several inputs read, extend or remove the sample's own
    // files.
    GetParam().plant(dir);
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ws.state.StartPath = dir.Path();
    const Outcome outcome = ReloadAndSave(ws);
    // An empty error means both the reload and the save went through, which is accepted too. The
    // length check rejects a message too short to tell the user anything.
    if (!outcome.error.empty()) {
        EXPECT_GT(outcome.error.size(), 10u) << outcome.error;
    }
    // Presence is all that is checked here, since a save that succeeded may have rewritten the
    // contents.
    for (const char* file : kEngineFiles) {
        EXPECT_TRUE(dir.Exists(file)) << file;
    }
    EXPECT_FALSE(dir.Exists("data/select.kdr"));
    // The automatic search walks the same folders.
    for (SearchMode mode : {SearchMode::Characters, SearchMode::Stages, SearchMode::Screenpacks}) {
        // Runs even when the reload failed: the search is given the folder path and not the
        // workspace.
        EXPECT_NO_THROW(SearchCandidates(mode, dir.Path(), {}, true));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadInputTest,
    ::testing::Values(
        BadInput{
            "GarbageConfig",
            [](const test::TempFolder& d) { d.Write("data/mugen.cfg", Garbage(4096, 1), false); }},
        BadInput{
            "GarbageMotif",
            [](const test::TempFolder& d) { d.Write("data/system.def", Garbage(4096, 2), false); }},
        BadInput{
            "GarbageRoster",
            [](const test::TempFolder& d) { d.Write("data/select.def", Garbage(4096, 3), false); }},
        BadInput{
            "GarbageFight",
            [](const test::TempFolder& d) { d.Write("data/fight.def", Garbage(4096, 4), false); }},
        BadInput{"NulBytes",
                 [](const test::TempFolder& d) {
                     std::string text = d.Read("data/select.def");
                     // The length 6 is needed: built from the bare literal, the string would end
                     // at the first NUL and be empty. The sample roster must contain "kaito",
                     // otherwise insert throws on npos.
                     text.insert(text.find("kaito"), std::string("\0\0bad\0", 6));
                     d.Write("data/select.def", text, false);
                 }},
        BadInput{"OneLineOf20MB",
                 [](const test::TempFolder& d) {
                     // 20 << 20 is 20,971,520 bytes of value, with no line end after them.
                     d.Write("data/fight.def", "[Files]\nsff = " + std::string(20 << 20, 'x'),
                             false);
                 }},
        BadInput{"CrOnlyLineEnds",
                 [](const test::TempFolder& d) {
                     std::string text = d.Read("data/mugen.cfg");
                     std::string cr;
                     for (char c : text) {
                         // Dropping each LF turns a CR LF pair into a lone CR.
                         if (c != '\n')
                             cr += c;
                     }
                     d.Write("data/mugen.cfg", cr, false);
                 }},
        BadInput{"ByteOrderMark",
                 [](const test::TempFolder& d) {
                     // The three bytes are the UTF-8 byte order mark, so the file's first line no
                     // longer starts at offset 0.
                     d.Write("data/system.def", "\xEF\xBB\xBF" + d.Read("data/system.def"), false);
                 }},
        BadInput{"RepeatedSectionsAndKeys",
                 [](const test::TempFolder& d) {
                     const std::string text = d.Read("data/select.def");
                     d.Write("data/select.def", text + text, false);
                     d.Write("data/mugen.cfg",
                             d.Read("data/mugen.cfg") + "[Options]\r\nLife = x\r\n", false);
                 }},
        BadInput{"HeaderWithoutBracket",
                 [](const test::TempFolder& d) {
                     d.Write("data/fight.def", "[Files\nsff = a.sff\n[Lifebar\nx = 1\n");
                 }},
        BadInput{"RosterOf100000Rows",
                 [](const test::TempFolder& d) {
                     std::string text = "[Characters]\r\n";
                     // The order value cycles from 1 to 10: row 0 gets 1, row 9 gets 10 and row 10
                     // gets 1 again. Every row names the same character and stage, so this is also
                     // a test of mass duplicates.
                     for (int i = 0; i < 100000; ++i)
                         text += "kaito, stages/harbor.def, order=" + std::to_string(i % 10 + 1) +
                                 "\r\n";
                     d.Write("data/select.def", text + "[ExtraStages]\r\n", false);
                 }},
        BadInput{"CharacterFolderLinkLoop",
                 [](const test::TempFolder& d) {
                     // A relative target is resolved from the link's own folder, so this link
                     // points to itself and can't be followed.
                     stdfs::create_directory_symlink("loop", d.Path("chars/loop"));
                     stdfs::create_directory_symlink("../chars", d.Path("chars/kaito/up"));
                 }},
        BadInput{"DefinitionFileIsAFolder",
                 [](const test::TempFolder& d) {
                     // The file has to go first, because a directory can't be created over it. The
                     // inner folder makes fight.def a directory that is not empty, which a plain
                     // remove or rename can't replace.
                     stdfs::remove(d.Path("data/fight.def"));
                     stdfs::create_directories(d.Path("data/fight.def/inside"));
                     stdfs::remove(d.Path("chars/oswin/oswin.def"));
                     stdfs::create_directories(d.Path("chars/oswin/oswin.def"));
                 }},
        BadInput{"EmptyRoster", [](const test::TempFolder& d) { d.Write("data/select.def", ""); }}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

class EngineFolderTest : public ::testing::Test {
protected:
    // The edits come after ReloadAll, which would replace them with the values on disk. They stay
    // in memory, so the bytes collected in before are those of the untouched files.
    void SetUp() override {
        dir.CopySampleEngine();
        ws.state.MugenPath = dir.Path();
        ws.state.StartPath = dir.Path("kdr/");
        stdfs::create_directories(dir.Path("kdr"));
        ReloadAll(ws);
        // Something to write: every writer has a change.
        ws.roster.chars[0].name = "Changed";
        ws.config.life = "120";
        ws.motif.infoName = "Changed";
        for (const char* file : kEngineFiles)
            before.push_back(dir.Read(file));
    }

    // Valid as long as no save has succeeded in the test, as a successful one writes the edits
    // from SetUp.
    void ExpectUnchanged() {
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(dir.Read(kEngineFiles[i]), before[i]) << kEngineFiles[i];
        EXPECT_FALSE(dir.Exists("data/select.kdr"));
    }

    test::TempFolder dir;
    Workspace ws;
    std::vector<std::string> before;
};

TEST_F(EngineFolderTest, ReadOnlyDataFolder_SaveSaysUnableToWriteAndChangesNothing) {
    // On POSIX systems, creating, renaming or deleting an entry needs write permission on the
    // folder, whatever the file's own permissions are.
    stdfs::permissions(
        dir.Path("data"),
        stdfs::perms::owner_write | stdfs::perms::group_write | stdfs::perms::others_write,
        stdfs::perm_options::remove);
    const std::string message = test::ErrorOf([&] { SaveAll(ws); });
    // Calling rfind with position 0 can match at the start alone, so a result of 0 means "begins
    // with". The rest of the message is left open.
    EXPECT_EQ(message.rfind("data/select.def: Unable to write to " + dir.Path(), 0), 0u) << message;
    // Given back before the comparison, so that entries in the folder can be deleted again
    // afterwards.
    stdfs::permissions(dir.Path("data"), stdfs::perms::owner_write, stdfs::perm_options::add);
    ExpectUnchanged();
}

#ifndef _WIN32
// A full disk: the child's writes are cut off by a file size limit below the files' sizes.
TEST_F(EngineFolderTest, FullDisk_WriteFailsWithTheMessageAndTheOldFileStaysWhole) {
    // The limit is set in a child because it holds for the whole process, and a lowered hard limit
    // can't normally be raised again.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills the process. Ignored, it lets the write past the limit fail
        // with an error that SaveAll can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 512;
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string message = test::ErrorOf([&] { SaveAll(ws); });
        // _exit skips destructors and exit handlers, so the child neither tears down the fixture
        // the parent still needs nor reports test results of its own. The status carries the
        // verdict: 0 for the expected message, 1 for anything else.
        _exit(message.rfind("data/select.def: Unable to write to ", 0) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit status has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the refused write must give the message";
    ExpectUnchanged();
    for (const std::string& name : test::Entries(dir.Path("data"))) {
        EXPECT_EQ(name.find(".kdr-tmp"), std::string::npos) << name;
    }
}
#endif

#ifndef _WIN32
TEST_F(EngineFolderTest, Save_RemovesTemporaryFilesAStoppedSaveLeft) {
    // Of a program that ended (a child that exits at once), and an older version's beside the
    // file it was replacing.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    // Waiting reaps the child. Until then its process id would still exist as a zombie, and the
    // file would seem to belong to a running program.
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    // For process 4321 the suffix is ".4321-0123456789abcdef.kdr-tmp", which is added to the name
    // of the file being written.
    const std::string stale = "." + std::to_string(ended) + "-0123456789abcdef.kdr-tmp";
    dir.Write("data/select.def.kdr-tmp", "half a roster", false);
    dir.Write("data/backup (fight.def).txt" + stale, "half a backup", false);
    dir.Write("kdr/kdr.ini" + stale, "half the settings", false);
    SaveAll(ws);
    for (const std::string& name : test::Entries(dir.Path("data")))
        EXPECT_EQ(name.find(".kdr-tmp"), std::string::npos) << name;
    // Comparing the whole list checks two things: the leftover is gone and kdr.ini itself is
    // there.
    EXPECT_EQ(test::Entries(dir.Path("kdr")), std::vector<std::string>{"kdr.ini"});
}
#endif

// A save of models read before another program changed a file would turn that file's changed
// lines back to what was read: the save is refused, naming the file, before any file is
// written. Read again, the files save with both the other program's change and the edits.
TEST_F(EngineFolderTest, FileChangedByAnotherProgram_RefusedUntilReadAgain) {
    const char* files[] = {"data/select.def", "data/mugen.cfg", "data/system.def",
                           "data/fight.def"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const std::string original = dir.Read(file);
        const std::string changed = original + "; added by hand\r\n";
        dir.Write(file, changed, false);
        EXPECT_EQ(test::ErrorOf([&] { SaveAll(ws); }),
                  ShownPath(file) +
                      " was changed by another program since it was read: reload it before "
                      "saving");
        EXPECT_EQ(dir.Read(file), changed);
        // Putting the original bytes back leaves one changed file per pass, so the message in the
        // next pass must name that pass's file.
        dir.Write(file, original, false);
        ExpectUnchanged();  // every writer has a change: none of them ran
    }
    // The same bytes written again (a new modification time) are no change.
    dir.Write("data/fight.def", dir.Read("data/fight.def"), false);
    // The refused saves left the edits from SetUp in the workspace, so this save still has them to
    // write, including the life of 120.
    EXPECT_NO_THROW(SaveAll(ws));
    EXPECT_NE(dir.Read("data/mugen.cfg").find("Life=120"), std::string::npos);

    dir.Write("data/mugen.cfg", dir.Read("data/mugen.cfg") + "[Extra]\r\nNew = 1\r\n", false);
    ReloadAll(ws);
    // Set after the reload, which takes the models from disk again.
    ws.config.life = "120";
    SaveAll(ws);
    // The other program's section must survive to the byte, including its spaces around the equals
    // sign, though the tool writes its own key as "Life=120".
    EXPECT_NE(dir.Read("data/mugen.cfg").find("[Extra]\r\nNew = 1\r\n"), std::string::npos);
    EXPECT_NE(dir.Read("data/mugen.cfg").find("Life=120"), std::string::npos);
}

}  // namespace
}  // namespace kdr

#include "platform/fs.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#undef ReplaceFile  // windows.h's name for ReplaceFileA/W
#else
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/error.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

using test::Entries;
using test::ErrorOf;

namespace stdfs = std::filesystem;
using test::TempFolder;

constexpr stdfs::perms kReadOnly =
    stdfs::perms::owner_read | stdfs::perms::group_read | stdfs::perms::others_read;

#ifdef _WIN32
// Windows has no fork: the second programs of a test are this program started again, its task
// in this variable, which it does before any test runs, then ends:
//   "lock <file>"  takes the lock, writes "<file>.ready" ("y" when it has it), waits for
//                  "<file>.go" and ends with the lock still taken;
//   "write<c> <file>"  replaces the file 200 times with 200000 bytes of c, and ends with 1
//                  when any of the writes failed.
constexpr const wchar_t* kTaskVariable = L"KDR_TEST_CHILD_TASK";

[[maybe_unused]] const bool kChildTask = [] {
    wchar_t value[MAX_PATH + 16];
    const DWORD n = ::GetEnvironmentVariableW(kTaskVariable, value, MAX_PATH + 16);
    if (n == 0 || n >= MAX_PATH + 16)
        return false;
    const std::wstring task(value, n);
    const std::size_t space = task.find(L' ');
    const stdfs::path file(task.substr(space + 1));
    const std::string fileText = file.string();
    if (task.starts_with(L"lock ")) {
        auto lock = fs::FolderLock::Take(fileText, std::chrono::milliseconds(0));
        fs::ReplaceFile(fileText + ".ready", lock ? "y" : "n");  // whole at once, as it appears
        stdfs::path go = file;
        go += ".go";
        for (int i = 0; i < 3000 && !stdfs::exists(go); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::ExitProcess(0);
    }
    const std::string bytes(200000, static_cast<char>(task[5]));
    UINT failed = 0;
    for (int i = 0; i < 200; ++i) {
        try {
            fs::ReplaceFile(fileText, bytes);
        } catch (const Error&) {
            failed = 1;
        }
    }
    ::ExitProcess(failed);
}();

// Starts this program again with `task`; the process handle, or nothing.
HANDLE StartChild(const std::wstring& task) {
    std::wstring exe(MAX_PATH, L'\0');
    exe.resize(::GetModuleFileNameW(nullptr, exe.data(), MAX_PATH));
    std::wstring command = L"\"" + exe + L"\" --gtest_list_tests";
    ::SetEnvironmentVariableW(kTaskVariable, task.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    const bool started = ::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                                          nullptr, nullptr, &startup, &child) != 0;
    ::SetEnvironmentVariableW(kTaskVariable, nullptr);
    if (!started)
        return nullptr;
    ::CloseHandle(child.hThread);
    return child.hProcess;
}

// The exit code of a child that ends within 60 s, or -1.
long ExitCodeOf(HANDLE child) {
    DWORD code = 0;
    const bool ended =
        ::WaitForSingleObject(child, 60000) == WAIT_OBJECT_0 && ::GetExitCodeProcess(child, &code);
    ::CloseHandle(child);
    return ended ? static_cast<long>(code) : -1;
}
#endif

stdfs::perms Mode(const std::string& path) {
    return stdfs::status(path).permissions() & stdfs::perms::all;
}

struct PathCase {
    std::string path;      // as the engine's files write it, below the folder
    std::string expected;  // the native path below the folder
};

TEST(Fs, NativePath_FindsComponentsWithoutRegardToCase) {
    TempFolder t;
    t.Write("Data/System.DEF", "");
    t.Write("chars/KFM/kfm.def", "");
    t.Write("twins/a.def", "");
    t.Write("twins/A.def", "");
    const std::vector<PathCase> cases = {
        {"Data/System.DEF", "Data/System.DEF"},
        {"data\\system.def", "Data/System.DEF"},
        {"DATA/SYSTEM.def", "Data/System.DEF"},
        {"chars\\kfm\\KFM.DEF", "chars/KFM/kfm.def"},
        {"CHARS/kfm/", "chars/KFM/"},
        {"data\\", "Data/"},
        // Components that are not there stay as written.
        {"data\\Missing\\x.DEF", "Data/Missing/x.DEF"},
        {"Nothing\\data\\system.def", "Nothing/data/system.def"},
        // A name that exists as written is taken as written.
        {"twins\\a.def", "twins/a.def"},
        {"twins\\A.def", "twins/A.def"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fs::NativePath(t.Path(c.path)), stdfs::path(t.Path(c.expected)));
    }
}

// Under a ListingCache a folder is listed once: a name added afterwards is not found in
// another case until the cache is gone. Names written as they are stay found either way.
// Windows has no case search: its file system finds a name in any case itself, and every
// native path stays as written.
TEST(Fs, ListingCache_KeepsEachFolderListingWhileItLives) {
    TempFolder t;
    // The native path of `written` when the disk names it `onDisk`.
    const auto found = [&](const std::string& written, const std::string& onDisk) {
        return stdfs::path(t.Path(fs::kNamesHaveCase ? onDisk : written));
    };
    t.Write("chars/Kfm/kfm.def", "");
    {
        const fs::ListingCache cache;
        EXPECT_EQ(fs::NativePath(t.Path("chars/kfm/kfm.def")),
                  found("chars/kfm/kfm.def", "chars/Kfm/kfm.def"));
        t.Write("chars/Ryu/ryu.def", "");
        EXPECT_EQ(fs::NativePath(t.Path("chars/ryu/ryu.def")),
                  stdfs::path(t.Path("chars/ryu/ryu.def")))
            << "chars/ was listed before Ryu was there";
        EXPECT_TRUE(fs::FindNativeFile(t.Path("chars/Ryu/ryu.def"))) << "as written";
    }
    EXPECT_EQ(fs::NativePath(t.Path("chars/ryu/ryu.def")),
              found("chars/ryu/ryu.def", "chars/Ryu/ryu.def"));
    EXPECT_EQ(fs::FindNativeFile(t.Path("CHARS\\kfm\\KFM.def")),
              found("CHARS\\kfm\\KFM.def", "chars/Kfm/kfm.def"));
    EXPECT_FALSE(fs::FindNativeFile(t.Path("chars/Kfm"))) << "a folder is no file";
    EXPECT_FALSE(fs::FindNativeFile(t.Path("chars/ken/ken.def")));
}

TEST(Fs, FileAndFolderExists_TellFilesFromFolders) {
    TempFolder t;
    t.Write("Data/mugen.cfg", "");
    stdfs::create_symlink("Data/mugen.cfg", t.Path("link.cfg"));
    stdfs::create_directory_symlink("Data", t.Path("linkdir"));
    struct Case {
        std::string path;
        bool file;
        bool folder;
    };
    const std::vector<Case> cases = {
        {"data\\MUGEN.CFG", true, false}, {"Data/mugen.cfg", true, false},
        {"link.cfg", true, false},        {"DATA", false, true},
        {"linkdir\\", false, true},       {"data\\missing.cfg", false, false},
        {"missing\\", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fs::FileExists(t.Path(c.path)), c.file);
        EXPECT_EQ(fs::FolderExists(t.Path(c.path)), c.folder);
    }
}

TEST(Fs, ReadFile_ReturnsEveryByteOrFails) {
    TempFolder t;
    const std::string bytes = std::string("a\r\nb\nc\0\xE7\xFF", 9);
    t.Write("Chars/kfm.def", bytes, false);
    t.Write("folder/x", "");
    EXPECT_EQ(fs::TryReadFile(t.Path("chars\\KFM.def")), bytes);
    EXPECT_EQ(fs::ReadFile(t.Path("chars\\KFM.def")), bytes);
    EXPECT_EQ(fs::TryReadFile(t.Path("missing.def")), std::nullopt);
    EXPECT_EQ(fs::TryReadFile(t.Path("folder")), std::nullopt);
    for (const std::string& path : {t.Path("missing.def"), t.Path("folder")}) {
        SCOPED_TRACE(path);
        const std::string message = ErrorOf([&] { fs::ReadFile(path); });
        EXPECT_NE(message, "<no error>");
        EXPECT_NE(message.find(path), std::string::npos) << message;
    }
}

TEST(Fs, ReplaceFile_WritesNewAndExistingFilesWhole) {
    TempFolder t;
    const std::string bytes = std::string("[S]\r\nk=\xE7\0\r\n", 11);
    fs::ReplaceFile(t.Path("new.def"), bytes);
    EXPECT_EQ(t.Read("new.def"), bytes);

    t.Write("Data/System.def", "a much longer old content than the new one\n", false);
    fs::ReplaceFile(t.Path("data\\system.DEF"), "new");
    EXPECT_EQ(t.Read("Data/System.def"), "new");
    EXPECT_EQ(Entries(t.Path()), (std::vector<std::string>{"Data", "new.def"}));
    EXPECT_EQ(Entries(t.Path("Data")), std::vector<std::string>{"System.def"});
}

TEST(Fs, ReplaceFile_KeepsPermissionsAndFollowsLinks) {
    TempFolder t;
    t.Write("run.sh", "old");
    const auto mode =
        stdfs::perms::owner_all | stdfs::perms::group_read | stdfs::perms::others_write;
    stdfs::permissions(t.Path("run.sh"), mode);
    fs::ReplaceFile(t.Path("run.sh"), "new");
    EXPECT_EQ(t.Read("run.sh"), "new");
    EXPECT_EQ(Mode(t.Path("run.sh")), mode);

    t.Write("real/mugen.cfg", "old");
    stdfs::create_directories(t.Path("data"));
    stdfs::create_symlink("../real/mugen.cfg", t.Path("data/mugen.cfg"));
    fs::ReplaceFile(t.Path("data\\mugen.cfg"), "new");
    EXPECT_TRUE(stdfs::is_symlink(t.Path("data/mugen.cfg")));
    EXPECT_EQ(t.Read("real/mugen.cfg"), "new");
    EXPECT_EQ(Entries(t.Path("real")), std::vector<std::string>{"mugen.cfg"});
    EXPECT_EQ(Entries(t.Path("data")), std::vector<std::string>{"mugen.cfg"});
}

TEST(Fs, ReplaceFile_RefusedWrite_FailsAndKeepsFile) {
    TempFolder t;
    t.Write("ro/mugen.cfg", "old\n", false);
    stdfs::permissions(t.Path("ro/mugen.cfg"), kReadOnly);
    t.Write("locked/mugen.cfg", "old\n", false);
    stdfs::permissions(t.Path("locked"), stdfs::perms::owner_read | stdfs::perms::owner_exec);
    t.Write("folder.cfg/x", "");

    // Each refusal with the system's reason for it.
    const std::pair<const char*, const char*> refusals[] = {
        {"ro\\mugen.cfg", "Permission denied"},
        {"locked\\mugen.cfg", "Permission denied"},
        {"locked\\new.cfg", "Permission denied"},
        {"nofolder\\mugen.cfg", "No such file or directory"},
        {"folder.cfg", "Is a directory"},
    };
    for (const auto& [name, reason] : refusals) {
        SCOPED_TRACE(name);
        const std::string path = t.Path(name);
        EXPECT_EQ(ErrorOf([&] { fs::ReplaceFile(path, "new\n"); }),
                  "Unable to write to " + path + ": " + reason);
    }
    EXPECT_EQ(t.Read("ro/mugen.cfg"), "old\n");
    EXPECT_EQ(Mode(t.Path("ro/mugen.cfg")), kReadOnly);
    EXPECT_EQ(Entries(t.Path("ro")), std::vector<std::string>{"mugen.cfg"});
    EXPECT_EQ(t.Read("locked/mugen.cfg"), "old\n");
    EXPECT_EQ(Entries(t.Path("locked")), std::vector<std::string>{"mugen.cfg"});
    EXPECT_FALSE(t.Exists("nofolder"));
    EXPECT_EQ(Entries(t.Path("folder.cfg")), std::vector<std::string>{"x"});
}

#ifndef _WIN32
// A write that breaks off half-way (here: the disk quota for one file) must leave the old
// content, not a torn file.
TEST(Fs, ReplaceFile_WriteBreaksOff_KeepsOldContent) {
    TempFolder t;
    const std::string old = "[Options]\r\nDifficulty=4\r\n";
    t.Write("mugen.cfg", old, false);
    const std::string big(64 * 1024, 'x');

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string message = ErrorOf([&] { fs::ReplaceFile(t.Path("mugen.cfg"), big); });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, "Unable to write to " + t.Path("mugen.cfg") + ": File too large");
    EXPECT_EQ(t.Read("mugen.cfg"), old);
    EXPECT_EQ(Entries(t.Path()), std::vector<std::string>{"mugen.cfg"});
}
#endif

#ifdef __linux__
// A full disk: a small memory file system, where the test may mount one (as root); the
// refusal gives the system's reason and the old file stays whole.
TEST(Fs, ReplaceFile_FullDisk_SaysSoAndKeepsOldContent) {
    TempFolder t;
    stdfs::create_directories(t.Path("disk"));
    if (std::system(("mount -t tmpfs -o size=64k tmpfs '" + t.Path("disk") + "' 2>/dev/null")
                        .c_str()) != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string path = t.Path("disk/mugen.cfg");
    fs::ReplaceFile(path, "[Options]\r\n");
    const std::string message = ErrorOf([&] { fs::ReplaceFile(path, std::string(256 * 1024, 'x')); });
    const std::string after = t.Read("disk/mugen.cfg");
    const std::vector<std::string> left = Entries(t.Path("disk"));
    EXPECT_EQ(std::system(("umount '" + t.Path("disk") + "'").c_str()), 0);
    EXPECT_EQ(message, "Unable to write to " + path + ": No space left on device");
    EXPECT_EQ(after, "[Options]\r\n");
    EXPECT_EQ(left, std::vector<std::string>{"mugen.cfg"});
}
#endif

TEST(Fs, CopyFileOver_ReplacesTargetOrFails) {
    TempFolder t;
    t.Write("data/mugen.cfg", "current\r\n", false);
    t.Write("data/backup (mugen.cfg).txt", "backup\r\n", false);
    fs::CopyFileOver(t.Path("DATA\\backup (MUGEN.cfg).txt"), t.Path("data\\Mugen.cfg"));
    EXPECT_EQ(t.Read("data/mugen.cfg"), "backup\r\n");
    EXPECT_EQ(t.Read("data/backup (mugen.cfg).txt"), "backup\r\n");
    EXPECT_EQ(Entries(t.Path("data")),
              (std::vector<std::string>{"backup (mugen.cfg).txt", "mugen.cfg"}));

    fs::CopyFileOver(t.Path("data/mugen.cfg"), t.Path("data/copy.cfg"));
    EXPECT_EQ(t.Read("data/copy.cfg"), "backup\r\n");

    EXPECT_NE(ErrorOf([&] { fs::CopyFileOver(t.Path("missing"), t.Path("data/mugen.cfg")); }),
              "<no error>");
    EXPECT_EQ(t.Read("data/mugen.cfg"), "backup\r\n");

    stdfs::permissions(t.Path("data/mugen.cfg"), kReadOnly);
    const std::string target = t.Path("data\\mugen.cfg");
    EXPECT_EQ(ErrorOf([&] { fs::CopyFileOver(t.Path("data/copy.cfg"), target); }),
              "Unable to write to " + target + ": Permission denied");
}

TEST(Fs, RemoveFile_RemovesFilesOnly) {
    TempFolder t;
    t.Write("data/Select.old", "x");
    stdfs::create_directories(t.Path("data/empty"));
    EXPECT_TRUE(fs::RemoveFile(t.Path("data\\select.OLD")));
    EXPECT_FALSE(t.Exists("data/Select.old"));
    EXPECT_FALSE(fs::RemoveFile(t.Path("data\\select.old")));
    EXPECT_FALSE(fs::RemoveFile(t.Path("data\\empty")));
    EXPECT_TRUE(t.Exists("data/empty"));
}

struct MatchCase {
    std::string name;
    std::string pattern;
    bool matches;
};

TEST(Fs, MatchesPattern_WildcardsWithoutRegardToCase) {
    const std::vector<MatchCase> cases = {
        {"kfm.def", "*.def", true},
        {"KFM.DEF", "*.def", true},
        {"kfm.def", "*.DEF", true},
        {"kfm.cns", "*.def", false},
        {"kfm.def.bak", "*.def", false},
        {".def", "*.def", true},
        {"kfm", "*.*", true},
        {"kfm", "*", true},
        {"", "*", true},
        {"", "?", false},
        {"kfm.def", "k?m.def", true},
        {"km.def", "k?m.def", false},
        {"kfm.def", "kfm.def?", false},
        {"system.def", "SYSTEM.DEF", true},
        {"system.def", "system.de", false},
        {"abcabd", "*abd", true},
        {"aXbYc", "a*b*c", true},
        {"aXbY", "a*b*c", false},
        {"mugen.exe", "mugen*", true},
        {"my mugen.exe", "mugen*", false},
        {"a.def", "**.def", true},
        {"\xC7"
         "a.def",
         "?a.def", true},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name + " ~ " + c.pattern);
        EXPECT_EQ(fs::MatchesPattern(c.name, c.pattern), c.matches);
    }
}

TEST(Fs, ListFilesAndFolders_ByPatternInCaseInsensitiveOrder) {
    TempFolder t;
    for (const char* name :
         {"chars/b.def", "chars/A.DEF", "chars/C.def", "chars/notes.txt", "chars/readme",
          "chars/Zeta/z.def", "chars/alpha/a.def", "chars/Beta/b.def", "chars/sub.def/x.def"}) {
        t.Write(name, "");
    }
    stdfs::create_symlink("b.def", t.Path("chars/link.def"));
    const std::string chars = t.Path("CHARS\\");

    EXPECT_EQ(fs::ListFiles(chars, "*.def"),
              (std::vector<std::string>{"A.DEF", "b.def", "C.def", "link.def"}));
    EXPECT_EQ(
        fs::ListFiles(chars, "*.*"),
        (std::vector<std::string>{"A.DEF", "b.def", "C.def", "link.def", "notes.txt", "readme"}));
    EXPECT_EQ(fs::ListFiles(chars, "?.DEF"), (std::vector<std::string>{"A.DEF", "b.def", "C.def"}));
    EXPECT_EQ(fs::ListFolders(chars, "*.*"),
              (std::vector<std::string>{"alpha", "Beta", "sub.def", "Zeta"}));
    EXPECT_EQ(fs::ListFolders(chars, "*a"), (std::vector<std::string>{"alpha", "Beta", "Zeta"}));
    EXPECT_TRUE(fs::ListFiles(t.Path("missing\\"), "*.*").empty());
    EXPECT_TRUE(fs::ListFolders(t.Path("chars/readme"), "*.*").empty());
}

#ifndef _WIN32
// Restores the current folder and PATH a test changed, so no other test sees them.
class ProcessStateGuard {
public:
    ProcessStateGuard() : m_folder(stdfs::current_path()) {
        if (const char* path = std::getenv("PATH"))
            m_path = path;
    }
    ~ProcessStateGuard() {
        stdfs::current_path(m_folder);
        if (m_path) {
            setenv("PATH", m_path->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }

private:
    stdfs::path m_folder;
    std::optional<std::string> m_path;
};

TEST(Fs, CurrentFolderAndAbsolutePath_UseTheCurrentFolder) {
    TempFolder t;
    t.Write("Data/System.DEF", "");
    ProcessStateGuard guard;
    stdfs::current_path(t.Path());
    const std::string here = stdfs::current_path().string() + "/";

    EXPECT_EQ(fs::CurrentFolder(), here);
    EXPECT_EQ(fs::AbsolutePath("data\\system.def"), here + "Data/System.DEF");
    EXPECT_EQ(fs::AbsolutePath("new.ini"), here + "new.ini");
    EXPECT_EQ(fs::AbsolutePath(t.Path("Data/System.DEF")), t.Path("Data/System.DEF"));
}

TEST(Fs, FindOnPath_FindsExecutableFilesOnly) {
    TempFolder t;
    t.Write("plain/runner", "");
    t.Write("dir/runner/x", "");
    t.Write("bin/runner", "#!/bin/sh\n");
    stdfs::permissions(t.Path("bin/runner"), stdfs::perms::owner_all);
    t.Write("late/runner", "#!/bin/sh\n");
    stdfs::permissions(t.Path("late/runner"), stdfs::perms::owner_all);
    ProcessStateGuard guard;
    const std::string list = t.Path("plain") + "::" + t.Path("dir") + ":" + t.Path("nowhere") +
                             ":" + t.Path("bin") + ":" + t.Path("late");
    setenv("PATH", list.c_str(), 1);

    EXPECT_EQ(fs::FindOnPath("runner"), t.Path("bin/runner"));
    EXPECT_EQ(fs::FindOnPath("missing"), std::nullopt);
    EXPECT_EQ(fs::FindOnPath(""), std::nullopt);
}
#endif

// Whether a path lies inside the engine folder, both resolved as the system resolves them:
// "." and "..", names in another case than on disk, parts that do not exist yet.
TEST(Fs, IsInside_ResolvesBothPathsAsTheSystemDoes) {
    TempFolder t;
    t.Write("mugen/data/system.def", "", false);
    t.Write("mugenplus/data/system.def", "", false);
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"mugen/data/system.def", true},
        {"mugen\\data\\new.def", true},
        {"MUGEN/Data/System.def", true},
        {"mugen/missing/deeper/x.def", true},
        {"mugen/./data/../data/system.def", true},
        {"mugen/data/../../mugenplus/data/system.def", false},
        {"mugenplus/data/system.def", false},
        {"mugen/", false},
        {"outside.def", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fs::IsInside(t.Path("mugen/"), t.Path(c.path)), c.inside) << c.path;
    EXPECT_EQ(fs::ResolvedPath(t.Path("MUGEN\\DATA\\SYSTEM.DEF")),
              fs::ResolvedPath(t.Path("mugen/data/system.def")));
    EXPECT_EQ(fs::ResolvedPath(t.Path("MUGEN/New/x.def")),
              fs::ResolvedPath(t.Path("mugen")) / "New" / "x.def")
        << "the part that exists takes its names from the disk, the rest stays as written";
}

// A downloaded pack may bring links at names a write could use: the temporary name of an older
// version, and a link in the file's own place that names nothing.
TEST(Fs, Writes_NeverGoThroughAPlantedLink) {
    TempFolder t;
    t.Write("outside/victim.txt", "keep me", false);
    t.Write("data/system.def", "old", false);
    stdfs::create_symlink(t.Path("outside/victim.txt"), t.Path("data/system.def.kdr-tmp"));
    fs::ReplaceFile(t.Path("data\\system.def"), "new");
    EXPECT_EQ(t.Read("data/system.def"), "new");
    EXPECT_FALSE(stdfs::is_symlink(t.Path("data/system.def")));
    EXPECT_EQ(Entries(t.Path("data")),
              (std::vector<std::string>{"system.def", "system.def.kdr-tmp"}))
        << "the planted name is left alone, not written through";
    EXPECT_EQ(t.Read("outside/victim.txt"), "keep me");

    // A link that names nothing is replaced by the file; no file appears where it points.
    stdfs::create_symlink(t.Path("outside/new.txt"), t.Path("data/fight.def"));
    fs::ReplaceFile(t.Path("data/fight.def"), "fight");
    EXPECT_FALSE(stdfs::is_symlink(t.Path("data/fight.def")));
    EXPECT_EQ(t.Read("data/fight.def"), "fight");
    EXPECT_EQ(Entries(t.Path("outside")), std::vector<std::string>{"victim.txt"});
}

#ifndef _WIN32  // the second programs are forks
// Two programs write one file at once: each uses a temporary name of its own, so neither
// removes the other's, and the file is always one of the two contents.
TEST(Fs, ReplaceFile_ConcurrentWritersNeverShareATemporaryFile) {
    TempFolder t;
    t.Write("data/select.def", "start", false);
    const std::string a(200000, 'a'), b(200000, 'b');
    std::vector<pid_t> children;
    for (const std::string* bytes : {&a, &b}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failed = 0;
            for (int i = 0; i < 200; ++i) {
                try {
                    fs::ReplaceFile(t.Path("data\\select.def"), *bytes);
                } catch (const Error&) {
                    ++failed;
                }
            }
            _exit(failed == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (int round = 0; round < 200; ++round) {
        const std::string now = t.Read("data/select.def");
        ASSERT_TRUE(now == "start" || now == a || now == b) << now.size() << " bytes";
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    EXPECT_EQ(Entries(t.Path("data")), std::vector<std::string>{"select.def"});
}

TEST(Fs, RemoveStaleTemporaries_RemovesOnlyTheToolsTemporaryFilesOfEndedPrograms) {
    TempFolder t;
    // A program that has ended: a child that exits at once.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string running = std::to_string(getpid());
    const std::string stale = "." + std::to_string(ended) + "-00ff00ff00ff00ff.kdr-tmp";
    t.Write("data/a.def", "whole", false);
    t.Write("data/a.def.kdr-tmp", "half", false);  // an older version's, beside its file
    t.Write("data/b.def" + stale, "half", false);
    t.Write("data/c.def." + running + "-00ff00ff00ff00ff.kdr-tmp", "being written", false);
    stdfs::create_symlink(t.Path("data/a.def"), t.Path("data/link.def" + stale));
    // Not recognisably the tool's: no file of that name beside it, or not its naming.
    t.Write("data/lone.def.kdr-tmp", "a file of another program", false);
    t.Write("data/d.def.123-xyz.kdr-tmp", "a file of another program", false);
    t.Write("data/notes.kdr-tmp.txt", "mine", false);
    fs::RemoveStaleTemporaries(t.Path(""), "data\\");
    EXPECT_EQ(Entries(t.Path("data")),
              (std::vector<std::string>{"a.def", "c.def." + running + "-00ff00ff00ff00ff.kdr-tmp",
                                        "d.def.123-xyz.kdr-tmp", "lone.def.kdr-tmp",
                                        "notes.kdr-tmp.txt"}));
}

// A folder reached through a link (a screenpack kept outside the installation), or by "..",
// keeps its files: the link is the player's, and what lies behind it is not the tool's.
TEST(Fs, RemoveStaleTemporaries_NeverThroughALinkNorOutsideTheRoot) {
    TempFolder t;
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string stale = "system.def." + std::to_string(ended) + "-00ff00ff00ff00ff.kdr-tmp";
    t.Write("outside/pack/system.def", "pack", false);
    t.Write("outside/pack/" + stale, "another installation's", false);
    t.Write("outside/pack/system.def.kdr-tmp", "another installation's", false);
    t.Write("engine/data/system.def", "pack", false);
    stdfs::create_symlink(t.Path("outside/pack"), t.Path("engine/data/sharedpack"));
    for (const std::string folder : {"data/sharedpack", "data/sharedpack/", "../outside/pack"})
        fs::RemoveStaleTemporaries(t.Path("engine/"), folder);
    stdfs::create_symlink(t.Path("outside"), t.Path("engine/linked"));
    fs::RemoveStaleTemporaries(t.Path("engine/"), "linked/pack");
    EXPECT_EQ(Entries(t.Path("outside/pack")),
              (std::vector<std::string>{"system.def", stale, "system.def.kdr-tmp"}));
}

// The lock of an engine folder: a second program waits for it and gets it once the first
// ends, or gets nothing when the first holds on; nested holders in one program share it.
TEST(Fs, FolderLock_OneProgramAtATime) {
    using std::chrono::milliseconds;
    TempFolder t;
    const std::string lockFile = t.Path("kodrane.lock");
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        auto lock = fs::FolderLock::Take(lockFile, milliseconds(0));
        char c = lock ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        (void)!read(go[0], &c, 1);  // holds the lock until told, then ends without releasing
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_FALSE(fs::FolderLock::Take(lockFile, milliseconds(200)).has_value());
    (void)!write(go[1], "x", 1);
    auto lock = fs::FolderLock::Take(lockFile, milliseconds(5000));
    EXPECT_TRUE(lock.has_value()) << "the lock ends with the program that held it";
    ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
    auto nested = fs::FolderLock::Take(lockFile, milliseconds(0));
    EXPECT_TRUE(nested.has_value());
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        close(fd);
}

#else
// Two programs that write one file at once (see
// ReplaceFile_ConcurrentWritersNeverShareATemporaryFile above): the second programs are this test
// program started again.
TEST(Fs, ReplaceFile_ConcurrentWritersNeverShareATemporaryFile) {
    TempFolder t;
    t.Write("data/select.def", "start", false);
    const std::string a(200000, 'a'), b(200000, 'b');
    const std::wstring file = stdfs::path(t.Path("data\\select.def")).wstring();
    std::vector<HANDLE> children;
    for (const wchar_t* task : {L"writea ", L"writeb "}) {
        children.push_back(StartChild(task + file));
        ASSERT_NE(children.back(), nullptr);
    }
    // Read as the tool reads, shared for the writers' replace.
    for (int round = 0; round < 200; ++round) {
        const std::string now = fs::ReadFile(t.Path("data\\select.def"));
        ASSERT_TRUE(now == "start" || now == a || now == b) << now.size() << " bytes";
    }
    for (HANDLE child : children)
        EXPECT_EQ(ExitCodeOf(child), 0) << "a write failed";
    EXPECT_EQ(Entries(t.Path("data")), std::vector<std::string>{"select.def"});
}

// The lock of an engine folder between two programs: the second is this test program started
// again, which takes the lock as soon as it runs, says so and holds it until told, then ends
// without releasing it.
TEST(Fs, FolderLock_OneProgramAtATime) {
    using std::chrono::milliseconds;
    TempFolder t;
    const std::string lockFile = t.Path("kodrane.lock");
    HANDLE holder = StartChild(L"lock " + stdfs::path(lockFile).wstring());
    ASSERT_NE(holder, nullptr);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!t.Exists("kodrane.lock.ready") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(milliseconds(10));
    ASSERT_EQ(t.Read("kodrane.lock.ready"), "y");
    EXPECT_FALSE(fs::FolderLock::Take(lockFile, milliseconds(200)).has_value());
    t.Write("kodrane.lock.go", "", false);
    auto lock = fs::FolderLock::Take(lockFile, milliseconds(10000));
    EXPECT_TRUE(lock.has_value()) << "the lock ends with the program that held it";
    EXPECT_EQ(ExitCodeOf(holder), 0);
    auto nested = fs::FolderLock::Take(lockFile, milliseconds(0));
    EXPECT_TRUE(nested.has_value());
}
#endif

TEST(Fs, FolderLock_NeverOpensALinkAtTheLockFilesName) {
    TempFolder t;
    t.Write("outside/victim.txt", "keep me", false);
    stdfs::create_symlink(t.Path("outside/victim.txt"), t.Path("kodrane.lock"));
    stdfs::create_symlink(t.Path("outside/none.txt"), t.Path("other.lock"));
    for (const char* name : {"kodrane.lock", "other.lock"}) {
        auto lock = fs::FolderLock::Take(t.Path(name), std::chrono::milliseconds(0));
        EXPECT_TRUE(lock.has_value());
        EXPECT_FALSE(stdfs::is_symlink(t.Path(name))) << name;
        EXPECT_TRUE(stdfs::is_regular_file(t.Path(name))) << name;
    }
    EXPECT_EQ(t.Read("outside/victim.txt"), "keep me");
    EXPECT_EQ(Entries(t.Path("outside")), std::vector<std::string>{"victim.txt"});
}

}  // namespace
}  // namespace kdr

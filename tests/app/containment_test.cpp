#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <functional>

#include "app/workspace.h"
#include "engine/engine_paths.h"
#include "fight/fight_def.h"
#include "fight/fight_sections.h"
#include "motif/system_def.h"
#include "packs/restore.h"
#include "platform/error.h"
#include "roster/extra_info.h"
#include "roster/select_def.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

// A screenpack's files name a roster, a fight file or a motif that climbs out of the engine
// folder: reading them is the player's choice, a save must not rewrite them.
TEST(EngineWrites, TargetsOutsideTheEngineFolderAreRefusedAndKept) {
    test::TempFolder dir;
    dir.CopySampleEngine("mugen");
    dir.Write("outside/select.def", "[Characters]\nkaito\n[ExtraStages]\n");
    dir.Write("outside/fight.def", "[Files]\nsff = x.sff\n[Lifebar]\nx=1\n");
    dir.Write("outside/system.def", "[Info]\nname = elsewhere\n");
    const std::string select = dir.Read("outside/select.def");
    const std::string fight = dir.Read("outside/fight.def");
    const std::string system = dir.Read("outside/system.def");

    Workspace ws;
    ws.state.MugenPath = dir.Path() + "mugen/";
    ws.state.SelectFile = "../../outside/select.def";
    ws.state.FightFile = "../../outside/fight.def ; from the pack";
    ReadSelectDef(ws.state, ws.roster);
    EXPECT_EQ(ws.roster.chars[0].def, "kaito") << "reading stays allowed";
    ReadFightDef(ws.state, ws.fight);
    ws.state.MotifPath = "data/../../outside/system.def";

    // Each model changed: only a file a save will write has its target checked.
    ws.roster.chars[0].name = "Kaito of the pack";
    ws.fight.sff = "y.sff";
    ws.motif.infoName = "renamed";
    dir.Write("outside/k.def", "[Info]\nname = K\n");
    const std::string def = dir.Read("outside/k.def");
    dir.Write("mugen/data/backup (fight.def).txt", "[Files]\n");
    ws.backups.fight = dir.Path("mugen/data/backup (fight.def).txt");
    const struct {
        const char* name;
        std::string file;
        std::function<void()> write;
    } writers[] = {
        {"select", RosterFile(ws.state), [&] { WriteSelectDef(ws.state, ws.roster); }},
        {"fight", FightFilePath(ws.state), [&] { WriteFightDef(ws.state, ws.fight); }},
        {"system", SystemDefPath(ws.state), [&] { WriteSystemDef(ws.state, ws.motif); }},
        {"extra info", dir.Path("outside/k.def"),
         [&] { WriteExtraInfo(ws.state, dir.Path("outside/k.def"), ExtraInfo{}); }},
        {"restore", FightFilePath(ws.state),
         [&] { RestoreBackupFile(ws.state, ws.backups, BackupKind::Fight); }},
    };
    for (const auto& w : writers) {
        try {
            w.write();
            ADD_FAILURE() << w.name << " wrote outside the engine folder";
        } catch (const Error& e) {
            // The file named in front, as every engine writer's refusal names it.
            const std::string message = e.what();
            EXPECT_EQ(
                message.rfind(FileInMessage(ws.state.MugenPath, w.file) + ": Refused to write ", 0),
                0u)
                << w.name << ": " << message;
            EXPECT_NE(message.find("outside the engine folder"), std::string::npos)
                << w.name << ": " << message;
        }
    }
    EXPECT_EQ(dir.Read("outside/k.def"), def);
    EXPECT_EQ(dir.Read("outside/select.def"), select);
    EXPECT_EQ(dir.Read("outside/fight.def"), fight);
    EXPECT_EQ(dir.Read("outside/system.def"), system);
    EXPECT_FALSE(dir.Exists("outside/select.kdr"));
}

// An unpacked archive may bring links: data\fight.def to a file outside, or data\ itself to a
// folder outside. Reading through them stays allowed; a save that would write outside is
// refused with the same message as a path that climbs out. A link that stays inside, or an
// engine folder reached through a link, is the player's own and written as always.
TEST(EngineWrites, LinksOutOfTheEngineFolderAreRefused) {
    namespace stdfs = std::filesystem;
    const struct {
        const char* name;
        std::function<void(const test::TempFolder&)> plant;
        const char* engine;   // the engine folder as given, below the scratch folder
        const char* outside;  // the file a save would write outside, or "" when allowed
    } cases[] = {
        {"fight.def linked outside",
         [](const test::TempFolder& d) {
             stdfs::rename(d.Path("mugen/data/fight.def"), d.Path("outside/fight.def"));
             stdfs::create_symlink(d.Path("outside/fight.def"), d.Path("mugen/data/fight.def"));
         },
         "mugen/", "outside/fight.def"},
        {"data linked outside",
         [](const test::TempFolder& d) {
             stdfs::rename(d.Path("mugen/data"), d.Path("outside/data"));
             stdfs::create_directory_symlink(d.Path("outside/data"), d.Path("mugen/data"));
         },
         "mugen/", "outside/data/fight.def"},
        {"relative link climbing out",
         [](const test::TempFolder& d) {
             stdfs::rename(d.Path("mugen/data/fight.def"), d.Path("outside/fight.def"));
             stdfs::create_symlink("../../outside/fight.def", d.Path("mugen/data/fight.def"));
         },
         "mugen/", "outside/fight.def"},
        {"fight.def linked inside",
         [](const test::TempFolder& d) {
             stdfs::create_directory(d.Path("mugen/shared"));
             stdfs::rename(d.Path("mugen/data/fight.def"), d.Path("mugen/shared/fight.def"));
             stdfs::create_symlink("../shared/fight.def", d.Path("mugen/data/fight.def"));
         },
         "mugen/", ""},
        {"engine folder reached through a link",
         [](const test::TempFolder& d) {
             stdfs::create_directory_symlink(d.Path("mugen"), d.Path("games"));
         },
         "games/", ""},
    };
    for (const auto& c : cases) {
        test::TempFolder dir;
        dir.CopySampleEngine("mugen");
        stdfs::create_directory(dir.Path("outside"));
        c.plant(dir);
        Workspace ws;
        ws.state.MugenPath = dir.Path(c.engine);
        ws.state.StartPath = dir.Path("mugen/");
        ReloadAll(ws);
        ws.fight.Field(0) = "changed.sff";
        const std::string fight = FightFilePath(ws.state);
        const std::string before = *c.outside ? dir.Read(c.outside) : "";
        const std::string error = test::ErrorOf([&] { WriteFightDef(ws.state, ws.fight); });
        if (*c.outside) {
            // The file named in front, as every writer's error names it, and each path with
            // one separator.
            EXPECT_EQ(error, "data/fight.def: Refused to write " + ws.state.MugenPath +
                                 "data/fight.def: the file lies outside the engine folder " +
                                 ws.state.MugenPath)
                << c.name;
            EXPECT_EQ(dir.Read(c.outside), before) << c.name;
            ws.roster.chars[0].music = "sound/changed.mp3";
            EXPECT_NE(test::ErrorOf([&] { SaveAll(ws); }).find("Refused to write "),
                      std::string::npos)
                << c.name;
        } else {
            EXPECT_EQ(error, "<no error>") << c.name;
            EXPECT_NE(dir.Read("mugen/data/fight.def").find("changed.sff"), std::string::npos)
                << c.name;
        }
    }
}

#ifndef _WIN32  // the second program is a fork; the Windows lock has its test in fs_test
// A second program saving the same installation: the save waits for the lock, then fails
// with its own message and writes nothing, and succeeds once the other's save is done.
TEST(EngineWrites, SaveWhileAnotherHoldsTheLock_WaitsThenFailsWritingNothing) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ws.state.StartPath = dir.Path();
    ReloadAll(ws);
    ws.roster.chars[0].name = "Changed";
    const auto take = [&](const char* hold) {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            const fs::FolderLock lock = LockEngineFolder(ws.state, std::chrono::milliseconds(0));
            (void)!write(ready[1], "y", 1);
            usleep(static_cast<useconds_t>(std::stoi(hold)) * 1000);
            _exit(0);
        }
        char c = 0;
        EXPECT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        close(ready[1]);
        return pid;
    };
    const std::vector<std::string> files = test::Entries(dir.Path("data"));
    const std::string select = dir.Read("data/select.def");

    pid_t holder = take("8000");
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(test::ErrorOf([&] { SaveAll(ws); }), "Another Kodrane is saving this installation");
    EXPECT_GE(std::chrono::steady_clock::now() - begin, kEngineLockWait);
    EXPECT_EQ(dir.Read("data/select.def"), select);
    EXPECT_EQ(test::Entries(dir.Path("data")), files);
    EXPECT_FALSE(dir.Exists("kdr.ini"));
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);

    holder = take("300");
    EXPECT_EQ(test::ErrorOf([&] { SaveAll(ws); }), "<no error>");
    waitpid(holder, nullptr, 0);
    EXPECT_NE(dir.Read("data/select.def").find("Changed"), std::string::npos);
}
#endif

}  // namespace
}  // namespace kdr

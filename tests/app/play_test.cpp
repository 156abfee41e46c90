/*
 * Covers the way from a motif path to a started engine: the path is cut down to the argument the
 * engine takes, the program, arguments and folder are put together, and the start goes through a
 * desktop. A fake desktop records starts and errors, so no process runs.
 */
#include <gtest/gtest.h>

#include "app/play.h"
#include "app/workspace.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

TEST(MotifArgument, DropsTheFirstFolder) {
    // A semicolon and what follows it, outer blanks and quotes go first. The cut then falls behind
    // the first forward slash, or behind the first backslash where there is no forward slash:
    // data\pack1/system.def leaves system.def.
    const struct {
        std::string motif, argument;
    } cases[] = {
        {"data/system.def", "system.def"},
        {"data/pack1/system.def", "pack1/system.def"},
        {"data\\pack1\\system.def", "pack1\\system.def"},
        {"system.def", "system.def"},
        {"  data/pack1/system.def ; the default pack", "pack1/system.def"},
        {"\"data/pack 1/system.def\"", "pack 1/system.def"},
        {"data\\pack1/system.def", "system.def"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MotifArgument(c.motif), c.argument) << c.motif;
}

TEST(EngineLaunch, ArgumentsStaySeparateAndWineRunsTheExe) {
    test::TempFolder dir;
    dir.Write("mugen.exe", "", false);
    AppState state;
    state.MugenPath = dir.Path();
    state.MotifPath = "data/my pack/system.def ; blanks in the name";

    const LaunchCommand direct = EngineLaunch(state, std::nullopt);
    EXPECT_EQ(direct.program, dir.Path("mugen.exe"));
    EXPECT_EQ(direct.arguments, (std::vector<std::string>{"-r", "my pack/system.def"}));
    EXPECT_EQ(direct.workingFolder, dir.Path());

    // Given a wine path, wine becomes the program and the exe moves to the front of the arguments.
    const LaunchCommand wine = EngineLaunch(state, std::string("/usr/bin/wine"));
    EXPECT_EQ(wine.program, "/usr/bin/wine");
    EXPECT_EQ(wine.arguments,
              (std::vector<std::string>{dir.Path("mugen.exe"), "-r", "my pack/system.def"}));
}

TEST(StartEngine, ReportsWhatCouldNotBeStarted) {
    test::TempFolder dir;
    Workspace ws;
    test::FakeDesktop desktop;

    // An empty folder is refused before the desktop is asked to start anything.
    ws.state.MugenPath = "";
    EXPECT_FALSE(StartEngine(ws, desktop));
    EXPECT_TRUE(desktop.starts.empty());
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_NE(desktop.errors[0].find("No engine folder"), std::string::npos);

    ws.state.MugenPath = dir.Path();
    ws.state.MotifPath = "data/system.def";
    desktop.startSucceeds = false;
    EXPECT_FALSE(StartEngine(ws, desktop));
    ASSERT_EQ(desktop.starts.size(), 1u);
    // The fake keeps errors from both attempts, so the new one is at index 1.
    ASSERT_EQ(desktop.errors.size(), 2u);
    EXPECT_EQ(desktop.errors[1], "Unable to start " + desktop.starts[0].program);

    desktop.startSucceeds = true;
    EXPECT_TRUE(StartEngine(ws, desktop));
    EXPECT_EQ(desktop.errors.size(), 2u);
    EXPECT_EQ(desktop.starts.back().arguments.back(), "system.def");
}

}  // namespace
}  // namespace kdr

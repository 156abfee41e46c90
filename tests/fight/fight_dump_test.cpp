/*
 * Loads a sample engine folder through ReloadAll and checks the fight part of its JSON dump, both
 * the file fields and the backup path.
 */
#include <gtest/gtest.h>

#include "app/workspace.h"
#include "cli/dump.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

TEST(FightDump, ShowsTheFieldsByNameAndTheBackupPath) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ws.state.FightFile = "fight.def";
    ReloadAll(ws);
    const auto json = DumpWorkspace(ws, std::nullopt);
    const auto& fight = json.at("fight");
    ASSERT_EQ(fight.size(), 14u);
    EXPECT_EQ(fight.begin().key(), "edFightSff");
    EXPECT_EQ(fight.at("edFightSff"), "fight.sff");
    EXPECT_EQ(fight.at("edFightFXAir"), "fightfx.air");
    EXPECT_EQ(fight.at("edFightCommonSnd"), "common.snd");
    EXPECT_EQ(fight.at("edFightFont6"), "font/hl-title.fnt");
    // An empty field keeps its key, as at() throws on a missing one, and so counts among the 14.
    EXPECT_EQ(fight.at("edFightFont9"), "");
    EXPECT_EQ(json.at("backups").at("fight"), dir.Path() + "data\\backup (fight.def).txt");
}

}  // namespace
}  // namespace kdr

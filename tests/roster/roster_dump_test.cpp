/*
 * Fills a Workspace in memory and checks the JSON that DumpWorkspace makes of its roster and
 * backup path.
 */
#include <gtest/gtest.h>

#include "app/workspace.h"
#include "cli/dump.h"

namespace kdr {
namespace {

TEST(RosterDump, TablesAsTheModelHoldsThemAndTheBackupPath) {
    Workspace ws;
    ws.roster.chars = {CharRow{"Jos\xE9", "random", "1", "kfm", "m.mp3", "X", "hidden=1"}};
    ws.roster.ArcadeMaxMatches[0] = "6";
    ws.backups.select = "/m/data/backup (select.def).txt";
    const auto json = DumpWorkspace(ws, std::nullopt);
    // Comparing serialized text also fixes the key order; the model's one byte E9 comes out as
    // UTF-8 C3 A9.
    EXPECT_EQ(json["roster"]["chars"].dump(),
              "[{\"nome\":\"Jos\xC3\xA9\",\"stage\":\"random\",\"order\":\"1\",\"def\":\"kfm\","
              "\"music\":\"m.mp3\",\"include\":\"X\",\"extra\":\"hidden=1\"}]");
    // No stage was set, so the table shows its single blank row, not an empty array.
    EXPECT_EQ(json["roster"]["stages"].dump(), "[{\"nome\":\"\",\"def\":\"\"}]");
    EXPECT_EQ(json["roster"]["arcade"].size(), 10u);
    EXPECT_EQ(json["roster"]["arcade"][0], "6");
    EXPECT_EQ(json["roster"]["team"].size(), 10u);
    EXPECT_EQ(json["backups"]["select"], "/m/data/backup (select.def).txt");
}

}  // namespace
}  // namespace kdr

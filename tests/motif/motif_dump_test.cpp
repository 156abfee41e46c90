/*
 * Reads a sample engine's system.def into a workspace and checks the JSON dumped from it.
 * ReadSystemDef has to fill the workspace first; the dump then gives typed values under field
 * names in motif and the unparsed text under section and key in motifRaw.
 */
#include <gtest/gtest.h>

#include "app/workspace.h"
#include "cli/dump.h"
#include "motif/system_def.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

TEST(MotifDump, FieldsByNameRawValuesAndTheBackup) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ws.state.MotifPath = "data/system.def";
    ReadSystemDef(ws.state, ws.view.AutoScale, ws.motif);
    ws.backups.system = dir.Path() + "data\\backup (system.def).txt";
    const auto json = DumpWorkspace(ws, std::nullopt);

    const auto& motif = json.at("motif");
    EXPECT_EQ(motif.size(), 171u + 35u);  // one per key, then the preview fields
    EXPECT_EQ(motif.at("edInfoName"), "Harborlight");
    EXPECT_EQ(motif.at("ckMusicTitleLoop"), true);
    EXPECT_EQ(motif.at("cbP2CurBlink"), 1);
    EXPECT_EQ(motif.at("P1CurActiveSpr"), "160,0");
    EXPECT_EQ(motif.at("edPrevIconCols"), "5");
    EXPECT_EQ(motif.at("edPrevVsP2ScaleY"), "100");
    // The object must keep insertion order: in a sorted one P1CurActiveSpr would come before
    // edInfoName, since capitals sort ahead of small letters.
    EXPECT_EQ(motif.begin().key(), "edInfoName");

    const auto& raw = json.at("motifRaw");
    EXPECT_EQ(raw.size(), 171u);
    EXPECT_EQ(raw.at("Files/spr"), "system.sff                ;title, select and versus sprites");
    EXPECT_EQ(raw.at("Info/name"), "Harborlight");
    EXPECT_EQ(json.at("backups").at("system"), dir.Path() + "data\\backup (system.def).txt");
}

}  // namespace
}  // namespace kdr

/*
 * Runs a copied sample engine through the read and the dump in one pass: ReadMugenCfg fills the
 * workspace's config, two values are set by hand, and the JSON from DumpWorkspace is checked block
 * by block.
 */
#include <gtest/gtest.h>

#include "app/workspace.h"
#include "cli/dump.h"
#include "config/mugen_cfg.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

// The engine configuration in kdr's JSON: states by control name, raw texts by section and
// key, input names by label, and the backup path.
TEST(ConfigDump, ShowsStatesRawTextsInputsAndBackup) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ReadMugenCfg(ws.state, ws.config);
    // Set after the read, so the file's value cannot replace it; -1 is the row of a list with
    // nothing selected.
    ws.config.wavDevice = -1;
    ws.backups.mugen = dir.Path() + "data\\backup (mugen.cfg).txt";
    const auto json = DumpWorkspace(ws, std::nullopt);

    const auto& config = json.at("config");
    EXPECT_EQ(config.size(), 59u);  // 58 written states and the resolution preset
    EXPECT_EQ(config.at("tbOptionsDifficulty"), 4);
    EXPECT_EQ(config.at("edOptionsLife"), "100");
    EXPECT_EQ(config.at("tbSoundCdaVol"), -1);
    EXPECT_EQ(config.at("cbVideoVesa"), 1);
    EXPECT_EQ(config.at("cbSoundWavDevice"), -1);
    EXPECT_EQ(config.at("ckSoundPlayCda"), false);
    EXPECT_EQ(config.at("ckInputP1Key"), true);
    EXPECT_EQ(config.at("cbSoundCdaDevice").at("row"), 0);
    EXPECT_EQ(config.at("cbSoundCdaDevice").at("text"), "default CD-ROM drive");
    EXPECT_EQ(config.at("cbVideoRes"), 2);
    // The dump keeps its own order: sorted by name, a "cb" control would come first.
    EXPECT_EQ(config.begin().key(), "tbOptionsDifficulty");

    const auto& raw = json.at("configRaw");
    // Again 59, but another set: GameType has a raw text and no state, the preset a state and no
    // raw text.
    EXPECT_EQ(raw.size(), 59u);
    EXPECT_EQ(raw.at("Options/Difficulty"), "4            ;1 (easiest) to 8 (hardest)");
    EXPECT_EQ(raw.at("Options/motif"), "data/system.def   ;screenpack to use");
    EXPECT_EQ(raw.at("Rules/GameType"), "VS");
    EXPECT_EQ(raw.at("Input/P2.Joystick.type"), "0");

    const auto& inputs = json.at("inputs");
    // Two players with a keyboard and a joystick each, 11 inputs per device: 4 x 11.
    EXPECT_EQ(inputs.size(), 44u);
    EXPECT_EQ(inputs.at("lbP1KeyJump"), "UP");
    EXPECT_EQ(inputs.at("lbP2JoyStart"), "Button 7");

    EXPECT_EQ(json.at("backups").at("mugen"), dir.Path() + "data\\backup (mugen.cfg).txt");
}

}  // namespace
}  // namespace kdr

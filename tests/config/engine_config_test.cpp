/*
 * Checks the rules that tie the configuration's values to what the window shows: the label beside
 * a track bar, and the resolution preset beside the width and height fields. The preset is tested
 * in both directions, a choice filling the fields and the fields selecting a row, and then through
 * ReadEngineConfig. The preset cases share one config and depend on their order, since a pair that
 * matches no row leaves the earlier selection standing.
 */
#include "config/engine_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/mugen_cfg.h"
#include "deffile/ini_document.h"

namespace kdr {
namespace {

TEST(EngineConfig, ValueLabelsFollowThePositionAlone) {
    using R = ValueLabelRule;
    // The cases sit on both sides of each change of label: Difficulty turns between 2 and 3 and
    // between 5 and 6. "max" belongs to exactly 100, so 101 is a plain number again.
    const struct {
        R rule;
        int n;
        // Accented letters are single bytes. The literal is split after \xE9 because the "d" that
        // follows is a hex digit and would be taken into the escape.
        std::string text;
    } cases[] = {
        {R::Difficulty, 1, "1 (facil)"},
        {R::Difficulty, 2, "2 (facil)"},
        {R::Difficulty, 3,
         "3 (m\xE9"
         "dio)"},
        {R::Difficulty, 5,
         "5 (m\xE9"
         "dio)"},
        {R::Difficulty, 6, "6 (dificil)"},
        {R::Difficulty, 8, "8 (dificil)"},
        {R::Time, 0, "0"},
        {R::Time, 99, "99"},
        {R::Time, 100, "none"},
        {R::Speed, 0, "0 (normal)"},
        {R::Speed, -9, "-9 (lento)"},
        {R::Speed, -1, "-1 (lento)"},
        {R::Speed, 9, "9 (r\xE1pido)"},
        {R::Volume, 0, "off"},
        {R::Volume, 1, "1"},
        {R::Volume, 100, "max"},
        {R::Volume, 101, "101"},
        {R::Volume, 255, "255"},
        {R::CdaVolume, -1, "off"},
        {R::CdaVolume, 0, "off"},
        {R::CdaVolume, 1, "1"},
        {R::CdaVolume, 100, "max"},
        {R::CdaVolume, 255, "255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.rule)) + " at " + std::to_string(c.n));
        EXPECT_EQ(ValueLabelText(c.rule, c.n), c.text);
    }
    // Without the count, an empty list would pass the loop below.
    ASSERT_EQ(TrackBarLabels().size(), 11u);
    for (const TrackBarLabel& label : TrackBarLabels())
        EXPECT_TRUE(FindConfigKey(label.bar).has_value()) << label.bar;
}

// The preset follows the two fields only when they are exactly one of the five pairs; nothing
// but the user's choice selects "(custom)".
TEST(EngineConfig, ResolutionPresetFollowsTheFields) {
    EngineConfig config;
    config.width = "640";
    config.height = "200";
    ChooseResolutionPreset(config, 3);
    EXPECT_EQ(config.width, "800");
    EXPECT_EQ(config.height, "600");
    EXPECT_EQ(config.resolutionPreset, 3);

    // Run in order on the same config: "700" x "600" keeps the 3 chosen above, "640 " keeps 2
    // because the blank spoils the match, and "0768" keeps the 1 that 400 x 300 selected.
    const struct {
        std::string width, height;
        int preset;
    } typed[] = {
        {"700", "600", 3}, {"800", "600", 3},  {"640", "480", 2}, {"640 ", "480", 2},
        {"320", "240", 0}, {"1024", "768", 4}, {"400", "300", 1}, {"1024", "0768", 1},
    };
    for (const auto& t : typed) {
        config.width = t.width;
        config.height = t.height;
        MatchResolutionPreset(config);
        EXPECT_EQ(config.resolutionPreset, t.preset) << t.width << "x" << t.height;
    }

    // Row 5 is "(custom)": it has no pair to write, so the fields keep the last typed case.
    ChooseResolutionPreset(config, 5);
    EXPECT_EQ(config.resolutionPreset, 5);
    EXPECT_EQ(config.width, "1024");
    EXPECT_EQ(config.height, "0768");
}

TEST(EngineConfig, ReadingWidthAndHeightMatchesThePreset) {
    // The config comes in by reference, so a second read starts from the preset the first one
    // left.
    const auto read = [](EngineConfig& config, const std::string& width,
                         const std::string& height) {
        std::string motif;
        try {
            ReadEngineConfig(
                IniDocument::Parse("[Options]\r\nDifficulty=1\r\nTime=1\r\n"
                                   "GameSpeed=1\r\nWavVolume=1\r\nMidiVolume=1\r\n"
                                   "Team.LoseOnKO=1\r\n[Config]\r\nDrawShadows=1\r\n"
                                   "HelperFrameEffects=1\r\nFirstRun=1\r\n[Debug]\r\n"
                                   "Debug=1\r\nAllowDebugMode=1\r\nAllowDebugKeys=1\r\n"
                                   "Speedup=1\r\n[Video]\r\nWidth=" +
                                   width + "\r\nHeight=" + height + "\r\n"),
                config, motif);
        } catch (...) {
            // [Video] Stretch is missing: the reading stops after the two fields.
        }
    };
    EngineConfig config;
    read(config, "1024", "768");
    EXPECT_EQ(config.resolutionPreset, 4);
    read(config, "700", "600");
    // The new width shows that the second read reached the fields, so the 4 below was kept because
    // 700 x 600 is no pair.
    EXPECT_EQ(config.width, "700");
    EXPECT_EQ(config.resolutionPreset, 4);
}

}  // namespace
}  // namespace kdr

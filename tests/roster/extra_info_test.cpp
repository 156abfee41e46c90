/*
 * Checks how the [Extra Info] section of a character's .def is found, read and written. Most tests
 * write a small k.def into a scratch folder, call ReadExtraInfo or WriteExtraInfo on it, and
 * compare the values or the whole file. Saving also takes an AppState, which EngineAt points at
 * the scratch folder.
 */
#include "roster/extra_info.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app_state.h"
#include "platform/error.h"
#include "platform/shown_path.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

using test::Crlf;
using test::TempFolder;

// The scratch folder as the engine folder, whose files the Extra Info save may write.
AppState EngineAt(const TempFolder& dir) {
    AppState state;
    state.MugenPath = dir.Path();
    return state;
}

TEST(ExtraInfo, DefinitionFileOfARow) {
    // A bare name is doubled, so kfm becomes kfm\kfm.def; a name that already ends in .def, in
    // either case, is appended with its slashes as typed.
    const struct {
        std::string def, file;
    } cases[] = {
        {"kfm", "/m/chars\\kfm\\kfm.def"},
        {"kfm\\kfm.def", "/m/chars\\kfm\\kfm.def"},
        {"KFM\\KFM.DEF", "/m/chars\\KFM\\KFM.DEF"},
        {"kfm/alt.def", "/m/chars\\kfm/alt.def"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharDefFile("/m/", c.def), c.file) << c.def;
}

TEST(ExtraInfo, FlagValues) {
    // The values yes, on and 1 count as set, after quotes and a ; comment are taken off; 2, 1x and
    // a missing line do not.
    const struct {
        std::string line;  // the Boss line, or none
        bool on;
    } cases[] = {
        {"Boss = Yes", true},     {"Boss = ON", true},  {"boss=1 ;x", true},
        {"Boss = \"yes\"", true}, {"Boss = no", false}, {"Boss = 0", false},
        {"Boss = 2", false},      {"", false},          {"Boss = 1x", false},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        dir.Write("k.def", "[Info]\nname=K\n[Extra Info]\n" + c.line + "\n");
        EXPECT_EQ(ReadExtraInfo(dir.Path("k.def")).Boss, c.on) << c.line;
    }
}

TEST(ExtraInfo, TextsReadThroughDefValue_MissingFileGivesNothing) {
    TempFolder dir;
    dir.Write("k.def", "[Extra Info]\nManufactory = \"SNK\" ;maker\nStrenght=9\nGame=\n");
    const ExtraInfo info = ReadExtraInfo(dir.Path("k.def"));
    EXPECT_EQ(info.Manufactory, "SNK");
    EXPECT_EQ(info.Strenght, "9");
    EXPECT_EQ(info.Game, "");
    EXPECT_EQ(ReadExtraInfo(dir.Path("none.def")), ExtraInfo{});
}

TEST(ExtraInfo, WritesThirteenKeysInOrderKeepingTheRest) {
    TempFolder dir;
    dir.Write("k.def", "[Info]\nname = K\n[Extra Info]\nBoss = yes ;old\nStyle=Sword\n[Files]\n");
    ExtraInfo info;
    info.Manufactory = "SNK";
    info.Game = "King of Fighters";
    // A lone E9 is not valid UTF-8, so it shows that values are written and read back byte for
    // byte.
    info.Strenght = "\xE9";
    info.Levitate = true;
    WriteExtraInfo(EngineAt(dir), dir.Path("k.def"), info);
    // The old Boss value goes together with its comment, and Style is emptied because info holds
    // no text for it.
    EXPECT_EQ(dir.Read("k.def"),
              Crlf("[Info]\nname = K\n[Extra Info]\nBoss=0\nStyle=\nManufactory=SNK\n"
                   "Game=King of Fighters\nAI=\nRace=\nSize=\nStrenght=\xE9\nButtons=\n"
                   "Combos=\nSuperJump=0\nLevitate=1\nSecret=0\n[Files]\n"));
    EXPECT_EQ(ReadExtraInfo(dir.Path("k.def")), info);
}

TEST(ExtraInfo, RefusedWrite) {
    TempFolder dir;
    dir.Write("k.def", "[Info]\nname = K\n");
    std::filesystem::permissions(dir.Path("k.def"), std::filesystem::perms::owner_read);
    try {
        WriteExtraInfo(EngineAt(dir), dir.Path("k.def"), ExtraInfo{});
        // The message is checked in the catch block, so a write that throws nothing has to be
        // failed here.
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // The file named in front, as every engine writer's refusal names it.
        EXPECT_EQ(std::string(e.what()),
                  "k.def: Unable to write to " + ShownPath(dir.Path("k.def")) +
                      ": Permission denied");
    }
    EXPECT_EQ(dir.Read("k.def"), Crlf("[Info]\nname = K\n"));
}

}  // namespace
}  // namespace kdr

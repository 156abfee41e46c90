#include "platform/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kdr {
namespace {

// Messages name a file relative to the engine folder, with one separator, whatever the mix of
// "\" and "/" the engine's files built its path from.
TEST(ErrorMessages, NameTheFileRelativeToTheEngineFolderAndTheKey) {
    const std::string engine = "/games/mugen/";
    const std::vector<std::pair<std::string, std::string>> files = {
        {engine + "data\\mugen.cfg", "data/mugen.cfg"},
        {engine + "data\\kfm/system.def", "data/kfm/system.def"},
        {"/elsewhere/data\\fight.def", "/elsewhere/data/fight.def"},
        {engine, "/games/mugen/"},
    };
    for (const auto& [path, shown] : files)
        EXPECT_EQ(FileInMessage(engine, path), shown) << path;

    EXPECT_STREQ(
        KeyError("data/mugen.cfg", "Options", "WavVolume", "'loud' is not a valid integer value")
            .what(),
        "data/mugen.cfg, [Options] WavVolume: 'loud' is not a valid integer value");
    EXPECT_STREQ(
        FileError(engine, engine + "data\\mugen.cfg", WriteError(engine + "data\\mugen.cfg"))
            .what(),
        "data/mugen.cfg: Unable to write to /games/mugen/data/mugen.cfg");
}

}  // namespace
}  // namespace kdr

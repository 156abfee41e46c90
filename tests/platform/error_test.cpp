#include "platform/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shown_path.h"

namespace kdr {
namespace {

// Messages name a file relative to the engine folder, with the system's one separator, whatever
// the mix of "\" and "/" the engine's files built its path from.
TEST(ErrorMessages, NameTheFileRelativeToTheEngineFolderAndTheKey) {
    const std::string engine = "/games/mugen/";
    const std::vector<std::pair<std::string, std::string>> files = {
        {engine + "data\\mugen.cfg", ShownPath("data/mugen.cfg")},
        {engine + "data\\kfm/system.def", ShownPath("data/kfm/system.def")},
        {"/elsewhere/data\\fight.def", ShownPath("/elsewhere/data/fight.def")},
        {engine, ShownPath("/games/mugen/")},
    };
    for (const auto& [path, shown] : files)
        EXPECT_EQ(FileInMessage(engine, path), shown) << path;

    EXPECT_STREQ(
        KeyError("data/mugen.cfg", "Options", "WavVolume", "'loud' is not a valid integer value")
            .what(),
        "data/mugen.cfg, [Options] WavVolume: 'loud' is not a valid integer value");
    EXPECT_EQ(FileError(engine, engine + "data\\mugen.cfg", WriteError(engine + "data\\mugen.cfg"))
                  .what(),
              ShownPath("data/mugen.cfg") + ": Unable to write to " +
                  ShownPath("/games/mugen/data/mugen.cfg"));
}

}  // namespace
}  // namespace kdr

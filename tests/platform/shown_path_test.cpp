/*
 * Checks that ShownPath turns both kinds of slash into the platform's separator, one for one, so a
 * doubled separator stays doubled.
 */
#include "platform/shown_path.h"

#include <gtest/gtest.h>

namespace kdr {
namespace {

TEST(ShownPath, ShowsOneSeparatorOnly) {
#ifdef _WIN32
    constexpr char sep = '\\';
#else
    constexpr char sep = '/';
#endif
    // A '|' in an expected text stands for the separator, so one table serves Windows and the
    // other platforms.
    const auto with = [](std::string text) {
        for (char& c : text) {
            if (c == '|')
                c = sep;
        }
        return text;
    };
    const struct {
        std::string path, shown;
    } cases[] = {
        {"/home/x/mugen/data\\backup (mugen.cfg).txt",
         with("|home|x|mugen|data|backup (mugen.cfg).txt")},
        {"C:\\mugen\\data/nightfall\\select.def", with("C:|mugen|data|nightfall|select.def")},
        {"data\\\\pack/", with("data||pack|")},
        {"kfm.def", "kfm.def"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownPath(c.path), c.shown) << c.path;
}

}  // namespace
}  // namespace kdr

#include "platform/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/shown_path.h"
#include "support/fake_desktop.h"

namespace kdr {
namespace {

// A quoted value shows control bytes as their codes, so that a NUL does not end the message
// and a line break does not break it; the cut at 200 counts the value's own bytes.
TEST(ErrorMessages, QuotedValueShowsControlBytesAndCutsLongValues) {
    const struct {
        std::string value;
        std::string shown;
    } cases[] = {
        {std::string("\xE9\xFF\x00\x01zz", 6), "\xE9\xFF\\x00\\x01zz"},
        {"a\r\nb\tc\x7F", "a\\x0d\\x0ab\\x09c\\x7f"},
        {"plain text", "plain text"},
        {std::string(200, 'x'), std::string(200, 'x')},
        {std::string(199, 'x') + "\n" + "tail", std::string(199, 'x') + "\\x0a\x85"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotedValue(c.value), c.shown) << c.value;
    EXPECT_EQ(
        std::string(KeyError("data/mugen.cfg", "Options", "WavVolume",
                             "'" + QuotedValue(cases[0].value) + "' is not a valid integer value")
                        .what()),
        "data/mugen.cfg, [Options] WavVolume: '\xE9\xFF\\x00\\x01zz' is not a valid integer "
        "value");
}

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

// A step that fails still lets the window show what the steps before it did: the refresh runs
// once, and the error goes on to the user's message box. A step that succeeds is not followed
// by that refresh.
TEST(ErrorMessages, RefreshOnError_RefreshesThenPassesTheErrorOn) {
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails);
        test::FakeDesktop desktop;
        std::vector<std::string> steps;
        const bool done = Guard(desktop, [&] {
            RefreshOnError(
                [&] {
                    steps.push_back("read");
                    if (fails)
                        throw Error("data/select.def: broken");
                },
                [&] { steps.push_back("refresh"); });
            steps.push_back("after");
        });
        using Texts = std::vector<std::string>;
        const Texts wantSteps = fails ? Texts{"read", "refresh"} : Texts{"read", "after"};
        const Texts wantErrors = fails ? Texts{"data/select.def: broken"} : Texts{};
        EXPECT_EQ(done, !fails);
        EXPECT_EQ(steps, wantSteps);
        EXPECT_EQ(desktop.errors, wantErrors);
    }
}

}  // namespace
}  // namespace kdr

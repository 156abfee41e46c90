/*
 * Runs the kdr program's screen command on a throwaway copy of the sample engine and checks its
 * exit code, its printed text and the PNG it writes. Pictures go to a second temporary folder, so
 * a snapshot of the engine folder taken before a run can be compared with one taken after it. The
 * tests edit the engine copy step by step, and later checks rely on the earlier edits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "cli/kdr_run.h"
#include "portrait/png_codec.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

using test::KdrRun;

KdrRun Kdr(const test::TempFolder& dir, const std::string& arguments) {
    return test::RunKdr(dir.Path(), arguments, true);
}

RgbaImage ReadPng(const test::TempFolder& dir, const std::string& name) {
    const std::string bytes = dir.Read(name);
    RgbaImage image;
    std::string error;
    // The decoder gets a view into bytes, not a copy, so that string has to stay alive until the
    // call returns.
    png::DecodeRgba({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, image,
                    error);
    return image;
}

// Every file below the folder with its bytes.
std::map<std::string, std::string> Files(const test::TempFolder& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
        if (e.is_regular_file()) {
            // Keys are relative to the folder and use forward slashes, so comparing two maps finds
            // added, removed and changed files alike.
            const std::string name = e.path().lexically_relative(dir.Path()).generic_string();
            files[name] = dir.Read(name);
        }
    return files;
}

TEST(KdrScreen, DrawsTheSampleEnginesScreensAndWritesNothingElse) {
    test::TempFolder engine, out;
    engine.CopySampleEngine();
    // Taken after the copy and before the first run, so anything a run adds or alters shows up as
    // a difference.
    const auto before = Files(engine);
    const KdrRun select = Kdr(engine, "screen select --out '" + out.Path("select.png") + "'");
    EXPECT_EQ(select.code, 0) << select.out;
    EXPECT_EQ(select.out, "");  // every sprite and font of the sample is there
    const RgbaImage picture = ReadPng(out, "select.png");
    // No GameWidth in the sample's mugen.cfg and no localcoord: the 2001 size.
    EXPECT_EQ(std::make_pair(picture.width, picture.height), std::make_pair(320, 240));
    const KdrRun versus =
        Kdr(engine, "screen versus --size 640x480 --out '" + out.Path("versus.png") + "'");
    EXPECT_EQ(versus.code, 0) << versus.out;
    EXPECT_EQ(ReadPng(out, "versus.png").width, 640);
    EXPECT_EQ(Files(engine), before) << "no kdr.ini, no backup, no other file";

    // The cursors on other rows show other faces.
    const KdrRun moved =
        Kdr(engine, "screen select --p1 2 --p2 5 --out '" + out.Path("moved.png") + "'");
    EXPECT_EQ(moved.code, 0) << moved.out;
    EXPECT_NE(ReadPng(out, "moved.png"), picture);
}

TEST(KdrScreen, ListsWhatItCannotDrawAndExitsByTheRules) {
    test::TempFolder engine, out;
    engine.CopySampleEngine();
    // A missing sprite file or font is not fatal: the run still exits 0 and writes the picture,
    // and its output names what could not be drawn.
    std::filesystem::remove(engine.Path("data/system.sff"));
    std::filesystem::remove(engine.Path("font/hl-title.fnt"));
    const KdrRun missing = Kdr(engine, "screen select --out '" + out.Path("a.png") + "'");
    EXPECT_EQ(missing.code, 0) << missing.out;
    EXPECT_NE(missing.out.find("system.sff does not exist"), std::string::npos) << missing.out;
    EXPECT_NE(missing.out.find("cell.bg.spr"), std::string::npos) << missing.out;
    EXPECT_TRUE(out.Exists("a.png"));

    // Ten cells of a 2 × 5 grid, then a disabled row and a row past the grid.
    std::string roster = "[Characters]\n";
    for (int i = 0; i < 10; ++i)
        roster += "kaito\n";
    // Rows count from 0: the ten kaito rows are 0 to 9 and fill the grid, the commented-out oswin
    // is row 10 and brenna is row 11. So --p1 9 is the last row accepted.
    roster += ";oswin, random\nbrenna\n[ExtraStages]\n[Options]\n";
    engine.Write("data/select.def", roster);
    const struct {
        const char* arguments;
        int code;
    } cases[] = {
        {"screen", 64},
        {"screen select", 64},
        {"screen title --out x.png", 64},
        {"screen select --size 640 --out x.png", 64},
        {"screen select --size 0x480 --out x.png", 64},
        {"screen select --p1 -1 --out x.png", 64},
        {"screen select --p1 900 --out x.png", 64},
        {"screen select --p1 10 --out x.png", 64},  // disabled: no cell
        {"screen select --p1 11 --out x.png", 64},  // past the grid
        {"screen select --p1 9 --out x.png", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Kdr(engine, c.arguments).code, c.code) << c.arguments;

    // This comes last because the accepted case above still needs the motif. Without system.def
    // there is nothing to lay out, so the run exits 1 and leaves no picture.
    std::filesystem::remove(engine.Path("data/system.def"));
    const KdrRun noMotif = Kdr(engine, "screen select --out '" + out.Path("b.png") + "'");
    EXPECT_EQ(noMotif.code, 1) << noMotif.out;
    EXPECT_FALSE(out.Exists("b.png"));
}

}  // namespace
}  // namespace kdr

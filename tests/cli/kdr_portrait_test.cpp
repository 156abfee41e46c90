/*
 * Checks kdr's portrait command by building sprite files from known pictures, running the program
 * and decoding the PNG it writes. The expected pixels are worked out from the same picture and
 * palette that went into the sprite file, so each format is held to the same result. Most runs
 * start in a folder apart from the engine and name it with --engine; the last starts inside the
 * engine folder and leaves the option out.
 */
#include <gtest/gtest.h>

#include "bench/sprite_writer.h"
#include "cli/kdr_run.h"
#include "portrait/png_codec.h"
#include "support/temp_folder.h"

namespace {

namespace sw = kdr::sprite_writer;

// kdr's standard output and error.
kdr::test::KdrRun Kdr(const std::string& folder, const std::string& arguments) {
    // Both streams land in `out`, so a failure message is found there and shown when an assertion
    // fails.
    return kdr::test::RunKdr(folder, arguments, true);
}

// Turns palette indexes into RGBA, four bytes a pixel in the order of the indexes. The palette is
// flat, three bytes a colour: index 2 takes bytes 6, 7 and 8. Index 0 becomes fully transparent
// black unless `opaqueZero` is set, when it is looked up like the others with alpha 255.
kdr::RgbaImage Expected(const sw::Picture& p, const sw::Palette& pal, bool opaqueZero) {
    kdr::RgbaImage img{p.width, p.height, {}};
    for (std::uint8_t i : p.indexes) {
        if (i == 0 && !opaqueZero)
            img.pixels.insert(img.pixels.end(), {0, 0, 0, 0});
        else
            img.pixels.insert(img.pixels.end(), {pal[i * 3], pal[i * 3 + 1], pal[i * 3 + 2], 255});
    }
    return img;
}

TEST(KdrPortrait, WritesTheExactPictureForEachFormat) {
    kdr::test::TempFolder engine, start;
    // Different sizes and seeds, so that a mix-up of the two portraits cannot pass.
    const sw::Picture small = sw::DrawFace(25, 25, 1), big = sw::DrawFace(30, 35, 2);
    const sw::Palette palette = sw::FacePalette(3);
    const struct {
        const char* name;
        int format;  // -1: version 1
    } cases[] = {{"pcx", -1},           {"raw", sw::kRaw},    {"rle8", sw::kRle8},
                 {"rle5", sw::kRle5},   {"lz5", sw::kLz5},    {"png8", sw::kPng8},
                 {"png24", sw::kPng24}, {"png32", sw::kPng32}};
    for (const auto& c : cases) {
        std::string sff;
        if (c.format < 0) {
            std::vector<sw::V1Sprite> s(2);
            // Both sprites share group 9000 and differ in image number: image 1 holds the big
            // picture, the one expected with --big.
            s[0].group = s[1].group = 9000;
            s[1].image = 1;
            s[0].picture = small;
            s[1].picture = big;
            s[0].palette = s[1].palette = palette;
            sff = sw::WriteSffV1(s);
        } else {
            std::vector<sw::V2Sprite> s(2);
            s[0].group = s[1].group = 9000;
            s[1].image = 1;
            s[0].picture = small;
            s[1].picture = big;
            s[0].format = s[1].format = c.format;
            std::vector<sw::V2Palette> palettes(1);
            palettes[0].colours = palette;
            sff = sw::WriteSffV2(s, palettes);
        }
        const std::string name = c.name;
        // The .def holds nothing but the sprite entry, which is all the command needs here.
        engine.Write("chars/" + name + "/" + name + ".def", "[Files]\nsprite = " + name + ".sff\n");
        engine.Write("chars/" + name + "/" + name + ".sff", sff, false);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        for (bool isBig : {false, true}) {
            // An absolute path in the start folder; each format and size gets its own file, so no
            // run can pass on the picture of an earlier one.
            const std::string out = start.Path(name + (isBig ? "-big.png" : ".png"));
            const kdr::test::KdrRun run = Kdr(
                start.Path(), "portrait " + name + "/" + name + ".def" + (isBig ? " --big" : "") +
                                  " --out '" + out + "' --engine '" + engine.Path() + "'");
            ASSERT_EQ(run.code, 0) << run.out;
            const std::string png = start.Read(name + (isBig ? "-big.png" : ".png"));
            kdr::RgbaImage got;
            std::string error;
            // Pixels are compared after decoding, because the same picture can be compressed to
            // different PNG bytes.
            ASSERT_TRUE(kdr::png::DecodeRgba(
                {reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}, got, error))
                << error;
            // A 24-bit PNG carries no alpha and no index, so what was index 0 comes back as an
            // opaque colour in that case alone.
            EXPECT_EQ(got, Expected(isBig ? big : small, palette, c.format == sw::kPng24));
        }
    }
}

TEST(KdrPortrait, NoPortrait_ExitsOneWithTheReasonAndWritesNothing) {
    kdr::test::TempFolder engine, start;
    engine.Write("chars/kfm/kfm.def", "[Files]\nsprite = kfm.sff\n");
    // Eleven bytes, the start of a sprite file's signature and nothing after it.
    engine.Write("chars/kfm/kfm.sff", "ElecbyteSpr", false);
    const kdr::test::KdrRun damaged =
        Kdr(start.Path(), "portrait kfm --out out.png --engine '" + engine.Path() + "'");
    EXPECT_EQ(damaged.code, 1);
    EXPECT_NE(damaged.out.find("no portrait for kfm: the file is too short"), std::string::npos)
        << damaged.out;
    const kdr::test::KdrRun missing =
        Kdr(start.Path(), "portrait ghost --out out.png --engine '" + engine.Path() + "'");
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("does not exist"), std::string::npos) << missing.out;
    // Both failed runs named this same relative path, resolved in the start folder, so one check
    // covers both.
    EXPECT_FALSE(start.Exists("out.png"));
    // Without --out the usage code wins, even though this character's sprite file would fail with
    // 1.
    EXPECT_EQ(Kdr(start.Path(), "portrait kfm --engine '" + engine.Path() + "'").code, 64);
}

// Found in the current folder, the engine folder is not stored: the picture asked for is the
// one file written.
TEST(KdrPortrait, InTheEngineFolder_WritesThePictureAlone) {
    kdr::test::TempFolder engine;
    engine.CopySampleEngine();
    // No --engine here: the current folder has to be recognised as the engine.
    const kdr::test::KdrRun run = Kdr(engine.Path(), "portrait kaito --out out.png");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_TRUE(engine.Exists("out.png"));
    EXPECT_FALSE(engine.Exists("kdr.ini"));
    EXPECT_FALSE(engine.Exists("data/backup (mugen.cfg).txt"));
}

}  // namespace

#include "portrait/portrait_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "bench/sprite_writer.h"
#include "support/temp_folder.h"

namespace {

namespace sw = kdr::sprite_writer;
using kdr::PortraitCache;
using kdr::PortraitSize;

// A version 2 sprite file with the two portraits in one colour each.
std::string Faces(std::uint8_t small, std::uint8_t big, int side = 4) {
    std::vector<sw::V2Sprite> sprites(2);
    // Both portraits share group 9000 and differ in image number: the first is the small one,
    // image 1 the big one.
    sprites[0].group = sprites[1].group = 9000;
    sprites[1].image = 1;
    sprites[0].picture = {side, side, std::vector<std::uint8_t>(side * side, small)};
    sprites[1].picture = {side, side, std::vector<std::uint8_t>(side * side, big)};
    // The two sizes use different compression, so asking for both exercises two decoders.
    sprites[0].format = sw::kRle8;
    sprites[1].format = sw::kLz5;
    std::vector<sw::V2Palette> palettes(1);
    // Red equals the palette index, three bytes per colour, so Faces(7, 9) decodes to red 7 for
    // the small portrait and 9 for the big one.
    for (int i = 0; i < 256; ++i)
        palettes[0].colours[i * 3] = static_cast<std::uint8_t>(i);
    return sw::WriteSffV2(sprites, palettes);
}

// The def spells the sprite path with a backslash, other letter case and a trailing "; s" comment,
// while the file lies under lower-case "sprites/". A lookup that took the value literally would
// miss it on a case-sensitive file system.
void WriteChar(const kdr::test::TempFolder& t, const std::string& name, const std::string& sff) {
    t.Write("chars/" + name + "/" + name + ".def",
            "[Info]\nname = " + name + "\n\n[Files]\nsprite = Sprites\\" + name + ".SFF ; s\n");
    t.Write("chars/" + name + "/sprites/" + name + ".sff", sff, false);
}

// Gives the first pixel's red, or -1 without an image, a value no colour byte can have.
int RedOf(const kdr::Portrait& p) {
    return p.image ? p.image->pixels[0] : -1;
}

TEST(Portrait, FoundFromTheRowsDefAndTheDefsSpriteKey) {
    kdr::test::TempFolder t;
    WriteChar(t, "kfm", Faces(7, 9));
    PortraitCache cache;
    // The row's def as a folder or as a file; the sprite key's "\" and case as Windows has it.
    EXPECT_EQ(RedOf(cache.Get(t.Path(), "kfm", PortraitSize::Small)), 7);
    EXPECT_EQ(RedOf(cache.Get(t.Path(), "kfm/kfm.def", PortraitSize::Big)), 9);

    // Each row fails one step later or differently: no def at all, a def without a sprite key, and
    // a def naming a sprite file that is not there.
    const struct {
        const char* def;
        const char* defText;
        const char* problem;
    } cases[] = {
        {"nobody", nullptr, "does not exist"},
        {"nosprite", "[Files]\ncmd = x.cmd\n", "names no sprite file"},
        {"lost", "[Files]\nsprite = lost.sff\n", "does not exist"},
    };
    for (const auto& c : cases) {
        if (c.defText)
            t.Write(std::string("chars/") + c.def + "/" + c.def + ".def", c.defText);
        const kdr::Portrait p = cache.Get(t.Path(), c.def, PortraitSize::Small);
        EXPECT_FALSE(p.ok()) << c.def;
        EXPECT_NE(p.problem.find(c.problem), std::string::npos) << c.def << ": " << p.problem;
        // What cannot be shown is remembered too, so a window asks no decoding for it again.
        const auto held = cache.Peek(t.Path(), c.def, PortraitSize::Small);
        // Stops the test here if nothing is held, since the next line dereferences the result.
        ASSERT_TRUE(held) << c.def;
        EXPECT_EQ(held->problem, p.problem);
    }
    // ... until the file comes.
    WriteChar(t, "nobody", Faces(3, 4));
    // The same cache still holds the failure for "nobody" from the loop, so Get must notice the
    // new files without a call to Revalidate.
    EXPECT_EQ(RedOf(cache.Get(t.Path(), "nobody", PortraitSize::Small)), 3);
    EXPECT_FALSE(cache.Get(t.Path(), "randomselect", PortraitSize::Small).ok());
}

// An empty text means nothing to warn about. That includes "randomselect", although Get gives no
// portrait for it.
TEST(Portrait, WarningNamesTheFirstPortraitThatCannotBeShown) {
    kdr::test::TempFolder t;
    WriteChar(t, "kfm", Faces(7, 9));
    EXPECT_EQ(kdr::PortraitWarning(t.Path(), "kfm"), "");
    EXPECT_EQ(kdr::PortraitWarning(t.Path(), "randomselect"), "");
    // Leaves out image 1, so the small portrait is found and the warning has to name 9000,1.
    std::vector<sw::V2Sprite> onlySmall(1);
    onlySmall[0].group = 9000;
    onlySmall[0].picture = {2, 2, {1, 1, 1, 1}};
    t.Write("chars/kfm/sprites/kfm.sff", sw::WriteSffV2(onlySmall, {sw::V2Palette{}}), false);
    EXPECT_EQ(kdr::PortraitWarning(t.Path(), "kfm"), "no portrait: the file has no sprite 9000,1");
    t.Write("chars/kfm/sprites/kfm.sff", "a text file, not a sprite file", false);
    EXPECT_EQ(kdr::PortraitWarning(t.Path(), "kfm/kfm.def"),
              "no portrait: the file is not a sprite file");
}

TEST(Portrait, CacheReadsAChangedFileAgainAndKeepsTheSameOtherwise) {
    kdr::test::TempFolder t;
    WriteChar(t, "kfm", Faces(7, 9));
    PortraitCache cache;
    const kdr::Portrait first = cache.Get(t.Path(), "kfm", PortraitSize::Small);
    // Peek loads nothing, and the sizes are held separately: getting the small portrait does not
    // bring in the big one.
    EXPECT_FALSE(cache.Peek(t.Path(), "kfm", PortraitSize::Big));
    EXPECT_EQ(cache.Get(t.Path(), "kfm", PortraitSize::Small).image, first.image);  // no decode
    ASSERT_TRUE(cache.Peek(t.Path(), "kfm", PortraitSize::Small));
    EXPECT_EQ(cache.Peek(t.Path(), "kfm", PortraitSize::Small)->image, first.image);

    // After Revalidate a held portrait still shows, marked as not looked at; Get looks again.
    bool checked = false;
    cache.Revalidate();
    ASSERT_TRUE(cache.Peek(t.Path(), "kfm", PortraitSize::Small, &checked));
    EXPECT_FALSE(checked);
    EXPECT_EQ(cache.Get(t.Path(), "kfm", PortraitSize::Small).image, first.image);
    // The Get above looked at the file again, so the same held image now counts as checked.
    cache.Peek(t.Path(), "kfm", PortraitSize::Small, &checked);
    EXPECT_TRUE(checked);

    // A new file of another size: read again.
    t.Write("chars/kfm/sprites/kfm.sff", Faces(8, 9, 5), false);
    EXPECT_EQ(RedOf(cache.Get(t.Path(), "kfm", PortraitSize::Small)), 8);
    // The same size, another modification time: read again too.
    t.Write("chars/kfm/sprites/kfm.sff", Faces(6, 9, 5), false);
    const auto file = std::filesystem::path(t.Path("chars/kfm/sprites/kfm.sff"));
    // Two writes in quick succession can get the same time stamp on a coarse file system. Moving
    // it five seconds on makes the time differ for certain, while the size stays the same because
    // just the colour value changed.
    std::filesystem::last_write_time(
        file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    EXPECT_EQ(RedOf(cache.Get(t.Path(), "kfm", PortraitSize::Small)), 6);
}

TEST(Portrait, CacheStaysWithinItsBoundDroppingTheOldestFirst) {
    kdr::test::TempFolder t;
    for (const char* name : {"a", "b", "c"})
        WriteChar(t, name, Faces(7, 9, 32));  // 32 × 32 × 4 = 4096 bytes of pixels each
    // Room for two portraits with 600 bytes each to spare, 9392 in all; three would need 12288 for
    // their pixels alone.
    PortraitCache cache(2 * 4096 + 2 * 600);
    cache.Get(t.Path(), "a", PortraitSize::Small);
    cache.Get(t.Path(), "b", PortraitSize::Small);
    cache.Get(t.Path(), "a", PortraitSize::Small);  // a is now the newer of the two
    cache.Get(t.Path(), "c", PortraitSize::Small);
    EXPECT_LE(cache.BytesHeld(), 2 * 4096 + 2 * 600u);
    EXPECT_TRUE(cache.Peek(t.Path(), "a", PortraitSize::Small));
    // Age counts from the last Get, not from loading: a was loaded first, but its second Get
    // leaves b as the one to drop when c comes in.
    EXPECT_FALSE(cache.Peek(t.Path(), "b", PortraitSize::Small));
    EXPECT_TRUE(cache.Peek(t.Path(), "c", PortraitSize::Small));
}

// A picture larger than any window shows is kept reduced, with its own size: two of them no
// longer push each other out of a cache that could not hold either whole.
TEST(Portrait, CacheKeepsLargePicturesReducedWithTheirOwnSize) {
    kdr::test::TempFolder t;
    WriteChar(t, "a", Faces(7, 9, 1000));
    WriteChar(t, "b", Faces(8, 9, 1000));
    PortraitCache cache(1 << 20);  // a quarter of one such picture
    for (const char* name : {"a", "b", "a", "b"}) {
        const kdr::Portrait p = cache.Get(t.Path(), name, PortraitSize::Small);
        ASSERT_TRUE(p.ok()) << p.problem;
        EXPECT_EQ(p.width, 1000);
        EXPECT_EQ(p.height, 1000);
        EXPECT_EQ(p.image->width, kdr::ShownSide(PortraitSize::Small));
        EXPECT_EQ(p.image->height, kdr::ShownSide(PortraitSize::Small));
        EXPECT_EQ(RedOf(p), name[0] == 'a' ? 7 : 8);
    }
    EXPECT_TRUE(cache.Peek(t.Path(), "a", PortraitSize::Small));
    EXPECT_TRUE(cache.Peek(t.Path(), "b", PortraitSize::Small));
    EXPECT_LE(cache.BytesHeld(), std::size_t{1} << 20);
    // The big portrait keeps more: the add dialog's frame and the preview's faces show it.
    const kdr::Portrait big = cache.Get(t.Path(), "a", PortraitSize::Big);
    EXPECT_EQ(big.image->width, kdr::ShownSide(PortraitSize::Big));
    EXPECT_EQ(big.width, 1000);
}

// A refusal is kept as a picture is: the unchanged file is not read again for it.
TEST(Portrait, CacheRefusesPicturesLargerThanTheEngineShowsOnce) {
    kdr::test::TempFolder t;
    std::string huge = Faces(7, 9, 4096);
    WriteChar(t, "kfm", huge);
    // A time of whole seconds, which every file system keeps exactly when it is set again.
    const auto file = std::filesystem::path(t.Path("chars/kfm/sprites/kfm.sff"));
    const auto time = std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time(file));
    std::filesystem::last_write_time(file, time);
    PortraitCache cache;
    const kdr::Portrait refused = cache.Get(t.Path(), "kfm", PortraitSize::Small);
    EXPECT_EQ(refused.problem,
              "the sprite is 4096x4096 pixels, larger than the 2048x2048 the engine shows");
    // `kdr portrait` reads by the same bound.
    EXPECT_EQ(kdr::ReadPortrait(t.Path(), "kfm", PortraitSize::Small).problem, refused.problem);
    ASSERT_TRUE(cache.Peek(t.Path(), "kfm", PortraitSize::Small));

    // Another picture in a file of the same size and time: still the refusal, unread.
    std::string other = Faces(3, 9);
    other.resize(huge.size(), '\0');
    t.Write("chars/kfm/sprites/kfm.sff", other, false);
    std::filesystem::last_write_time(file, time);
    cache.Revalidate();
    EXPECT_EQ(cache.Get(t.Path(), "kfm", PortraitSize::Small).problem, refused.problem);
    // Changed, it is read again.
    std::filesystem::last_write_time(file, time + std::chrono::seconds(5));
    EXPECT_EQ(RedOf(cache.Get(t.Path(), "kfm", PortraitSize::Small)), 3);
}

// A version 1 file without any palette takes the character's first palette file.
TEST(Portrait, Version1WithoutPalette_TakesTheCharactersPal1) {
    kdr::test::TempFolder t;
    sw::V1Sprite face;
    face.group = 9000;
    face.picture = {2, 1, {1, 2}};
    face.paletteBefore = true;
    t.Write("chars/kfm/kfm.def", "[Files]\nsprite = kfm.sff\npal1 = Pal\\kfm1.act\n");
    t.Write("chars/kfm/kfm.sff", sw::WriteSffV1({face}), false);
    std::string act(768, '\0');
    act[(255 - 1) * 3] = 40;  // colour 1 is the last triple but one
    act[(255 - 2) * 3] = 80;
    t.Write("chars/kfm/pal/kfm1.act", act, false);
    PortraitCache cache;
    const kdr::Portrait p = cache.Get(t.Path(), "kfm", PortraitSize::Small);
    ASSERT_TRUE(p.ok()) << p.problem;
    EXPECT_EQ(p.image->pixels[0], 40);
    EXPECT_EQ(p.image->pixels[4], 80);
    // `kdr portrait` finds the same colours.
    const kdr::SpriteResult read = kdr::ReadPortrait(t.Path(), "kfm", PortraitSize::Small);
    ASSERT_TRUE(read.ok()) << read.problem;
    EXPECT_EQ(read.image.pixels, p.image->pixels);
}

// A sparse file on disk, a few KB stored and 4 GB long, whose header declares 150 million
// sprites: the request looks at the first 65,536 and ends with the reason.
TEST(Portrait, SparseSpriteFileOnDisk_EndsWithTheReason) {
    kdr::test::TempFolder t;
    std::string header = sw::WriteSffV2({}, {}).substr(0, 512);
    const std::uint64_t size = std::uint64_t{4} << 30;
    const auto set32 = [&](std::size_t at, std::uint64_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    set32(36, 512);
    set32(40, (size - 512) / 28);
    WriteChar(t, "kfm", header);
    std::filesystem::resize_file(t.Path("chars/kfm/sprites/kfm.sff"), size);
    PortraitCache cache;
    EXPECT_EQ(cache.Get(t.Path(), "kfm", PortraitSize::Small).problem,
              "the file has no sprite 9000,0 among its first 65536");
}

}  // namespace

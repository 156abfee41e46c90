/*
 * Runs the program's readers on characters that stay zipped in chars/: the health check, the
 * portrait cache, the search and the reading of extra info. The fixture's folder serves as the
 * engine folder and is filled with good, oddly laid out and damaged archives, which the tests name
 * by roster rows such as multi.zip:b.def. Every portrait has its own red value, so a colour read
 * back tells which sprite file it came from.
 */
#include "archive/zipped_char.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bench/sprite_writer.h"
#include "health/health_check.h"
#include "platform/fs.h"
#include "portrait/portrait_cache.h"
#include "roster/auto_search.h"
#include "roster/extra_info.h"
#include "support/archive_writer.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

namespace sw = sprite_writer;
using test::ArchiveItem;
using test::CharacterItems;

// A version 2 sprite file whose two portraits have the red `red`.
std::string Faces(std::uint8_t red) {
    // Group 9000 with images 0 and 1 are the small and the big portrait. All 16 pixels of both use
    // colour 1, whose red is byte 1 * 3 = 3 of the palette, so one value decides what is read
    // back.
    std::vector<sw::V2Sprite> sprites(2);
    sprites[0].group = sprites[1].group = 9000;
    sprites[1].image = 1;
    sprites[0].picture = sprites[1].picture = {4, 4, std::vector<std::uint8_t>(16, 1)};
    std::vector<sw::V2Palette> palettes(1);
    palettes[0].colours[3] = red;
    return sw::WriteSffV2(sprites, palettes);
}

// Zipped characters in chars/ of every form players download.
class ZippedCharTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.Write("chars/.keep", "");
        Zip("good.zip", CharacterItems("good", "good", Faces(7)));
        Zip("flat.zip", CharacterItems("", "flat", Faces(8)));
        // Two characters in one folder and none called multi, so a bare multi.zip leads to no .def
        // while the form with a colon does.
        std::vector<ArchiveItem> multi = CharacterItems("m", "a", Faces(9));
        const std::vector<ArchiveItem> b = CharacterItems("m", "b", Faces(10));
        multi.insert(multi.end(), b.begin(), b.end());
        Zip("multi.zip", multi);
        std::vector<ArchiveItem> bad = CharacterItems("bad", "bad", "not a sprite file");
        bad.erase(bad.begin() + 1);  // its cns
        Zip("bad.zip", bad);
        Zip("cut.zip", CharacterItems("cut", "cut", Faces(1)));
        // Half a zip has lost the central directory at its end, so the name exists but the archive
        // cannot be read.
        const std::string bytes = t.Read("chars/cut.zip");
        t.Write("chars/cut.zip", bytes.substr(0, bytes.size() / 2), false);
    }
    void Zip(const std::string& name, const std::vector<ArchiveItem>& items) const {
        test::WriteArchive(t.Path("chars/" + name), items);
    }
    // Puts each problem into one line: "file:line: message", or the message alone when the problem
    // names no file.
    std::vector<std::string> Messages(const std::string& def) const {
        CharRow row;
        row.def = def;
        std::vector<std::string> out;
        for (const Problem& p : CheckCharRow(t.Path(), row))
            out.push_back((p.file.empty() ? "" : p.file + ":" + std::to_string(p.line) + ": ") +
                          p.message);
        return out;
    }
    test::TempFolder t;
};

TEST_F(ZippedCharTest, TheHealthCheckLooksInsideTheArchiveAsTheEngineDoes) {
    using V = std::vector<std::string>;
    // An empty list means a healthy row. The messages are compared in full and in order; for a
    // file inside an archive the place is given as archive, colon, path inside and line.
    const struct {
        const char* def;
        V messages;
    } cases[] = {
        {"good.zip", {}},
        {"good.zip:good.def", {}},
        {"flat.zip", {}},
        {"multi.zip:b.def", {}},
        {"multi.zip", {"multi.def is missing in chars/multi.zip"}},
        {"none.zip", {"chars/none.zip is missing"}},
        {"bad.zip",
         {"chars/bad.zip:bad/bad.def:6: cns file bad.cns is missing in chars/bad.zip",
          "chars/bad.zip:bad/bad.def:7: no portrait: the file is not a sprite file"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Messages(c.def), c.messages) << c.def;
    // Only the beginning is compared, as the rest gives the reason for the failure.
    const V cut = Messages("cut.zip");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].rfind("chars/cut.zip cannot be read: ", 0), 0u) << cut[0];
    // Where names have no case GOOD.ZIP opens the same file, so there is nothing to report.
    if (fs::kNamesHaveCase) {
        EXPECT_EQ(Messages("GOOD.ZIP"),
                  V{"chars/GOOD.ZIP is found only as chars/good.zip, in another case"});
    }
}

TEST_F(ZippedCharTest, TwoRowsNamingOneZippedCharacterAreToldAsTheSame) {
    RosterModel roster;
    // Emptied first, so that the row numbers below count from the rows added here.
    roster.chars.clear();
    for (const char* def :
         {"good.zip", "good", "GOOD.ZIP:good.def", "multi.zip:a.def", "multi.zip:b.def"}) {
        CharRow row;
        row.def = def;
        roster.chars.push_back(row);
    }
    EngineChain chain;
    chain.rosterRead = true;
    std::vector<std::string> told;
    for (const Problem& p : CheckRosterAsWhole(chain, roster)) {
        // Other kinds of problem may come up for this bare roster and do not matter here.
        if (p.kind == ProblemKind::DuplicateChar)
            told.push_back(std::to_string(p.row) + ": " + p.message);
    }
    // The row of a problem counts from 0 and the row in its text from 1: the third entry repeats
    // the first. The plain "good" is a character in a folder and not the same one, and the two
    // .defs of multi.zip differ.
    EXPECT_EQ(told, std::vector<std::string>{
                        "2: chars/good.zip:good.def is in the roster already at row 1"});
}

TEST_F(ZippedCharTest, PortraitsComeFromTheSpriteFileInsideKeyedByTheArchive) {
    PortraitCache cache;
    // The first byte of the image is the red of its first pixel; -1 stands for no image, a value
    // no byte can have.
    const auto red = [&](const char* def) {
        const Portrait p = cache.Get(t.Path(), def, PortraitSize::Small);
        return p.image ? p.image->pixels[0] : -1;
    };
    EXPECT_EQ(red("good.zip"), 7);
    // Two characters of one archive get their own portraits, so the .def inside is part of what
    // tells them apart.
    EXPECT_EQ(red("multi.zip:b.def"), 10);
    EXPECT_EQ(red("multi.zip:a.def"), 9);
    EXPECT_EQ(red("flat.zip"), 8);
    EXPECT_EQ(red("bad.zip"), -1);
    EXPECT_EQ(kdr::PortraitWarning(t.Path(), "good.zip"), "");
    // The portrait fetched above must still be held by the cache.
    const std::optional<Portrait> held = cache.Peek(t.Path(), "good.zip", PortraitSize::Small);
    ASSERT_TRUE(held && held->ok());

    // A new archive (another size and time) is read again.
    Zip("good.zip", CharacterItems("good", "good", Faces(42)));
    // The time is set by hand, so that it differs from the first archive's even when both are
    // written within one tick of the file clock.
    std::filesystem::last_write_time(t.Path("chars/good.zip"),
                                     test::PastStamp(std::chrono::hours(1)));
    // Still the same cache object: 42 instead of 7 shows that the held portrait was given up.
    EXPECT_EQ(red("good.zip"), 42);
}

// A version 1 sprite file without a palette takes the pal1 the .def names inside the archive,
// as it takes the one beside the .def of a character in a folder.
TEST_F(ZippedCharTest, AVersion1SpriteWithoutPaletteTakesThePal1InsideTheArchive) {
    sw::V1Sprite face;
    face.group = 9000;
    // Two pixels in one row, using colours 1 and 2.
    face.picture = {2, 1, {1, 2}};
    face.paletteBefore = true;
    // 256 colours of 3 bytes, stored from the last to the first: colour 1 starts at 254 * 3 = 762
    // and colour 2 at 253 * 3 = 759.
    std::string act(768, '\0');
    act[(255 - 1) * 3] = 40;  // colour 1 is the last triple but one
    act[(255 - 2) * 3] = 80;
    // pal1 differs from the entry v1/pal/v1.act in case and in its slash, so finding it needs the
    // same loose matching as other files in a zip.
    const std::string def = "[Files]\r\nsprite = v1.sff\r\npal1 = Pal\\V1.act\r\n";
    Zip("v1.zip",
        {{"v1/v1.def", def}, {"v1/v1.sff", sw::WriteSffV1({face})}, {"v1/pal/v1.act", act}});
    // Without its palette file the picture has no colours to take.
    Zip("nopal.zip", {{"nopal/nopal.def", def}, {"nopal/v1.sff", sw::WriteSffV1({face})}});
    PortraitCache cache;
    const Portrait p = cache.Get(t.Path(), "v1.zip", PortraitSize::Small);
    ASSERT_TRUE(p.ok()) << p.problem;
    EXPECT_EQ(p.image->pixels[0], 40);
    // The image has four bytes a pixel, so byte 4 is the red of the second pixel.
    EXPECT_EQ(p.image->pixels[4], 80);
    // `kdr portrait` reads the same colours.
    const SpriteResult read = ReadPortrait(t.Path(), "v1.zip", PortraitSize::Small);
    ASSERT_TRUE(read.ok()) << read.problem;
    EXPECT_EQ(read.image.pixels, p.image->pixels);
    EXPECT_FALSE(cache.Get(t.Path(), "nopal.zip", PortraitSize::Small).ok());
    EXPECT_FALSE(ReadPortrait(t.Path(), "nopal.zip", PortraitSize::Small).ok());
}

TEST_F(ZippedCharTest, TheSearchListsTheArchivesWhoseInsideHoldsADef) {
    Zip("readme.zip", {{"readme.txt", "no character"}});
    // The list of known rows is empty, so every character found is new. cut.zip cannot be read and
    // readme.zip holds no .def, so neither is expected.
    const SearchResult all = SearchCandidates(SearchMode::Characters, t.Path(), {}, true);
    std::vector<std::string> found;
    for (const SearchCandidate& c : all.items)
        found.push_back(c.path + " <" + c.name);
    EXPECT_EQ(found, (std::vector<std::string>{"bad.zip <bad Shown", "flat.zip <flat Shown",
                                               "good.zip <good Shown", "multi.zip:a.def <a Shown",
                                               "multi.zip:b.def <b Shown"}));
    // A row naming the same zipped character in another form makes it known.
    const SearchResult fresh =
        SearchCandidates(SearchMode::Characters, t.Path(),
                         {"GOOD.ZIP:good.def", "multi.zip:a.def", "bad.zip"}, true);
    // Of the five found above three are known, whatever the case or form of their rows. Naming
    // a.def does not hide b.def of the same archive.
    ASSERT_EQ(fresh.items.size(), 2u);
    EXPECT_EQ(fresh.items[0].path, "flat.zip");
    EXPECT_EQ(fresh.items[1].path, "multi.zip:b.def");
}

// The health check's note counts the zipped characters no row names as the search lists them,
// beside those in folders; an archive a row names is not opened for it.
TEST_F(ZippedCharTest, TheNoteOfUnlistedCharactersCountsTheArchivesNoRowNames) {
    t.Write("chars/ken/ken.def", "[Info]\nname = Ken\n");
    Zip("readme.zip", {{"readme.txt", "no character"}, {"x/noname.def", "[Files]\ncns = x.cns\n"}});
    // Gives the text of the first problem, or an empty string when there is none.
    const auto note = [&](const std::vector<std::string>& defs) {
        RosterModel roster;
        roster.chars.clear();
        for (const std::string& def : defs) {
            CharRow row;
            row.def = def;
            roster.chars.push_back(row);
        }
        const std::vector<Problem> problems = CheckUnlistedChars(t.Path(), roster);
        return problems.empty() ? std::string() : problems[0].message;
    };
    // flat.zip, multi.zip's a.def and b.def, and ken; the damaged cut.zip and the .def
    // without a name are not counted, as the search does not list them.
    const std::vector<std::string> rows = {"GOOD.ZIP:good.def", "bad.zip"};
    // The archives hold five characters that can be listed; good and bad have rows, which leaves
    // three, and ken makes four.
    EXPECT_EQ(note(rows),
              "4 character files in chars/ that no row names (kdr search chars lists them)");
    EXPECT_EQ(SearchCandidates(SearchMode::Characters, t.Path(), rows, true).items.size(), 4u);
    // No row names a.def of multi.zip, yet nothing is noted: the row for b.def is enough to keep
    // the archive from being opened. The search differs here and would still list a.def.
    EXPECT_EQ(note({"good.zip", "bad.zip", "flat.zip", "multi.zip:b.def", "ken"}), "");
}

TEST_F(ZippedCharTest, ExtraInfoIsReadFromInsideAndTheDefIsNeverWritten) {
    Zip("info.zip", {{"info/info.def",
                      "[Info]\nname = i\n[Files]\ncns = i.cns\n"
                      "[Extra Info]\nGame = \"Street Fighter\"\nBoss = yes\n"}});
    // Kept to compare the whole archive byte for byte after all the reading below.
    const std::string before = t.Read("chars/info.zip");
    const std::optional<std::string> text = ReadCharDefText(t.Path(), "info.zip");
    ASSERT_TRUE(text);
    const ExtraInfo info = ExtraInfoFromText(*text);
    EXPECT_EQ(info.Game, "Street Fighter");
    EXPECT_TRUE(info.Boss);
    EXPECT_TRUE(IsZippedCharDef("info.zip"));
    EXPECT_FALSE(IsZippedCharDef("info"));
    // A bare multi.zip leads to no .def, so there is no text, whereas ZippedCharDef settles on the
    // first .def inside and gives the row form for it. good.zip already leads to its .def and
    // comes back as it is.
    EXPECT_FALSE(ReadCharDefText(t.Path(), "multi.zip"));
    EXPECT_EQ(ZippedCharDef(t.Path(), "multi.zip"), "multi.zip:a.def");
    EXPECT_EQ(ZippedCharDef(t.Path(), "good.zip"), "good.zip");
    EXPECT_EQ(t.Read("chars/info.zip"), before);
}

}  // namespace
}  // namespace kdr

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
        std::vector<ArchiveItem> multi = CharacterItems("m", "a", Faces(9));
        const std::vector<ArchiveItem> b = CharacterItems("m", "b", Faces(10));
        multi.insert(multi.end(), b.begin(), b.end());
        Zip("multi.zip", multi);
        std::vector<ArchiveItem> bad = CharacterItems("bad", "bad", "not a sprite file");
        bad.erase(bad.begin() + 1);  // its cns
        Zip("bad.zip", bad);
        Zip("cut.zip", CharacterItems("cut", "cut", Faces(1)));
        const std::string bytes = t.Read("chars/cut.zip");
        t.Write("chars/cut.zip", bytes.substr(0, bytes.size() / 2), false);
    }
    void Zip(const std::string& name, const std::vector<ArchiveItem>& items) const {
        test::WriteArchive(t.Path("chars/" + name), items);
    }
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
    const V cut = Messages("cut.zip");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].rfind("chars/cut.zip cannot be read: ", 0), 0u) << cut[0];
    if (fs::kNamesHaveCase) {
        EXPECT_EQ(Messages("GOOD.ZIP"),
                  V{"chars/GOOD.ZIP is found only as chars/good.zip, in another case"});
    }
}

TEST_F(ZippedCharTest, TwoRowsNamingOneZippedCharacterAreToldAsTheSame) {
    RosterModel roster;
    roster.chars.clear();
    for (const char* def : {"good.zip", "good", "GOOD.ZIP:good.def", "multi.zip:a.def",
                            "multi.zip:b.def"}) {
        CharRow row;
        row.def = def;
        roster.chars.push_back(row);
    }
    EngineChain chain;
    chain.rosterRead = true;
    std::vector<std::string> told;
    for (const Problem& p : CheckRosterAsWhole(chain, roster)) {
        if (p.kind == ProblemKind::DuplicateChar)
            told.push_back(std::to_string(p.row) + ": " + p.message);
    }
    EXPECT_EQ(told, std::vector<std::string>{
                        "2: chars/good.zip:good.def is in the roster already at row 1"});
}

TEST_F(ZippedCharTest, PortraitsComeFromTheSpriteFileInsideKeyedByTheArchive) {
    PortraitCache cache;
    const auto red = [&](const char* def) {
        const Portrait p = cache.Get(t.Path(), def, PortraitSize::Small);
        return p.image ? p.image->pixels[0] : -1;
    };
    EXPECT_EQ(red("good.zip"), 7);
    EXPECT_EQ(red("multi.zip:b.def"), 10);
    EXPECT_EQ(red("multi.zip:a.def"), 9);
    EXPECT_EQ(red("flat.zip"), 8);
    EXPECT_EQ(red("bad.zip"), -1);
    EXPECT_EQ(kdr::PortraitWarning(t.Path(), "good.zip"), "");
    const std::optional<Portrait> held = cache.Peek(t.Path(), "good.zip", PortraitSize::Small);
    ASSERT_TRUE(held && held->ok());

    // A new archive (another size and time) is read again.
    Zip("good.zip", CharacterItems("good", "good", Faces(42)));
    std::filesystem::last_write_time(t.Path("chars/good.zip"), test::PastStamp(std::chrono::hours(1)));
    EXPECT_EQ(red("good.zip"), 42);
}

TEST_F(ZippedCharTest, TheSearchListsTheArchivesWhoseInsideHoldsADef) {
    Zip("readme.zip", {{"readme.txt", "no character"}});
    const SearchResult all = SearchCandidates(SearchMode::Characters, t.Path(), {}, true);
    std::vector<std::string> found;
    for (const SearchCandidate& c : all.items)
        found.push_back(c.path + " <" + c.name);
    EXPECT_EQ(found, (std::vector<std::string>{"bad.zip <bad Shown", "flat.zip <flat Shown",
                                               "good.zip <good Shown", "multi.zip:a.def <a Shown",
                                               "multi.zip:b.def <b Shown"}));
    // A row naming the same zipped character in another form makes it known.
    const SearchResult fresh = SearchCandidates(
        SearchMode::Characters, t.Path(), {"GOOD.ZIP:good.def", "multi.zip:a.def", "bad.zip"}, true);
    ASSERT_EQ(fresh.items.size(), 2u);
    EXPECT_EQ(fresh.items[0].path, "flat.zip");
    EXPECT_EQ(fresh.items[1].path, "multi.zip:b.def");
}

TEST_F(ZippedCharTest, ExtraInfoIsReadFromInsideAndTheDefIsNeverWritten) {
    Zip("info.zip", {{"info/info.def", "[Info]\nname = i\n[Files]\ncns = i.cns\n"
                                       "[Extra Info]\nGame = \"Street Fighter\"\nBoss = yes\n"}});
    const std::string before = t.Read("chars/info.zip");
    const std::optional<std::string> text = ReadCharDefText(t.Path(), "info.zip");
    ASSERT_TRUE(text);
    const ExtraInfo info = ExtraInfoFromText(*text);
    EXPECT_EQ(info.Game, "Street Fighter");
    EXPECT_TRUE(info.Boss);
    EXPECT_TRUE(IsZippedCharDef("info.zip"));
    EXPECT_FALSE(IsZippedCharDef("info"));
    EXPECT_FALSE(ReadCharDefText(t.Path(), "multi.zip"));
    EXPECT_EQ(ZippedCharDef(t.Path(), "multi.zip"), "multi.zip:a.def");
    EXPECT_EQ(ZippedCharDef(t.Path(), "good.zip"), "good.zip");
    EXPECT_EQ(t.Read("chars/info.zip"), before);
}

}  // namespace
}  // namespace kdr

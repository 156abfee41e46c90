/*
 * Checks the search for characters, stages and screenpacks that lie in an engine folder and that a
 * roster may not name yet. SetUp builds a scratch folder afresh for each fixture test, and Search
 * runs SearchCandidates on it and passes on just the found items; tests that need the cancelled
 * flag or the missing folders call SearchCandidates themselves. Lists are compared whole, so a
 * file added to SetUp can change several tests at once.
 */
#include <gtest/gtest.h>

#include "roster/auto_search.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

class AutoSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The displayname wins over the name, and its value ends before the comment, so this file
        // is listed as KFM.
        dir.Write("chars/kfm/kfm.def",
                  "[Info]\nname = \"Kung Fu Man\"\ndisplayname = KFM ;short\n");
        dir.Write("chars/kfm/kfm-alt.def", "[Info]\nname = Kung Fu Man Alt\n");
        // Without a name this folder yields no item, yet it still counts as one of the four
        // folders in the progress test.
        dir.Write("chars/Anon/anon.def", "[Files]\ncmd = anon.cmd\n");
        // An extension in capitals must still match, and the path is listed as spelled on disk.
        dir.Write("chars/brute/brute.DEF",
                  "[Info]\nname=Brute\n[Extra Info]\nGame=Street Fighter\nBoss=yes\n");
        dir.Write("chars/calm/calm.def", "[Info]\nname=Calm\n[Extra Info]\nBoss=0\n");
        dir.Write("chars/loose.def", "[Info]\nname=Not in a folder\n");
        dir.Write("stages/temple.def", "[Info]\nname = Temple\n");
        dir.Write("stages/Arena.def", "[Info]\nauthor = Someone\nname = Arena\n");
        dir.Write("stages/old/deep.def", "[Info]\nname = Deep\n");
        // Without a name the author stands in; the next pack has neither and is left out.
        dir.Write("data/kfm/system.def", "[Info]\nauthor = Pack Author\n");
        dir.Write("data/plain/system.def", "[Files]\nselect = select.def\n");
        dir.Write("data/fight.def", "[Info]\nname = Fight Screen\n");
        dir.Write("data/mugen.cfg", "[Options]\n");
    }

    std::vector<SearchCandidate> Search(SearchMode mode, std::vector<std::string> known = {},
                                        bool newOnly = true,
                                        std::optional<ExtraInfoFilter> filter = std::nullopt) {
        return SearchCandidates(mode, dir.Path(), known, newOnly, filter).items;
    }

    test::TempFolder dir;
};

TEST_F(AutoSearchTest, Characters_InFolderOrderWithDisplayNameElseName) {
    // Folders sort without regard to case. Within kfm, kfm-alt.def comes first because '-' (0x2D)
    // is below '.' (0x2E).
    const std::vector<SearchCandidate> expected = {
        {"brute\\brute.DEF", "Brute"},
        {"calm\\calm.def", "Calm"},
        {"kfm\\kfm-alt.def", "Kung Fu Man Alt"},
        {"kfm\\kfm.def", "KFM"},
    };
    EXPECT_EQ(Search(SearchMode::Characters), expected);
}

// A candidate is known when a row names the same file as the engine finds it.
TEST_F(AutoSearchTest, NewOnly_LeavesOutWhatARowNamesAsTheEngineFindsIt) {
    struct Case {
        SearchMode mode;
        std::vector<std::string> known;
        std::vector<std::string> listed;
    };
    // Letter case, slash direction, and blanks or a slash at the ends do not matter, but the
    // folder does: arena.def alone does not match stages\Arena.def, so that stage stays listed.
    const Case cases[] = {
        // A bare name is its folder's .def of the same name, not the folder's other files.
        {SearchMode::Characters,
         {"kfm"},
         {"brute\\brute.DEF", "calm\\calm.def", "kfm\\kfm-alt.def"}},
        {SearchMode::Characters,
         {"calm/calm.def", "BRUTE\\brute.def", " kfm\\KFM-alt.def "},
         {"kfm\\kfm.def"}},
        {SearchMode::Characters,
         {"kfm/kfm.def/", "calm2"},
         {"brute\\brute.DEF", "calm\\calm.def", "kfm\\kfm-alt.def"}},
        {SearchMode::Stages, {"stages/arena.def"}, {"stages\\temple.def"}},
        {SearchMode::Stages, {"arena.def", "Stages\\Temple.DEF"}, {"stages\\Arena.def"}},
        {SearchMode::Screenpacks, {"data/KFM/system.def"}, {"data\\fight.def"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> paths;
        for (const auto& found : Search(c.mode, c.known))
            paths.push_back(found.path);
        EXPECT_EQ(paths, c.listed) << c.known.front();
    }
    EXPECT_EQ(Search(SearchMode::Characters, {"calm\\calm.def"}, false).size(), 4u)
        << "all lists the known ones too";
}

TEST_F(AutoSearchTest, StagesAndScreenpacks_FollowTheirFolders) {
    EXPECT_EQ(Search(SearchMode::Stages), (std::vector<SearchCandidate>{
                                              {"stages\\Arena.def", "Arena"},
                                              {"stages\\temple.def", "Temple"},
                                          }))
        << "the stage search stays out of subfolders";
    // Packs in subfolders come before the files of data itself; a plain sort by path would put
    // fight.def first.
    EXPECT_EQ(Search(SearchMode::Screenpacks), (std::vector<SearchCandidate>{
                                                   {"data\\kfm\\system.def", "Pack Author"},
                                                   {"data\\fight.def", "Fight Screen"},
                                               }));
}

TEST_F(AutoSearchTest, ExtraInfoFilter_TextsContainedFlagsSet) {
    ExtraInfoFilter fight;
    // Matched as a part of the value without regard to case: FIGHT is found in Street Fighter.
    fight.texts[1] = "FIGHT";  // Game
    EXPECT_EQ(Search(SearchMode::Characters, {}, true, fight),
              (std::vector<SearchCandidate>{{"brute\\brute.DEF", "Brute"}}));

    ExtraInfoFilter boss;
    boss.flags[0] = true;  // Boss: "0" and a missing value fail
    EXPECT_EQ(Search(SearchMode::Characters, {}, true, boss),
              (std::vector<SearchCandidate>{{"brute\\brute.DEF", "Brute"}}));
    // Neither stage has an [Extra Info] section, yet both come back, since this mode ignores the
    // filter.
    EXPECT_EQ(Search(SearchMode::Stages, {}, true, boss).size(), 2u) << "characters only";
}

TEST_F(AutoSearchTest, Progress_CountsFoldersAndCanStopTheSearch) {
    std::vector<std::size_t> steps;
    // The callback runs before each folder with the number already done, so four folders give 0 to
    // 3, with no closing call for 4. loose.def is not counted.
    const SearchResult all = SearchCandidates(SearchMode::Characters, dir.Path(), {}, true, {},
                                              [&](std::size_t done, std::size_t total) {
                                                  EXPECT_EQ(total, 4u);
                                                  steps.push_back(done);
                                                  return true;
                                              });
    EXPECT_EQ(steps, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_FALSE(all.cancelled);

    // Stopped before the third folder: Anon (no name) and brute were searched.
    const SearchResult stopped =
        SearchCandidates(SearchMode::Characters, dir.Path(), {}, true, {},
                         [](std::size_t done, std::size_t) { return done < 2; });
    // The callback returned false at done == 2; what was found until then is kept.
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.items, (std::vector<SearchCandidate>{{"brute\\brute.DEF", "Brute"}}));
}

TEST(AutoSearch, MissingFolder_IsNamedAndGivesNoItems) {
    test::TempFolder dir;
    // The new folder has no stages folder inside, which is reported in the result and not thrown.
    const SearchResult result = SearchCandidates(SearchMode::Stages, dir.Path(), {}, true);
    EXPECT_TRUE(result.items.empty());
    EXPECT_EQ(result.missingFolders, std::vector<std::string>{dir.Path() + "stages\\"});
}

TEST(AutoSearch, ItemText_RoundTrips) {
    const SearchCandidate c{"kfm\\kfm.def", "Kung <Fu> Man"};
    // The name itself holds " <" and ">", so reading back must split at the first " <" and drop
    // just the final ">"; a split at the last " <" would leave part of the name in the path.
    EXPECT_EQ(SearchItemText(c), "kfm\\kfm.def <Kung <Fu> Man");
    EXPECT_EQ(SearchItemFromText(SearchItemText(c)), c);
}

// Each candidate's name comes with its own file's code page, and goes into a roster of another
// code page as the same text, or not at all when that code page cannot hold it.
TEST(AutoSearchCodePages, NamesInTheirFilesCodePageAndIntoTheRosters) {
    test::TempFolder dir;
    // 草薙京 in Shift-JIS with a comment of kana, 街机模式 in GBK, 港灣之光 in Big5.
    dir.Write("chars/kyo/kyo.def",
              "; \x83\x4C\x83\x83\x83\x89\x83\x4E\x83\x5E\x81\x5B\n[Info]\n"
              "name = \"\x91\x90\x93\xE3\x8B\x9E\"\n",
              false);
    dir.Write("chars/jie/jie.def", "[Info]\nname = \xBD\xD6\xBB\xFA\xC4\xA3\xCA\xBD\n", false);
    dir.Write("stages/harbor.def", "[Info]\nname = \xB4\xE4\xC6\x57\xA4\xA7\xA5\xFA\n", false);
    const std::vector<SearchCandidate> chars =
        SearchCandidates(SearchMode::Characters, dir.Path(), {}, true).items;
    const std::vector<SearchCandidate> expected = {
        {"jie\\jie.def", "\xBD\xD6\xBB\xFA\xC4\xA3\xCA\xBD", CodePage::Gbk},
        {"kyo\\kyo.def", "\x91\x90\x93\xE3\x8B\x9E", CodePage::ShiftJis},
    };
    EXPECT_EQ(chars, expected);
    const std::vector<SearchCandidate> stages =
        SearchCandidates(SearchMode::Stages, dir.Path(), {}, true).items;
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0].codePage, CodePage::Big5);

    const SearchCandidate& kyo = chars[1];
    EXPECT_EQ(CandidateNameIn(kyo, CodePage::ShiftJis), kyo.name);
    EXPECT_EQ(CandidateNameIn(kyo, CodePage::Utf8), "\xE8\x8D\x89\xE8\x96\x99\xE4\xBA\xAC");
    // The middle character is CB 53 in GBK, whose second byte alone would be the letter S.
    EXPECT_EQ(CandidateNameIn(kyo, CodePage::Gbk), "\xB2\xDD\xCB\x53\xBE\xA9");
    // Windows-1252 has no kanji, so the result is nullopt and not a name with replacement marks.
    EXPECT_EQ(CandidateNameIn(kyo, CodePage::Windows1252), std::nullopt);
    // No code page is given, so the default applies, in which E9 is é; UTF-8 writes it as C3 A9.
    EXPECT_EQ(CandidateNameIn(SearchCandidate{"a\\a.def", "Caf\xE9"}, CodePage::Utf8),
              "Caf\xC3\xA9");
}

}  // namespace
}  // namespace kdr

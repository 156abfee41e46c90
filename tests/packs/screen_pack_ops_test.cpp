/*
 * Checks the operations on the list of screenpacks: renaming, inserting, deleting, moving and
 * sorting rows, and making an entry from a chosen file. The operations change a ScreenPackList in
 * place, and its rows and selected index have to stay in step. Most tests therefore compare the
 * order of names and then the selection.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "packs/screen_pack_ops.h"
#include "platform/text.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

// Turns the less-than test into the three-way result that SortPacks is given: -1, 1, or 0 when
// neither text is less, as with names that differ only in case.
int NoCase(std::string_view a, std::string_view b) {
    if (LessNoCase(a, b))
        return -1;
    return LessNoCase(b, a) ? 1 : 0;
}

std::vector<std::string> Names(const ScreenPackList& list) {
    std::vector<std::string> names;
    for (const auto& row : list.rows)
        names.push_back(row.name);
    return names;
}

// The row of the loaded pack by its path, whatever the separators, the case, the quotes and
// the comment of the motif value; the selected row when it is one of two of that path.
TEST(ScreenPackOps, RenameActivePack_RenamesTheLoadedPackRowOnly) {
    // B and D both match the nightfall path. With row 0 selected the first match, B, is renamed;
    // with row 3 selected it is D. A selected row of another path has no say, and an empty motif
    // does not match C, whose path is empty too.
    const struct {
        std::string motif;
        int selected;
        std::vector<std::string> names;
    } cases[] = {
        {"data/nightfall/system.def", 0, {"A", "New", "C", "D"}},
        {"\"Data\\Nightfall\\SYSTEM.def\" ; the pack", 0, {"A", "New", "C", "D"}},
        {"data/nightfall/system.def", 3, {"A", "B", "C", "New"}},
        {"data/system.def", 1, {"New", "B", "C", "D"}},
        {"data/other/system.def", 1, {"A", "B", "C", "D"}},
        {"", 0, {"A", "B", "C", "D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.motif);
        ScreenPackList list;
        list.rows = {{"A", "data/system.def"},
                     {"B", "data\\nightfall\\system.def"},
                     {"C", ""},
                     {"D", " data/NightFall/system.def"}};
        list.selected = c.selected;
        // The call should return true exactly when the expected names contain the new one.
        const bool renamed = std::find(c.names.begin(), c.names.end(), "New") != c.names.end();
        EXPECT_EQ(RenameActivePack(list, c.motif, "New"), renamed);
        EXPECT_EQ(Names(list), c.names);
    }
}

TEST(ScreenPackOps, InsertFillsTheEmptyListThenGoesInFrontOfTheSelection) {
    ScreenPackList list;
    InsertPack(list, {"First", "data/first/system.def"});
    EXPECT_EQ(Names(list), std::vector<std::string>{"First"});
    InsertPack(list, {"Second", "data/second/system.def"});
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Second", "First"}));
    EXPECT_EQ(list.selected, 0);
    list.selected = 1;
    // Third takes index 1 and pushes First down, so the unchanged index now points to the new
    // entry.
    InsertPack(list, {"Third", "data/third/system.def"});
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Second", "Third", "First"}));
    EXPECT_EQ(list.selected, 1) << "the new entry is selected";
}

TEST(ScreenPackOps, DeleteKeepsOneRowAndAValidSelection) {
    ScreenPackList list;
    list.rows = {{"A", "a"}, {"B", "b"}};
    list.selected = 1;
    // The selected row was the last one, so the index has to drop from 1 to 0 to stay in range.
    DeletePack(list);
    EXPECT_EQ(Names(list), std::vector<std::string>{"A"});
    EXPECT_EQ(list.selected, 0);
    // Deleting the only row leaves a blank entry in its place, and IsEmptyList counts such a list
    // as empty.
    DeletePack(list);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0], ScreenPackEntry{});
    EXPECT_TRUE(IsEmptyList(list));
}

TEST(ScreenPackOps, UpThenDownGivesBackOrderAndSelection) {
    ScreenPackList list;
    list.rows = {{"A", "a"}, {"B", "b"}, {"C", "c"}};
    list.selected = 0;
    // The first row cannot go up, and below the last cannot go down; both calls leave order and
    // selection alone.
    MovePackUp(list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B", "C"}));
    list.selected = 2;
    MovePackDown(list);
    EXPECT_EQ(list.selected, 2);
    // The selection travels with the moved row: C goes from index 2 to 1, and the move down brings
    // it back.
    MovePackUp(list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(list.selected, 1);
    MovePackDown(list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(list.selected, 2);
}

TEST(ScreenPackOps, SortByNameThenPath) {
    ScreenPackList list;
    list.rows = {{"b", "1"}, {"A", "z"}, {"a2", "2"}, {"A", "y"}};
    // Row 3 is A with path y. It sorts to the front, ahead of A with path z, and the selection
    // follows it to index 0.
    list.selected = 3;
    SortPacks(list, NoCase);
    EXPECT_EQ(list.rows,
              (std::vector<ScreenPackEntry>{{"A", "y"}, {"A", "z"}, {"a2", "2"}, {"b", "1"}}));
    EXPECT_EQ(list.selected, 0);
}

// The name is taken without its quotes and comment, and the path is relative to the engine folder.
// A file without a name uses that path as its name.
TEST(ScreenPackOps, EntryForAChosenFile_NameElsePath) {
    test::TempFolder dir;
    dir.Write("data/pack/system.def", "[Info]\nname = \"Night Pack\" ; name\n");
    dir.Write("data/bare/system.def", "[Files]\n");
    EXPECT_EQ(PackEntryFor(dir.Path(), dir.Path("data/pack/system.def")),
              (ScreenPackEntry{"Night Pack", "data/pack/system.def"}));
    EXPECT_EQ(PackEntryFor(dir.Path(), dir.Path("data/bare/system.def")),
              (ScreenPackEntry{"data/bare/system.def", "data/bare/system.def"}));
}

}  // namespace
}  // namespace kdr

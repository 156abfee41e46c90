#include "roster/char_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace kdr {
namespace {

// A table from "A|blank|B": a space marker gives a space row, an empty part an empty row, any
// other text a fighter whose fields all carry its name, so that a row that moves only in part
// shows.
CharTable Table(const std::string& text) {
    CharTable table;
    std::size_t pos = 0;
    while (true) {
        const std::size_t bar = text.find('|', pos);
        const std::string part = text.substr(pos, bar == std::string::npos ? bar : bar - pos);
        CharRow row;
        row.def = part;
        if (!part.empty() && !IsLooseSpace(row)) {
            row = {part, "st-" + part, "1", part, "mu-" + part, "X", "p=" + part};
        }
        table.push_back(row);
        if (bar == std::string::npos)
            return table;
        pos = bar + 1;
    }
}

// The table as "A|blank|B"; a fighter row that lost its other fields shows as "A?".
std::string Describe(const CharTable& table) {
    std::string out;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const CharRow& row = table[i];
        if (i > 0)
            out += '|';
        out += row.def;
        CharRow probe;
        probe.def = row.def;
        if (!row.def.empty() && !IsLooseSpace(probe) && row != Table(row.def)[0])
            out += '?';
    }
    return out;
}

int NoCase(std::string_view a, std::string_view b) {
    return AsciiLower(a).compare(AsciiLower(b));
}

enum class Op { Up, Down, Delete, Sort, Insert };

TEST(CharTable, OperationsWithAndWithoutLock) {
    const struct {
        std::string rows;
        std::size_t s;
        bool lock;
        Op op;
        std::string after;
        std::size_t selected;
    } cases[] = {
        // Up and down at the ends do nothing.
        {"A|B", 0, false, Op::Up, "A|B", 0},
        {"A|B", 1, false, Op::Down, "A|B", 1},
        {"A|B", 0, true, Op::Up, "A|B", 0},
        {"A|B", 1, true, Op::Down, "A|B", 1},
        {"A|blank|B", 2, false, Op::Up, "A|B|blank", 1},
        {"A|blank|B", 2, true, Op::Up, "B|blank|A", 0},
        {"A|blank|B", 0, true, Op::Down, "B|blank|A", 2},
        {"A|blank|B", 1, true, Op::Up, "A|blank|B", 1},
        {"A|blank|B", 1, true, Op::Down, "A|blank|B", 1},
        {"blank|blank|A", 2, true, Op::Up, "blank|blank|A", 2},
        {"A|empty|.", 0, true, Op::Down, "A|empty|.", 0},
        // The loose test: a blank in front or capitals still make a space.
        {"A| Blank|B", 2, true, Op::Up, "B| Blank|A", 0},
        {"A|SPACE|B", 0, true, Op::Down, "B|SPACE|A", 2},
        // Delete.
        {"A|B|C", 1, false, Op::Delete, "A|C", 1},
        {"A|B", 1, false, Op::Delete, "A", 0},
        {"A", 0, false, Op::Delete, "", 0},
        {"A", 0, true, Op::Delete, "", 0},
        {"A|blank|B|C", 0, true, Op::Delete, "B|blank|C", 0},
        {"A|B|blank", 0, true, Op::Delete, "B||blank", 0},
        {"A|blank|B", 1, true, Op::Delete, "A|blank|B", 1},
        {"A|blank", 1, true, Op::Delete, "A", 0},
        {"A|BLANK|B", 0, true, Op::Delete, "B|BLANK", 0},
        {"A|blank|B", 1, false, Op::Delete, "A|B", 1},
        // Sort: spaces (empty names) first without the lock, kept in place with it.
        {"b|A|c", 2, false, Op::Sort, "A|b|c", 0},
        {"b|blank|A", 1, false, Op::Sort, "blank|A|b", 0},
        {"b|blank|A|c", 3, true, Op::Sort, "A|blank|b|c", 0},
        // Only the exact markers stay put: " Blank" is sorted as a row with an empty name.
        {"c| Blank|a", 0, true, Op::Sort, " Blank|a|c", 0},
        // A name that begins another sorts before it.
        {"Ab|Abc|A", 0, false, Op::Sort, "A|Ab|Abc", 0},
        // Insert: before the selected row; into the empty table as its only row.
        {"A|B", 1, false, Op::Insert, "A|new|B", 1},
        {"", 0, false, Op::Insert, "new", 0},
        {"", 0, true, Op::Insert, "new", 0},
        {"A|blank|B", 0, true, Op::Insert, "new|blank|A|B", 0},
        {"A|blank|B", 2, true, Op::Insert, "A|blank|new|B", 2},
        {"A|blank|B", 0, false, Op::Insert, "new|A|blank|B", 0},
        // Every space marker keeps its row under the lock; none is overwritten by a copy.
        {"A|space|B", 0, true, Op::Insert, "new|space|A|B", 0},
        {"A|B|empty", 0, true, Op::Insert, "new|A|empty|B", 0},
        {"blank|A", 0, true, Op::Insert, "new|blank|A", 0},
        // Loosely spelled spaces keep their rows too.
        {"A|Blank|B", 0, true, Op::Insert, "new|Blank|A|B", 0},
        {"A| space |B", 0, true, Op::Insert, "new| space |A|B", 0},
        // Rows move over a run of spaces as one step, and every row moves whole.
        {"A|B|blank|blank|C|D", 1, true, Op::Insert, "A|new|blank|blank|B|C|D", 1},
        {"A|B|blank|blank|C|D", 1, true, Op::Delete, "A|C|blank|blank|D", 1},
    };
    const CharRow fresh = Table("new")[0];
    for (const auto& c : cases) {
        CharTable table = Table(c.rows);
        std::size_t s = c.s;
        switch (c.op) {
            case Op::Up:
                MoveRowUp(table, s, c.lock);
                break;
            case Op::Down:
                MoveRowDown(table, s, c.lock);
                break;
            case Op::Delete:
                DeleteRow(table, s, c.lock);
                break;
            case Op::Sort:
                SortRows(table, s, c.lock, NoCase);
                break;
            case Op::Insert:
                InsertRow(table, s, c.lock, fresh);
                break;
        }
        const std::string label = c.rows + " row " + std::to_string(c.s) +
                                  (c.lock ? " locked" : "") + " op " +
                                  std::to_string(static_cast<int>(c.op));
        EXPECT_EQ(Describe(table), c.after) << label;
        EXPECT_EQ(s, c.selected) << label;
    }
}

// The keys of the characters grid on several selected rows: Delete removes each, the rows
// below moving up as one delete moves them; Ctrl+Up and Ctrl+Down move the set past the next
// row, under the lock past the next row that is not a space.
TEST(CharTable, SeveralRowsDeletedAndMovedTogether) {
    const struct {
        std::string rows;
        std::vector<std::size_t> selected;
        bool lock;
        int step;  // 0: delete
        std::string after;
        std::vector<std::size_t> places;  // moved rows; for a delete, the selection
    } cases[] = {
        {"A|B|C|D", {1, 3}, false, 0, "A|C", {1}},
        {"A|B|C|D", {3, 0}, false, 0, "B|C", {0}},
        {"A|blank|B|C|D", {0, 3}, true, 0, "B|blank|D", {0}},
        {"A|B|C", {0, 1, 2}, false, 0, "", {0}},
        {"A|B|C|D", {1, 2}, false, -1, "B|C|A|D", {0, 1}},
        {"A|B|C|D", {1, 2}, false, 1, "A|D|B|C", {2, 3}},
        {"A|B|C|D", {0, 1}, false, -1, "A|B|C|D", {}},
        {"A|B|C|D", {2, 3}, false, 1, "A|B|C|D", {}},
        // Under the lock the set jumps the spaces, which keep their rows.
        {"A|blank|B|C", {2, 3}, true, -1, "B|blank|C|A", {0, 2}},
        {"A|B|blank|C", {0, 1}, true, 1, "C|A|blank|B", {1, 3}},
        {"blank|A|B", {1, 2}, true, -1, "blank|A|B", {}},
        {"A|blank|B|C", {2, 3}, false, -1, "A|B|C|blank", {1, 2}},
    };
    for (const auto& c : cases) {
        CharTable table = Table(c.rows);
        std::vector<std::size_t> places;
        if (c.step == 0) {
            std::size_t s = 99;
            DeleteRows(table, c.selected, s, c.lock);
            places = {s};
        } else {
            places = MoveRowsBy(table, c.selected, c.step, c.lock);
        }
        const std::string label = c.rows + " step " + std::to_string(c.step) +
                                  (c.lock ? " locked" : "");
        EXPECT_EQ(Describe(table), c.after) << label;
        EXPECT_EQ(places, c.places) << label;
    }
}

TEST(CharTable, InsertsAtOneSelectionEndInReverseOrder) {
    CharTable table = Table("");
    std::size_t s = 0;
    for (const char* name : {"A", "B", "C"})
        InsertRow(table, s, false, Table(name)[0]);
    EXPECT_EQ(Describe(table), "C|B|A");
}

TEST(CharTable, SortKeepsEqualRowsStableAndComparesFurtherFields) {
    CharTable table = Table("x|x|x");
    table[0].def = "b";
    table[1].def = "a";
    table[2].name = "X";
    table[2].def = "a";
    std::size_t s = 2;
    SortRows(table, s, false, NoCase);
    EXPECT_EQ(table[0].name, "x");
    EXPECT_EQ(table[0].def, "a");
    EXPECT_EQ(table[1].name, "X");
    EXPECT_EQ(table[2].def, "b");
}

// The sorting rule written out plainly: the rows that take part in a stable sort by their
// fields, the first field that differs deciding, written back into their places.
CharTable ReferenceSort(CharTable table, bool lock) {
    auto less = [](const CharRow& a, const CharRow& b) {
        const std::string* fa[] = {&a.name, &a.def, &a.stage, &a.order, &a.music, &a.include};
        const std::string* fb[] = {&b.name, &b.def, &b.stage, &b.order, &b.music, &b.include};
        for (std::size_t i = 0; i < 6; ++i) {
            if (const int sign = NoCase(*fa[i], *fb[i]); sign != 0)
                return sign < 0;
        }
        return false;
    };
    std::vector<std::size_t> places;
    std::vector<CharRow> rows;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!lock || !IsStrictSpace(table[i])) {
            places.push_back(i);
            rows.push_back(table[i]);
        }
    }
    std::stable_sort(rows.begin(), rows.end(), less);
    for (std::size_t k = 0; k < places.size(); ++k)
        table[places[k]] = rows[k];
    return table;
}

// A mixed roster: names that begin others or differ only in case, empty names, every space
// marker and loose ones that are not strict, fields of every length up to `longest` bytes.
// Each row's extra parameter is its line number, so a row that moves in part, or two equal
// keys that change order, show.
CharTable MixedTable(std::size_t rows, std::size_t longest, unsigned seed) {
    std::mt19937 random(seed);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    auto text = [&](std::size_t most) {
        std::string t(pick(most + 1), ' ');
        for (char& c : t)
            c = "aAbB@,=_"[pick(8)];
        return t;
    };
    const char* markers[] = {"blank", "space", "empty", ".", " Blank", "SPACE"};
    const char* names[] = {"", "A", "a", "Ab", "AB", "abc", "b"};
    CharTable table;
    for (std::size_t i = 0; i < rows; ++i) {
        CharRow row;
        if (pick(6) == 0) {
            row.def = markers[pick(std::size(markers))];
        } else {
            row.name = pick(3) == 0 ? text(longest) : names[pick(std::size(names))];
            row.def = pick(2) == 0 ? "d" : text(longest);
            row.stage = pick(2) == 0 ? "" : text(longest);
            row.order = pick(2) == 0 ? "" : std::to_string(pick(3));
            row.music = pick(4) == 0 ? text(longest) : "";
            row.include = pick(2) == 0 ? "X" : " ";
        }
        row.extra = "line=" + std::to_string(i);
        table.push_back(row);
    }
    return table;
}

TEST(CharTable, SortMatchesTheFieldByFieldStableSort) {
    const struct {
        std::size_t rows, longest;
    } sizes[] = {{1, 4}, {2, 4}, {6, 4}, {7, 4}, {40, 20}, {500, 40}, {300, 400}};
    for (const auto& size : sizes) {
        for (bool lock : {false, true}) {
            for (unsigned seed = 1; seed <= 3; ++seed) {
                CharTable table = MixedTable(size.rows, size.longest, seed);
                const CharTable expected = ReferenceSort(table, lock);
                std::size_t s = size.rows - 1;
                SortRows(table, s, lock, NoCase);
                EXPECT_EQ(table, expected)
                    << size.rows << " rows, seed " << seed << (lock ? ", locked" : "");
                EXPECT_EQ(s, 0u);
            }
        }
    }
}

TEST(CharTable, RememberedRowUnderTheLock) {
    const CharTable table = Table("A|blank|B|C");
    const struct {
        bool lock;
        std::size_t remembered, clicked;
        std::size_t selected, rememberedAfter;
    } cases[] = {
        {false, 3, 1, 1, 3},  // without the lock nothing is remembered
        {true, 0, 2, 2, 2},
        {true, 2, 1, 2, 2},  // a space goes back to the remembered row
        {true, 3, 0, 0, 3},  // row 0 is never remembered
        {true, 0, 1, 0, 0},
        {true, 9, 1, 3, 3},  // a remembered row past the end becomes the last row
    };
    for (const auto& c : cases) {
        std::size_t remembered = c.remembered;
        EXPECT_EQ(RememberedRowClick(table, c.clicked, remembered, c.lock), c.selected)
            << c.clicked << " from " << c.remembered;
        EXPECT_EQ(remembered, c.rememberedAfter) << c.clicked << " from " << c.remembered;
    }
    // While nothing else was remembered, a space at row 0 stays selected.
    std::size_t remembered = 0;
    EXPECT_EQ(RememberedRowClick(Table("blank|A"), 0, remembered, true), 0u);
    remembered = 1;
    EXPECT_EQ(RememberedRowClick(Table("blank|A"), 0, remembered, true), 1u);
}

TEST(CharTable, AddOrChangeCharRow_InsertsOrChangesTheSelectedRow) {
    CharTable table = Table("A|blank|B");
    std::size_t s = 2;
    AddOrChangeCharRow(table, s, true, "add", "N", "n", "m.mp3", "random", "1", " ");
    EXPECT_EQ(table[2], (CharRow{"N", "random", "1", "n", "m.mp3", " ", ""}));
    EXPECT_EQ(table[3].def, "B");

    s = 0;
    AddOrChangeCharRow(table, s, false, "alt", "", "k", "", "s.def", "", "X");
    EXPECT_EQ(table[0], (CharRow{"", "s.def", "", "k", "", "X", "p=A"}));
    EXPECT_EQ(table.size(), 4u);
}

}  // namespace
}  // namespace kdr

/*
 * Checks the edits a stage list goes through (move, delete, sort, insert) and how a chosen file
 * becomes a row. Lists are written as short strings such as "A|B": Table builds the rows, one
 * operation changes the list and the selected index in place, and Describe turns the result back
 * into a string to compare. The last two tests compare whole rows, since they depend on paths that
 * this notation can't express.
 */
#include "roster/stage_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/text.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

// A table from "a|B": each row named as written, its path made from the name.
StageTable Table(const std::string& text) {
    StageTable table;
    std::size_t pos = 0;
    while (true) {
        const std::size_t bar = text.find('|', pos);
        const std::string name = text.substr(pos, bar == std::string::npos ? bar : bar - pos);
        table.push_back(name.empty() ? StageRow{} : StageRow{name, "stages/" + name + ".def"});
        if (bar == std::string::npos)
            return table;
        // After a trailing bar pos equals text.size(), which substr still accepts, giving the last
        // blank name.
        pos = bar + 1;
    }
}

// A '?' after a name means its path no longer belongs to it, so an edit that moves names without
// their paths fails. Paths of nameless rows go unchecked, and a table without rows reads the same
// as one blank row.
std::string Describe(const StageTable& table) {
    std::string out;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i > 0)
            out += '|';
        out += table[i].name;
        if (!table[i].name.empty() && table[i].def != "stages/" + table[i].name + ".def")
            out += '?';
    }
    return out;
}

int NoCase(std::string_view a, std::string_view b) {
    return AsciiLower(a).compare(AsciiLower(b));
}

// Failure labels print the operation as its position here, so 2 is Delete.
enum class Op { Up, Down, Delete, Sort, Insert };

TEST(StageTable, Operations) {
    // Inserting into a lone blank row replaces it. Deleting the last of several rows selects the
    // one before; deleting a middle row keeps the index, now on the next row. Sorting selects row
    // 0 even when the selected "c" ends up at 2.
    const struct {
        std::string rows;
        std::size_t s;
        Op op;
        std::string after;
        std::size_t selected;
    } cases[] = {
        {"A|B", 0, Op::Up, "A|B", 0},         {"A|B", 1, Op::Up, "B|A", 0},
        {"A|B", 1, Op::Down, "A|B", 1},       {"A|B|C", 0, Op::Down, "B|A|C", 1},
        {"A|B", 1, Op::Insert, "A|new|B", 1}, {"A|B", 0, Op::Insert, "new|A|B", 0},
        {"", 0, Op::Insert, "new", 0},        {"A", 0, Op::Delete, "", 0},
        {"A|B", 0, Op::Delete, "B", 0},       {"A|B", 1, Op::Delete, "A", 0},
        {"A|B|C", 1, Op::Delete, "A|C", 1},   {"b|A|c", 2, Op::Sort, "A|b|c", 0},
        {"Ab|A|", 0, Op::Sort, "|A|Ab", 0},
    };
    const StageRow fresh{"new", "stages/new.def"};
    for (const auto& c : cases) {
        StageTable table = Table(c.rows);
        std::size_t s = c.s;
        switch (c.op) {
            case Op::Up:
                MoveRowUp(table, s);
                break;
            case Op::Down:
                MoveRowDown(table, s);
                break;
            case Op::Delete:
                DeleteRow(table, s);
                break;
            case Op::Sort:
                SortRows(table, s, NoCase);
                break;
            case Op::Insert:
                InsertRow(table, s, fresh);
                break;
        }
        // Uses c.s because the operation may have changed s.
        const std::string label = c.rows + " row " + std::to_string(c.s) + " op " +
                                  std::to_string(static_cast<int>(c.op));
        EXPECT_EQ(Describe(table), c.after) << label;
        EXPECT_EQ(s, c.selected) << label;
    }
}

// A path alone makes a row count as filled, so insert pushes it down instead of replacing it.
TEST(StageTable, FirstRowWithoutNameIsKeptByInsert) {
    StageTable table{{"", "stages/anon.def"}};
    EXPECT_FALSE(StageTableEmpty(table));
    std::size_t s = 0;
    InsertRow(table, s, StageRow{"new", "stages/new.def"});
    EXPECT_EQ(table, (StageTable{{"new", "stages/new.def"}, {"", "stages/anon.def"}}));
}

// A stage chosen in the file dialog: relative to the engine folder, named by its [Info] name as
// the definition-file rules read it, "erro" without one.
TEST(StageTable, RowForAChosenStage) {
    test::TempFolder dir;
    dir.Write("stages/dojo.def", "[Info]\nname = \"  Dojo \" ;the old one\n");
    dir.Write("stages/bare.def", "[Camera]\n");
    // The quotes, inner padding and trailing comment all drop out of "Dojo". none.def is never
    // written, yet still gives a row, and a path outside the folder stays absolute.
    const struct {
        std::string chosen;
        StageRow expected;
    } cases[] = {
        {dir.Path("stages/dojo.def"), {"Dojo", "stages/dojo.def"}},
        {dir.Path("stages/bare.def"), {"erro", "stages/bare.def"}},
        {dir.Path("stages/none.def"), {"erro", "stages/none.def"}},
        {"/elsewhere/x.def", {"erro", "/elsewhere/x.def"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StageRowFor(dir.Path(), c.chosen), c.expected) << c.chosen;
}

}  // namespace
}  // namespace kdr

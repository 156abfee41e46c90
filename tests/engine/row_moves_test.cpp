#include "engine/row_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text_find.h"

namespace kdr {
namespace {

// A table of one-letter rows, "." a space that the lock keeps in place.
std::vector<char> Rows(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(MoveRowsTo, MovesSetsOfRowsAndKeepsTheSpacesUnderTheLock) {
    struct Case {
        const char* table;
        std::vector<std::size_t> rows;
        std::size_t to;
        bool lock;
        const char* expected;
        std::vector<std::size_t> places;
    };
    const Case cases[] = {
        {"ABCDE", {3}, 1, false, "ADBCE", {1}},
        {"ABCDE", {0, 2}, 5, false, "BDEAC", {3, 4}},
        {"ABCDE", {4, 1}, 0, false, "BEACD", {0, 1}},
        // Dropped into the middle of the moved rows themselves.
        {"ABCDE", {1, 3}, 2, false, "ABDCE", {1, 2}},
        {"ABCDE", {1, 2}, 2, false, "ABCDE", {}},
        {"A.B.C", {4}, 0, false, "CA.B.", {0}},
        {"A.B.C", {4}, 0, true, "C.A.B", {0}},
        {"A.B.C", {0, 2}, 5, true, "C.A.B", {2, 4}},
        // A space named in the rows does not move under the lock; it does without it.
        {"A.B.C", {1, 4}, 0, true, "C.A.B", {0}},
        {"A.B.C", {1}, 5, false, "AB.C.", {4}},
        {"AB", {7}, 0, false, "AB", {}},
    };
    auto check = [&](std::vector<char> table, const Case& c) {
        const auto places =
            MoveRowsTo(table, c.rows, c.to, [&](char row) { return c.lock && row == '.'; });
        const std::string got(table.begin(), table.end());
        EXPECT_EQ(got, c.expected) << c.table << " to " << c.to << " lock " << c.lock;
        EXPECT_EQ(places, c.places) << c.table << " to " << c.to;
    };
    for (const Case& c : cases) {
        check(Rows(c.table), c);
    }
}

TEST(TextFinder, FindsWithoutRegardToCaseAndAccents) {
    struct Case {
        const char* needle;
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {"cafe", "Caf\xE9 Bar", true},  // é
        {"CAF\xC9", "o cafe", true},    // É in the needle
        {"acao", "A\xC7\xC3O", true},   // ÇÃ
        {"nino", "Ni\xF1o", true},      // ñ
        {"ryu", "kfm", false},
        {"", "anything", false},
        {"long needle", "short", false},
        {"s", "\x8A", true},  // Š
        {"chars/kfm", "CHARS/KFM/kfm.def", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFinder(c.needle).In(c.text), c.found) << c.needle << " in " << c.text;
}

TEST(FindNextRow, StartsAtTheGivenRowAndWrapsRound) {
    const std::vector<std::string> names = {"ryu", "ken", "Ry\xF9ko", "guile"};
    const TextFinder finder("ryu");
    auto find = [&](std::size_t from) {
        return FindNextRow(names.size(), from,
                           [&](std::size_t row) { return finder.In(names[row]); });
    };
    EXPECT_EQ(find(0), 0u);
    EXPECT_EQ(find(1), 2u);
    EXPECT_EQ(find(3), 0u);
    EXPECT_EQ(FindNextRow(names.size(), 0, [](std::size_t) { return false; }), std::nullopt);
    EXPECT_EQ(FindNextRow(0, 0, [](std::size_t) { return true; }), std::nullopt);

    // The first match from the row on wins, also when the search wraps round past the end,
    // and a start past the end counts round the table.
    const std::size_t n = 20000;
    const auto at = [](std::vector<std::size_t> rows) {
        return [rows](std::size_t row) {
            return std::find(rows.begin(), rows.end(), row) != rows.end();
        };
    };
    EXPECT_EQ(FindNextRow(n, 10000, at({5, 15000, 19000})), 15000u);
    EXPECT_EQ(FindNextRow(n, 16000, at({5, 15000})), 5u);
    EXPECT_EQ(FindNextRow(n, n + 6, at({5, 7})), 7u);
    EXPECT_EQ(FindNextRow(n, 7, at({})), std::nullopt);
}

}  // namespace
}  // namespace kdr

#include "engine/moved_rows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kdr {
namespace {

using Rows = RowList<std::string>;

// A table turned round by its rows' handles, as the windows' sorts do, with one row changed
// where it stands and one row gone and another made in its stead (which takes the gone row's
// number): the turned rows are found where they were, the changed and the new row are not.
// A short table is looked through, a long one goes by its rows' numbers; both give the same.
TEST(MovedRows, RowsAreFoundByTheirNumbersWhileTheyAreStillEqual) {
    for (std::size_t n : {std::size_t{6}, std::size_t{3000}}) {
        Rows rows;
        for (std::size_t i = 0; i < n; ++i)
            rows.push_back("r" + std::to_string(i));
        const std::vector<std::string> before(rows.begin(), rows.end());
        const std::vector<std::size_t> stood = RowNumbers(rows);
        const std::set<std::size_t> distinct(stood.begin(), stood.end());
        EXPECT_EQ(distinct.size(), n);
        EXPECT_LT(*distinct.rbegin(), rows.Numbers());

        std::vector<std::size_t> reversed(n);
        for (std::size_t i = 0; i < n; ++i)
            reversed[i] = n - 1 - i;
        rows.Reorder(reversed);
        EXPECT_EQ(rows.Number(0), stood[n - 1]) << "a row keeps its number";
        rows[1] = "changed";
        rows.erase(rows.begin() + 2);
        rows.push_back("new");

        const std::vector<std::size_t> moved =
            FindMovedRows(rows, 0, rows.size(), stood,
                          [&](std::size_t j, std::size_t p) { return rows[j] == before[p]; });
        std::vector<std::size_t> expected(n, kNotMoved);
        expected[0] = n - 1;
        for (std::size_t j = 2; j + 1 < n; ++j)
            expected[j] = n - 2 - j;
        EXPECT_EQ(moved, expected) << n << " rows";
    }
}

}  // namespace
}  // namespace kdr

#include "engine/row_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kdr {
namespace {

using Rows = RowList<std::string>;

std::vector<std::string> Texts(const Rows& rows) {
    return std::vector<std::string>(rows.begin(), rows.end());
}

// A table is a value: a copy owns rows of its own, and an assignment leaves the source as it
// was, also when a table takes part of itself.
TEST(RowList, CopiesAreValuesOfTheirOwn) {
    Rows a{"ryu", "ken", "blank"};
    Rows b = a;
    b[0] = "guile";
    b.push_back("kfm");
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"ryu", "ken", "blank"}));
    EXPECT_EQ(Texts(b), (std::vector<std::string>{"guile", "ken", "blank", "kfm"}));
    EXPECT_FALSE(a == b);
    b = a;
    EXPECT_TRUE(a == b);
    EXPECT_NE(&a[0], &b[0]);

    const Rows& itself = a;
    a = itself;
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"ryu", "ken", "blank"}));
    a.insert(a.begin() + 1, a.begin(), a.end());
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"ryu", "ryu", "ken", "blank", "ken", "blank"}));
    a.erase(a.begin() + 1, a.begin() + 4);
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"ryu", "ken", "blank"}));
}

// Changing places moves no row in memory: a reference to a row follows it to its new place.
TEST(RowList, RowsKeepTheirPlaceInMemoryWhenTheirPlacesInTheTableChange) {
    Rows rows{"a", "b", "c", "d"};
    const std::string* c = &rows[2];
    rows.SwapRows(2, 0);
    EXPECT_EQ(&rows[0], c);
    rows.Reorder({1, 2, 3, 0});  // the row at place 1 comes first, the one at 0 last
    EXPECT_EQ(Texts(rows), (std::vector<std::string>{"b", "a", "d", "c"}));
    EXPECT_EQ(&rows[3], c);
    rows.insert(rows.begin(), "z");
    rows.erase(rows.begin() + 1);
    EXPECT_EQ(&rows[3], c);
    EXPECT_EQ(Texts(rows), (std::vector<std::string>{"z", "a", "d", "c"}));

    // A row made after others left the table is a new row, not what one of them held.
    rows.erase(rows.begin(), rows.begin() + 2);
    rows.pop_back();
    rows.emplace_back();
    rows.resize(4);
    EXPECT_EQ(Texts(rows), (std::vector<std::string>{"d", "", "", ""}));

    // A span rebuilt from rows it held, by their handles, and rows made anew; a row of the
    // span that is not taken leaves.
    Rows span{"a", "b", "c", "d", "e"};
    const std::string* b = &span[1];
    const std::string* d = &span[3];
    const std::vector<std::string> made{"x", "y"};
    std::size_t next = 0;
    span.Rebuild(1, 3, {2, Rows::kMake, 0, Rows::kMake},
                 [&](std::size_t) -> const std::string& { return made[next++]; });
    EXPECT_EQ(Texts(span), (std::vector<std::string>{"a", "d", "x", "b", "y", "e"}));
    EXPECT_EQ(&span[1], d);
    EXPECT_EQ(&span[3], b);
}

}  // namespace
}  // namespace kdr

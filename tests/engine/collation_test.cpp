/*
 * Checks the row order a Collation gives, as indices into the given texts. One test compares it
 * with std::stable_sort over the same NoCase comparison; the other passes an ordering function of
 * its own and expects that result back, while single comparisons still go through NoCase.
 */
#include "engine/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kdr {
namespace {

// Only A to Z are folded, so a byte such as \xE9 compares as it stands. When one text is the start
// of the other, the shorter comes first: "ken" before "Ken@nome".
int NoCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; };
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return lower(a[i]) < lower(b[i]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A plain comparison orders many texts stably: equal texts (here equal apart from case) keep
// the order they came in, whatever their count.
TEST(Collation, OrderIsStableAndFollowsTheComparison) {
    std::mt19937 random(11);
    const char* stems[] = {"ryu", "Ryu", "RYU", "ken", "Ken@nome", "kfm,2", "", "\xE9lise"};
    std::vector<std::string> owned;
    // Eight stems with 30 endings make at most 240 distinct texts, so 3000 draws repeat many and
    // an unstable order would show.
    for (std::size_t i = 0; i < 3000; ++i)
        owned.push_back(std::string(stems[random() % 8]) + std::to_string(random() % 30));
    const Collation collate(NoCase);
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{7}, owned.size()}) {
        const std::vector<std::string_view> texts(owned.begin(), owned.begin() + n);
        std::vector<std::size_t> expected(n);
        std::iota(expected.begin(), expected.end(), std::size_t{0});
        std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
            return NoCase(texts[a], texts[b]) < 0;
        });
        EXPECT_EQ(collate.Order(texts), expected) << n << " texts";
    }
}

// An order given with the comparison sorts the texts in its place.
TEST(Collation, OwnOrderIsUsedForManyTexts) {
    const Collation reversed(NoCase, [](std::size_t count, const Collation::TextOf&) {
        std::vector<std::size_t> order(count);
        // Filling from the back puts 0 last: a count of 3 gives {2, 1, 0}.
        std::iota(order.rbegin(), order.rend(), std::size_t{0});
        return order;
    });
    const std::vector<std::string_view> texts = {"a", "b", "c"};
    EXPECT_EQ(reversed.Order(texts), (std::vector<std::size_t>{2, 1, 0}));
    EXPECT_LT(reversed("a", "B"), 0);
}

}  // namespace
}  // namespace kdr

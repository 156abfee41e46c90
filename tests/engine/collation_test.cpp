#include "engine/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/pieces.h"

namespace kdr {
namespace {

// The text with A-Z lowered: texts that differ only in case are equal.
void NoCaseKey(std::string_view text, std::string& out) {
    for (char c : text)
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Names drawn from a few stems in several cases, so that most texts have equal ones spread
// over every piece of a sort.
std::vector<std::string> ManyTies(std::size_t count) {
    std::mt19937 random(11);
    const char* stems[] = {"ryu", "Ryu", "RYU", "ken", "Ken@nome", "kfm,2", "", "\xE9lise"};
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i)
        texts.push_back(std::string(stems[random() % 8]) + std::to_string(random() % 30));
    return texts;
}

std::vector<std::size_t> StableByKey(const std::vector<std::string_view>& texts) {
    std::vector<std::string> keys(texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k)
        NoCaseKey(texts[k], keys[k]);
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}

TEST(Collation, KeyFormComparesTheKeys) {
    const Collation collate = Collation::ByKey(NoCaseKey);
    struct Case {
        std::string_view a, b;
        int sign;
    };
    // Case goes by the key alone: lowered, "[" and "_" come before every letter.
    const Case cases[] = {
        {"Ryu", "rYU", 0},   {"", "", 0},       {"a", "B", -1}, {"b", "A", 1},
        {"ken", "kenA", -1}, {"Z", "\xE9", -1}, {"[", "a", -1}, {"_", "A", -1},
    };
    for (const Case& c : cases) {
        const int got = collate(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " / " << c.b;
    }
}

// The key form sorts in pieces on several threads: its order is the one std::stable_sort of
// the keys gives, equal texts in the order they came also where they meet across the pieces.
TEST(Collation, KeyFormOrderIsTheStableOrderOfTheKeys) {
    const Collation collate = Collation::ByKey(NoCaseKey);
    const std::vector<std::string> owned = ManyTies(12000);
    if (std::thread::hardware_concurrency() > 1) {
        ASSERT_GT(PiecesFor(owned.size()), std::size_t{1}) << "the sort takes several pieces";
    }
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{7}, owned.size()}) {
        const std::vector<std::string_view> texts(owned.begin(), owned.begin() + n);
        EXPECT_EQ(collate.Order(texts), StableByKey(texts)) << n << " texts";
    }
}

// Every count of pieces, odd ones too (the last piece of a round waits for the next merge),
// and pieces of a single text, give the stable order.
TEST(StableOrderInPieces, IsStableForEveryCountOfPieces) {
    const std::vector<std::string> owned = ManyTies(3001);
    std::vector<std::string> keys(owned.size());
    for (std::size_t k = 0; k < owned.size(); ++k)
        NoCaseKey(owned[k], keys[k]);
    const auto less = [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; };
    for (std::size_t n : {std::size_t{3}, owned.size()}) {
        const std::vector<std::string_view> texts(owned.begin(), owned.begin() + n);
        const std::vector<std::size_t> expected = StableByKey(texts);
        for (std::size_t pieces : {1, 2, 3, 5, 7, 8}) {
            const std::vector<std::size_t> order = StableOrderInPieces(
                n, pieces,
                [&](std::size_t, std::size_t begin, std::size_t end, std::size_t* places) {
                    std::iota(places, places + (end - begin), begin);
                    std::stable_sort(places, places + (end - begin), less);
                },
                [&](std::size_t, std::size_t a, std::size_t b) { return less(a, b); });
            EXPECT_EQ(order, expected) << n << " texts in " << pieces << " pieces";
        }
    }
}

}  // namespace
}  // namespace kdr

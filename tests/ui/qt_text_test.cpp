#include "ui/qt_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ui/locale_collation.h"

namespace kdr {
namespace {

// Every byte of an engine text comes back from the window's text, also through a buffer that
// held a longer text before.
TEST(QtText, EveryByteSurvivesTheRoundTrip_AlsoIntoAReusedBuffer) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    EXPECT_EQ(FromQt(ToQt(bytes)), bytes);
    EXPECT_EQ(ToQt("\xE7\x80"), QString::fromUtf16(u"\u00E7\u20AC"));

    QString buffer = QString(300, QChar('x'));
    ToQt("a\xE9", buffer);
    EXPECT_EQ(buffer, QString::fromUtf16(u"a\u00E9"));
}

TEST(QtText, LocaleOrderComparesTheWholeTextsWithoutRegardToCase) {
    const auto collate = LocaleCollation();
    EXPECT_EQ(collate("ab", "AB"), 0);
    EXPECT_LT(collate("ab", "abc"), 0);
    EXPECT_GT(collate("longer text b", "a"), 0);  // buffers of the last call are longer
    EXPECT_LT(collate("a", "b"), 0);
}

// A sort of many texts puts them in pieces on several threads and merges them: the result is
// the one comparison by comparison gives, equal texts (here the same name in another case)
// kept in the order they came, also where they meet across the pieces.
TEST(QtText, LocaleOrderOfManyTextsIsTheStableOrderOfTheComparison) {
    const auto collate = LocaleCollation();
    std::mt19937 random(7);
    const char* stems[] = {"ryu", "Ryu", "RYU", "élise", "Elise", "ken@nome", "ken", "kfm,2"};
    std::vector<std::string> owned;
    for (int i = 0; i < 9000; ++i)
        owned.push_back(std::string(stems[random() % 8]) + std::to_string(random() % 40));
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{5}, owned.size()}) {
        const std::vector<std::string_view> texts(owned.begin(), owned.begin() + n);
        std::vector<std::size_t> expected(n);
        std::iota(expected.begin(), expected.end(), std::size_t{0});
        std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
            return collate(texts[a], texts[b]) < 0;
        });
        EXPECT_EQ(collate.Order(texts), expected) << n << " texts";
    }
}

}  // namespace
}  // namespace kdr

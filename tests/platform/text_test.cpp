#include "platform/text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kdr {
namespace {

// The word-at-a-time search against the plain one, with breaks at every place of the eight-byte
// steps and among bytes that differ from CR and LF in one bit or have the high bit set.
TEST(LineBreak, FindsTheFirstCrOrLfWhereThePlainSearchDoes) {
    const std::string alphabet = std::string("\r\n\x0C\x0E\x8D\x8A\x80\xFF ab", 11) + '\0';
    std::mt19937 random(7);
    for (int round = 0; round < 4000; ++round) {
        std::string text(random() % 40, 'x');
        for (char& c : text) {
            if (random() % 4 == 0)
                c = alphabet[random() % alphabet.size()];
        }
        for (std::size_t from = 0; from <= text.size(); ++from) {
            ASSERT_EQ(FindLineBreak(text, from), text.find_first_of("\r\n", from))
                << round << " " << from;
        }
    }
}

TEST(LineBreak, LinesEndAtCrLfLfOrALoneCr) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"\r\r\n\n\r", {"", "", "", ""}},
        {"one line without end", {"one line without end"}},
        {"ends\r\n", {"ends"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (std::size_t pos = 0; pos < c.text.size();) {
            const LineSpan span = NextLine(c.text, pos);
            lines.push_back(c.text.substr(pos, span.end - pos));
            pos = span.next;
        }
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

}  // namespace
}  // namespace kdr

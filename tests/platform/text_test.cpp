#include "platform/text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kdr {
namespace {

// Random texts of line breaks among bytes that differ from CR and LF in one bit or have the
// high bit set: each line holds no break, its end is CR LF, LF or a CR not followed by LF, and
// the lines with their ends give the text back.
TEST(LineBreak, SplitsAtEveryBreakAndLosesNoByte) {
    const std::string alphabet = std::string("\r\n\x0C\x0E\x8D\x8A\x80\xFF ab", 11) + '\0';
    std::mt19937 random(7);
    for (int round = 0; round < 4000; ++round) {
        std::string text(random() % 40, 'x');
        for (char& c : text) {
            if (random() % 4 == 0)
                c = alphabet[random() % alphabet.size()];
        }
        std::string joined;
        for (std::size_t pos = 0; pos < text.size();) {
            const LineSpan span = NextLine(text, pos);
            ASSERT_LE(pos, span.end);
            ASSERT_LE(span.end, span.next);
            const std::string line = text.substr(pos, span.end - pos);
            const std::string end = text.substr(span.end, span.next - span.end);
            ASSERT_EQ(line.find_first_of("\r\n"), std::string::npos) << round;
            ASSERT_TRUE(end == "\r\n" || end == "\n" || (end == "\r" && text[span.next] != '\n') ||
                        (end.empty() && span.next == text.size()))
                << round << " " << pos;
            joined += line + end;
            pos = span.next;
        }
        ASSERT_EQ(joined, text) << round;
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

/*
 * Checks the conversions between Windows-1252 bytes, Unicode characters and UTF-8. A table pairs
 * chosen bytes with their character and its UTF-8 form, and is run through the single-character
 * functions in both directions. The other tests take all 256 byte values through decoding and
 * back, and encode characters that have no byte in the code page.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kdr {
namespace {

std::string AllBytes() {
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

struct CharCase {
    unsigned char byte;
    char16_t character;
    // A std::string can hold a NUL: the entry for 0x00 is built with length 1, as a plain "\0"
    // literal would give an empty string.
    std::string utf8;
};

// Every byte from 0x80 to 0x9F, where the code page differs from Latin-1 (its five undefined
// bytes included), and the borders of the ranges around them.
const std::vector<CharCase> kCases = {
    {0x00, 0x0000, std::string(1, '\0')},
    {0x41, 0x0041, "A"},
    {0x7F, 0x007F, "\x7F"},
    {0x80, 0x20AC, "\xE2\x82\xAC"},
    {0x81, 0x0081, "\xC2\x81"},
    {0x82, 0x201A, "\xE2\x80\x9A"},
    {0x83, 0x0192, "\xC6\x92"},
    {0x84, 0x201E, "\xE2\x80\x9E"},
    {0x85, 0x2026, "\xE2\x80\xA6"},
    {0x86, 0x2020, "\xE2\x80\xA0"},
    {0x87, 0x2021, "\xE2\x80\xA1"},
    {0x88, 0x02C6, "\xCB\x86"},
    {0x89, 0x2030, "\xE2\x80\xB0"},
    {0x8A, 0x0160, "\xC5\xA0"},
    {0x8B, 0x2039, "\xE2\x80\xB9"},
    {0x8C, 0x0152, "\xC5\x92"},
    {0x8D, 0x008D, "\xC2\x8D"},
    {0x8E, 0x017D, "\xC5\xBD"},
    {0x8F, 0x008F, "\xC2\x8F"},
    {0x90, 0x0090, "\xC2\x90"},
    {0x91, 0x2018, "\xE2\x80\x98"},
    {0x92, 0x2019, "\xE2\x80\x99"},
    {0x93, 0x201C, "\xE2\x80\x9C"},
    {0x94, 0x201D, "\xE2\x80\x9D"},
    {0x95, 0x2022, "\xE2\x80\xA2"},
    {0x96, 0x2013, "\xE2\x80\x93"},
    {0x97, 0x2014, "\xE2\x80\x94"},
    {0x98, 0x02DC, "\xCB\x9C"},
    {0x99, 0x2122, "\xE2\x84\xA2"},
    {0x9A, 0x0161, "\xC5\xA1"},
    {0x9B, 0x203A, "\xE2\x80\xBA"},
    {0x9C, 0x0153, "\xC5\x93"},
    {0x9D, 0x009D, "\xC2\x9D"},
    {0x9E, 0x017E, "\xC5\xBE"},
    {0x9F, 0x0178, "\xC5\xB8"},
    {0xA0, 0x00A0, "\xC2\xA0"},
    {0xE7, 0x00E7, "\xC3\xA7"},
    {0xFF, 0x00FF, "\xC3\xBF"},
};

TEST(Codepage, MapsBytesToTheirCharacters) {
    for (const CharCase& c : kCases) {
        // Cast to int so that a failure shows the byte's number; an unsigned char would be printed
        // as a raw character.
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(Cp1252ToUnicode(c.byte), c.character);
        // The result is an optional, so "no such byte" fails here too. The undefined bytes must
        // also map back, as U+0081 does to 0x81.
        EXPECT_EQ(UnicodeToCp1252(c.character), c.byte);
        EXPECT_EQ(Cp1252ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
    }
    EXPECT_EQ(Cp1252ToUtf8("Ol\xE1 \x80"), "Ol\xC3\xA1 \xE2\x82\xAC");
}

TEST(Codepage, EveryByteSurvivesTheRoundTrip) {
    const std::string bytes = AllBytes();
    const std::u16string text = DecodeCp1252(bytes);
    ASSERT_EQ(text.size(), 256u);
    // A set drops duplicates, so 256 members mean that no two bytes decode to the same character,
    // without which the way back would be ambiguous.
    EXPECT_EQ(std::set<char16_t>(text.begin(), text.end()).size(), 256u);
    EXPECT_EQ(EncodeCp1252(text), bytes);
}

TEST(Codepage, CharactersOutsideTheCodePage_BecomeReplacement) {
    // U+0080 is not the byte 0x80: that byte is the euro sign.
    EXPECT_EQ(UnicodeToCp1252(0x0080), std::nullopt);
    EXPECT_EQ(UnicodeToCp1252(0x0100), std::nullopt);
    // This value needs more than 16 bits; cut to a char16_t it would be looked up as U+F600.
    EXPECT_EQ(UnicodeToCp1252(0x1F600), std::nullopt);
    EXPECT_EQ(EncodeCp1252(u"a\u4E2D\u0080b"), "a??b");
    // The second argument takes the place of the default '?': the euro sign has the byte 0x80,
    // while U+0101 has none and becomes '_'.
    EXPECT_EQ(EncodeCp1252(u"\u20AC\u0101", '_'), "\x80_");
    // A character beyond U+FFFF is one character, held as two UTF-16 units.
    EXPECT_EQ(EncodeCp1252(u"a\U0001F600b"), "a?b");
}

}  // namespace
}  // namespace kdr

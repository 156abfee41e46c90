/*
 * Checks the conversions between code page bytes and Unicode text, first one character at a time
 * and then over whole character files. One table pairs single Windows-1252 bytes with their
 * characters and drives the byte-level test. A second builds complete .def texts in several
 * encodings; detection sees the whole text, while decoding and encoding get the displayname bytes
 * cut back out of it. The tables are constant and no test changes shared state, so the tests can
 * run in any order.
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
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never reach 256.
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

// One row serves three checks: byte to character, character to byte, and byte to UTF-8. The UTF-8
// is a std::string rather than a char pointer so that the row for byte 0 can hold one NUL byte
// instead of an empty text.
struct CharCase {
    unsigned char byte;
    char16_t character;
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
        // Cast to int so that a failure prints a number, such as 128 for 0x80, and not a raw byte.
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(Cp1252ToUnicode(c.byte), c.character);
        EXPECT_EQ(UnicodeToCp1252(c.character), c.byte);
        EXPECT_EQ(Cp1252ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
    }
    // Lengths may change: five bytes go in and eight come out, as 0xE1 grows to two bytes and 0x80
    // to three.
    EXPECT_EQ(Cp1252ToUtf8("Ol\xE1 \x80"), "Ol\xC3\xA1 \xE2\x82\xAC");
}

TEST(Codepage, EveryByteSurvivesTheRoundTrip) {
    const std::string bytes = AllBytes();
    const std::u16string text = DecodeCp1252(bytes);
    ASSERT_EQ(text.size(), 256u);
    // A set drops duplicates, so 256 entries mean that no two bytes decode to the same character;
    // otherwise the way back could not be exact.
    EXPECT_EQ(std::set<char16_t>(text.begin(), text.end()).size(), 256u);
    EXPECT_EQ(EncodeCp1252(text), bytes);
}

// A single character with no byte gives nullopt, while a whole text gets a replacement for it, '?'
// unless the caller passes another.
TEST(Codepage, CharactersOutsideTheCodePage_BecomeReplacement) {
    // U+0080 is not the byte 0x80: that byte is the euro sign.
    EXPECT_EQ(UnicodeToCp1252(0x0080), std::nullopt);
    // Cut to its low eight bits, 0x0100 would wrongly become byte 0x00.
    EXPECT_EQ(UnicodeToCp1252(0x0100), std::nullopt);
    EXPECT_EQ(UnicodeToCp1252(0x1F600), std::nullopt);
    EXPECT_EQ(EncodeCp1252(u"a\u4E2D\u0080b"), "a??b");
    EXPECT_EQ(EncodeCp1252(u"\u20AC\u0101", '_'), "\x80_");
    // A character beyond U+FFFF is one character, held as two UTF-16 units.
    EXPECT_EQ(EncodeCp1252(u"a\U0001F600b"), "a?b");
}

// A character's .def as its author's editor wrote it: CR LF, quoted texts, the code page's
// bytes.
std::string InfoSection(const std::string& name, const std::string& displayname,
                        const std::string& author) {
    // The displayname must hold no double quote, and its key, spaces included, must stay as
    // DisplaynameBytes searches for it.
    return "; " + name + "\r\n[Info]\r\nname = \"" + name + "\"\r\ndisplayname = \"" + displayname +
           "\"\r\nversion = 01/02/2003\r\nauthor = \"" + author +
           "\"\r\n\r\n[Files]\r\ncmd = kyo.cmd\r\n";
}

struct DetectCase {
    const char* what;
    std::string bytes;
    // Both the page that detection must find and the one the conversions are given, so a wrong
    // detection does not also upset the decoding check.
    CodePage page;
    std::string name;  // the displayname, in UTF-8
};

const std::vector<DetectCase>& DetectCases() {
    // Built on the first call and then shared. Some literals are split because a hex escape takes
    // in every hex digit after it: in "\xE9" before "bastien", the b and a would join the number.
    static const std::vector<DetectCase> cases = {
        {"Shift-JIS with kana",
         InfoSection("Kyo", "\x91\x90\x93\xE3\x8B\x9E", "\x82\xE4\x82\xA4\x82\xAB"),
         CodePage::ShiftJis, "\xE8\x8D\x89\xE8\x96\x99\xE4\xBA\xAC"},
        {"Shift-JIS kanji only", InfoSection("Iori", "\x94\xAA\x90_\x88\xC1", "K"),
         CodePage::ShiftJis, "\xE5\x85\xAB\xE7\xA5\x9E\xE5\xBA\xB5"},
        {"Shift-JIS beside Latin letters", InfoSection("KOF", "KOF\x82\xCC\x8B\x9E", "K"),
         CodePage::ShiftJis, "KOF\xE3\x81\xAE\xE4\xBA\xAC"},
        {"GBK", InfoSection("Kyo", "\xB2\xDD\xCBS\xBE\xA9", "\xD0\xA1\xC3\xF7"), CodePage::Gbk,
         "\xE8\x8D\x89\xE8\x96\x99\xE4\xBA\xAC"},
        {"GBK with a note",
         InfoSection("Iori", "\xB0\xCB\xC9\xF1\xE2\xD6 (\xD6\xD0\xCE\xC4\xB0\xE6)", "x"),
         CodePage::Gbk,
         "\xE5\x85\xAB\xE7\xA5\x9E\xE5\xBA\xB5 (\xE4\xB8\xAD\xE6\x96\x87\xE7\x89\x88)"},
        {"Big5", InfoSection("Kyo", "\xAF\xF3\xEEK\xA8\xCA", "\xA4p\xA9\xFA"), CodePage::Big5,
         "\xE8\x8D\x89\xE8\x96\x99\xE4\xBA\xAC"},
        {"Big5 kanji only", InfoSection("Iori", "\xA4K\xAF\xAB\xB1g", "x"), CodePage::Big5,
         "\xE5\x85\xAB\xE7\xA5\x9E\xE5\xBA\xB5"},
        {"UTF-8", InfoSection("Kyo", "\xE8\x8D\x89\xE8\x96\x99\xE4\xBA\xAC", "x"), CodePage::Utf8,
         "\xE8\x8D\x89\xE8\x96\x99\xE4\xBA\xAC"},
        {"UTF-8 with a byte order mark",
         "\xEF\xBB\xBF" + InfoSection("Kyo",
                                      "S\xC3\xA9"
                                      "bastien",
                                      "x"),
         CodePage::Utf8,
         "S\xC3\xA9"
         "bastien"},
        {"Latin letters",
         InfoSection("Seb",
                     "S\xE9"
                     "bastien",
                     "Jo\xE3o A\xE7\xE3o"),
         CodePage::Windows1252,
         "S\xC3\xA9"
         "bastien"},
        {"Latin punctuation", InfoSection("Kyo", "Kyo\x92s Team", "x"), CodePage::Windows1252,
         "Kyo\xE2\x80\x99s Team"},
        {"Latin capitals",
         InfoSection("Nandu",
                     "\xD1"
                     "and\xFA \xC9lan",
                     "x"),
         CodePage::Windows1252,
         "\xC3\x91"
         "and\xC3\xBA \xC3\x89lan"},
        {"plain ASCII", InfoSection("Kyo", "Kyo Kusanagi", "x"), CodePage::Windows1252,
         "Kyo Kusanagi"},
    };
    return cases;
}

// Expects a text that holds the key and a closing quote. Searching by byte works because second
// bytes in Shift-JIS, GBK and Big5 start at 0x40, so none can be taken for the quote, 0x22.
std::string DisplaynameBytes(const std::string& file) {
    const std::string key = "displayname = \"";
    const std::size_t from = file.find(key) + key.size();
    return file.substr(from, file.find('"', from) - from);
}

TEST(CodePages, DetectsEachFilesCodePageAndDecodesItsNames) {
    for (const DetectCase& c : DetectCases()) {
        SCOPED_TRACE(c.what);
        // Compared by name so that a failure shows readable code pages.
        EXPECT_STREQ(CodePageName(DetectCodePage(c.bytes)), CodePageName(c.page));
        EXPECT_EQ(DecodeToUtf8(DisplaynameBytes(c.bytes), c.page), c.name);
    }
    // A roster whose comments are Portuguese stays in the Latin code page.
    EXPECT_EQ(DetectCodePage("; sele\xE7\xE3o de personagens\r\n[Characters]\r\nkfm, "
                             "stages/kfm.def ; a\xE7\xE3o\r\n"),
              CodePage::Windows1252);
}

TEST(CodePages, BytesOutsideTheCodePageDecodeAsLatinAndNothingIsLost) {
    // A lone lead byte at the end, and 0x80 where Shift-JIS has no character.
    EXPECT_EQ(DecodeToUtf8("\x82\xE4"
                           "a\x82",
                           CodePage::ShiftJis),
              "\xE3\x82\x86"
              "a\xE2\x80\x9A");
    // Only the bad byte falls back, here to the euro sign; the b after it is still read as itself.
    EXPECT_EQ(DecodeToUtf8("a\x80"
                           "b",
                           CodePage::ShiftJis),
              "a\xE2\x82\xAC"
              "b");
    // A byte that starts no UTF-8 sequence.
    EXPECT_EQ(DecodeToUtf8("\xE9t\xC3\xA9", CodePage::Utf8), "\xC3\xA9t\xC3\xA9");
}

TEST(CodePages, EncodesATypedTextOrRefusesWhatTheCodePageCannotHold) {
    // Each file's bytes come back from their text exactly.
    for (const DetectCase& c : DetectCases()) {
        SCOPED_TRACE(c.what);
        const std::string bytes = DisplaynameBytes(c.bytes);
        EXPECT_EQ(EncodeText(DecodeText(bytes, c.page), c.page), bytes);
        // Starts from the table's own UTF-8, so a mistake made alike in decoding and encoding
        // cannot cancel itself out.
        EXPECT_EQ(EncodeFromUtf8(c.name, c.page), bytes);
    }
    const std::string hangul = "\xED\x95\x9C";
    const std::string kyo = "\xE4\xBA\xAC";
    // UTF-8 is left out because it can hold the Hangul character, as checked further down.
    for (CodePage page :
         {CodePage::ShiftJis, CodePage::Gbk, CodePage::Big5, CodePage::Windows1252}) {
        SCOPED_TRACE(CodePageName(page));
        // One character that does not fit refuses the whole text; the encodable "Kim " is not
        // returned alone.
        EXPECT_EQ(EncodeFromUtf8("Kim " + hangul, page), std::nullopt);
    }
    EXPECT_EQ(EncodeFromUtf8(kyo, CodePage::Windows1252), std::nullopt);
    EXPECT_EQ(EncodeFromUtf8("Kyo " + kyo, CodePage::Gbk), "Kyo \xBE\xA9");
    EXPECT_EQ(EncodeFromUtf8("\xE2\x82\xAC", CodePage::Windows1252), "\x80");
    EXPECT_EQ(EncodeFromUtf8(hangul, CodePage::Utf8), hangul);
    // Not UTF-8 at all, and a lone surrogate.
    EXPECT_EQ(EncodeFromUtf8("\xE9", CodePage::Utf8), std::nullopt);
    EXPECT_EQ(EncodeText(u"\xD800", CodePage::Utf8), std::nullopt);
}

}  // namespace
}  // namespace kdr

#include "platform/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace kdr {

namespace {

// 0x80 to 0x9F; the rest of the code page equals Unicode's first 256 characters.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  //
};

}  // namespace

char16_t Cp1252ToUnicode(unsigned char byte) {
    return (byte >= 0x80 && byte <= 0x9F) ? kHigh[byte - 0x80] : static_cast<char16_t>(byte);
}

std::optional<unsigned char> UnicodeToCp1252(char32_t character) {
    // U+0080 to U+009F must not pass here, since those bytes mostly stand for other characters.
    // U+0081 is found in the table and gives 0x81, but U+0080 has no byte, as 0x80 is U+20AC.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<unsigned char>(character);
    }
    for (unsigned i = 0; i < 32; ++i) {
        if (kHigh[i] == character)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

std::u16string DecodeCp1252(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (char c : bytes)
        text.push_back(Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return text;
}

std::string EncodeCp1252(std::u16string_view text, char replacement) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A surrogate pair is one character beyond the code page: one replacement.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            ++i;
            bytes.push_back(replacement);
            continue;
        }
        // A surrogate without its partner gets here too; the table does not hold it, so it becomes
        // one replacement.
        const auto byte = UnicodeToCp1252(c);
        bytes.push_back(byte ? static_cast<char>(*byte) : replacement);
    }
    return bytes;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const char32_t u = Cp1252ToUnicode(static_cast<unsigned char>(c));
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            // Three bytes are enough, as the table's highest value is U+2122. Byte 0x80 is U+20AC
            // and is written as E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

namespace {

using Byte = unsigned char;

bool AsciiLetter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The length of the UTF-8 sequence at `i` and its character, or 0 when none starts there.
int Utf8Sequence(std::string_view bytes, std::size_t i, char32_t& c) {
    const auto lead = static_cast<Byte>(bytes[i]);
    const int length = lead < 0x80             ? 1
                       : (lead & 0xE0) == 0xC0 ? 2
                       : (lead & 0xF0) == 0xE0 ? 3
                       : (lead & 0xF8) == 0xF0 ? 4
                                               : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > bytes.size())
        return 0;
    c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<Byte>(bytes[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are no UTF-8.
    static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

// 0: plain ASCII; 1: valid UTF-8 with characters beyond ASCII; -1: not UTF-8.
int Utf8Shape(std::string_view bytes) {
    bool beyond = false;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        const int length = Utf8Sequence(bytes, i, c);
        if (length == 0)
            return -1;
        beyond = beyond || length > 1;
        i += static_cast<std::size_t>(length);
    }
    return beyond ? 1 : 0;
}

// How much a two-byte character looks like text of its code page: common characters score
// high, rare or private ones below zero.
int ShiftJisWeight(Byte lead, Byte trail) {
    if ((lead == 0x82 && trail >= 0x9F && trail <= 0xF1) ||
        (lead == 0x83 && trail >= 0x40 && trail <= 0x96))
        return 3;  // hiragana, katakana
    if (lead >= 0x88 && lead <= 0x9F)
        return 2;  // the common kanji
    if (lead == 0x81 || (lead >= 0xE0 && lead <= 0xEA))
        return 1;  // punctuation, full-width forms, the rarer kanji
    if (lead == 0x82 || lead == 0x83 || lead == 0x84 || lead == 0x87)
        return 0;  // Latin, Greek and Cyrillic forms, circled numbers
    return -1;
}

int GbkWeight(Byte lead, Byte trail) {
    if (trail < 0xA1)
        return -1;  // GBK's extension beyond GB2312
    if (lead >= 0xB0 && lead <= 0xD7)
        return 2;  // the common hanzi
    if ((lead >= 0xA1 && lead <= 0xA9) || (lead >= 0xD8 && lead <= 0xF7))
        return 1;  // punctuation, full-width forms, kana, the rarer hanzi
    return -1;
}

int Big5Weight(Byte lead, Byte trail) {
    // GB2312 text has no second byte below 0xA1, Big5 text has many: they tell the two apart
    // where GB2312's common hanzi fall on Big5's.
    const int low = trail < 0x7F ? 1 : 0;
    if (lead >= 0xA4 && lead <= 0xC6)  // the common hanzi
        return 2 + low;
    if (lead >= 0xA1 && lead <= 0xA3)
        return 1;
    if (lead >= 0xC9 && lead <= 0xF9)  // the rarer hanzi
        return low;
    return -1;
}

struct DoubleByte {
    bool (*lead)(Byte);
    // Single bytes above 0x7F the code page has (Shift-JIS's half-width katakana).
    Byte firstSingle, lastSingle;
    bool (*trail)(Byte);
    int (*weight)(Byte, Byte);
};

bool ShiftJisLead(Byte b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool WideLead(Byte b) {
    return b >= 0x81 && b <= 0xFE;
}
bool ShiftJisTrail(Byte b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}
bool GbkTrail(Byte b) {
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}
bool Big5Trail(Byte b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
}

// The score of the bytes read in a double-byte code page, or nothing when they are not valid
// in it. A character that sits inside a Latin word (a letter on both sides, or a letter as its
// second byte beside another) is what accented Latin text looks like in these code pages.
std::optional<int> DoubleByteScore(std::string_view bytes, const DoubleByte& page) {
    int score = 0;
    const auto at = [&](std::size_t i) {
        return i < bytes.size() ? static_cast<Byte>(bytes[i]) : 0;
    };
    for (std::size_t i = 0; i < bytes.size();) {
        const Byte b = at(i);
        if (b < 0x80 || (b >= page.firstSingle && b <= page.lastSingle)) {
            ++i;
            continue;
        }
        if (!page.lead(b) || i + 1 >= bytes.size() || !page.trail(at(i + 1)))
            return std::nullopt;
        const Byte trail = at(i + 1);
        const bool letterBefore = i > 0 && AsciiLetter(at(i - 1));
        const bool letterAfter = AsciiLetter(at(i + 2));
        int weight = page.weight(b, trail);
        if ((letterBefore && letterAfter) || (AsciiLetter(trail) && (letterBefore || letterAfter)))
            weight = -3;
        score += weight;
        i += 2;
    }
    return score;
}

// What the bytes above 0x7F score as Windows-1252: accented letters beside ASCII letters.
int LatinScore(std::string_view bytes) {
    int score = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<Byte>(bytes[i]);
        if (b < 0xC0 || b == 0xD7 || b == 0xF7)
            continue;
        const bool before = i > 0 && AsciiLetter(static_cast<Byte>(bytes[i - 1]));
        const bool after = i + 1 < bytes.size() && AsciiLetter(static_cast<Byte>(bytes[i + 1]));
        if (before || after)
            score += 2;
    }
    return score;
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

std::u16string DecodeUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        const int length = Utf8Sequence(bytes, i, c);
        if (length == 0) {
            out.push_back(Cp1252ToUnicode(static_cast<Byte>(bytes[i])));
            ++i;
        } else {
            AppendUtf16(out, c);
            i += static_cast<std::size_t>(length);
        }
    }
    return out;
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The tables of the three double-byte code pages are the system's: Windows has them as code
// pages 932, 936 and 950; glibc's iconv has the same tables under the names CP932, CP936 and
// CP950, Microsoft's forms of Shift-JIS, GBK and Big5 (the ones the files were written with).
#ifdef _WIN32
UINT WindowsCodePage(CodePage page) {
    return page == CodePage::ShiftJis ? 932 : page == CodePage::Gbk ? 936 : 950;
}

// One character's bytes (one or two) into `out`; false when the code page has no such
// character.
bool DecodeOne(std::string_view piece, CodePage page, std::u16string& out) {
    wchar_t wide[4];
    const int n = MultiByteToWideChar(WindowsCodePage(page), MB_ERR_INVALID_CHARS, piece.data(),
                                      static_cast<int>(piece.size()), wide, 4);
    if (n <= 0)
        return false;
    out.append(reinterpret_cast<const char16_t*>(wide), static_cast<std::size_t>(n));
    return true;
}

std::optional<std::string> EncodeDoubleByte(std::u16string_view text, CodePage page) {
    if (text.empty())
        return std::string();
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    BOOL defaulted = FALSE;
    const UINT cp = WindowsCodePage(page);
    const int n = WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, nullptr,
                                      &defaulted);
    if (n <= 0 || defaulted)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, wide, length, bytes.data(), n, nullptr,
                        &defaulted);
    if (defaulted)
        return std::nullopt;
    return bytes;
}
#else
const char* IconvName(CodePage page) {
    return page == CodePage::ShiftJis ? "CP932" : page == CodePage::Gbk ? "CP936" : "CP950";
}

class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (Ready())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Ready() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // The whole of `in` converted, or nothing when a part of it cannot be.
    std::optional<std::string> Convert(std::string_view in) {
        if (!Ready())
            return std::nullopt;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string out(in.size() * 4 + 8, '\0');
        char* source = const_cast<char*>(in.data());
        std::size_t left = in.size();
        char* target = out.data();
        std::size_t room = out.size();
        if (iconv(m_cd, &source, &left, &target, &room) == static_cast<std::size_t>(-1) ||
            iconv(m_cd, nullptr, nullptr, &target, &room) == static_cast<std::size_t>(-1))
            return std::nullopt;
        out.resize(out.size() - room);
        return out;
    }

private:
    iconv_t m_cd;
};

bool DecodeOne(std::string_view piece, CodePage page, std::u16string& out) {
    thread_local std::array<std::unique_ptr<Converter>, 5> converters;
    auto& converter = converters[static_cast<std::size_t>(page)];
    if (!converter)
        converter = std::make_unique<Converter>("UTF-16LE", IconvName(page));
    const std::optional<std::string> wide = converter->Convert(piece);
    if (!wide || wide->empty())
        return false;
    for (std::size_t i = 0; i + 1 < wide->size(); i += 2) {
        out.push_back(static_cast<char16_t>(static_cast<Byte>((*wide)[i]) |
                                            (static_cast<Byte>((*wide)[i + 1]) << 8)));
    }
    return true;
}

std::optional<std::string> EncodeDoubleByte(std::u16string_view text, CodePage page) {
    std::string wide;
    wide.reserve(text.size() * 2);
    for (char16_t c : text) {
        wide.push_back(static_cast<char>(c & 0xFF));
        wide.push_back(static_cast<char>(c >> 8));
    }
    Converter converter(IconvName(page), "UTF-16LE");
    return converter.Convert(wide);
}
#endif

// Whether `b` starts a two-byte character of the code page.
bool IsLead(Byte b, CodePage page) {
    return page == CodePage::ShiftJis ? ShiftJisLead(b) : WideLead(b);
}

bool IsTrail(Byte b, CodePage page) {
    return page == CodePage::ShiftJis ? ShiftJisTrail(b)
           : page == CodePage::Gbk    ? GbkTrail(b)
                                      : Big5Trail(b);
}

std::u16string DecodeDoubleByte(std::string_view bytes, CodePage page) {
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t ascii = 0;  // the start of the run of plain bytes not yet copied
    const auto flush = [&](std::size_t end) {
        for (; ascii < end; ++ascii)
            out.push_back(static_cast<char16_t>(static_cast<Byte>(bytes[ascii])));
    };
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<Byte>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        flush(i);
        // Only what the code page's structure allows is asked of the system's tables, so that
        // the other bytes read the same on every system (Windows maps some of them to
        // characters of its own).
        const bool pair = IsLead(b, page) && i + 1 < bytes.size() &&
                          IsTrail(static_cast<Byte>(bytes[i + 1]), page);
        const bool single = page == CodePage::ShiftJis && b >= 0xA1 && b <= 0xDF;
        const std::size_t length = pair ? 2 : 1;
        if ((!pair && !single) || !DecodeOne(bytes.substr(i, length), page, out))
            out.push_back(Cp1252ToUnicode(b)), ascii = i + 1, ++i;
        else
            ascii = i + length, i += length;
    }
    flush(bytes.size());
    return out;
}

}  // namespace

const char* CodePageName(CodePage page) {
    switch (page) {
        case CodePage::Utf8:
            return "UTF-8";
        case CodePage::ShiftJis:
            return "Shift-JIS";
        case CodePage::Gbk:
            return "GBK";
        case CodePage::Big5:
            return "Big5";
        case CodePage::Windows1252:
            break;
    }
    return "Windows-1252";
}

CodePage DetectCodePage(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return CodePage::Utf8;
    const int utf8 = Utf8Shape(bytes);
    if (utf8 == 1)
        return CodePage::Utf8;
    if (utf8 == 0)
        return CodePage::Windows1252;
    static const DoubleByte kShiftJis{ShiftJisLead, 0xA1, 0xDF, ShiftJisTrail, ShiftJisWeight};
    static const DoubleByte kGbk{WideLead, 0x80, 0x80, GbkTrail, GbkWeight};
    static const DoubleByte kBig5{WideLead, 0xFF, 0x00, Big5Trail, Big5Weight};
    CodePage best = CodePage::Windows1252;
    int bestScore = std::max(LatinScore(bytes), 0);
    const std::pair<CodePage, const DoubleByte*> pages[] = {
        {CodePage::ShiftJis, &kShiftJis}, {CodePage::Gbk, &kGbk}, {CodePage::Big5, &kBig5}};
    for (const auto& [page, table] : pages) {
        const std::optional<int> score = DoubleByteScore(bytes, *table);
        if (score && *score > bestScore) {
            best = page;
            bestScore = *score;
        }
    }
    return best;
}

std::u16string DecodeText(std::string_view bytes, CodePage page) {
    switch (page) {
        case CodePage::Windows1252:
            return DecodeCp1252(bytes);
        case CodePage::Utf8:
            return DecodeUtf8(bytes);
        default:
            return DecodeDoubleByte(bytes, page);
    }
}

std::string DecodeToUtf8(std::string_view bytes, CodePage page) {
    if (page == CodePage::Windows1252)
        return Cp1252ToUtf8(bytes);
    return EncodeUtf8(DecodeText(bytes, page));
}

std::optional<std::string> EncodeText(std::u16string_view text, CodePage page) {
    std::optional<std::string> bytes;
    switch (page) {
        case CodePage::Windows1252: {
            std::string out;
            for (std::size_t i = 0; i < text.size(); ++i) {
                const auto byte = UnicodeToCp1252(text[i]);
                if (!byte)
                    return std::nullopt;
                out.push_back(static_cast<char>(*byte));
            }
            return out;
        }
        case CodePage::Utf8:
            bytes = EncodeUtf8(text);
            break;
        default:
            bytes = EncodeDoubleByte(text, page);
            break;
    }
    // A lone surrogate, or a character the tables map to another (a best fit), does not come
    // back as it was typed.
    if (bytes && DecodeText(*bytes, page) != text)
        return std::nullopt;
    return bytes;
}

std::optional<std::string> EncodeFromUtf8(std::string_view utf8, CodePage page) {
    if (Utf8Shape(utf8) < 0)
        return std::nullopt;
    return EncodeText(DecodeUtf8(utf8), page);
}

}  // namespace kdr

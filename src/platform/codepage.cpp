/*
 * Converts text between Windows-1252 bytes and UTF-16 or UTF-8. Both directions share one 32-entry
 * table for the bytes 0x80 to 0x9F: decoding indexes it and encoding searches it, so an edit there
 * changes both together. The string functions go through the single-character ones.
 */
#include "platform/codepage.h"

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

}  // namespace kdr

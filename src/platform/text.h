#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Byte-text helpers shared by the readers: engine texts are 8-bit code-page bytes and their
// names are compared without regard to ASCII case.
namespace kdr {

inline char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string AsciiLower(std::string_view text);
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}
// Position of the first occurrence of `needle` in `text` without regard to case, or npos.
std::size_t FindNoCase(std::string_view text, std::string_view needle);
// Ordering without regard to case; texts that differ only in case are ordered bytewise so the
// order is total.
bool LessNoCase(std::string_view a, std::string_view b);

// Position of the first byte `a` or `b` in `text` at or after `from`, or npos. Eight bytes are
// looked at in one step: the definition files run to hundreds of kilobytes of short lines, and
// the roster's fields are a few bytes each.
inline std::size_t FindEither(std::string_view text, std::size_t from, char a, char b) {
    const char* const begin = text.data();
    const char* p = begin + from;
    const char* const end = begin + text.size();
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHighs = 0x8080808080808080ull;
        const std::uint64_t fillA = kOnes * static_cast<unsigned char>(a);
        const std::uint64_t fillB = kOnes * static_cast<unsigned char>(b);
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // A byte equal to `a` or `b` turns into 0 here; the lowest byte with its high bit
            // set in `hit` is the first such byte (higher ones may be false alarms).
            const std::uint64_t xa = word ^ fillA;
            const std::uint64_t xb = word ^ fillB;
            const std::uint64_t hit = (((xa - kOnes) & ~xa) | ((xb - kOnes) & ~xb)) & kHighs;
            if (hit != 0)
                return static_cast<std::size_t>(p - begin) +
                       static_cast<std::size_t>(std::countr_zero(hit)) / 8;
            p += 8;
        }
    }
    for (; p < end; ++p) {
        if (*p == a || *p == b)
            return static_cast<std::size_t>(p - begin);
    }
    return std::string_view::npos;
}

// Position of the first CR or LF in `text` at or after `from`, or npos.
inline std::size_t FindLineBreak(std::string_view text, std::size_t from) {
    return FindEither(text, from, '\n', '\r');
}

// One line of a text: its text runs from where it starts to `end`; the next line starts at
// `next`. A line ends at CR LF, at LF or at a lone CR (files of old editors end every line so),
// the last one possibly at the end of the text with no line end.
struct LineSpan {
    std::size_t end;
    std::size_t next;
};

inline LineSpan NextLine(std::string_view text, std::size_t from) {
    const std::size_t at = FindLineBreak(text, from);
    if (at == std::string_view::npos)
        return {text.size(), text.size()};
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
        return {at, at + 2};
    return {at, at + 1};
}

}  // namespace kdr

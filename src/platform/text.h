#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Byte-text helpers shared by the readers: engine texts are 8-bit code-page bytes and their
// names are compared without regard to ASCII case.
namespace kdr {

char AsciiLower(char c);
std::string AsciiLower(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Position of the first occurrence of `needle` in `text` without regard to case, or npos.
std::size_t FindNoCase(std::string_view text, std::string_view needle);
// Ordering without regard to case; texts that differ only in case are ordered bytewise so the
// order is total.
bool LessNoCase(std::string_view a, std::string_view b);

// Position of the first CR or LF in `text` at or after `from`, or npos. Eight bytes are looked
// at in one step: the definition files run to hundreds of kilobytes of short lines.
inline std::size_t FindLineBreak(std::string_view text, std::size_t from) {
    const char* const begin = text.data();
    const char* p = begin + from;
    const char* const end = begin + text.size();
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHighs = 0x8080808080808080ull;
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // A byte equal to LF or CR turns into 0 here; the lowest byte with its high bit
            // set in `hit` is the first such byte (higher ones may be false alarms).
            const std::uint64_t lf = word ^ (kOnes * '\n');
            const std::uint64_t cr = word ^ (kOnes * '\r');
            const std::uint64_t hit = (((lf - kOnes) & ~lf) | ((cr - kOnes) & ~cr)) & kHighs;
            if (hit != 0)
                return static_cast<std::size_t>(p - begin) +
                       static_cast<std::size_t>(std::countr_zero(hit)) / 8;
            p += 8;
        }
    }
    for (; p < end; ++p) {
        if (*p == '\n' || *p == '\r')
            return static_cast<std::size_t>(p - begin);
    }
    return std::string_view::npos;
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

#pragma once

#include <algorithm>
#include <cstddef>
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

// One line of a text: its text runs from where it starts to `end`; the next line starts at
// `next`. A line ends at CR LF, at LF or at a lone CR (files of old editors end every line so),
// the last one possibly at the end of the text with no line end.
struct LineSpan {
    std::size_t end;
    std::size_t next;
};

inline LineSpan NextLine(std::string_view text, std::size_t from) {
    // The first LF, then a CR before it, which ends the line first.
    const std::size_t lf = std::min(text.find('\n', from), text.size());
    const bool found = lf < text.size();
    const void* cr = lf > from ? std::memchr(text.data() + from, '\r', lf - from) : nullptr;
    if (cr) {
        const auto at = static_cast<std::size_t>(static_cast<const char*>(cr) - text.data());
        return {at, found && at + 1 == lf ? lf + 1 : at + 1};
    }
    return {lf, found ? lf + 1 : lf};
}

}  // namespace kdr

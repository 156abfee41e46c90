#pragma once

#include <cstddef>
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
    const std::size_t at = text.find_first_of("\r\n", from);
    if (at == std::string_view::npos)
        return {text.size(), text.size()};
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
        return {at, at + 2};
    return {at, at + 1};
}

}  // namespace kdr

#pragma once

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

}  // namespace kdr

#pragma once

#include <string>
#include <string_view>

// The split of a raw value of the engine's files into the value the windows show and the
// comment that a write keeps behind the new value. Blanks here are all bytes 0 to 32.
namespace kdr {

// The text before the first ";", blanks removed at both ends, every double quote removed.
std::string DefValue(std::string_view text);
// DefValue into `out`, whose storage is reused.
void AssignDefValue(std::string& out, std::string_view text);
// The text from the first ";" (included) to its end, blanks removed at its end; empty when
// there is no ";".
std::string DefComment(std::string_view text);
std::string DefTrim(std::string_view text);

// The same trims without a copy: blanks (bytes 0 to 32) removed at both ends, or at the end.
inline bool IsDefBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

inline std::string_view TrimRightView(std::string_view text) {
    while (!text.empty() && IsDefBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

inline std::string_view TrimView(std::string_view text) {
    while (!text.empty() && IsDefBlank(text.front()))
        text.remove_prefix(1);
    return TrimRightView(text);
}

}  // namespace kdr

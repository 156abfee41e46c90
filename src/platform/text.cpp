/*
 * Compares and searches byte texts by folding ASCII letters only, so bytes of 128 and above match
 * only themselves.
 */
#include "platform/text.h"

#include <algorithm>

namespace kdr {

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

// Tries each start in turn; an empty needle is found at 0.
std::size_t FindNoCase(std::string_view text, std::string_view needle) {
    if (needle.size() > text.size())
        return std::string_view::npos;
    for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
        if (EqualsNoCase(text.substr(i, needle.size()), needle))
            return i;
    }
    return std::string_view::npos;
}

bool LessNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned, so that bytes of 128 and above sort after ASCII whether or not char is signed.
        const auto x = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto y = static_cast<unsigned char>(AsciiLower(b[i]));
        if (x != y)
            return x < y;
    }
    // A text that begins another comes first: "ab" before "ABC".
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

}  // namespace kdr

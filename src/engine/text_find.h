#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kdr {

// Finding a row by a piece of its texts, as the find field of the grids does: texts are
// code-page bytes, compared without regard to case and to the accents of the code page
// ("cafe" finds "Café", "E" finds "é").
class TextFinder {
public:
    explicit TextFinder(std::string_view needle);

    bool Empty() const { return m_needle.empty(); }
    // True when `text` holds the needle; the empty needle is in no text.
    bool In(std::string_view text) const;

    // The byte as the finder compares it: lower case, accents removed.
    static unsigned char Fold(unsigned char byte);

private:
    std::string m_needle;  // folded
};

// The first row from `from` on (wrapping round at the end) among `count` rows for which
// `matches(row)` holds; `from` itself is tried first. Nothing when no row matches.
template <typename Matches>
std::optional<std::size_t> FindNextRow(std::size_t count, std::size_t from, Matches matches) {
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t row = (from + k) % count;
        if (matches(row))
            return row;
    }
    return std::nullopt;
}

}  // namespace kdr

#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/pieces.h"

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
// `matches(row)` holds; `from` itself is tried first. Nothing when no row matches. A long
// table is looked through in pieces on several threads, each stopping once a piece before it
// has found a row: `matches` must only read.
template <typename Matches>
std::optional<std::size_t> FindNextRow(std::size_t count, std::size_t from, Matches matches) {
    if (count == 0)
        return std::nullopt;
    from %= count;
    // The first place from `from` on, counted from it, where a row matched.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::atomic<std::size_t> found{kNone};
    const std::size_t pieces = PiecesFor(count);
    RunPieces(pieces, [&](std::size_t piece) {
        const std::size_t begin = count * piece / pieces, end = count * (piece + 1) / pieces;
        for (std::size_t k = begin; k < end && found.load(std::memory_order_relaxed) > begin; ++k) {
            if (matches((from + k) % count)) {
                std::size_t seen = found.load();
                while (k < seen && !found.compare_exchange_weak(seen, k)) {
                }
                return;
            }
        }
    });
    if (found == kNone)
        return std::nullopt;
    return (from + found) % count;
}

}  // namespace kdr

/*
 * Looks for a needle in code-page text, ignoring case and accents. One table of 256 bytes, filled
 * at compile time, gives the compared form of each byte. The constructor folds the needle once
 * through it, and the search folds the text byte by byte as it reads, so no folded copy of the
 * text is made.
 */
#include "engine/text_find.h"

namespace kdr {

namespace {

// Windows-1252 letters with accents and their base letters, upper and lower case.
constexpr std::array<unsigned char, 256> MakeFoldTable() {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b);
    for (int b = 'A'; b <= 'Z'; ++b)
        table[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b - 'A' + 'a');
    struct Range {
        int first, last;
        int base;
    };
    // Both ends of a range count; bytes outside them keep what the loops above set. The last row
    // only lowers case: 0xC6 becomes 0xE6, one byte, so it does not match "ae".
    constexpr Range ranges[] = {
        {0xC0, 0xC5, 'a'},  {0xC7, 0xC7, 'c'},  {0xC8, 0xCB, 'e'},  {0xCC, 0xCF, 'i'},
        {0xD1, 0xD1, 'n'},  {0xD2, 0xD6, 'o'},  {0xD8, 0xD8, 'o'},  {0xD9, 0xDC, 'u'},
        {0xDD, 0xDD, 'y'},  {0xE0, 0xE5, 'a'},  {0xE7, 0xE7, 'c'},  {0xE8, 0xEB, 'e'},
        {0xEC, 0xEF, 'i'},  {0xF1, 0xF1, 'n'},  {0xF2, 0xF6, 'o'},  {0xF8, 0xF8, 'o'},
        {0xF9, 0xFC, 'u'},  {0xFD, 0xFD, 'y'},  {0xFF, 0xFF, 'y'},  {0x8A, 0x8A, 's'},
        {0x9A, 0x9A, 's'},  {0x8E, 0x8E, 'z'},  {0x9E, 0x9E, 'z'},  {0x9F, 0x9F, 'y'},
        {0xC6, 0xC6, 0xE6}, {0x8C, 0x8C, 0x9C}, {0xD0, 0xD0, 0xF0}, {0xDE, 0xDE, 0xFE},
    };
    for (const Range& r : ranges) {
        for (int b = r.first; b <= r.last; ++b)
            table[static_cast<std::size_t>(b)] = static_cast<unsigned char>(r.base);
    }
    return table;
}

constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

}  // namespace

unsigned char TextFinder::Fold(unsigned char byte) {
    return kFold[byte];
}

TextFinder::TextFinder(std::string_view needle) {
    m_needle.reserve(needle.size());
    for (char c : needle)
        m_needle.push_back(static_cast<char>(Fold(static_cast<unsigned char>(c))));
}

bool TextFinder::In(std::string_view text) const {
    const std::size_t m = m_needle.size();
    if (m == 0 || text.size() < m)
        return false;
    // Read as unsigned, since a byte above 0x7F could be a negative table index as char.
    const auto* hay = reinterpret_cast<const unsigned char*>(text.data());
    const auto* needle = reinterpret_cast<const unsigned char*>(m_needle.data());
    const unsigned char first = needle[0];
    // For "cafe" in the seven bytes of "Le Café", i runs from 0 to 3 and matches at 3.
    for (std::size_t i = 0; i + m <= text.size(); ++i) {
        if (kFold[hay[i]] != first)
            continue;
        std::size_t k = 1;
        while (k < m && kFold[hay[i + k]] == needle[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

}  // namespace kdr

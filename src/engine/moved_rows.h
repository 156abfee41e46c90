#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/pieces.h"
#include "engine/row_list.h"

namespace kdr {

// A RowList keeps each row, and its number, while the row's place changes, so what a change of
// a table only moved (a sort, a drag, an undo of them) is found by the rows' numbers instead of
// by their texts. A row that left the table leaves its number to the next one made, so a row
// found under a number is that row only if it is still equal to the one that had it.

template <typename Row>
std::vector<std::size_t> RowNumbers(const RowList<Row>& table) {
    std::vector<std::size_t> numbers(table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        numbers[i] = table.Number(i);
    return numbers;
}

inline constexpr std::size_t kNotMoved = static_cast<std::size_t>(-1);

// For each of the `count` rows of a changed span of `table` from place `at`: the place p of the
// row of the span before whose number, stood[p], it has now, when same(j, p) finds the two
// still equal; kNotMoved for the others. A number names one row of each side, so each row
// before is named once at most. A long span (a sort) is compared in the order of the rows'
// numbers, which is their order in memory, on several threads: same() must only read.
template <typename Row, typename Same>
std::vector<std::size_t> FindMovedRows(const RowList<Row>& table, std::size_t at, std::size_t count,
                                       std::span<const std::size_t> stood, const Same& same) {
    std::vector<std::size_t> moved(count, kNotMoved);
    constexpr std::size_t kLookedThrough = 4096;  // pairs of rows of a short span
    if (count * stood.size() <= kLookedThrough) {
        for (std::size_t j = 0; j < count; ++j) {
            const auto p = std::find(stood.begin(), stood.end(), table.Number(at + j));
            if (p != stood.end() && same(j, static_cast<std::size_t>(p - stood.begin())))
                moved[j] = static_cast<std::size_t>(p - stood.begin());
        }
        return moved;
    }
    const std::size_t numbers = table.Numbers();
    std::vector<std::size_t> before(numbers, kNotMoved);  // the place before of each number
    for (std::size_t p = 0; p < stood.size(); ++p) {
        if (stood[p] < numbers)
            before[stood[p]] = p;
    }
    std::vector<std::size_t> now(numbers, kNotMoved);  // and its place in the span now
    for (std::size_t j = 0; j < count; ++j)
        now[table.Number(at + j)] = j;
    const std::size_t pieces = PiecesFor(count);
    RunPieces(pieces, [&](std::size_t piece) {
        const std::size_t end = numbers * (piece + 1) / pieces;
        for (std::size_t number = numbers * piece / pieces; number < end; ++number) {
            const std::size_t j = now[number], p = before[number];
            if (j != kNotMoved && p != kNotMoved && same(j, p))
                moved[j] = p;
        }
    });
    return moved;
}

}  // namespace kdr

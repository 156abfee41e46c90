/*
 * Searches the character and stage tables for a row whose name or def holds the finder's text,
 * while FindNextRow chooses the order in which rows are tried.
 */
#include "roster/row_find.h"

namespace kdr {

std::optional<std::size_t> FindCharRow(const CharTable& table, const TextFinder& finder,
                                       std::size_t from) {
    // An empty search text finds nothing, instead of depending on what In() answers.
    if (finder.Empty())
        return std::nullopt;
    return FindNextRow(table.size(), from, [&](std::size_t row) {
        return finder.In(table[row].name) || finder.In(table[row].def);
    });
}

std::optional<std::size_t> FindStageRow(const StageTable& table, const TextFinder& finder,
                                        std::size_t from) {
    if (finder.Empty())
        return std::nullopt;
    return FindNextRow(table.size(), from, [&](std::size_t row) {
        return finder.In(table[row].name) || finder.In(table[row].def);
    });
}

}  // namespace kdr

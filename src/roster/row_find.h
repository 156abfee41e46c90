#pragma once

#include <cstddef>
#include <optional>

#include "engine/text_find.h"
#include "roster/roster_model.h"

namespace kdr {

// The find field of the characters and stages grids: the first row from `from` on, wrapping
// round, whose name or path holds the finder's text.
std::optional<std::size_t> FindCharRow(const CharTable& table, const TextFinder& finder,
                                       std::size_t from);
std::optional<std::size_t> FindStageRow(const StageTable& table, const TextFinder& finder,
                                        std::size_t from);

}  // namespace kdr

#pragma once

#include <filesystem>

#include "bench/engine_generator.h"

namespace kdr::bench {

// Turns a generated installation into one the health check has nothing to say about (every
// file a character's [Files], the motif's [Files], fight.def's [Files] and a roster row's
// music name is written, empty; no row names a folder in another case; the select grid holds
// every row), then plants `perKind` problems of every kind it can: characters, character
// files, row stages, extra stages and music files that are missing, rows that name a folder in
// another case (no problem where names have no case, as on Windows) or an order outside 1 to 10,
// max-matches entries that are not numbers (at most ten), rows past the grid, screenpacks of
// kdr.ini that are missing, motif files that are missing (at most as many as the motif names) and
// characters named twice.
void PlantHealthProblems(const std::filesystem::path& folder, GeneratedEngine& engine, int perKind);

}  // namespace kdr::bench

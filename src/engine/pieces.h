#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <thread>

namespace kdr {

// Work over a whole roster split into pieces, one on each of a few threads: a sort of twenty
// thousand rows, or a pass that waits on memory for rows spread all over it.

// How many pieces `count` items take: at least 2,048 items each, since handing a piece to
// another thread costs more than a smaller piece saves; at most eight, and not more than the
// processors.
inline std::size_t PiecesFor(std::size_t count) {
    constexpr std::size_t kItemsPerPiece = 2048;
    constexpr unsigned kMostPieces = 8;
    const std::size_t threads =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), kMostPieces);
    return std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(1, count / kItemsPerPiece));
}

// Runs work(0) ... work(count - 1) and returns when all have run: on this thread and on the
// program's workers, threads started once and kept waiting, since starting a thread for each
// piece costs a good part of a millisecond. A piece may itself run pieces. The work must not
// throw: a piece that throws ends the program.
void RunPieces(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace kdr

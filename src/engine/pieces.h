#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace kdr {

// Work over a whole roster split into pieces, one on each of a few threads: a sort of twenty
// thousand rows, or a pass that waits on memory for rows spread all over it.

// How many pieces `count` items take: at least 2,048 items each, since starting a thread costs
// more than a smaller piece saves; at most eight, and not more than the processors.
inline std::size_t PiecesFor(std::size_t count) {
    constexpr std::size_t kItemsPerPiece = 2048;
    constexpr unsigned kMostPieces = 8;
    const std::size_t threads =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), kMostPieces);
    return std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(1, count / kItemsPerPiece));
}

// Runs work(0) ... work(count - 1), each on a thread of its own but the first, which runs on
// this one; a piece whose thread cannot be started runs here as well.
template <typename Work>
void RunPieces(std::size_t count, const Work& work) {
    std::vector<std::thread> threads;
    std::vector<std::size_t> here{0};
    for (std::size_t i = 1; i < count; ++i) {
        try {
            threads.emplace_back([&work, i] { work(i); });
        } catch (const std::system_error&) {
            here.push_back(i);
        }
    }
    for (std::size_t i : here)
        work(i);
    for (std::thread& thread : threads)
        thread.join();
}

}  // namespace kdr

#include "engine/pieces.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace kdr {
namespace {

// Every piece runs once and all have run when RunPieces returns: for one call, for calls
// made from pieces, and for calls made from two threads at once.
TEST(Pieces, EveryPieceRunsOnceBeforeTheCallReturns) {
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{40}}) {
        std::vector<std::atomic<int>> runs(count);
        RunPieces(count, [&](std::size_t piece) { ++runs[piece]; });
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(runs[i].load(), 1) << "piece " << i << " of " << count;
    }

    std::vector<std::atomic<int>> inner(8 * 8);
    RunPieces(8, [&](std::size_t outer) {
        RunPieces(8, [&](std::size_t piece) { ++inner[outer * 8 + piece]; });
    });
    for (std::size_t i = 0; i < inner.size(); ++i)
        EXPECT_EQ(inner[i].load(), 1) << "nested piece " << i;

    std::vector<std::atomic<int>> both(2 * 500);
    const auto caller = [&](std::size_t half) {
        for (std::size_t round = 0; round < 50; ++round)
            RunPieces(10, [&](std::size_t piece) { ++both[half * 500 + round * 10 + piece]; });
    };
    std::thread other(caller, 1);
    caller(0);
    other.join();
    for (std::size_t i = 0; i < both.size(); ++i)
        EXPECT_EQ(both[i].load(), 1) << "piece " << i << " of two callers";
}

}  // namespace
}  // namespace kdr

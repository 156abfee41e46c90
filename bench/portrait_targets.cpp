// Portraits: one small portrait found and decoded, in each way a sprite file can hold it.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "portrait/portrait.h"

namespace kdr::bench {
namespace {

// The generator gives character i the way i % 8: version 1, then version 2 raw, RLE8, RLE5,
// LZ5, PNG 8, 24 and 32 bits.
constexpr const char* kWays[] = {"v1 pcx", "v2 raw",  "v2 rle8",  "v2 rle5",
                                 "v2 lz5", "v2 png8", "v2 png24", "v2 png32"};

// From the row's def to the picture, uncached (the files in the system's cache): the .def's
// [Files], the sprite file's headers and the one sprite. Against 0.2 ms.
void BM_DecodeSmallPortrait(benchmark::State& state) {
    const Installation& in = Installation::For(1000);
    const int way = static_cast<int>(state.range(0));
    std::vector<std::string> defs;
    for (std::size_t i = static_cast<std::size_t>(way); i < in.Engine().chars.size(); i += 8)
        defs.push_back(in.Engine().chars[i].folder);
    std::size_t k = 0;
    Timed(
        state, [] {},
        [&] {
            const SpriteResult r =
                ReadPortrait(in.Folder(), defs[k++ % defs.size()], PortraitSize::Small);
            if (!r.ok())
                throw std::runtime_error(r.problem);
            benchmark::DoNotOptimize(r.image.pixels.data());
        },
        0.2);
    state.SetLabel(kWays[way]);
}

BENCHMARK(BM_DecodeSmallPortrait)
    ->DenseRange(0, 7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace
}  // namespace kdr::bench

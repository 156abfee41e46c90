// The select preview of the motif window on the largest template: 22 rows of 31 cells.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_support.h"
#include "motif/preview_layout.h"

namespace kdr::bench {
namespace {

// The box list of the select screen, drawn again at every drag step, against its 1 ms.
void BM_SelectPreviewBoxes(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    Workspace ws = StartedWorkspace(in);
    try {
        ReloadAll(ws);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["cells"] = std::stod(ws.motif.previewRows) * std::stod(ws.motif.previewColumns);
    std::vector<PreviewBox> boxes;
    Timed(
        state, [&] { boxes.clear(); },
        [&] { LayoutSelect(ws.motif, ws.roster.chars, PreviewOptions{}, 2, boxes); }, 1.0);
}

BENCHMARK(BM_SelectPreviewBoxes)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace
}  // namespace kdr::bench

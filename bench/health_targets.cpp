// The health check on a large installation with planted problems: the whole check against
// listing the character folders and reading every .def (the automatic search's baseline), and
// the re-check after one table operation against its limit of 1 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/health_input.h"
#include "bench/bench_support.h"
#include "health/health_check.h"
#include "health/health_monitor.h"
#include "roster/char_table.h"

namespace kdr::bench {
namespace {

namespace stdfs = std::filesystem;

constexpr int kChars = 20000;
constexpr int kBroken = 20;  // problems of every kind

Workspace Loaded(const Installation& in) {
    Workspace ws = StartedWorkspace(in);
    ws.options.Backup = false;
    ReloadAll(ws);
    return ws;
}

void BM_HealthCheck(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)), kBroken);
    const Workspace ws = Loaded(in);
    const stdfs::path chars = in.File("chars");
    std::size_t problems = 0;
    Paired(
        state,
        [&] { ReadEveryCharDef(chars); },
        [&] { problems = CheckInstallation(HealthInputOf(ws)).size(); });
    state.counters["problems"] = static_cast<double>(problems);
}

// One row inserted, then deleted, in turn, in the middle of the table; the monitor's update
// that follows is what is timed.
void BM_HealthRecheck(benchmark::State& state) {
    const Installation& in = Installation::For(kChars, kBroken);
    Workspace ws = Loaded(in);
    HealthMonitor monitor;
    monitor.RunAll(HealthInputOf(ws));
    const CharRow row = ws.roster.chars[3];  // a character that is there: its files are read
    std::size_t at = ws.roster.chars.size() / 2;
    bool insert = true;
    const bool move = state.range(0) == 1;
    Timed(
        state,
        [&] {
            EditLog<CharRow>& log = ws.roster.charEdits;
            if (move)
                log.Add(MoveRowUp(ws.roster.chars, at, false));
            else if (insert)
                log.Add(InsertRow(ws.roster.chars, at, false, row));
            else
                log.Add(DeleteRow(ws.roster.chars, at, false));
            insert = !insert;
        },
        [&] { benchmark::DoNotOptimize(monitor.Update(HealthInputOf(ws))); }, 1.0);
}

BENCHMARK(BM_HealthCheck)
    ->Arg(kChars)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
// 0: insert and delete in turn; 1: move up.
BENCHMARK(BM_HealthRecheck)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

}  // namespace
}  // namespace kdr::bench

#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "bench/engine_generator.h"

// What every benchmark of kdr_bench shares: the generated installations, the physical
// baselines, and the measuring of an operation next to its baseline.
namespace kdr::bench {

// One generated installation per size, made on first use and removed when the program ends
// (KDR_BENCH_KEEP=1 keeps them). KDR_BENCH_DIR chooses the scratch folder: the figures of the
// writes depend on the file system under it.
class Installation {
public:
    // `broken` as EngineOptions::broken: at 0 or more, every file the health check looks for
    // is there, then that many problems of every kind.
    static const Installation& For(int chars, int broken = -1);
    ~Installation();

    const GeneratedEngine& Engine() const { return m_engine; }
    // MugenPath and StartPath: the folder with its separator.
    const std::string& Folder() const { return m_engine.engineFolder; }
    std::string File(const std::string& relative) const { return Folder() + relative; }

private:
    Installation(int chars, int broken);

    std::filesystem::path m_root;
    GeneratedEngine m_engine;
};

// The workspace as the start-up has it before ReloadAll: kdr.ini's settings and packs read.
Workspace StartedWorkspace(const Installation& in);
// The same, set to read the roster alone: no screenpack, data/select.def.
Workspace RosterWorkspace(const Installation& in);
// The same with the roster read.
Workspace ReadRoster(const Installation& in);

// The physical baselines. A sized read of the whole file.
std::string ReadBytes(const std::string& path);
// The physical baseline of the character scans: list chars/ and each character's folder, and
// read every .def's bytes.
void ReadEveryCharDef(const std::filesystem::path& chars);
// The file read line by line, each line a string of its own.
std::vector<std::string> ReadLines(const std::string& path);
// Written to a temporary file beside it, flushed to the disk and renamed over it, folder
// flushed: the least that a write which never tears the file can do.
void WriteAndRename(const std::string& path, const std::string& bytes);

double Median(std::vector<double> v);

// Leaves the processor's caches holding none of the benchmark's data, as a button press finds
// the table after the other work of the program: writes and reads a buffer larger than the
// caches of common processors.
void EvictCaches();

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Runs `base` and `op` in every iteration, in alternating order so that neither always finds
// the caches as the other left them; `prepare` runs untimed before each of them. The
// iteration time is the operation's; the counters give both medians and their ratio.
template <class Base, class Op, class Prepare>
void Paired(benchmark::State& state, Base base, Op op, Prepare prepare) {
    std::vector<double> opTimes, baseTimes;
    bool baseFirst = true;
    try {
        for (auto _ : state) {
            double b = 0, o = 0;
            for (int turn = 0; turn < 2; ++turn) {
                const bool runBase = (turn == 0) == baseFirst;
                prepare();
                const auto t0 = Clock::now();
                if (runBase)
                    base();
                else
                    op();
                (runBase ? b : o) = Seconds(Clock::now() - t0);
            }
            baseFirst = !baseFirst;
            baseTimes.push_back(b);
            opTimes.push_back(o);
            state.SetIterationTime(o);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const double opMedian = Median(opTimes), baseMedian = Median(baseTimes);
    state.counters["op_ms"] = opMedian * 1e3;
    state.counters["base_ms"] = baseMedian * 1e3;
    state.counters["ratio"] = baseMedian > 0 ? opMedian / baseMedian : 0;
}

template <class Base, class Op>
void Paired(benchmark::State& state, Base base, Op op) {
    Paired(state, base, op, [] {});
}

// An operation with a limit of its own instead of a baseline: `prepare` runs untimed before
// each run of `op`; the counters give the median and the limit in milliseconds.
template <class Prepare, class Op>
void Timed(benchmark::State& state, Prepare prepare, Op op, double limitMs) {
    std::vector<double> times;
    try {
        for (auto _ : state) {
            prepare();
            const auto t0 = Clock::now();
            op();
            times.push_back(Seconds(Clock::now() - t0));
            state.SetIterationTime(times.back());
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["op_ms"] = Median(times) * 1e3;
    state.counters["limit_ms"] = limitMs;
}

}  // namespace kdr::bench

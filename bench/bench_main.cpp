// kdr_bench: the tool's operations on large generated installations, each measured next to its
// physical baseline (the plain reading or writing of the same bytes) in the same run. Every
// iteration runs the baseline and the operation back to back, so that both see the same state
// of the disk and its caches; the reported time is the operation's, and the counters give the
// medians of both and their ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "app/settings.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "bench/engine_generator.h"
#include "cli/dump.h"
#include "deffile/ini_document.h"
#include "deffile/ini_file.h"
#include "platform/fs.h"

namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------------------------
// Installations

// One generated installation per size, made on first use and removed when the program ends
// (KDR_BENCH_KEEP=1 keeps them). KDR_BENCH_DIR chooses the scratch folder: the figures of the
// writes depend on the file system under it.
class Installation {
public:
    static const Installation& For(int chars) {
        static std::map<int, std::unique_ptr<Installation>> made;
        auto& slot = made[chars];
        if (!slot)
            slot.reset(new Installation(chars));
        return *slot;
    }

    ~Installation() {
        const char* keep = std::getenv("KDR_BENCH_KEEP");
        if (keep && std::string(keep) == "1")
            return;
        std::error_code ec;
        stdfs::remove_all(m_root, ec);
    }

    const kdr::bench::GeneratedEngine& Engine() const { return m_engine; }
    // MugenPath and StartPath: the folder with its separator.
    const std::string& Folder() const { return m_engine.engineFolder; }
    std::string File(const std::string& relative) const { return Folder() + relative; }

private:
    explicit Installation(int chars) {
        const char* base = std::getenv("KDR_BENCH_DIR");
        const stdfs::path parent = base ? stdfs::path(base) : stdfs::temp_directory_path();
        const auto stamp = Clock::now().time_since_epoch().count();
        m_root = parent / ("kdr-bench-" + std::to_string(chars) + "-" + std::to_string(stamp));
        kdr::bench::EngineOptions options;
        options.chars = chars;
        options.seed = 20010414;
        m_engine = kdr::bench::GenerateEngine(m_root, options);
    }

    stdfs::path m_root;
    kdr::bench::GeneratedEngine m_engine;
};

// The workspace as the start-up has it before ReloadAll: kdr.ini's settings and packs read.
kdr::Workspace StartedWorkspace(const Installation& in) {
    kdr::Workspace ws;
    kdr::ReadStartupSettings(ws, in.Folder());
    kdr::ReadStartupPacks(ws);
    return ws;
}

// ---------------------------------------------------------------------------------------------
// Physical baselines

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    in.seekg(0, std::ios::end);
    bytes.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Written to a temporary file beside it, flushed to the disk and renamed over it, folder
// flushed: the least that a write which never tears the file can do.
void WriteAndRename(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".bench-tmp";
#ifdef _WIN32
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::error_code ec;
    stdfs::rename(temp, path, ec);
#else
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), path.c_str());
    const std::string folder = stdfs::path(path).parent_path().string();
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
#endif
}

// ---------------------------------------------------------------------------------------------
// Measuring

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Runs `base` and `op` in every iteration, in alternating order so that neither always finds
// the caches as the other left them. The iteration time is the operation's.
template <class Base, class Op>
void Paired(benchmark::State& state, Base base, Op op) {
    std::vector<double> opTimes, baseTimes;
    bool baseFirst = true;
    try {
        for (auto _ : state) {
            double b = 0, o = 0;
            for (int turn = 0; turn < 2; ++turn) {
                const bool runBase = (turn == 0) == baseFirst;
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

// ---------------------------------------------------------------------------------------------
// Benchmarks

// ReloadAll: the four readers, backups present (the generator writes them), against reading the
// four files' bytes once.
void BM_ReloadAll(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    kdr::Workspace ws = StartedWorkspace(in);
    std::vector<std::string> files;
    for (const std::string& f : kdr::bench::EngineFiles()) {
        files.push_back(in.File(f));
    }
    Paired(
        state,
        [&] {
            for (const std::string& f : files) {
                benchmark::DoNotOptimize(ReadBytes(f));
            }
        },
        [&] { kdr::ReloadAll(ws); });
}

// SaveAll: the four writers and kdr.ini, against writing the same bytes to temporary files and
// renaming them over the old ones.
void BM_SaveAll(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    kdr::Workspace ws = StartedWorkspace(in);
    try {
        kdr::ReloadAll(ws);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& f : kdr::bench::EngineFiles()) {
        files.emplace_back(in.File(f), ReadBytes(in.File(f)));
    }
    files.emplace_back(in.File("kdr.ini"), ReadBytes(in.File("kdr.ini")));
    Paired(
        state,
        [&] {
            for (const auto& [path, bytes] : files) {
                WriteAndRename(path, bytes);
            }
        },
        [&] { kdr::SaveAll(ws); });
}

// One reading pass over the 300 KB system.def: load and parse it once, look up its 171 keys.
void BM_SystemDefParseAndLookUp(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    const std::string path = in.File("data/system.def");
    const auto& keys = kdr::bench::SystemDefKeys();
    Paired(
        state, [&] { benchmark::DoNotOptimize(ReadBytes(path)); },
        [&] {
            const kdr::IniDocument doc = kdr::IniFile(path).Load();
            for (const kdr::bench::KeyRef& k : keys) {
                benchmark::DoNotOptimize(doc.ReadText(k.section, k.key, ""));
            }
        });
}

// The platform layer's read of the same file, which every IniFile::Load goes through.
void BM_SystemDefFsRead(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    const std::string path = in.File("data/system.def");
    Paired(
        state, [&] { benchmark::DoNotOptimize(ReadBytes(path)); },
        [&] { benchmark::DoNotOptimize(kdr::fs::TryReadFile(path)); });
}

// Reading and parsing without the look-ups, to tell their shares apart.
void BM_SystemDefParse(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    const std::string path = in.File("data/system.def");
    Paired(
        state, [&] { benchmark::DoNotOptimize(ReadBytes(path)); },
        [&] { benchmark::DoNotOptimize(kdr::IniFile(path).Load()); });
}

// The same 171 keys through IniFile::ReadText, which reads and parses the file afresh for every
// key: what a reader costs that does not hold one parsed view for its pass.
void BM_SystemDefReadTextPerKey(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    const std::string path = in.File("data/system.def");
    const auto& keys = kdr::bench::SystemDefKeys();
    const kdr::IniFile file(path);
    Paired(
        state, [&] { benchmark::DoNotOptimize(ReadBytes(path)); },
        [&] {
            for (const kdr::bench::KeyRef& k : keys) {
                benchmark::DoNotOptimize(file.ReadText(k.section, k.key, ""));
            }
        });
}

// One writing pass over system.def: load, write the 171 keys with their values, store once.
void BM_SystemDefWritePass(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    const std::string path = in.File("data/system.def");
    const auto& keys = kdr::bench::SystemDefKeys();
    kdr::IniFile file(path);
    std::vector<std::string> values;
    {
        const kdr::IniDocument doc = file.Load();
        for (const kdr::bench::KeyRef& k : keys) {
            values.push_back(doc.ReadText(k.section, k.key, ""));
        }
    }
    const std::string bytes = ReadBytes(path);
    Paired(
        state, [&] { WriteAndRename(path, bytes); },
        [&] {
            kdr::IniDocument doc = file.Load();
            for (std::size_t i = 0; i < keys.size(); ++i) {
                doc.WriteText(keys[i].section, keys[i].key, values[i]);
            }
            file.Store(doc);
        });
}

// kdr.ini with the 40 screenpacks, against writing its bytes and renaming them.
void BM_WriteSettings(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    const kdr::Workspace ws = StartedWorkspace(in);
    const std::string path = in.File("kdr.ini");
    kdr::WriteSettings(ws);  // the file as the tool writes it, so both sides write equal bytes
    const std::string bytes = ReadBytes(path);
    state.counters["packs"] = static_cast<double>(ws.packs.rows.size());
    Paired(
        state, [&] { WriteAndRename(path, bytes); }, [&] { kdr::WriteSettings(ws); });
}

// The reading that the automatic search of characters does: list chars\, read [Info] name and
// displayname of every candidate .def from one parsed view, against listing the folders and
// reading each .def's bytes.
void BM_CharInfoScan(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    const std::string chars = in.File("chars") + kdr::fs::Separator();
    Paired(
        state,
        [&] {
            std::error_code ec;
            for (const auto& entry : stdfs::directory_iterator(in.File("chars"), ec)) {
                const std::string name = entry.path().filename().string();
                benchmark::DoNotOptimize(ReadBytes((entry.path() / (name + ".def")).string()));
            }
        },
        [&] {
            for (const std::string& folder : kdr::fs::ListFolders(chars, "*.*")) {
                const std::string def = chars + folder + kdr::fs::Separator() + folder + ".def";
                if (!kdr::fs::FileExists(def))
                    continue;
                const kdr::IniDocument doc = kdr::IniFile(def).Load();
                benchmark::DoNotOptimize(doc.ReadText("Info", "name", "erro"));
                benchmark::DoNotOptimize(doc.ReadText("Info", "displayname", "erro"));
            }
        });
}

// Fixed iteration counts: the time that Google Benchmark would otherwise aim for is the
// operation's alone, and an operation far faster than its baseline (a reader not yet built)
// would make it run the baseline a million times. The medians need a few dozen samples.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);
}
void OneSize(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReloadAll)->Apply(Sizes)->Iterations(30);
BENCHMARK(BM_SaveAll)->Apply(Sizes)->Iterations(20);
BENCHMARK(BM_SystemDefParseAndLookUp)->Apply(OneSize)->Iterations(50);
BENCHMARK(BM_SystemDefFsRead)->Apply(OneSize)->Iterations(50);
BENCHMARK(BM_SystemDefParse)->Apply(OneSize)->Iterations(50);
BENCHMARK(BM_SystemDefReadTextPerKey)->Apply(OneSize)->Iterations(5);
BENCHMARK(BM_SystemDefWritePass)->Apply(OneSize)->Iterations(20);
BENCHMARK(BM_WriteSettings)->Apply(OneSize)->Iterations(30);
BENCHMARK(BM_CharInfoScan)->Apply(Sizes)->Iterations(5);

// ---------------------------------------------------------------------------------------------
// Report

// The ratio targets that the tool holds itself to; rows without one are parts of an operation.
std::optional<double> Target(const std::string& name) {
    if (name == "BM_ReloadAll" || name == "BM_SaveAll")
        return 5.0;
    return std::nullopt;
}

// The console report, followed by one line per benchmark with its ratio: the median over the
// repetitions when there were several, else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string built, bool complete, bool color)
        : ConsoleReporter(color ? OO_ColorTabular : OO_Tabular),
          m_built(std::move(built)),
          m_complete(complete) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred) {
                m_rows.push_back({run.run_name.function_name, run.run_name.args, 0, 0, 0,
                                  run.error_message, false});
                continue;
            }
            if (!median && run.run_type != Run::RT_Iteration)
                continue;
            const auto ratio = run.counters.find("ratio");
            if (ratio == run.counters.end())
                continue;
            Row row{run.run_name.function_name,
                    run.run_name.args,
                    run.counters.at("op_ms").value,
                    run.counters.at("base_ms").value,
                    ratio->second.value,
                    {},
                    median};
            // A median row replaces the single repetitions of the same benchmark.
            std::erase_if(m_rows, [&](const Row& r) {
                return r.name == row.name && r.args == row.args && !r.median;
            });
            m_rows.push_back(row);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        out << "\nRatios to the physical baseline (" << m_built << ")\n";
        char line[256];
        std::snprintf(line, sizeof line, "  %-28s %7s %12s %12s %9s  %s\n", "operation", "N",
                      "median ms", "baseline ms", "ratio", "target");
        out << line;
        for (const Row& r : m_rows) {
            const std::string name = r.name.rfind("BM_", 0) == 0 ? r.name.substr(3) : r.name;
            if (!r.error.empty()) {
                out << "  " << name << "/" << r.args << ": failed: " << r.error << "\n";
                continue;
            }
            std::string target = "-";
            if (const auto t = Target(r.name)) {
                std::ostringstream s;
                s << "<= " << *t << "x ";
                if (!m_complete)
                    s << "(not judged: readers missing)";
                else
                    s << (r.ratio <= *t ? "met" : "MISSED");
                target = s.str();
            }
            std::snprintf(line, sizeof line, "  %-28s %7s %12.3f %12.3f %9.2f  %s\n", name.c_str(),
                          r.args.c_str(), r.op, r.base, r.ratio, target.c_str());
            out << line;
        }
    }

private:
    struct Row {
        std::string name, args;
        double op, base, ratio;
        std::string error;
        bool median;
    };
    std::string m_built;
    bool m_complete;
    std::vector<Row> m_rows;
};

// Which engine readers this build has, from the parts of kdr's dump that their subsystems add:
// until a reader exists, ReloadAll and SaveAll do not run it, and their ratios say so.
std::pair<std::string, bool> BuiltReaders() {
    const nlohmann::ordered_json dump = kdr::DumpWorkspace(kdr::Workspace{}, std::nullopt);
    std::string list;
    bool complete = true;
    for (const char* part : {"config", "motif", "roster", "fight"}) {
        if (dump.contains(part))
            list += std::string(list.empty() ? "" : ", ") + part;
        else
            complete = false;
    }
    return {"readers and writers in this build: " + (list.empty() ? "none yet" : list), complete};
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const auto [built, complete] = BuiltReaders();
#ifdef _WIN32
    const bool color = false;
#else
    const bool color = ::isatty(STDOUT_FILENO) != 0;
#endif
    RatioReporter reporter(built, complete, color);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

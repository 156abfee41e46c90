// kdr_bench: the tool's operations on large generated installations, each measured next to its
// physical baseline (the plain reading or writing of the same bytes) in the same run, or, where
// there is none, against a limit of its own. Every iteration runs the baseline and the
// operation back to back, so that both see the same state of the disk and its caches; the
// reported time is the operation's, and the counters give the medians of both and their ratio.
// The roster's and the preview's benchmarks are in roster_targets.cpp and motif_targets.cpp.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "app/settings.h"
#include "app/workspace.h"
#include "bench/bench_support.h"
#include "cli/dump.h"
#include "deffile/ini_document.h"
#include "deffile/ini_file.h"
#include "platform/fs.h"

namespace {

namespace stdfs = std::filesystem;
using kdr::bench::Installation;
using kdr::bench::Paired;
using kdr::bench::ReadBytes;
using kdr::bench::StartedWorkspace;
using kdr::bench::WriteAndRename;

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
// ReloadAll and SaveAll are judged only once every reader and writer is in the build.
std::optional<double> Target(const std::string& name) {
    static const std::map<std::string, double> targets = {
        {"BM_ReloadAll", 5.0},      {"BM_SaveAll", 5.0},         {"BM_ReadSelectDef", 3.0},
        {"BM_WriteSelectDef", 3.0}, {"BM_AutoSearchChars", 2.0}, {"BM_SortRows", 1.5},
    };
    const auto found = targets.find(name);
    return found == targets.end() ? std::nullopt : std::optional<double>(found->second);
}

// The console report, followed by one line per benchmark with its ratio or its limit: the
// median over the repetitions when there were several, else the one run.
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
            Row row;
            row.name = run.run_name.function_name;
            row.args = run.run_name.args;
            if (run.error_occurred) {
                row.error = run.error_message;
                m_rows.push_back(row);
                continue;
            }
            if (!median && run.run_type != Run::RT_Iteration)
                continue;
            const auto counter = [&](const char* name) -> std::optional<double> {
                const auto found = run.counters.find(name);
                if (found == run.counters.end())
                    return std::nullopt;
                return found->second.value;
            };
            const auto op = counter("op_ms");
            if (!op)
                continue;
            row.op = *op;
            row.base = counter("base_ms");
            row.ratio = counter("ratio");
            row.limit = counter("limit_ms");
            row.median = median;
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
        std::snprintf(line, sizeof line, "  %-34s %9s %12s %12s %9s  %s\n", "operation", "N",
                      "median ms", "baseline ms", "ratio", "target");
        out << line;
        for (const Row& r : m_rows) {
            const std::string name = r.name.rfind("BM_", 0) == 0 ? r.name.substr(3) : r.name;
            if (!r.error.empty()) {
                out << "  " << name << "/" << r.args << ": failed: " << r.error << "\n";
                continue;
            }
            std::ostringstream target;
            if (r.limit) {
                target << "<= " << *r.limit << " ms " << (r.op <= *r.limit ? "met" : "MISSED");
            } else if (const auto t = Target(r.name); t && r.ratio) {
                target << "<= " << *t << "x ";
                const bool chain = r.name == "BM_ReloadAll" || r.name == "BM_SaveAll";
                if (chain && !m_complete)
                    target << "(not judged: readers missing)";
                else
                    target << (*r.ratio <= *t ? "met" : "MISSED");
            } else {
                target << "-";
            }
            const std::string base = r.base ? Fixed(*r.base, 3) : "-";
            const std::string ratio = r.ratio ? Fixed(*r.ratio, 2) : "-";
            std::snprintf(line, sizeof line, "  %-34s %9s %12.3f %12s %9s  %s\n", name.c_str(),
                          r.args.c_str(), r.op, base.c_str(), ratio.c_str(), target.str().c_str());
            out << line;
        }
    }

private:
    struct Row {
        std::string name, args;
        double op = 0;
        std::optional<double> base, ratio, limit;
        std::string error;
        bool median = false;
    };

    static std::string Fixed(double value, int decimals) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        return text;
    }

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

// kdr_bench: the tool's operations on large generated installations, each measured next to its
// physical baseline (the plain reading or writing of the same bytes) in the same run, or, where
// there is none, against a limit of its own. Every iteration runs the baseline and the
// operation back to back, so that both see the same state of the disk and its caches; the
// reported time is the operation's, and the counters give the medians of both and their ratio.
// The roster's and the preview's benchmarks are in roster_targets.cpp and motif_targets.cpp.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "app/workspace.h"
#include "bench/bench_report.h"
#include "bench/bench_support.h"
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
// four files' bytes once. Held to 10 ms.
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
    state.counters["limit_ms"] = 50;
}

// SaveAll after an edit of the roster (a file nothing changed is not written, so each save
// changes the first row's name, back and forth), against writing the four files and kdr.ini to
// temporary files, flushed, and renaming them over the old ones. Held to 50 ms.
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
    const std::string named = ws.roster.chars.front().name;
    Paired(
        state,
        [&] {
            for (const auto& [path, bytes] : files) {
                WriteAndRename(path, bytes);
            }
        },
        [&] {
            std::string& name = ws.roster.chars.front().name;
            name = name == named ? named + "!" : named;
            kdr::SaveAll(ws);
        });
    state.counters["limit_ms"] = 50;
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

// The reading pass as the system.def reader makes it: only the thirteen sections of the 171 keys
// are taken in, then the keys are looked up.
void BM_SystemDefSectionsAndLookUp(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    const std::string path = in.File("data/system.def");
    const auto& keys = kdr::bench::SystemDefKeys();
    std::vector<std::string_view> sections;
    for (const kdr::bench::KeyRef& k : keys) {
        if (std::find(sections.begin(), sections.end(), k.section) == sections.end()) {
            sections.emplace_back(k.section);
        }
    }
    Paired(
        state, [&] { benchmark::DoNotOptimize(ReadBytes(path)); },
        [&] {
            const kdr::IniDocument doc = kdr::IniFile(path).LoadSections(sections);
            for (const kdr::bench::KeyRef& k : keys) {
                benchmark::DoNotOptimize(doc.ReadText(k.section, k.key, ""));
            }
        });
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
    kdr::Workspace ws = StartedWorkspace(in);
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
    b->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
}
void OneSize(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReloadAll)->Apply(Sizes)->Iterations(30);
BENCHMARK(BM_SaveAll)->Apply(Sizes)->Iterations(20);
BENCHMARK(BM_SystemDefParseAndLookUp)->Apply(OneSize)->Iterations(50);
BENCHMARK(BM_SystemDefFsRead)->Apply(OneSize)->Iterations(50);
BENCHMARK(BM_SystemDefParse)->Apply(OneSize)->Iterations(50);
BENCHMARK(BM_SystemDefSectionsAndLookUp)->Apply(OneSize)->Iterations(50);
BENCHMARK(BM_SystemDefReadTextPerKey)->Apply(OneSize)->Iterations(5);
BENCHMARK(BM_SystemDefWritePass)->Apply(OneSize)->Iterations(20);
BENCHMARK(BM_WriteSettings)->Apply(OneSize)->Iterations(30);
BENCHMARK(BM_CharInfoScan)->Apply(Sizes)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return kdr::bench::RunBenchmarks(argc, argv);
}

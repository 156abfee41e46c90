// Zipped characters against the same characters in folders: `kdr search chars` (the automatic
// search's candidates) and `kdr check` (the whole health check) on an installation of 1,000
// characters, each read from chars/<name>.zip in one and from chars/<name>/ in the other. The
// target: the zipped figure at most 2x the folder one. The ratio printed is zipped / folders.

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/health_input.h"
#include "archive/archive_stream.h"
#include "bench/bench_support.h"
#include "engine/engine_files.h"
#include "health/health_check.h"
#include "roster/auto_search.h"
#include "roster/select_def.h"

namespace kdr::bench {
namespace {

namespace stdfs = std::filesystem;

constexpr int kChars = 1000;

// chars/<folder>/ written into chars/<folder>.zip, its files in a folder of the same name
// inside (as downloads hold them), deflated.
void ZipFolder(const stdfs::path& folder) {
    const stdfs::path zip = folder.string() + ".zip";
    struct archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    if (archive_write_open_filename(a, zip.string().c_str()) != ARCHIVE_OK)
        throw std::runtime_error("cannot write " + zip.string());
    for (const auto& e : stdfs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file())
            continue;
        const std::string bytes = ReadBytes(e.path().string());
        const std::string name =
            (folder.filename() / e.path().lexically_relative(folder)).generic_string();
        struct archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
        archive_write_header(a, entry);
        archive_write_data(a, bytes.data(), bytes.size());
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
}

// The same installation twice: as generated, and with every character zipped and every row
// naming its archive ("kfm" as "kfm.zip", "kfm/other.def" as "kfm.zip:other.def").
struct Pair {
    const Installation& folders;
    std::string zipped;  // its engine folder, ending in the separator
    stdfs::path root;

    Pair() : folders(Installation::For(kChars, 0)) {
        root = stdfs::path(folders.Folder()).parent_path().string() + "-zipped";
        stdfs::remove_all(root);
        stdfs::copy(folders.Folder(), root, stdfs::copy_options::recursive);
        zipped = (root / "").string();
        for (const auto& e : stdfs::directory_iterator(root / "chars")) {
            if (e.is_directory()) {
                ZipFolder(e.path());
                stdfs::remove_all(e.path());
            }
        }
        Workspace ws = Started(zipped);
        ReloadAll(ws);
        for (CharRow& row : ws.roster.chars) {
            if (IsRosterMarker(row.def))
                continue;
            std::string path = CharDefPath(row.def);  // chars/<folder>/<file>.def
            std::replace(path.begin(), path.end(), '\\', '/');
            const std::size_t slash = path.find('/', 6);
            const std::string folder = path.substr(6, slash - 6);
            const std::string file = path.substr(slash + 1);
            row.def = folder + ".zip" + (file == folder + ".def" ? "" : ":" + file);
        }
        WriteSelectDef(ws.state, ws.roster);
    }
    ~Pair() {
        const char* keep = std::getenv("KDR_BENCH_KEEP");
        if (!(keep && std::string(keep) == "1"))
            stdfs::remove_all(root);
    }
    Workspace Started(const std::string& folder) const {
        Workspace ws = StartedWorkspace(folders);
        ws.state.MugenPath = folder;
        ws.state.StartPath = folder;
        ws.options.Backup = false;
        return ws;
    }
    static const Pair& Get() {
        static const Pair pair;
        return pair;
    }
};

void BM_SearchCharsZipped(benchmark::State& state) {
    const Pair& pair = Pair::Get();
    Workspace folders = pair.Started(pair.folders.Folder());
    Workspace zipped = pair.Started(pair.zipped);
    ReloadAll(folders);
    ReloadAll(zipped);
    std::size_t found = 0, foundZipped = 0;
    Paired(
        state,
        [&] {
            found = SearchCandidates(SearchMode::Characters, folders.state.MugenPath, {}, false)
                        .items.size();
        },
        [&] {
            foundZipped =
                SearchCandidates(SearchMode::Characters, zipped.state.MugenPath, {}, false)
                    .items.size();
        });
    state.counters["candidates"] = static_cast<double>(found);
    state.counters["candidates_zipped"] = static_cast<double>(foundZipped);
    if (found != foundZipped)
        state.SkipWithError("the zipped installation lists other candidates");
}

void BM_CheckZipped(benchmark::State& state) {
    const Pair& pair = Pair::Get();
    std::size_t problems = 0, problemsZipped = 0;
    Paired(
        state,
        [&] {
            Workspace ws = pair.Started(pair.folders.Folder());
            ReloadAll(ws);
            problems = CheckInstallation(HealthInputOf(ws)).size();
        },
        [&] {
            Workspace ws = pair.Started(pair.zipped);
            ReloadAll(ws);
            problemsZipped = CheckInstallation(HealthInputOf(ws)).size();
        });
    state.counters["problems"] = static_cast<double>(problems);
    state.counters["problems_zipped"] = static_cast<double>(problemsZipped);
}

BENCHMARK(BM_SearchCharsZipped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CheckZipped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kdr::bench

int main(int argc, char** argv) {
    // As kdr and kodrane start.
    kdr::archive::PrepareProcess();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

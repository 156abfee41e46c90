// Sprite files made to cost time and memory, as a downloaded character may bring them: each
// portrait request (the window's, through the portrait cache, decoded afresh) against 50 ms and
// 64 MB of memory beyond the picture itself; and the health check of 2,000 characters whose
// portraits are 2048 x 2048 against listing their folders and reading their .def files (2x).
//
// Its own program: the peak memory of a request is the growth of the process's resident set
// while it runs (the kernel's peak, reset before each request), which holds only when every
// large block goes back to the system when freed, as set at the start.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/sprite_writer.h"
#include "app/health_input.h"
#include "health/health_check.h"
#include "portrait/portrait_cache.h"

namespace kdr::bench {
namespace {

namespace stdfs = std::filesystem;
namespace sw = sprite_writer;

void Set16(std::string& f, std::size_t at, unsigned v) {
    f[at] = static_cast<char>(v & 0xFF);
    f[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Set32(std::string& f, std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 4; ++i)
        f[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

constexpr std::uint64_t kSparse = std::uint64_t{4} << 30;  // 4 GB declared, a few KB stored

sw::Picture Solid(int w, int h, std::uint8_t v) {
    return {w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, v)};
}

// A picture of every index below 32 in a pattern no coding shortens much.
sw::Picture Busy(int w, int h) {
    sw::Picture p{w, h, {}};
    p.indexes.resize(static_cast<std::size_t>(w) * h);
    std::uint32_t x = 12345;
    for (auto& i : p.indexes) {
        x = x * 1103515245u + 12345u;
        i = static_cast<std::uint8_t>((x >> 16) & 31);
    }
    return p;
}

struct Hostile {
    const char* name;
    std::string bytes;
    std::uint64_t size;  // the file is made this long, sparse past its bytes
};

std::vector<Hostile> MakeHostile() {
    std::vector<Hostile> out;
    sw::V1Sprite one;
    one.group = 1;
    one.picture = Solid(2, 2, 1);
    sw::V1Sprite linked = one;
    linked.image = 1;
    linked.link = 0;

    std::string loop = sw::WriteSffV1({one, linked});
    Set32(loop, 20, 0xFFFFFFFFu);
    const std::size_t second = loop.size() - 32;
    Set32(loop, second, 512);
    out.push_back({"v1 header list that loops", loop, kSparse});

    std::string chain = sw::WriteSffV1({one});
    Set32(chain, 20, 0xFFFFFFFFu);
    Set32(chain, 512, chain.size());
    for (int i = 0; i < 100000; ++i) {
        std::string h(32, '\0');
        Set32(h, 0, chain.size() + 32);
        Set16(h, 12, 1);
        Set16(h, 14, static_cast<unsigned>(i + 1));
        chain += h;
    }
    Set32(chain, chain.size() - 32, 0);
    out.push_back({"v1 100,000 headers, no portrait", chain, chain.size()});

    sw::V1Sprite face;
    face.group = 9000;
    face.picture = Busy(2048, 2048);
    face.palette = sw::FacePalette(1);
    std::string large = sw::WriteSffV1({face});
    Set32(large, 512 + 4, 0xFFFFFFF0u);
    out.push_back({"v1 2048x2048 PCX, data to a sparse end", large, kSparse});

    out.push_back({"v2 link into a loop of zero-length sprites",
                   sw::V2ByHand({sw::V2Node(9000, 0, 2, 2, 1, 0, 0), sw::V2Node(1, 0, 2, 2, 0, 0, 0)},
                      (kSparse - 600) / 28, {}, 0, kSparse),
                   kSparse});
    out.push_back({"v2 palette chain that loops",
                   sw::V2ByHand({sw::V2Node(9000, 0, 2, 2, 0, 0, 8)}, 1, {sw::V2PaletteNode(1, 0), sw::V2PaletteNode(0, 0)},
                      (kSparse - 600) / 16, kSparse),
                   kSparse});
    out.push_back({"v2 150 million empty sprites", sw::V2ByHand({}, (kSparse - 600) / 28, {}, 0, kSparse),
                   kSparse});
    out.push_back({"v2 2048x2048 RLE8, 4 GB of data",
                   sw::V2ByHand({sw::V2Node(9000, 0, 2048, 2048, 0, sw::kRle8, 0xFFFF0000u)}, 1,
                      {sw::V2PaletteNode(0, 1024)}, 1, kSparse),
                   kSparse});
    out.push_back({"v2 4096x4096 raw (refused)",
                   sw::V2ByHand({sw::V2Node(9000, 0, 4096, 4096, 0, sw::kRaw, 0xFFFF0000u)}, 1,
                      {sw::V2PaletteNode(0, 1024)}, 1, kSparse),
                   kSparse});
    for (const int format : {sw::kLz5, sw::kPng32}) {
        std::vector<sw::V2Sprite> sprites(1);
        sprites[0].group = 9000;
        sprites[0].picture = Busy(2048, 2048);
        sprites[0].format = format;
        std::vector<sw::V2Palette> palettes(1);
        palettes[0].colours = sw::FacePalette(2);
        out.push_back({format == sw::kLz5 ? "v2 2048x2048 LZ5, every pixel coded"
                                          : "v2 2048x2048 PNG 32 bits, every pixel coded",
                       sw::WriteSffV2(sprites, palettes), 0});
    }
    return out;
}

// A folder of characters, one for each hostile file.
class HostileFolder {
public:
    static const HostileFolder& Get() {
        static HostileFolder folder;
        return folder;
    }
    ~HostileFolder() {
        std::error_code ec;
        stdfs::remove_all(m_root, ec);
    }
    std::string Path() const { return m_root.string() + "/"; }
    const std::vector<Hostile>& Files() const { return m_files; }

private:
    HostileFolder() : m_files(MakeHostile()) {
        const char* base = std::getenv("KDR_BENCH_DIR");
        m_root = (base ? stdfs::path(base) : stdfs::temp_directory_path()) /
                 ("kdr-hostile-" + std::to_string(Clock::now().time_since_epoch().count()));
        for (std::size_t i = 0; i < m_files.size(); ++i) {
            const stdfs::path folder = m_root / "chars" / ("c" + std::to_string(i));
            stdfs::create_directories(folder);
            std::ofstream(folder / ("c" + std::to_string(i) + ".def"))
                << "[Files]\r\nsprite = c.sff\r\n";
            const stdfs::path sff = folder / "c.sff";
            std::ofstream(sff, std::ios::binary) << m_files[i].bytes;
            if (m_files[i].size > m_files[i].bytes.size())
                stdfs::resize_file(sff, m_files[i].size);
        }
    }
    stdfs::path m_root;
    std::vector<Hostile> m_files;
};

// The kernel's peak resident set since the last reset, and the resident set now, in bytes.
std::uint64_t StatusField(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stoull(line.substr(std::string(field).size())) * 1024;
    }
    return 0;
}
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_HostileSpriteRequest(benchmark::State& state) {
    const HostileFolder& folder = HostileFolder::Get();
    const auto i = static_cast<std::size_t>(state.range(0));
    const std::string def = "c" + std::to_string(i);
    PortraitCache cache;
    std::vector<double> peaks;
    std::string problem;
    int width = 0;
    Timed(
        state,
        [&] {
            cache.Clear();
            ResetPeak();
        },
        [&] {
            const std::uint64_t before = StatusField("VmRSS:");
            const Portrait p = cache.Get(folder.Path(), def, PortraitSize::Small);
            peaks.push_back(static_cast<double>(StatusField("VmHWM:") - before) / (1 << 20));
            problem = p.problem;
            width = p.width;
        },
        50.0);
    state.counters["peak_MB"] = Median(peaks);
    state.counters["picture_MB"] = static_cast<double>(width) * width * 4 / (1 << 20);
    state.counters["limit_MB"] = 64;
    state.SetLabel(std::string(folder.Files()[i].name) + (problem.empty() ? ": shown" : ": " + problem));
}

// 2,000 characters whose two portraits are 2048 x 2048 (one sprite file, linked into every
// character's folder): the whole check against listing and reading.
void BM_HealthCheckLargePortraits(benchmark::State& state) {
    const Installation& in = Installation::For(2000, 0);
    std::vector<sw::V2Sprite> sprites(2);
    sprites[0].group = sprites[1].group = 9000;
    sprites[1].image = 1;
    sprites[0].picture = sprites[1].picture = Busy(2048, 2048);
    sprites[0].format = sprites[1].format = sw::kLz5;
    std::vector<sw::V2Palette> palettes(1);
    const stdfs::path large = in.File("large.sff");
    std::ofstream(large, std::ios::binary) << sw::WriteSffV2(sprites, palettes);
    for (const GeneratedChar& c : in.Engine().chars) {
        const stdfs::path sff = in.File("chars/" + c.folder + "/" + c.folder + ".sff");
        stdfs::remove(sff);
        stdfs::create_hard_link(large, sff);
    }
    Workspace ws = StartedWorkspace(in);
    ws.options.Backup = false;
    ReloadAll(ws);
    const stdfs::path chars = in.File("chars");
    std::size_t problems = 0;
    Paired(
        state, [&] { ReadEveryCharDef(chars); },
        [&] { problems = CheckInstallation(HealthInputOf(ws)).size(); });
    state.counters["problems"] = static_cast<double>(problems);
    state.counters["target_ratio"] = 2;
}

BENCHMARK(BM_HostileSpriteRequest)
    ->DenseRange(0, 9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_HealthCheckLargePortraits)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace kdr::bench

int main(int argc, char** argv) {
    // Every block of 64 KB or more is mapped on its own and given back when freed, so that the
    // resident set's growth during a request is what that request made.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

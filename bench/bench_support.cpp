/*
 * Makes the generated installations, opens workspaces over them and does the plain file reads and
 * writes that the benchmarks time as baselines. The workspace helpers build on one another, from
 * the start-up settings to a roster that has been read. Benchmarks that ask for the same
 * installation share one folder on disk, so what one writes there the next one reads.
 */
#include "bench/bench_support.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "app/startup.h"
#include "roster/select_def.h"

namespace kdr::bench {

namespace stdfs = std::filesystem;

const Installation& Installation::For(int chars, int broken) {
    // Keyed by both numbers, so For(1000) and For(1000, 0) get separate folders. The map owns the
    // installations until the program ends; a constructor that throws leaves its slot empty, and
    // the next call tries again.
    static std::map<std::pair<int, int>, std::unique_ptr<Installation>> made;
    auto& slot = made[{chars, broken}];
    if (!slot)
        slot.reset(new Installation(chars, broken));
    return *slot;
}

Installation::Installation(int chars, int broken) {
    const char* base = std::getenv("KDR_BENCH_DIR");
    const stdfs::path parent = base ? stdfs::path(base) : stdfs::temp_directory_path();
    const auto stamp = Clock::now().time_since_epoch().count();
    m_root = parent / ("kdr-bench-" + std::to_string(chars) +
                       (broken >= 0 ? "-broken" + std::to_string(broken) : std::string()) + "-" +
                       std::to_string(stamp));
    EngineOptions options;
    options.chars = chars;
    options.broken = broken;
    options.seed = 20010414;
    m_engine = GenerateEngine(m_root, options);
}

Installation::~Installation() {
    const char* keep = std::getenv("KDR_BENCH_KEEP");
    if (keep && std::string(keep) == "1")
        return;
    // With an error code a failed removal does not throw out of the destructor; what could not be
    // removed stays.
    std::error_code ec;
    stdfs::remove_all(m_root, ec);
}

Workspace StartedWorkspace(const Installation& in) {
    Workspace ws;
    ReadStartupSettings(ws, in.Folder());
    ReadStartupPacks(ws);
    return ws;
}

Workspace RosterWorkspace(const Installation& in) {
    Workspace ws = StartedWorkspace(in);
    ws.state.MotifFolder.clear();
    ws.state.SelectFile = "select.def";
    return ws;
}

Workspace ReadRoster(const Installation& in) {
    Workspace ws = RosterWorkspace(in);
    ReadSelectDef(ws.state, ws.roster);
    return ws;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    in.seekg(0, std::ios::end);
    bytes.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void ReadEveryCharDef(const stdfs::path& chars) {
    std::error_code ec;
    for (const auto& folder : stdfs::directory_iterator(chars, ec)) {
        for (const auto& file : stdfs::directory_iterator(folder.path(), ec)) {
            if (file.path().extension() == ".def")
                benchmark::DoNotOptimize(ReadBytes(file.path().string()));
        }
    }
}

std::vector<std::string> ReadLines(const std::string& path) {
    // Binary mode keeps the carriage return of a CRLF line at the end of its string.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(std::move(line));
    }
    return lines;
}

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
    // write may take fewer bytes than asked, so each turn goes on from done.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), path.c_str());
    // The new name is an entry of the folder, so flushing the file alone need not make the rename
    // last.
    const std::string folder = stdfs::path(path).parent_path().string();
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
#endif
}

void EvictCaches() {
    static std::vector<unsigned char> buffer(std::size_t{128} << 20);
    static unsigned char round = 0;
    ++round;
    // One write per 64 bytes, a common cache line size, touches 2,097,152 places in the 128 MiB.
    for (std::size_t i = 0; i < buffer.size(); i += 64)
        buffer[i] = static_cast<unsigned char>(buffer[i] + round);
    unsigned sum = 0;
    for (std::size_t i = 0; i < buffer.size(); i += 64)
        sum += buffer[i];
    benchmark::DoNotOptimize(sum);
}

// Takes a copy, so sorting leaves the caller's order alone. {3, 1, 2} gives 2; {4, 1, 3, 2} gives
// (2 + 3) / 2 = 2.5.
double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace kdr::bench

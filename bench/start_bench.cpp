// kdr_start_bench: the desktop program as a user starts it, timed from outside as a whole
// process. For each installation folder it starts `kodrane` in that folder (whose kdr.ini names
// the engine folder and opens the characters window, the roster) with KODRANE_QUIT_WHEN_DRAWN
// set, so that the process ends once its window has been drawn; the time from the start of the
// process to its end is the start-up, and its peak resident memory the memory with the roster
// open. The display is whatever DISPLAY names (scripts/bench starts an Xvfb for it).
//
//   kdr_start_bench [--runs N] KODRANE SMALL_FOLDER LARGE_FOLDER
//
// Prints the median and the spread of both figures for each folder and their targets (300 ms,
// 150 MB).

#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kStartLimitMs = 300;
constexpr double kMemoryLimitMb = 150;

struct Run {
    double ms = 0;
    double mb = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One start of the program in `folder`; false when it could not be started or did not end
// normally.
bool StartOnce(const std::string& program, const std::string& folder, Run& run) {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        ::setenv("KODRANE_QUIT_WHEN_DRAWN", "1", 1);
        // Qt's notes on the session (no runtime folder and the like) would fill the report.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0)
            ::dup2(null, STDERR_FILENO);
        char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
        ::execve(program.c_str(), argv, environ);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return false;
    run.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    run.mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Figures {
    double ms = 0, msMin = 0, msMax = 0;
    double mb = 0;
};

bool Measure(const std::string& program, const std::string& folder, int runs, Figures& out) {
    Run run;
    if (!StartOnce(program, folder, run)) {  // the warm-up: files and fonts into the caches
        std::fprintf(stderr, "kdr_start_bench: %s did not start and end normally in %s\n",
                     program.c_str(), folder.c_str());
        return false;
    }
    std::vector<double> ms, mb;
    for (int i = 0; i < runs; ++i) {
        if (!StartOnce(program, folder, run))
            return false;
        ms.push_back(run.ms);
        mb.push_back(run.mb);
    }
    out.ms = Median(ms);
    out.msMin = *std::min_element(ms.begin(), ms.end());
    out.msMax = *std::max_element(ms.begin(), ms.end());
    out.mb = Median(mb);
    return true;
}

const char* Judge(bool met) {
    return met ? "met" : "MISSED";
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 9;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            args.push_back(arg);
    }
    if (args.size() != 3) {
        std::fprintf(stderr,
                     "Usage: kdr_start_bench [--runs N] KODRANE SMALL_FOLDER LARGE_FOLDER\n");
        return 64;
    }
    // The program is started from inside the installation's folder.
    char* program = ::realpath(args[0].c_str(), nullptr);
    if (!program) {
        std::fprintf(stderr, "kdr_start_bench: no program %s\n", args[0].c_str());
        return 1;
    }
    args[0] = program;
    std::free(program);
    Figures small, large;
    if (!Measure(args[0], args[1], runs, small) || !Measure(args[0], args[2], runs, large))
        return 1;
    std::printf(
        "\nThe program started as a whole process, to its first drawn window with the roster "
        "open (%d runs, medians)\n",
        runs);
    std::printf("  %-44s %12s %12s  %s\n", "figure", "small", "large", "target (large)");
    std::printf("  %-44s %12.1f %12.1f  <= %.0f ms %s\n", "start to first drawn window, ms",
                small.ms, large.ms, kStartLimitMs, Judge(large.ms <= kStartLimitMs));
    std::printf("  %-44s %5.1f-%-6.1f %5.1f-%-6.1f\n", "  fastest-slowest run, ms", small.msMin,
                small.msMax, large.msMin, large.msMax);
    std::printf("  %-44s %12.1f %12.1f  <= %.0f MB %s\n", "peak memory, MB", small.mb, large.mb,
                kMemoryLimitMb, Judge(large.mb <= kMemoryLimitMb));
    return 0;
}

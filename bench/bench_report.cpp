#include "bench/bench_report.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "app/workspace.h"
#include "cli/dump.h"

namespace kdr::bench {

namespace {

// The targets are what a user feels: most operations hold a limit in milliseconds of their own
// (the benchmark's limit_ms counter). The automatic search is held to a ratio instead, since its
// time is the disk's: listing the folders and reading the .def files. The other ratios are
// printed as information. ReloadAll and SaveAll are judged only once every reader and writer
// is in the build.
std::optional<double> Target(const std::string& name) {
    static const std::map<std::string, double> targets = {{"BM_AutoSearchChars", 1.5},
                                                          {"BM_HealthCheck", 2.0}};
    const auto found = targets.find(name);
    return found == targets.end() ? std::nullopt : std::optional<double>(found->second);
}

// Each figure at the large size is held to this many times its figure at the small one.
constexpr double kGrowthLimit = 4.5;
constexpr const char* kSmall = "5000";
constexpr const char* kLarge = "20000";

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
        out << "\nFigures, their ratio to the physical baseline, and their targets (" << m_built
            << ")\n";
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
            const bool chain = r.name == "BM_ReloadAll" || r.name == "BM_SaveAll";
            if (chain && !m_complete && (r.limit || Target(r.name))) {
                target << "(not judged: readers missing)";
            } else if (r.limit) {
                target << "<= " << *r.limit << " ms " << (r.op <= *r.limit ? "met" : "MISSED");
            } else if (const auto t = Target(r.name); t && r.ratio) {
                target << "<= " << *t << "x " << (*r.ratio <= *t ? "met" : "MISSED");
            } else {
                target << "-";
            }
            const std::string base = r.base ? Fixed(*r.base, 3) : "-";
            const std::string ratio = r.ratio ? Fixed(*r.ratio, 2) : "-";
            std::snprintf(line, sizeof line, "  %-34s %9s %12.3f %12s %9s  %s\n", name.c_str(),
                          r.args.c_str(), r.op, base.c_str(), ratio.c_str(), target.str().c_str());
            out << line;
        }
        ReportGrowth(out);
    }

private:
    struct Row {
        std::string name, args;
        double op = 0;
        std::optional<double> base, ratio, limit;
        std::string error;
        bool median = false;
    };

    // The figure of every benchmark run at both sizes: the one at the large size over the one at
    // the small size, against the growth limit.
    void ReportGrowth(std::ostream& out) const {
        bool header = false;
        char line[256];
        for (const Row& large : m_rows) {
            if (!large.error.empty() || SizeOf(large.args) != kLarge)
                continue;
            const std::string rest = large.args.substr(std::string_view(kLarge).size());
            const auto small = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& r) {
                return r.name == large.name && r.error.empty() && r.args == kSmall + rest;
            });
            if (small == m_rows.end())
                continue;
            if (!header) {
                out << "\nGrowth from " << kSmall << " to " << kLarge << " characters\n";
                std::snprintf(line, sizeof line, "  %-34s %9s %12s %12s %9s  %s\n", "operation", "",
                              "small ms", "large ms", "growth", "target");
                out << line;
                header = true;
            }
            const std::string name =
                (large.name.rfind("BM_", 0) == 0 ? large.name.substr(3) : large.name) + rest;
            std::ostringstream target;
            if (small->op <= 0) {
                target << "(not judged: no time at the small size)";
            } else {
                const double growth = large.op / small->op;
                target << "<= " << kGrowthLimit << "x "
                       << (growth <= kGrowthLimit ? "met" : "MISSED");
            }
            const std::string growth = small->op > 0 ? Fixed(large.op / small->op, 2) : "-";
            std::snprintf(line, sizeof line, "  %-34s %9s %12.3f %12.3f %9s  %s\n", name.c_str(),
                          "", small->op, large.op, growth.c_str(), target.str().c_str());
            out << line;
        }
    }

    // The first argument of a benchmark's name: the size of its installation or roster.
    static std::string SizeOf(const std::string& args) { return args.substr(0, args.find('/')); }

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
    const nlohmann::ordered_json dump = DumpWorkspace(Workspace{}, std::nullopt);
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

int RunBenchmarks(int argc, char** argv) {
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

}  // namespace kdr::bench

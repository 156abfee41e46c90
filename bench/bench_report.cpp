#include "bench/bench_report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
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

#pragma once

// Runs the registered benchmarks with the console report, followed by one line per benchmark
// with its median, its baseline's, their ratio and whether its target is met. Returns the
// program's exit code.
namespace kdr::bench {

int RunBenchmarks(int argc, char** argv);

}  // namespace kdr::bench

// A roster of many thousand fighters: reading and writing select.def and the operations of the
// characters window must stay well below what a user notices.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "platform/text.h"
#include "roster/char_table.h"
#include "roster/select_def.h"

namespace kdr {
namespace {

std::string LargeSelectDef(int rows) {
    std::string text = "; generated roster\r\n[Characters]\r\n";
    for (int i = 0; i < rows; ++i) {
        // Multiplying by a prime scatters the names, so the sort gets unordered input: with 10000
        // rows they begin 0, 7919, 5838, 3757, and each number comes up once. The product has to
        // fit an int, which holds up to about 271,000 rows.
        const std::string n = std::to_string((i * 7919) % rows);
        // Row 0 and every 13th after it are blank slots, 770 of them in 10000 rows.
        text += i % 13 == 0 ? "blank\r\n"
                            : "fighter" + n + "/fighter" + n + ".def, stages/s" + n +
                                  ".def, order=" + std::to_string(i % 10 + 1) +
                                  ", includestage=1 ;Fighter " + n + "\r\n";
    }
    text += "[ExtraStages]\r\n";
    for (int i = 0; i < rows / 10; ++i)
        text += "stages/s" + std::to_string(i) + ".def ;Stage " + std::to_string(i) + "\r\n";
    text += "[Options]\r\narcade.maxmatches = 6,1,1,0,0,0,0,0,0,0\r\n";
    return text;
}

// Three-way result as from compare: negative, zero or positive.
int NoCase(std::string_view a, std::string_view b) {
    return AsciiLower(a).compare(AsciiLower(b));
}

void BM_ReadSelectText(benchmark::State& state) {
    const std::string text = LargeSelectDef(static_cast<int>(state.range(0)));
    // A new model for each pass keeps rows from piling up; making and destroying it is part of the
    // measured time.
    for (auto _ : state) {
        RosterModel roster;
        ParseSelectText(text, roster);
        benchmark::DoNotOptimize(&roster.chars.front());
    }
}
BENCHMARK(BM_ReadSelectText)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BuildSelectText(benchmark::State& state) {
    // Parsing happens once, ahead of the loop, so just the building is timed.
    const std::string text = LargeSelectDef(static_cast<int>(state.range(0)));
    RosterModel roster;
    ParseSelectText(text, roster);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildSelectText(text, roster));
}
BENCHMARK(BM_BuildSelectText)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_InsertAndDeleteAtTopLocked(benchmark::State& state) {
    RosterModel roster;
    ParseSelectText(LargeSelectDef(static_cast<int>(state.range(0))), roster);
    for (auto _ : state) {
        // Every pass starts at row 1 again, and the deletion evens out the insertion, so the table
        // does not grow from pass to pass.
        std::size_t s = 1;
        InsertRow(roster.chars, s, true, NewRandomRow());
        DeleteRow(roster.chars, s, true);
    }
}
BENCHMARK(BM_InsertAndDeleteAtTopLocked)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SortLocked(benchmark::State& state) {
    RosterModel roster;
    ParseSelectText(LargeSelectDef(static_cast<int>(state.range(0))), roster);
    for (auto _ : state) {
        // Sorting a copy gives each pass the same unsorted rows; the copying counts towards the
        // time.
        CharTable table = roster.chars;
        std::size_t s = 0;
        SortRows(table, s, true, NoCase);
        benchmark::DoNotOptimize(&table.front());
    }
}
BENCHMARK(BM_SortLocked)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kdr

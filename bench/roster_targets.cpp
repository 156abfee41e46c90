// The roster's operations on large generated rosters: the select.def reader and writer against
// their physical baselines, the row operations of the characters window against the limit of a
// one-off action (50 ms), and the automatic search of characters against listing and reading
// the candidates.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/edit_history.h"
#include "bench/bench_support.h"
#include "engine/collation.h"
#include "engine/row_moves.h"
#include "roster/auto_search.h"
#include "roster/char_table.h"
#include "roster/row_find.h"
#include "roster/select_def.h"

namespace kdr::bench {
namespace {

namespace stdfs = std::filesystem;

// A one-off action of the characters window (a button, a sort, an undo) is held to 50 ms; a
// step the user repeats while watching (a key in the find field) to one frame, 16 ms.
constexpr double kActionMs = 50;
constexpr double kStepMs = 16;

// Without regard to case, A-Z lowered: a plain comparison for the core's operations. The
// windows' sort, in the user's locale, is timed in kdr_ui_bench.
int NoCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
    };
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return static_cast<unsigned char>(lower(a[i])) <
                           static_cast<unsigned char>(lower(b[i]))
                       ? -1
                       : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void BM_ReadSelectDef(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    Workspace ws = RosterWorkspace(in);
    const std::string file = in.File("data/select.def");
    Paired(
        state, [&] { benchmark::DoNotOptimize(ReadLines(file)); },
        [&] { ReadSelectDef(ws.state, ws.roster); });
}

// A save after one edit: an unchanged file is not written at all, so each write changes the
// first row's name, back and forth.
void BM_WriteSelectDef(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    Workspace ws = ReadRoster(in);
    const std::string file = in.File("data/select.def");
    ws.roster.chars[0].name += " (edited)";
    WriteSelectDef(ws.state, ws.roster);  // both sides then write the same lines, but for one
    const std::string named = ws.roster.chars[0].name;
    const std::vector<std::string> lines = ReadLines(file);
    Paired(
        state,
        [&] {
            std::string bytes;
            for (const std::string& line : lines) {
                bytes += line;
                bytes += '\n';
            }
            WriteAndRename(file, bytes);
        },
        [&] {
            ws.roster.chars[0].name = ws.roster.chars[0].name == named ? named + "!" : named;
            WriteSelectDef(ws.state, ws.roster);
        });
}

// The row operations at the top of the table, where they move every row below; the table is
// out of the caches before each, as after the rest of a press.
template <class Op>
void RowOperation(benchmark::State& state, std::size_t at, Op op) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    const bool lock = state.range(1) != 0;
    const CharTable table = ReadRoster(in).roster.chars;
    CharTable work;
    std::size_t s = 0;
    Timed(
        state,
        [&] {
            work = table;
            s = std::min(at, work.size() - 1);
            EvictCaches();
        },
        [&] { op(work, s, lock); }, kActionMs);
}

void BM_InsertRow(benchmark::State& state) {
    const CharRow row = NewRandomRow();
    RowOperation(state, 1,
                 [&](CharTable& t, std::size_t& s, bool lock) { InsertRow(t, s, lock, row); });
}

void BM_MoveRowUp(benchmark::State& state) {
    RowOperation(state, static_cast<std::size_t>(state.range(0)) / 2,
                 [](CharTable& t, std::size_t& s, bool lock) { MoveRowUp(t, s, lock); });
}

void BM_DeleteRow(benchmark::State& state) {
    RowOperation(state, 1, [](CharTable& t, std::size_t& s, bool lock) { DeleteRow(t, s, lock); });
}

std::size_t TextBytes(const std::string& text) {
    return text.capacity() > 15 ? text.capacity() + 1 : 0;  // beyond the string's own buffer
}

double RowBytes(const CharRow& row) {
    double bytes = sizeof(CharRow);
    for (const std::string* text :
         {&row.name, &row.stage, &row.order, &row.def, &row.music, &row.include, &row.extra,
          &row.source.line, &row.source.lead, &row.source.tail})
        bytes += static_cast<double>(TextBytes(*text));
    return bytes;
}

double StepBytes(const ModelChange& step) {
    double bytes = 0;
    if (step.chars) {
        for (const RowsEdit<CharRow>& edit : step.chars->edits) {
            bytes += static_cast<double>(edit.from.size() * sizeof(std::uint32_t));
            for (const CharRow& row : edit.removed)
                bytes += RowBytes(row);
        }
    }
    return bytes;
}

// An operation of the characters window together with its undo step, as a window's action
// ends: the operation notes what it did, the step takes that. Operation 0: delete row 1 under
// the lock, which moves every row below; 1: ten rows spread over the table dragged to the top;
// 2: the sort. Phase 0 times the operation and the taking of its step (the user's action);
// phase 1 the undo of the step, phase 2 its redo (actions of their own). Each a one-off
// action, held to 50 ms.
void BM_OperationWithUndoStep(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    const Workspace read = ReadRoster(in);
    const Collation collate(NoCase);
    const int phase = static_cast<int>(state.range(2));
    Workspace ws;
    EditedModels last;
    ModelChange step;
    auto operation = [&] {
        CharTable& table = ws.roster.chars;
        switch (state.range(1)) {
            case 0:
                ws.roster.charEdits.Add(DeleteRow(table, ws.roster.selectedChar, true));
                break;
            case 1: {
                std::vector<std::size_t> rows;
                for (std::size_t k = 1; k <= 10; ++k)
                    rows.push_back(k * table.size() / 11);
                CharEdits done;
                MoveRowsTo(
                    table, rows, 0, [](const CharRow&) { return false; }, &done);
                ws.roster.charEdits.Add(std::move(done));
                break;
            }
            default:
                ws.roster.charEdits.Add(SortRows(table, ws.roster.selectedChar, false, collate));
                break;
        }
        step = TakeChange(last, ws);
    };
    Timed(
        state,
        [&] {
            ws = read;
            ws.roster.selectedChar = 1;
            last = TakeModels(ws);
            if (phase > 0)
                operation();
            if (phase > 1)
                UndoChange(ws, last, step);
            EvictCaches();
        },
        [&] {
            if (phase == 0)
                operation();
            else if (phase == 1)
                UndoChange(ws, last, step);
            else
                RedoChange(ws, last, step);
            benchmark::DoNotOptimize(&ws.roster.chars.front());
        },
        kActionMs);
    // What the step keeps in the history: a hundred steps keep a hundred times this at most.
    state.counters["step_kb"] = StepBytes(step) / 1024;
}

// One keystroke in the find field: the whole table searched for a text no row holds, out of
// the caches as after the rest of a keystroke.
void BM_FindKeystroke(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    const CharTable table = ReadRoster(in).roster.chars;
    Timed(
        state, [] { EvictCaches(); },
        [&] { benchmark::DoNotOptimize(FindCharRow(table, TextFinder("zz\xE9qx"), 0)); }, kStepMs);
}

// The automatic search for new characters, against listing chars\ and each of its folders and
// reading every candidate .def once.
void BM_AutoSearchChars(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    const Workspace ws = ReadRoster(in);
    std::vector<std::string> known;
    for (const CharRow& row : ws.roster.chars) {
        known.push_back(row.def);
    }
    const stdfs::path chars = in.File("chars");
    Paired(
        state, [&] { ReadEveryCharDef(chars); },
        [&] {
            benchmark::DoNotOptimize(
                SearchCandidates(SearchMode::Characters, ws.state.MugenPath, known, true));
        });
}

// The rosters of 5,000 and 20,000 rows, whose figures also give the growth between them.
void Roster(benchmark::internal::Benchmark* b) {
    b->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
}
void RosterLock(benchmark::internal::Benchmark* b) {
    b->Args({5000, 0})->Args({5000, 1})->Args({20000, 0})->Args({20000, 1});
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadSelectDef)->Apply(Roster)->Iterations(20);
BENCHMARK(BM_WriteSelectDef)->Apply(Roster)->Iterations(20);
BENCHMARK(BM_InsertRow)->Apply(RosterLock)->Iterations(50);
BENCHMARK(BM_MoveRowUp)->Apply(RosterLock)->Iterations(50);
BENCHMARK(BM_DeleteRow)->Apply(RosterLock)->Iterations(50);
BENCHMARK(BM_OperationWithUndoStep)
    ->ArgsProduct({{20000}, {0, 1, 2}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_FindKeystroke)->Apply(Roster)->Iterations(50);
BENCHMARK(BM_AutoSearchChars)->Apply(Roster)->Iterations(5);

}  // namespace
}  // namespace kdr::bench

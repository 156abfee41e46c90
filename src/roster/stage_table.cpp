/*
 * Edits the stage table in memory and keeps the caller's selected index in step with it. The
 * operations that move, delete, sort or insert make sure there is a row to work on, change the
 * table, and return the change as row edits. Comment lines belong to a place in the file, so
 * deleting a row hands them to a neighbour. A span of old rows has to be recorded before the table
 * is touched.
 */
#include "roster/stage_table.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "deffile/def_value.h"
#include "deffile/ini_file.h"
#include "engine/engine_paths.h"
#include "engine/row_moves.h"
#include "roster/select_def.h"

namespace kdr {

namespace {

// An empty table gets a blank row first, noted in `done`, because size() - 1 would wrap around at
// zero. A selection past the end then moves to the last row: 7 in a table of 3 becomes 2.
void Prepare(StageTable& table, std::size_t& s, StageEdits& done) {
    if (table.empty()) {
        table.emplace_back();
        done.Add(Inserted<StageRow>(0, 1));
    }
    s = std::min(s, table.size() - 1);
}

}  // namespace

StageEdits MoveRowUp(StageTable& table, std::size_t& s) {
    StageEdits done;
    Prepare(table, s, done);
    if (s == 0)
        return done;
    std::swap(table[s - 1], table[s]);
    done.Add(Swapped<StageRow>(s - 1, s));
    --s;
    return done;
}

StageEdits MoveRowDown(StageTable& table, std::size_t& s) {
    StageEdits done;
    Prepare(table, s, done);
    if (s + 1 >= table.size())
        return done;
    std::swap(table[s], table[s + 1]);
    done.Add(Swapped<StageRow>(s, s + 1));
    ++s;
    return done;
}

StageEdits DeleteRow(StageTable& table, std::size_t& s) {
    StageEdits done;
    Prepare(table, s, done);
    const std::size_t n = table.size();
    // The rows the delete changes: the row and the one that takes its comments, the row after
    // it or, behind the last row, the one before it.
    const std::size_t at = n == 1 || s + 1 < n ? s : s - 1;
    // Taken while both rows are intact: deleting index 2 of 3 rows covers indexes 1 and 2, since
    // row 1 inherits the comments.
    RowsEdit<StageRow> edit = SpanBefore(table, at, std::min<std::size_t>(2, n - at));
    // The comment lines of the row stay in their place, with the row after it or, behind the
    // last row, at the end.
    RowSource kept = std::move(table[s].source);
    table.erase(table.begin() + static_cast<std::ptrdiff_t>(s));
    if (table.empty())
        table.emplace_back();
    if (s < table.size())
        MoveCommentsBefore(kept, table[s].source);
    else
        MoveCommentsAfter(kept, table.back().source);
    // `here` counts the rows now standing in the span: 2 removed leave 1, while a table of one row
    // got a blank replacement, so 1 stays 1.
    edit.here = edit.removed.size() - (n == 1 ? 0 : 1);
    done.Add(std::move(edit));
    s = std::min(s, table.size() - 1);
    return done;
}

StageEdits SortRows(StageTable& table, std::size_t& s, const Collation& collate) {
    StageEdits done;
    Prepare(table, s, done);
    std::vector<std::string> keys;
    keys.reserve(table.size());
    for (const StageRow& row : table)
        keys.push_back(row.name + kSortFieldEnd + row.def + kSortFieldEnd);
    // The views point into `keys`, which must stay unchanged until the order is found. Between
    // equal names the path decides.
    const std::vector<std::size_t> order =
        collate.Order(std::vector<std::string_view>(keys.begin(), keys.end()));
    done.Add(ReorderRows(table, order));
    s = 0;
    return done;
}

StageEdits InsertRow(StageTable& table, std::size_t& s, const StageRow& row) {
    StageEdits done;
    if (StageTableEmpty(table)) {
        RowsEdit<StageRow> edit = SpanBefore(table, 0, table.size());
        // The comment lines are lifted out before assign destroys the row that holds them.
        RowSource kept = table.empty() ? RowSource{} : std::move(table.front().source);
        table.assign(1, row);
        MoveCommentsBefore(kept, table.front().source);
        edit.here = 1;
        done.Add(std::move(edit));
        s = 0;
        return done;
    }
    Prepare(table, s, done);
    table.insert(table.begin() + static_cast<std::ptrdiff_t>(s), row);
    done.Add(Inserted<StageRow>(s, 1));
    return done;
}

StageEdits DisableRow(StageTable& table, std::size_t s) {
    StageEdits done;
    if (s >= table.size() || table[s].disabled || StageTableEmpty(table))
        return done;
    // Tried on a copy, so a row that fails the check leaves the table as it was.
    StageRow probe = table[s];
    probe.disabled = true;
    if (!StageLineReadsAs(StageRowLine(probe), probe))
        return done;
    done.Add(SpanBefore(table, s, 1));
    table[s].disabled = true;
    return done;
}

StageEdits EnableRow(StageTable& table, std::size_t s) {
    StageEdits done;
    if (s >= table.size() || !table[s].disabled)
        return done;
    done.Add(SpanBefore(table, s, 1));
    table[s].disabled = false;
    return done;
}

StageRow StageRowFor(const std::string& mugenPath, const std::string& chosenFile) {
    StageRow row;
    row.def = CutBasePath(chosenFile, mugenPath);
    row.name = DefTrim(DefValue(IniFile(chosenFile).ReadText("Info", "name", "erro")));
    return row;
}

}  // namespace kdr

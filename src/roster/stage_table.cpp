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

void Prepare(StageTable& table, std::size_t& s) {
    if (table.empty())
        table.emplace_back();
    s = std::min(s, table.size() - 1);
}

}  // namespace

void MoveRowUp(StageTable& table, std::size_t& s) {
    Prepare(table, s);
    if (s == 0)
        return;
    std::swap(table[s - 1], table[s]);
    --s;
}

void MoveRowDown(StageTable& table, std::size_t& s) {
    Prepare(table, s);
    if (s + 1 >= table.size())
        return;
    std::swap(table[s], table[s + 1]);
    ++s;
}

void DeleteRow(StageTable& table, std::size_t& s) {
    Prepare(table, s);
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
    s = std::min(s, table.size() - 1);
}

void SortRows(StageTable& table, std::size_t& s, const Collation& collate) {
    Prepare(table, s);
    std::vector<std::string> keys;
    keys.reserve(table.size());
    for (const StageRow& row : table)
        keys.push_back(row.nome + kSortFieldEnd + row.def + kSortFieldEnd);
    const std::vector<std::size_t> order =
        collate.Order(std::vector<std::string_view>(keys.begin(), keys.end()));
    ReorderRows(table, order);
    s = 0;
}

void InsertRow(StageTable& table, std::size_t& s, const StageRow& row) {
    if (StageTableEmpty(table)) {
        RowSource kept = table.empty() ? RowSource{} : std::move(table.front().source);
        table.assign(1, row);
        MoveCommentsBefore(kept, table.front().source);
        s = 0;
        return;
    }
    Prepare(table, s);
    table.insert(table.begin() + static_cast<std::ptrdiff_t>(s), row);
}

bool DisableRow(StageTable& table, std::size_t s) {
    if (s >= table.size() || table[s].disabled || StageTableEmpty(table))
        return false;
    StageRow probe = table[s];
    probe.disabled = true;
    if (!StageLineReadsAs(StageRowLine(probe), probe))
        return false;
    table[s].disabled = true;
    return true;
}

bool EnableRow(StageTable& table, std::size_t s) {
    if (s >= table.size() || !table[s].disabled)
        return false;
    table[s].disabled = false;
    return true;
}

StageRow StageRowFor(const std::string& mugenPath, const std::string& chosenFile) {
    StageRow row;
    row.def = CutBasePath(chosenFile, mugenPath);
    row.nome = DefTrim(DefValue(IniFile(chosenFile).ReadText("Info", "name", "erro")));
    return row;
}

}  // namespace kdr

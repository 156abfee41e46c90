#include "roster/stage_table.h"

#include <algorithm>
#include <string>
#include <vector>

#include "deffile/def_value.h"
#include "deffile/ini_file.h"
#include "engine/engine_paths.h"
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
    struct Keyed {
        std::string key;
        StageRow row;
    };
    std::vector<Keyed> rows;
    rows.reserve(table.size());
    for (StageRow& row : table)
        rows.push_back({row.nome + "@nome" + ",def=" + row.def + "@def", std::move(row)});
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Keyed& a, const Keyed& b) { return collate(a.key, b.key) < 0; });
    for (std::size_t k = 0; k < rows.size(); ++k)
        table[k] = std::move(rows[k].row);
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

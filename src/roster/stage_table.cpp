#include "roster/stage_table.h"

#include <algorithm>
#include <string>
#include <vector>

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
    table.erase(table.begin() + static_cast<std::ptrdiff_t>(s));
    if (table.empty())
        table.emplace_back();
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
        table.assign(1, row);
        s = 0;
        return;
    }
    Prepare(table, s);
    table.insert(table.begin() + static_cast<std::ptrdiff_t>(s), row);
}

}  // namespace kdr

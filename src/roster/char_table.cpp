#include "roster/char_table.h"

#include <algorithm>
#include <vector>

#include "deffile/def_value.h"
#include "platform/text.h"

namespace kdr {

bool IsLooseSpace(const CharRow& row) {
    const std::string def = AsciiLower(DefTrim(row.def));
    return def == "." || def == "space" || def == "blank" || def == "empty";
}

bool IsStrictSpace(const CharRow& row) {
    return row.def == "blank" || row.def == "space" || row.def == "empty" || row.def == ".";
}

CharRow NewSpaceRow() {
    CharRow row;
    row.def = "blank";
    return row;
}

CharRow NewRandomRow() {
    CharRow row;
    row.nome = "[ ? ]";
    row.def = "randomselect";
    return row;
}

namespace {

void EnsureRow(CharTable& table) {
    if (table.empty())
        table.emplace_back();
}

std::size_t Clamp(std::size_t s, const CharTable& table) {
    return std::min(s, table.size() - 1);
}

std::string SortKey(const CharRow& r) {
    return r.nome + "@nome" + ",def=" + r.def + "@def" + ",stage=" + r.stage + "@stage" +
           ",order=" + r.order + "@order" + ",music=" + r.music + "@music" +
           ",include=" + r.include + "@include";
}

}  // namespace

void MoveRowUp(CharTable& table, std::size_t& s, bool lock) {
    EnsureRow(table);
    s = Clamp(s, table);
    if (s == 0)
        return;
    std::size_t a = 1;
    if (lock) {
        while (a <= s && IsLooseSpace(table[s - a]))
            ++a;
        if (IsLooseSpace(table[s]))
            return;
    }
    if (a > s)
        return;
    std::swap(table[s - a], table[s]);
    s -= a;
}

void MoveRowDown(CharTable& table, std::size_t& s, bool lock) {
    EnsureRow(table);
    s = Clamp(s, table);
    const std::size_t last = table.size() - 1;
    if (s == last)
        return;
    std::size_t a = 1;
    if (lock) {
        while (s + a <= last && IsLooseSpace(table[s + a]))
            ++a;
        if (IsLooseSpace(table[s]))
            return;
    }
    if (s + a > last)
        return;
    std::swap(table[s], table[s + a]);
    s += a;
}

void DeleteRow(CharTable& table, std::size_t& s, bool lock) {
    EnsureRow(table);
    s = Clamp(s, table);
    const std::size_t n = table.size();
    if (s == n - 1) {
        table[s] = CharRow{};
    } else if (lock && IsLooseSpace(table[s])) {
        return;
    } else {
        for (std::size_t a = s; a < n; ++a) {
            if (!lock) {
                table[a] = a + 1 < n ? table[a + 1] : CharRow{};
                continue;
            }
            if (IsLooseSpace(table[a]))
                continue;
            std::size_t from = a + 1;
            while (from < n && IsLooseSpace(table[from]))
                ++from;
            table[a] = from < n ? table[from] : CharRow{};
        }
    }
    if (table.size() > 1 && table.back().def.empty())
        table.pop_back();
    s = Clamp(s, table);
}

void SortRows(CharTable& table, std::size_t& s, bool lock, const Collation& collate) {
    EnsureRow(table);
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!lock || !IsStrictSpace(table[i]))
            places.push_back(i);
    }
    struct Keyed {
        std::string key;
        CharRow row;
    };
    std::vector<Keyed> rows;
    rows.reserve(places.size());
    for (std::size_t i : places)
        rows.push_back({SortKey(table[i]), std::move(table[i])});
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Keyed& a, const Keyed& b) { return collate(a.key, b.key) < 0; });
    for (std::size_t k = 0; k < places.size(); ++k)
        table[places[k]] = std::move(rows[k].row);
    s = 0;
}

void InsertRow(CharTable& table, std::size_t& s, bool lock, const CharRow& row) {
    if (CharTableEmpty(table)) {
        table.assign(1, row);
        s = 0;
        return;
    }
    s = Clamp(s, table);
    table.emplace_back();
    const std::size_t n = table.size();
    for (std::size_t b = n - 1; b > s; --b) {
        if (!lock) {
            table[b] = table[b - 1];
            continue;
        }
        // Every space stays on its row. Leaving only the "blank" ones in place would let the
        // copies from above overwrite a "space" or "empty" cell and repeat a fighter.
        if (IsLooseSpace(table[b]))
            continue;
        std::size_t from = b - 1;
        while (from >= 1 && IsLooseSpace(table[from]))
            --from;
        table[b] = table[from];
    }
    table[s] = row;
}

std::size_t RememberedRowClick(const CharTable& table, std::size_t selected,
                               std::size_t& remembered, bool lock) {
    if (!lock || table.empty())
        return selected;
    const std::size_t last = table.size() - 1;
    if (selected <= last && IsStrictSpace(table[selected]))
        selected = std::min(remembered, last);
    if (selected != 0) {
        selected = std::min(selected, last);
        remembered = selected;
    }
    return selected;
}

void Adicionar(CharTable& table, std::size_t& s, bool lock, std::string_view mode,
               const std::string& nome, const std::string& def, const std::string& music,
               const std::string& stage, const std::string& order, const std::string& include) {
    if (mode == "add") {
        CharRow row;
        row.nome = nome;
        row.stage = stage;
        row.order = order;
        row.def = def;
        row.music = music;
        row.include = include;
        InsertRow(table, s, lock, row);
        return;
    }
    EnsureRow(table);
    s = Clamp(s, table);
    CharRow& row = table[s];
    row.nome = nome;
    row.stage = stage;
    row.order = order;
    row.def = def;
    row.music = music;
    row.include = include;
}

}  // namespace kdr

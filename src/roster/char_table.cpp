#include "roster/char_table.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "deffile/def_value.h"
#include "platform/text.h"

namespace kdr {

bool IsLooseSpace(const CharRow& row) {
    std::string_view def = row.def;
    while (!def.empty() && static_cast<unsigned char>(def.front()) <= 32)
        def.remove_prefix(1);
    while (!def.empty() && static_cast<unsigned char>(def.back()) <= 32)
        def.remove_suffix(1);
    return def == "." || EqualsNoCase(def, "space") || EqualsNoCase(def, "blank") ||
           EqualsNoCase(def, "empty");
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

// The name, then ",field=value@field" for each further column.
std::string SortKey(const CharRow& r) {
    const std::pair<std::string_view, const std::string*> fields[] = {
        {"def", &r.def},     {"stage", &r.stage},     {"order", &r.order},
        {"music", &r.music}, {"include", &r.include},
    };
    std::size_t size = r.nome.size() + 5;
    for (const auto& [label, value] : fields)
        size += 3 + 2 * label.size() + value->size();
    std::string key;
    key.reserve(size);
    key += r.nome;
    key += "@nome";
    for (const auto& [label, value] : fields) {
        key += ',';
        key += label;
        key += '=';
        key += *value;
        key += '@';
        key += label;
    }
    return key;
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
    } else if (!lock) {
        table.erase(table.begin() + static_cast<std::ptrdiff_t>(s));
        table.emplace_back();
    } else {
        // The rows below move up one place each, skipping the spaces, which stay where they are.
        // Every row a move empties is filled by the next move, so nothing needs a copy.
        std::size_t a = s;
        while (a < n) {
            std::size_t from = a + 1;
            while (from < n && IsLooseSpace(table[from]))
                ++from;
            if (from < n)
                table[a] = std::move(table[from]);
            else
                table[a] = CharRow{};
            a = from;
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
    // The keys are sorted with the rows' positions, not the rows: a swap moves a key and a
    // number instead of seven texts. Equal keys keep their order, as in a stable sort.
    struct Keyed {
        std::string key;
        std::size_t at;
    };
    std::vector<Keyed> keys;
    keys.reserve(places.size());
    for (std::size_t k = 0; k < places.size(); ++k)
        keys.push_back({SortKey(table[places[k]]), k});
    std::sort(keys.begin(), keys.end(), [&](const Keyed& a, const Keyed& b) {
        const int c = collate(a.key, b.key);
        return c != 0 ? c < 0 : a.at < b.at;
    });
    // The k-th sorted row comes from place keys[k].at: each cycle of that permutation is
    // followed once, so every row moves once.
    std::vector<bool> done(places.size(), false);
    for (std::size_t start = 0; start < places.size(); ++start) {
        if (done[start] || keys[start].at == start)
            continue;
        CharRow first = std::move(table[places[start]]);
        std::size_t k = start;
        while (keys[k].at != start) {
            table[places[k]] = std::move(table[places[keys[k].at]]);
            done[k] = true;
            k = keys[k].at;
        }
        table[places[k]] = std::move(first);
        done[k] = true;
    }
    s = 0;
}

void InsertRow(CharTable& table, std::size_t& s, bool lock, const CharRow& row) {
    if (CharTableEmpty(table)) {
        table.assign(1, row);
        s = 0;
        return;
    }
    s = Clamp(s, table);
    if (!lock) {
        table.insert(table.begin() + static_cast<std::ptrdiff_t>(s), row);
        return;
    }
    table.emplace_back();
    const std::size_t n = table.size();
    // Every space stays on its row. Leaving only the "blank" ones in place would let the
    // rows from above overwrite a "space" or "empty" cell and repeat a fighter.
    std::size_t b = n - 1;  // not a space: the new last row is empty
    while (b > s) {
        std::size_t from = b - 1;
        while (from >= 1 && IsLooseSpace(table[from]))
            --from;
        // A row at or below the selected one is overwritten right after, by the next move or
        // by the new row; one above it keeps its place and is copied.
        if (from >= s)
            table[b] = std::move(table[from]);
        else
            table[b] = table[from];
        b = from;  // the rows between were spaces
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

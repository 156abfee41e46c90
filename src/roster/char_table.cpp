#include "roster/char_table.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "deffile/def_value.h"
#include "engine/row_moves.h"
#include "platform/text.h"
#include "roster/select_def.h"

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
    // The sizes first: a long def's text lies elsewhere in memory, and a sort under the lock
    // asks this of every row.
    const std::string_view def = row.def;
    return def == "blank" || def == "space" || def == "empty" || def == ".";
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

// Adds the sort key of a row to `keys`: its fields in the order the sort weighs them.
void AppendSortKey(std::string& keys, const CharRow& r) {
    for (const std::string* field : {&r.nome, &r.def, &r.stage, &r.order, &r.music, &r.include}) {
        keys += *field;
        keys += kSortFieldEnd;
    }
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
        // The comment lines in front of the row stay where they were.
        RowSource kept = std::move(table[s].source);
        table[s] = CharRow{};
        table[s].source.lead = std::move(kept.lead);
        table[s].source.tail = std::move(kept.tail);
    } else if (lock && IsLooseSpace(table[s])) {
        return;
    } else if (!lock) {
        MoveCommentsBefore(table[s].source, table[s + 1].source);
        table.erase(table.begin() + static_cast<std::ptrdiff_t>(s));
        table.emplace_back();
    } else {
        MoveCommentsBefore(table[s].source, table[s + 1].source);
        // The rows below move up one place each, skipping the spaces, which stay where they are.
        // The deleted row goes down the chain of places and is emptied at its end.
        std::size_t a = s;
        while (a < n) {
            std::size_t from = a + 1;
            while (from < n && IsLooseSpace(table[from]))
                ++from;
            if (from < n)
                std::swap(table[a], table[from]);
            else
                table[a] = CharRow{};
            a = from;
        }
    }
    if (table.size() > 1 && table.back().def.empty()) {
        MoveCommentsAfter(table.back().source, table[table.size() - 2].source);
        table.pop_back();
    }
    s = Clamp(s, table);
}

void DeleteRows(CharTable& table, std::vector<std::size_t> rows, std::size_t& s, bool lock) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty())
        return;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        std::size_t at = *row;
        DeleteRow(table, at, lock);
    }
    s = Clamp(rows.front(), table);
}

std::vector<std::size_t> MoveRowsBy(CharTable& table, const std::vector<std::size_t>& rows,
                                    int step, bool lock) {
    const auto fixed = [lock](const CharRow& row) { return lock && IsLooseSpace(row); };
    if (rows.empty())
        return {};
    const auto [first, last] = std::minmax_element(rows.begin(), rows.end());
    if (step < 0) {
        for (std::size_t p = *first; p-- > 0;) {
            if (!fixed(table[p]))
                return MoveRowsTo(table, rows, p, fixed);
        }
    } else {
        for (std::size_t q = *last + 1; q < table.size(); ++q) {
            if (!fixed(table[q]))
                return MoveRowsTo(table, rows, q + 1, fixed);
        }
    }
    return {};
}

void SortRows(CharTable& table, std::size_t& s, bool lock, const Collation& collate) {
    EnsureRow(table);
    // The rows that take part; under the lock the spaces keep their rows and take no part.
    std::vector<std::size_t> rows;
    rows.reserve(table.size());
    std::vector<bool> kept(table.size(), false);
    for (std::size_t i = 0; i < table.size(); ++i) {
        kept[i] = lock && IsStrictSpace(table[i]);
        if (!kept[i])
            rows.push_back(i);
    }
    const std::vector<std::size_t> order = collate.Order(
        rows.size(), [&](std::size_t k, std::string& out) { AppendSortKey(out, table[rows[k]]); });
    // The new order: the kept spaces where they were, the sorted rows in order in the other
    // places.
    std::vector<std::size_t> from(table.size());
    for (std::size_t i = 0, next = 0; i < table.size(); ++i)
        from[i] = kept[i] ? i : rows[order[next++]];
    ReorderRows(table, from);
    s = 0;
}

void InsertRow(CharTable& table, std::size_t& s, bool lock, const CharRow& row) {
    if (CharTableEmpty(table)) {
        // The comment lines of the empty table's row stay, in front of the new row.
        RowSource kept = table.empty() ? RowSource{} : std::move(table.front().source);
        table.assign(1, row);
        MoveCommentsBefore(kept, table.front().source);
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
    bool movedSelected = false;
    std::size_t b = n - 1;  // not a space: the new last row is empty
    while (b > s) {
        std::size_t from = b - 1;
        while (from >= 1 && IsLooseSpace(table[from]))
            --from;
        // A row at or below the selected one is overwritten right after, by the next move or
        // by the new row; one above it keeps its place and is copied, without its comments.
        if (from >= s) {
            std::swap(table[b], table[from]);  // the new empty row goes up the chain of places
            movedSelected = movedSelected || from == s;
        } else {
            table[b] = table[from];
            table[b].source.lead.clear();
            table[b].source.tail.clear();
        }
        b = from;  // the rows between were spaces
    }
    RowSource over = movedSelected ? RowSource{} : std::move(table[s].source);
    table[s] = row;
    MoveCommentsBefore(over, table[s].source);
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

bool DisableRow(CharTable& table, std::size_t s) {
    if (s >= table.size() || table[s].disabled || CharTableEmpty(table))
        return false;
    CharRow probe = table[s];
    probe.disabled = true;
    // Only a row that the next read takes for a commented-out row again; any other would come
    // back as a remark.
    if (!CharLineReadsAs(CharRowLine(probe), probe))
        return false;
    table[s].disabled = true;
    return true;
}

bool EnableRow(CharTable& table, std::size_t s) {
    if (s >= table.size() || !table[s].disabled)
        return false;
    table[s].disabled = false;
    return true;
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

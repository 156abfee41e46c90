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
    row.name = "[ ? ]";
    row.def = "randomselect";
    return row;
}

namespace {

// The table never has no row.
void EnsureRow(CharTable& table, CharEdits& done) {
    if (table.empty()) {
        table.emplace_back();
        done.Add(Inserted<CharRow>(0, 1));
    }
}

std::size_t Clamp(std::size_t s, const CharTable& table) {
    return std::min(s, table.size() - 1);
}

// Adds the sort key of a row to `keys`: its fields in the order the sort weighs them.
void AppendSortKey(std::string& keys, const CharRow& r) {
    for (const std::string* field : {&r.name, &r.def, &r.stage, &r.order, &r.music, &r.include}) {
        keys += *field;
        keys += kSortFieldEnd;
    }
}

// Exchanges rows a < b.
void SwapRows(CharTable& table, std::size_t a, std::size_t b, CharEdits& done) {
    std::swap(table[a], table[b]);
    done.Add(Swapped<CharRow>(a, b));
}

}  // namespace

CharEdits MoveRowUp(CharTable& table, std::size_t& s, bool lock) {
    CharEdits done;
    EnsureRow(table, done);
    s = Clamp(s, table);
    if (s == 0)
        return done;
    std::size_t a = 1;
    if (lock) {
        while (a <= s && IsLooseSpace(table[s - a]))
            ++a;
        if (IsLooseSpace(table[s]))
            return done;
    }
    if (a > s)
        return done;
    SwapRows(table, s - a, s, done);
    s -= a;
    return done;
}

CharEdits MoveRowDown(CharTable& table, std::size_t& s, bool lock) {
    CharEdits done;
    EnsureRow(table, done);
    s = Clamp(s, table);
    const std::size_t last = table.size() - 1;
    if (s == last)
        return done;
    std::size_t a = 1;
    if (lock) {
        while (s + a <= last && IsLooseSpace(table[s + a]))
            ++a;
        if (IsLooseSpace(table[s]))
            return done;
    }
    if (s + a > last)
        return done;
    SwapRows(table, s, s + a, done);
    s += a;
    return done;
}

CharEdits DeleteRow(CharTable& table, std::size_t& s, bool lock) {
    CharEdits done;
    EnsureRow(table, done);
    s = Clamp(s, table);
    const std::size_t n = table.size();
    if (s == n - 1) {
        // The comment lines in front of the row stay where they were.
        RowsEdit<CharRow> edit = SpanBefore(table, s, 1);
        RowSource kept = std::move(table[s].source);
        table[s] = CharRow{};
        table[s].source.lead = std::move(kept.lead);
        table[s].source.tail = std::move(kept.tail);
        done.Add(std::move(edit));
    } else if (lock && IsLooseSpace(table[s])) {
        return done;
    } else if (!lock) {
        RowsEdit<CharRow> edit = SpanBefore(table, s, 2);
        MoveCommentsBefore(table[s].source, table[s + 1].source);
        table.erase(table.begin() + static_cast<std::ptrdiff_t>(s));
        edit.here = 1;
        done.Add(std::move(edit));
        s = Clamp(s, table);
        return done;
    } else {
        RowsEdit<CharRow> edit = SpanBefore(table, s, 2);
        MoveCommentsBefore(table[s].source, table[s + 1].source);
        done.Add(std::move(edit));
        // The rows below move up one place each, skipping the spaces, which stay where they are.
        // The deleted row goes down the chain of places and is emptied at its end.
        std::vector<std::size_t> from(n);
        for (std::size_t i = 0; i < n; ++i)
            from[i] = i;
        std::size_t a = s;
        while (a < n) {
            std::size_t next = a + 1;
            while (next < n && IsLooseSpace(table[next]))
                ++next;
            if (next < n) {
                std::swap(table[a], table[next]);
                std::swap(from[a], from[next]);
            } else {
                done.Add(ReorderOf<CharRow>(from));
                done.Add(SpanBefore(table, a, 1));
                table[a] = CharRow{};
            }
            a = next;
        }
    }
    if (table.size() > 1 && table.back().def.empty()) {
        const std::size_t last = table.size() - 1;
        // The row before takes the comments of the row, when it has any.
        const bool comments =
            !table.back().source.lead.empty() || !table.back().source.tail.empty();
        RowsEdit<CharRow> edit = SpanBefore(table, comments ? last - 1 : last, comments ? 2 : 1);
        MoveCommentsAfter(table.back().source, table[last - 1].source);
        table.pop_back();
        edit.here = comments ? 1 : 0;
        done.Add(std::move(edit));
    }
    s = Clamp(s, table);
    return done;
}

CharEdits DeleteRows(CharTable& table, std::vector<std::size_t> rows, std::size_t& s, bool lock) {
    CharEdits done;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty())
        return done;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        std::size_t at = *row;
        done.Add(DeleteRow(table, at, lock));
    }
    s = Clamp(rows.front(), table);
    return done;
}

std::vector<std::size_t> MoveRowsBy(CharTable& table, const std::vector<std::size_t>& rows,
                                    int step, bool lock, CharEdits* done) {
    const auto fixed = [lock](const CharRow& row) { return lock && IsLooseSpace(row); };
    if (rows.empty())
        return {};
    const auto [first, last] = std::minmax_element(rows.begin(), rows.end());
    if (step < 0) {
        for (std::size_t p = *first; p-- > 0;) {
            if (!fixed(table[p]))
                return MoveRowsTo(table, rows, p, fixed, done);
        }
    } else {
        for (std::size_t q = *last + 1; q < table.size(); ++q) {
            if (!fixed(table[q]))
                return MoveRowsTo(table, rows, q + 1, fixed, done);
        }
    }
    return {};
}

CharEdits SortRows(CharTable& table, std::size_t& s, bool lock, const Collation& collate) {
    CharEdits done;
    EnsureRow(table, done);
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
    done.Add(ReorderRows(table, from));
    s = 0;
    return done;
}

CharEdits InsertRow(CharTable& table, std::size_t& s, bool lock, const CharRow& row) {
    CharEdits done;
    if (CharTableEmpty(table)) {
        // The comment lines of the empty table's row stay, in front of the new row.
        RowsEdit<CharRow> edit = SpanBefore(table, 0, table.size());
        RowSource kept = table.empty() ? RowSource{} : std::move(table.front().source);
        table.assign(1, row);
        MoveCommentsBefore(kept, table.front().source);
        edit.here = 1;
        done.Add(std::move(edit));
        s = 0;
        return done;
    }
    s = Clamp(s, table);
    if (!lock) {
        table.insert(table.begin() + static_cast<std::ptrdiff_t>(s), row);
        done.Add(Inserted<CharRow>(s, 1));
        return done;
    }
    table.emplace_back();
    const std::size_t n = table.size();
    done.Add(Inserted<CharRow>(n - 1, 1));
    // The rows that move down, as one reorder of the rows from the selection on.
    std::vector<std::size_t> from(n);
    for (std::size_t i = 0; i < n; ++i)
        from[i] = i;
    // Every space stays on its row. Leaving only the "blank" ones in place would let the
    // rows from above overwrite a "space" or "empty" cell and repeat a fighter.
    bool movedSelected = false;
    std::size_t b = n - 1;  // not a space: the new last row is empty
    while (b > s) {
        std::size_t above = b - 1;
        while (above >= 1 && IsLooseSpace(table[above]))
            --above;
        // A row at or below the selected one is overwritten right after, by the next move or
        // by the new row; one above it keeps its place and is copied, without its comments.
        if (above >= s) {
            std::swap(table[b], table[above]);  // the new empty row goes up the chain of places
            std::swap(from[b], from[above]);
            movedSelected = movedSelected || above == s;
        } else {
            done.Add(ReorderOf<CharRow>(from));
            from.clear();
            done.Add(SpanBefore(table, b, 1));
            table[b] = table[above];
            table[b].source.lead.clear();
            table[b].source.tail.clear();
        }
        b = above;  // the rows between were spaces
    }
    if (!from.empty())
        done.Add(ReorderOf<CharRow>(from));
    done.Add(SpanBefore(table, s, 1));
    RowSource over = movedSelected ? RowSource{} : std::move(table[s].source);
    table[s] = row;
    MoveCommentsBefore(over, table[s].source);
    return done;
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

CharEdits DisableRow(CharTable& table, std::size_t s) {
    CharEdits done;
    if (s >= table.size() || table[s].disabled || CharTableEmpty(table))
        return done;
    CharRow probe = table[s];
    probe.disabled = true;
    // Only a row that the next read takes for a commented-out row again; any other would come
    // back as a remark.
    if (!CharLineReadsAs(CharRowLine(probe), probe))
        return done;
    done.Add(SpanBefore(table, s, 1));
    table[s].disabled = true;
    return done;
}

CharEdits EnableRow(CharTable& table, std::size_t s) {
    CharEdits done;
    if (s >= table.size() || !table[s].disabled)
        return done;
    done.Add(SpanBefore(table, s, 1));
    table[s].disabled = false;
    return done;
}

CharEdits AddOrChangeCharRow(CharTable& table, std::size_t& s, bool lock, std::string_view mode,
                             const std::string& name, const std::string& def,
                             const std::string& music, const std::string& stage,
                             const std::string& order, const std::string& include) {
    if (mode == "add") {
        CharRow row;
        row.name = name;
        row.stage = stage;
        row.order = order;
        row.def = def;
        row.music = music;
        row.include = include;
        return InsertRow(table, s, lock, row);
    }
    CharEdits done;
    EnsureRow(table, done);
    s = Clamp(s, table);
    done.Add(SpanBefore(table, s, 1));
    CharRow& row = table[s];
    row.name = name;
    row.stage = stage;
    row.order = order;
    row.def = def;
    row.music = music;
    row.include = include;
    return done;
}

}  // namespace kdr

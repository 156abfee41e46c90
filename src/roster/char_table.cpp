#include "roster/char_table.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#include <xmmintrin.h>
#endif

#include "deffile/def_value.h"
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

template <std::size_t N>
char* Put(char* out, const char (&text)[N]) {
    std::memcpy(out, text, N - 1);
    return out + N - 1;
}

// The fields are mostly a few bytes long: copied in fixed-size pieces, which the compiler
// turns into plain loads and stores, instead of one library call each.
char* Put(char* out, const std::string& text) {
    const char* in = text.data();
    std::size_t n = text.size();
    for (; n >= 16; n -= 16, in += 16, out += 16)
        std::memcpy(out, in, 16);
    if (n >= 8) {
        std::memcpy(out, in, 8);
        std::memcpy(out + n - 8, in + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(out, in, 4);
        std::memcpy(out + n - 4, in + n - 4, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = in[i];
    }
    return out + n;
}

// The sort key of a row: the name, then ",field=value@field" for each further column.
constexpr std::size_t kLabelBytes =
    sizeof("@nome,def=@def,stage=@stage,order=@order,music=@music,include=@include") - 1;

std::size_t KeySize(const CharRow& r) {
    return r.nome.size() + r.def.size() + r.stage.size() + r.order.size() + r.music.size() +
           r.include.size() + kLabelBytes;
}

// Writes the key at `out`, which holds KeySize(r) bytes.
void WriteKey(const CharRow& r, char* out) {
    out = Put(out, r.nome);
    out = Put(out, "@nome,def=");
    out = Put(out, r.def);
    out = Put(out, "@def,stage=");
    out = Put(out, r.stage);
    out = Put(out, "@stage,order=");
    out = Put(out, r.order);
    out = Put(out, "@order,music=");
    out = Put(out, r.music);
    out = Put(out, "@music,include=");
    out = Put(out, r.include);
    Put(out, "@include");
}

// A key in the shared buffer, with the row it belongs to.
struct SortKey {
    std::size_t begin;
    std::size_t size;
    std::size_t row;
};

// A hint to bring the memory at `p` into the cache ahead of its use: the sort reads rows and
// texts in an order no hardware prefetcher guesses.
inline void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
    _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0);
#else
    (void)p;
#endif
}

void PrefetchRow(const CharRow& row) {
    const char* p = reinterpret_cast<const char*>(&row);
    for (std::size_t at = 0; at < sizeof(CharRow); at += 64)
        Prefetch(p + at);
    Prefetch(p + sizeof(CharRow) - 1);
}

// A stable merge sort, top-down so that the keys of each part up to a few thousand rows stay
// in the cache while the part is sorted. The collation is a call through a function object,
// dearer than anything else here: a merge sort needs the fewest of them, and while a run is
// merged the text of the key that comes next from it is fetched ahead. `scratch` holds n / 2
// keys.
template <class Less>
void MergeSort(SortKey* keys, SortKey* scratch, std::size_t n, const char* text, Less& less) {
    if (n <= 6) {
        for (std::size_t i = 1; i < n; ++i) {
            const SortKey held = keys[i];
            std::size_t j = i;
            for (; j > 0 && less(held, keys[j - 1]); --j)
                keys[j] = keys[j - 1];
            keys[j] = held;
        }
        return;
    }
    const std::size_t half = n / 2;
    MergeSort(keys, scratch, half, text, less);
    MergeSort(keys + half, scratch, n - half, text, less);
    std::copy(keys, keys + half, scratch);
    const SortKey* left = scratch;
    const SortKey* const leftEnd = scratch + half;
    const SortKey* right = keys + half;
    const SortKey* const rightEnd = keys + n;
    SortKey* out = keys;
    while (left != leftEnd && right != rightEnd) {
        if (less(*right, *left)) {
            *out++ = *right++;
            if (rightEnd - right > 1)
                Prefetch(text + right[1].begin);
        } else {
            *out++ = *left++;
            if (leftEnd - left > 1)
                Prefetch(text + left[1].begin);
        }
    }
    std::copy(left, leftEnd, out);  // what is left of the right run is in place already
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
    if (table.size() > 1 && table.back().def.empty()) {
        MoveCommentsAfter(table.back().source, table[table.size() - 2].source);
        table.pop_back();
    }
    s = Clamp(s, table);
}

void SortRows(CharTable& table, std::size_t& s, bool lock, const Collation& collate) {
    EnsureRow(table);
    const std::size_t n = table.size();
    // All keys go into one buffer and are sorted as small records with their rows' places: a
    // move in the sort shifts three numbers instead of seven texts, and a key costs no
    // allocation of its own.
    std::vector<SortKey> keys;
    keys.reserve(n);
    std::vector<std::size_t> spaces;  // the rows that keep their place under the lock
    // A first guess at the keys' bytes, on the generous side: pages never written cost nothing.
    // The buffer grows if the fields are longer.
    std::size_t capacity = n * (kLabelBytes + 48);
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t used = 0;
    constexpr std::size_t kRowsAhead = 4;
    for (std::size_t i = 0; i < n; ++i) {
        // The texts too long to sit in their row lie anywhere on the heap.
        if (i + kRowsAhead < n) {
            const CharRow& ahead = table[i + kRowsAhead];
            Prefetch(ahead.nome.data());
            Prefetch(ahead.def.data());
            Prefetch(ahead.stage.data());
            Prefetch(ahead.music.data());
        }
        const CharRow& row = table[i];
        if (lock && IsStrictSpace(row)) {
            spaces.push_back(i);
            continue;
        }
        const std::size_t size = KeySize(row);
        if (capacity - used < size) {
            capacity = std::max(2 * capacity, used + size);
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            std::memcpy(grown.get(), buffer.get(), used);
            buffer = std::move(grown);
        }
        WriteKey(row, buffer.get() + used);
        keys.push_back({used, size, i});
        used += size;
    }
    const char* text = buffer.get();
    auto less = [&](const SortKey& a, const SortKey& b) {
        return collate(std::string_view(text + a.begin, a.size),
                       std::string_view(text + b.begin, b.size)) < 0;
    };
    std::vector<SortKey> scratch(keys.size() / 2);
    MergeSort(keys.data(), scratch.data(), keys.size(), text, less);
    // from[i]: the row whose contents row i receives; a space keeps its own. Each cycle of
    // that permutation is followed once, so every row moves once and no second table of rows
    // is allocated. A row's move branches on each of its seven texts (short or not), which
    // keeps the processor from running ahead to the next rows by itself: the rows a few steps
    // ahead on the cycle are fetched while the current one moves.
    std::vector<std::size_t> from(n);
    for (std::size_t i = 0, k = 0, space = 0; i < n; ++i) {
        if (space < spaces.size() && spaces[space] == i) {
            from[i] = i;
            ++space;
        } else {
            from[i] = keys[k++].row;
        }
    }
    constexpr int kStepsAhead = 6;
    for (std::size_t start = 0; start < n; ++start) {
        if (from[start] == start)
            continue;
        CharRow held = std::move(table[start]);
        std::size_t ahead = from[start];
        for (int step = 0; step < kStepsAhead; ++step)
            ahead = from[ahead];
        std::size_t at = start;
        while (from[at] != start) {
            ahead = from[ahead];
            PrefetchRow(table[ahead]);
            const std::size_t next = from[at];
            table[at] = std::move(table[next]);
            from[at] = at;
            at = next;
        }
        table[at] = std::move(held);
        from[at] = at;
    }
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
            table[b] = std::move(table[from]);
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

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace kdr {

// What a table operation did to the rows of a table, as a value the undo history reverts and
// the health marks follow, so that neither compares tables. One of two kinds:
// - a reorder (`from` not empty): row at + i now is the row that stood at at + from[i];
// - a changed span: the rows `removed` stood from row `at`, and `here` rows stand there now
//   (an insert removes none, a delete puts none there, an edit of a row is one for one).
template <typename Row>
struct RowsEdit {
    std::size_t at = 0;
    std::vector<std::uint32_t> from;
    std::vector<Row> removed;
    std::size_t here = 0;

    bool IsReorder() const { return !from.empty(); }
};

// What one operation did, its edits in the order it made them; nothing when it changed no row.
template <typename Row>
struct RowsEdits {
    std::vector<RowsEdit<Row>> steps;

    explicit operator bool() const { return !steps.empty(); }
    void Add(RowsEdit<Row>&& edit) { steps.push_back(std::move(edit)); }
    void Add(RowsEdits&& more) {
        for (RowsEdit<Row>& edit : more.steps)
            steps.push_back(std::move(edit));
    }
};

// The edits made to one table of a model, in order, for those who follow the table: the undo
// history takes the edits since its last step, the health marks those since they last looked.
// Each keeps its place as a count of edits made (`End`); edits every follower has taken are
// forgotten.
template <typename Row>
struct EditLog {
    std::vector<RowsEdit<Row>> edits;
    std::size_t forgotten = 0;  // edits made before edits.front()

    std::size_t End() const { return forgotten + edits.size(); }
    // Notes what an operation did; false when it changed nothing.
    bool Add(RowsEdits<Row>&& done) {
        for (RowsEdit<Row>& edit : done.steps)
            edits.push_back(std::move(edit));
        return !done.steps.empty();
    }
    // The edits from place `from` on; false when some of them are forgotten already.
    bool Since(std::size_t from, std::vector<const RowsEdit<Row>*>& out) const {
        if (from < forgotten)
            return false;
        for (std::size_t i = from - forgotten; i < edits.size(); ++i)
            out.push_back(&edits[i]);
        return true;
    }
    void ForgetBefore(std::size_t end) {
        const std::size_t count = std::min(end, End()) - std::min(end, forgotten);
        edits.erase(edits.begin(), edits.begin() + static_cast<std::ptrdiff_t>(count));
        forgotten += count;
    }
};

// The edit of rows [at, at + count) about to change: they are kept as the removed rows, and
// as many stand there after it unless the caller says otherwise.
template <typename Table, typename Row = typename Table::value_type>
RowsEdit<Row> SpanBefore(const Table& table, std::size_t at, std::size_t count) {
    RowsEdit<Row> edit;
    edit.at = at;
    const auto first = table.begin() + static_cast<std::ptrdiff_t>(at);
    edit.removed.assign(first, first + static_cast<std::ptrdiff_t>(count));
    edit.here = count;
    return edit;
}

// Rows put in at `at` (`count` of them), none taken away.
template <typename Row>
RowsEdit<Row> Inserted(std::size_t at, std::size_t count) {
    RowsEdit<Row> edit;
    edit.at = at;
    edit.here = count;
    return edit;
}

// The reorder that moves the whole table by `from` (row i is the row that stood at from[i]),
// the places that keep their rows at either end left out; nothing when every row stays.
template <typename Row>
RowsEdits<Row> ReorderOf(const std::vector<std::size_t>& from) {
    std::size_t first = 0, end = from.size();
    while (first < end && from[first] == first)
        ++first;
    while (end > first && from[end - 1] == end - 1)
        --end;
    RowsEdits<Row> done;
    if (first == end)
        return done;
    RowsEdit<Row> edit;
    edit.at = first;
    edit.from.reserve(end - first);
    for (std::size_t i = first; i < end; ++i)
        edit.from.push_back(static_cast<std::uint32_t>(from[i] - first));
    done.Add(std::move(edit));
    return done;
}

// The exchange of rows `a` < `b`.
template <typename Row>
RowsEdit<Row> Swapped(std::size_t a, std::size_t b) {
    RowsEdit<Row> edit;
    edit.at = a;
    edit.from.resize(b - a + 1);
    for (std::size_t i = 0; i < edit.from.size(); ++i)
        edit.from[i] = static_cast<std::uint32_t>(i);
    std::swap(edit.from.front(), edit.from.back());
    return edit;
}

// Undoes `edit` in `table`, which it left as it is, and gives the edit that does it again:
// a reorder's inverse, or the span with the rows it takes out in place of those it puts back.
template <typename Table, typename Row = typename Table::value_type>
RowsEdit<Row> Revert(Table& table, RowsEdit<Row>&& edit) {
    RowsEdit<Row> back;
    back.at = edit.at;
    const auto first = table.begin() + static_cast<std::ptrdiff_t>(edit.at);
    if (edit.IsReorder()) {
        const std::size_t count = edit.from.size();
        std::vector<Row> rows(std::make_move_iterator(first),
                              std::make_move_iterator(first + static_cast<std::ptrdiff_t>(count)));
        back.from.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            first[edit.from[i]] = std::move(rows[i]);
            back.from[edit.from[i]] = static_cast<std::uint32_t>(i);
        }
        return back;
    }
    const auto end = first + static_cast<std::ptrdiff_t>(edit.here);
    back.removed.assign(std::make_move_iterator(first), std::make_move_iterator(end));
    back.here = edit.removed.size();
    if (edit.here == edit.removed.size()) {
        std::move(edit.removed.begin(), edit.removed.end(), first);
    } else {
        const auto at = table.erase(first, end);
        table.insert(at, std::make_move_iterator(edit.removed.begin()),
                     std::make_move_iterator(edit.removed.end()));
    }
    return back;
}

// Undoes the edits in `table`, the last first, and gives the edits that do them again.
template <typename Table, typename Row = typename Table::value_type>
std::vector<RowsEdit<Row>> RevertAll(Table& table, std::vector<RowsEdit<Row>>&& edits) {
    std::vector<RowsEdit<Row>> back;
    back.reserve(edits.size());
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        back.push_back(Revert(table, std::move(*edit)));
    return back;
}

}  // namespace kdr

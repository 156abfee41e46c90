#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/row_edit.h"

namespace kdr {

// The row at place from[i] goes to place i, for every i; `from` names every place once.
// Returns the reorder, nothing when every row stays.
template <typename Table, typename Row = typename Table::value_type>
RowsEdits<Row> ReorderRows(Table& table, const std::vector<std::size_t>& from) {
    RowsEdits<Row> done = ReorderOf<Row>(from);
    if (!done)
        return done;
    Table fresh;
    fresh.reserve(table.size());
    for (std::size_t i : from)
        fresh.push_back(std::move(table[i]));
    table = std::move(fresh);
    return done;
}

// Moves the rows `rows` of `table` (any order, repeats allowed) so that they stand together,
// in their order in the table, in front of the row that stood at `to` (the table's size: at
// the end). Rows for which `fixed` holds keep their places, as the spaces do under the space
// lock: the other rows flow around them into the free places, and a fixed row named in `rows`
// does not move. Whole rows move, their comments with them. Returns the new places of the
// moved rows, in order; empty when nothing moved. `done`, when given, takes the reorder.
template <typename Table, typename Fixed, typename Row = typename Table::value_type>
std::vector<std::size_t> MoveRowsTo(Table& table, std::vector<std::size_t> rows, std::size_t to,
                                    Fixed fixed, RowsEdits<Row>* done = nullptr) {
    const std::size_t n = table.size();
    to = std::min(to, n);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [&](std::size_t r) { return r >= n || fixed(table[r]); });
    if (rows.empty())
        return {};

    // The free places in table order; the rows that stand in them are reordered among them.
    std::vector<std::size_t> places;
    places.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!fixed(table[i]))
            places.push_back(i);
    }
    std::vector<char> moving(n, 0);
    for (std::size_t r : rows)
        moving[r] = 1;

    std::vector<std::size_t> order;  // old places of the free rows, in their new order
    order.reserve(places.size());
    bool inserted = false;
    auto insertMoved = [&] {
        order.insert(order.end(), rows.begin(), rows.end());
        inserted = true;
    };
    for (std::size_t place : places) {
        if (!inserted && place >= to)
            insertMoved();
        if (!moving[place])
            order.push_back(place);
    }
    if (!inserted)
        insertMoved();

    bool changed = false;
    for (std::size_t k = 0; k < places.size(); ++k)
        changed = changed || order[k] != places[k];
    if (!changed)
        return {};

    std::vector<std::size_t> result;
    result.reserve(rows.size());
    for (std::size_t k = 0; k < places.size(); ++k) {
        if (moving[order[k]])
            result.push_back(places[k]);
    }
    if (done != nullptr) {
        std::vector<std::size_t> from(n);
        for (std::size_t i = 0; i < n; ++i)
            from[i] = i;
        for (std::size_t k = 0; k < places.size(); ++k)
            from[places[k]] = order[k];
        done->Add(ReorderOf<Row>(from));
    }
    std::vector<Row> moved;
    moved.reserve(places.size());
    for (std::size_t from : order)
        moved.push_back(std::move(table[from]));
    for (std::size_t k = 0; k < places.size(); ++k)
        table[places[k]] = std::move(moved[k]);
    return result;
}

}  // namespace kdr

#include "app/edit_history.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <utility>


namespace kdr {

namespace {

bool SameSource(const RowSource& a, const RowSource& b) {
    return a.line == b.line && a.lead == b.lead && a.tail == b.tail;
}

// Rows are the same for the history when a save would write them the same: their comments
// and the line they came from count too.
bool SameRow(const CharRow& a, const CharRow& b) {
    return a == b && SameSource(a.source, b.source);
}
bool SameRow(const StageRow& a, const StageRow& b) {
    return a == b && SameSource(a.source, b.source);
}
bool SameRow(const ScreenPackEntry& a, const ScreenPackEntry& b) {
    return a == b;
}

// Rows [at, at + count) of `table` become [first, last).
template <typename Table, typename It>
void ReplaceRange(Table& table, std::size_t at, std::size_t count, It first, It last) {
    const auto begin = table.begin() + static_cast<std::ptrdiff_t>(at);
    const auto size = static_cast<std::size_t>(std::distance(first, last));
    if (size == count) {
        std::copy(first, last, begin);
        return;
    }
    table.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
    table.insert(table.begin() + static_cast<std::ptrdiff_t>(at), first, last);
}

// A hash over the texts that tell rows apart: a row read from the file by its line and the
// comments before it, one the tool made by its name and path. Rows of one hash are nearly
// always equal; SameRow decides.
std::size_t HashTexts(std::initializer_list<const std::string*> texts) {
    const std::hash<std::string_view> h;
    std::size_t hash = 0;
    for (const std::string* text : texts)
        hash = hash * 1000003u ^ h(*text);
    return hash;
}
std::size_t RowHash(const CharRow& row) {
    return HashTexts({&row.nome, &row.def, &row.source.line, &row.source.lead});
}
std::size_t RowHash(const StageRow& row) {
    return HashTexts({&row.nome, &row.def, &row.source.line, &row.source.lead});
}
std::size_t RowHash(const ScreenPackEntry& row) {
    return HashTexts({&row.name, &row.path});
}

// The rows that differ between two tables, the common beginning and end left out: from row
// `at`, `gone` rows of the one became `here` rows of the other. Nothing when the tables are
// the same.
struct Span {
    std::size_t at = 0;
    std::size_t gone = 0;
    std::size_t here = 0;
};

template <typename Table>
std::optional<Span> ChangedSpan(const Table& last, const Table& now) {
    const std::size_t n = last.size(), m = now.size();
    std::size_t head = 0;
    while (head < n && head < m && SameRow(last[head], now[head]))
        ++head;
    if (head == n && head == m)
        return std::nullopt;
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && SameRow(last[n - 1 - tail], now[m - 1 - tail]))
        ++tail;
    return Span{head, n - head - tail, m - head - tail};
}

// Below this many rows a step keeps its rows as they are.
constexpr std::size_t kMatchFrom = 16;

// The rows between the common beginning and the common end of `last` and `now`; `last`
// takes those of `now`. The step names the rows `last` had by their places among the new
// ones where it can, and keeps the others.
template <typename Table, typename Row = typename Table::value_type>
std::optional<RowsChange<Row>> DiffRows(Table& last, const Table& now) {
    const auto span = ChangedSpan(last, now);
    if (!span)
        return std::nullopt;
    const std::size_t head = span->at, gone = span->gone;
    RowsChange<Row> change;
    change.at = head;
    change.here = span->here;
    const auto fresh = now.begin() + static_cast<std::ptrdiff_t>(head);
    const auto old = last.begin() + static_cast<std::ptrdiff_t>(head);
    change.order.resize(gone);
    change.away.reserve(gone);
    for (std::size_t i = 0; i < gone; ++i) {
        change.order[i] = RowsChange<Row>::kAway | static_cast<std::uint32_t>(i);
        change.away.push_back(std::move(old[i]));
    }
    ReplaceRange(last, head, gone, fresh, fresh + change.here);
    return change;
}

template <typename Value>
std::optional<ValueChange<Value>> DiffValue(Value& last, const Value& now) {
    if (last == now)
        return std::nullopt;
    ValueChange<Value> change{std::move(last)};
    last = now;
    return change;
}

// Names the step's kept rows by their places among the table's rows where they stand there.
template <typename Table, typename Row = typename Table::value_type>
void CompactRows(RowsChange<Row>& change, const Table& table) {
    constexpr std::uint32_t kAway = RowsChange<Row>::kAway;
    if (change.away.size() < kMatchFrom || change.here < kMatchFrom)
        return;
    const auto fresh = table.begin() + static_cast<std::ptrdiff_t>(change.at);
    // Each table row names one kept row at most, so that an undo finds every row of the other
    // side among the table's; a kept row equal to table rows all named already stays kept.
    std::vector<char> named(change.here, 0);
    for (std::uint32_t place : change.order) {
        if (!(place & kAway))
            named[place] = 1;
    }
    // Rows that moved together stay together: the row after the last one found is tried
    // first, the hash of the table's rows (made when first needed) after that.
    std::vector<std::pair<std::size_t, std::uint32_t>> byHash;
    std::vector<Row> kept;
    std::size_t guess = 0;
    for (std::uint32_t& place : change.order) {
        if (!(place & kAway))
            continue;
        Row& row = change.away[place & ~kAway];
        std::uint32_t found = kAway;
        if (guess < change.here && !named[guess] && SameRow(row, fresh[guess])) {
            found = static_cast<std::uint32_t>(guess);
        } else {
            if (byHash.empty()) {
                byHash.reserve(change.here);
                for (std::size_t j = 0; j < change.here; ++j)
                    byHash.emplace_back(RowHash(fresh[j]), static_cast<std::uint32_t>(j));
                std::sort(byHash.begin(), byHash.end());
            }
            const std::size_t hash = RowHash(row);
            auto it = std::lower_bound(byHash.begin(), byHash.end(),
                                       std::pair<std::size_t, std::uint32_t>(hash, 0));
            for (; it != byHash.end() && it->first == hash; ++it) {
                if (!named[it->second] && SameRow(row, fresh[it->second])) {
                    found = it->second;
                    break;
                }
            }
        }
        if (found != kAway) {
            named[found] = 1;
            guess = found + 1;
            place = found;
        } else {
            place = kAway | static_cast<std::uint32_t>(kept.size());
            kept.push_back(std::move(row));
        }
    }
    change.away = std::move(kept);
}

// The other side of a step whose rows are taken from the table's span at `current`: taken[j]
// is the new place of the span's row j, or kUnused when no place takes it. The rows taken are
// named by their new places, the others moved out of the table to be kept.
constexpr std::uint32_t kUnused = 0xFFFFFFFFu;

template <typename Row, typename It>
std::pair<std::vector<std::uint32_t>, std::vector<Row>> OtherSide(
    It current, const std::vector<std::uint32_t>& taken) {
    std::vector<std::uint32_t> order(taken.size());
    std::vector<Row> away;
    for (std::size_t j = 0; j < taken.size(); ++j) {
        if (taken[j] != kUnused) {
            order[j] = taken[j];
        } else {
            order[j] = RowsChange<Row>::kAway | static_cast<std::uint32_t>(away.size());
            away.push_back(std::move(current[j]));
        }
    }
    return {std::move(order), std::move(away)};
}

// Exchanges the step's rows with those of the table; `mirror` takes the table's new rows.
template <typename Table, typename Row = typename Table::value_type>
void Exchange(Table& table, Table& mirror, RowsChange<Row>& change) {
    constexpr std::uint32_t kAway = RowsChange<Row>::kAway;
    const auto current = table.begin() + static_cast<std::ptrdiff_t>(change.at);
    // The other side built from the step's rows and the table's; each table row it takes is
    // then named by its new place.
    std::vector<Row> incoming;
    incoming.reserve(change.order.size());
    std::vector<std::uint32_t> taken(change.here, kUnused);
    for (std::uint32_t place : change.order) {
        if (place & kAway) {
            incoming.push_back(std::move(change.away[place & ~kAway]));
        } else if (taken[place] == kUnused) {
            taken[place] = static_cast<std::uint32_t>(incoming.size());
            incoming.push_back(std::move(current[place]));
        } else {
            incoming.push_back(incoming[taken[place]]);
        }
    }
    auto [order, away] = OtherSide<Row>(current, taken);
    ReplaceRange(mirror, change.at, change.here, incoming.begin(), incoming.end());
    ReplaceRange(table, change.at, change.here, std::make_move_iterator(incoming.begin()),
                 std::make_move_iterator(incoming.end()));
    change.here = incoming.size();
    change.order = std::move(order);
    change.away = std::move(away);
}

template <typename Value>
void Exchange(Value& field, Value& mirror, ValueChange<Value>& change) {
    std::swap(field, change.away);
    mirror = field;
}

Selections TakeSelections(const Workspace& ws) {
    return {ws.roster.selectedChar, ws.roster.selectedStage, ws.roster.RememberedRow,
            ws.packs.selected};
}

void PutSelections(Workspace& ws, const Selections& s) {
    ws.roster.selectedChar = s.selectedChar;
    ws.roster.selectedStage = s.selectedStage;
    ws.roster.RememberedRow = s.RememberedRow;
    ws.packs.selected = s.selectedPack;
}

// Undo and redo are the same exchange; only the selections differ.
void Apply(Workspace& ws, EditedModels& last, ModelChange& c, bool redo) {
    auto exchange = [](auto& field, auto& mirror, auto& change) {
        if (change)
            Exchange(field, mirror, *change);
    };
    exchange(ws.roster.chars, last.chars, c.chars);
    exchange(ws.roster.stages, last.stages, c.stages);
    exchange(ws.packs.rows, last.packs, c.packs);
    exchange(ws.roster.ArcadeMaxMatches, last.arcade, c.arcade);
    exchange(ws.roster.TeamMaxMatches, last.team, c.team);
    exchange(ws.config, last.config, c.config);
    exchange(ws.motif, last.motif, c.motif);
    exchange(ws.fight, last.fight, c.fight);
    const Selections& s = redo ? c.selectionsAfter : c.selectionsBefore;
    PutSelections(ws, s);
    last.selections = s;
}

}  // namespace

bool ModelChange::Empty() const {
    return !chars && !stages && !packs && !arcade && !team && !config && !motif && !fight;
}

namespace {

template <typename Row>
bool Follows(const std::optional<RowsChange<Row>>& mine,
             const std::optional<RowsChange<Row>>& next) {
    return !mine || !next || (next->at == mine->at && next->order.size() == mine->here);
}

template <typename Row>
void Join(std::optional<RowsChange<Row>>& mine, std::optional<RowsChange<Row>>& next) {
    if (!next)
        return;
    if (!mine) {
        mine = std::move(next);
        return;
    }
    // Mine names rows of the side between the two steps; next tells where those are now.
    constexpr std::uint32_t kAway = RowsChange<Row>::kAway;
    for (std::uint32_t& place : mine->order) {
        if (place & kAway)
            continue;
        const std::uint32_t then = next->order[place];
        if (then & kAway) {
            place = kAway | static_cast<std::uint32_t>(mine->away.size());
            mine->away.push_back(next->away[then & ~kAway]);
        } else {
            place = then;
        }
    }
    mine->here = next->here;
}

}  // namespace

bool ModelChange::CanAbsorb(const ModelChange& next) const {
    return Follows(chars, next.chars) && Follows(stages, next.stages) && Follows(packs, next.packs);
}

void ModelChange::Absorb(ModelChange&& next) {
    Join(chars, next.chars);
    Join(stages, next.stages);
    Join(packs, next.packs);
    // Mine keeps the value before both; the one after them is in the model.
    auto value = [](auto& mine, auto& theirs) {
        if (!mine)
            mine = std::move(theirs);
    };
    value(arcade, next.arcade);
    value(team, next.team);
    value(config, next.config);
    value(motif, next.motif);
    value(fight, next.fight);
    selectionsAfter = next.selectionsAfter;
}

EditedModels TakeModels(const Workspace& ws) {
    EditedModels models{ws.roster.chars,
                        ws.roster.stages,
                        ws.packs.rows,
                        ws.roster.ArcadeMaxMatches,
                        ws.roster.TeamMaxMatches,
                        ws.config,
                        ws.motif,
                        ws.fight,
                        TakeSelections(ws)};
    return models;
}

ModelChange TakeChange(EditedModels& last, const Workspace& ws) {
    ModelChange change;
    change.selectionsBefore = last.selections;
    change.chars = DiffRows(last.chars, ws.roster.chars);
    change.stages = DiffRows(last.stages, ws.roster.stages);
    change.packs = DiffRows(last.packs, ws.packs.rows);
    change.arcade = DiffValue(last.arcade, ws.roster.ArcadeMaxMatches);
    change.team = DiffValue(last.team, ws.roster.TeamMaxMatches);
    change.config = DiffValue(last.config, ws.config);
    change.motif = DiffValue(last.motif, ws.motif);
    change.fight = DiffValue(last.fight, ws.fight);
    change.selectionsAfter = TakeSelections(ws);
    last.selections = change.selectionsAfter;
    return change;
}

void KeepSelections(EditedModels& last, const Workspace& ws) {
    last.selections = TakeSelections(ws);
}

void CompactChange(ModelChange& change, const Workspace& ws) {
    if (change.chars)
        CompactRows(*change.chars, ws.roster.chars);
    if (change.stages)
        CompactRows(*change.stages, ws.roster.stages);
    if (change.packs)
        CompactRows(*change.packs, ws.packs.rows);
}

void UndoChange(Workspace& ws, EditedModels& last, ModelChange& change) {
    Apply(ws, last, change, false);
}

void RedoChange(Workspace& ws, EditedModels& last, ModelChange& change) {
    Apply(ws, last, change, true);
}

}  // namespace kdr

#include "app/edit_history.h"

#include <algorithm>
#include <iterator>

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
template <typename Row, typename It>
void ReplaceRange(std::vector<Row>& table, std::size_t at, std::size_t count, It first, It last) {
    const auto begin = table.begin() + static_cast<std::ptrdiff_t>(at);
    const auto size = static_cast<std::size_t>(std::distance(first, last));
    if (size == count) {
        std::copy(first, last, begin);
        return;
    }
    table.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
    table.insert(table.begin() + static_cast<std::ptrdiff_t>(at), first, last);
}

// The rows between the common beginning and the common end of `last` and `now`; `last`
// takes those of `now`, and the step keeps the ones `last` had.
template <typename Row>
std::optional<RowsChange<Row>> DiffRows(std::vector<Row>& last, const std::vector<Row>& now) {
    const std::size_t n = last.size(), m = now.size();
    std::size_t head = 0;
    while (head < n && head < m && SameRow(last[head], now[head]))
        ++head;
    if (head == n && head == m)
        return std::nullopt;
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && SameRow(last[n - 1 - tail], now[m - 1 - tail]))
        ++tail;
    RowsChange<Row> change;
    change.at = head;
    change.here = m - head - tail;
    const auto from = last.begin() + static_cast<std::ptrdiff_t>(head);
    const auto to = last.end() - static_cast<std::ptrdiff_t>(tail);
    change.away.assign(std::make_move_iterator(from), std::make_move_iterator(to));
    const auto first = now.begin() + static_cast<std::ptrdiff_t>(head);
    ReplaceRange(last, head, change.away.size(), first,
                 first + static_cast<std::ptrdiff_t>(change.here));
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

// Exchanges the step's rows with those of the table; `mirror` takes the table's new rows.
template <typename Row>
void Exchange(std::vector<Row>& table, std::vector<Row>& mirror, RowsChange<Row>& change) {
    const auto first = table.begin() + static_cast<std::ptrdiff_t>(change.at);
    std::vector<Row> taken(
        std::make_move_iterator(first),
        std::make_move_iterator(first + static_cast<std::ptrdiff_t>(change.here)));
    ReplaceRange(mirror, change.at, change.here, change.away.begin(), change.away.end());
    ReplaceRange(table, change.at, change.here, std::make_move_iterator(change.away.begin()),
                 std::make_move_iterator(change.away.end()));
    change.here = change.away.size();
    change.away = std::move(taken);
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
    return !mine || !next || (next->at == mine->at && next->away.size() == mine->here);
}

template <typename Row>
void Join(std::optional<RowsChange<Row>>& mine, std::optional<RowsChange<Row>>& next) {
    if (!next)
        return;
    if (mine)
        mine->here = next->here;
    else
        mine = std::move(next);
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
    return {ws.roster.chars,          ws.roster.stages, ws.packs.rows, ws.roster.ArcadeMaxMatches,
            ws.roster.TeamMaxMatches, ws.config,        ws.motif,      ws.fight,
            TakeSelections(ws)};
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

void UndoChange(Workspace& ws, EditedModels& last, ModelChange& change) {
    Apply(ws, last, change, false);
}

void RedoChange(Workspace& ws, EditedModels& last, ModelChange& change) {
    Apply(ws, last, change, true);
}

}  // namespace kdr

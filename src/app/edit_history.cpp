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

// The rows between the common beginning and the common end of `last` and `now`; `last`
// takes those of `now`.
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
    change.before.assign(std::make_move_iterator(last.begin() + static_cast<std::ptrdiff_t>(head)),
                         std::make_move_iterator(last.end() - static_cast<std::ptrdiff_t>(tail)));
    change.after.assign(now.begin() + static_cast<std::ptrdiff_t>(head),
                        now.end() - static_cast<std::ptrdiff_t>(tail));
    last.erase(last.begin() + static_cast<std::ptrdiff_t>(head),
               last.end() - static_cast<std::ptrdiff_t>(tail));
    last.insert(last.begin() + static_cast<std::ptrdiff_t>(head), change.after.begin(),
                change.after.end());
    return change;
}

template <typename Value>
std::optional<ValueChange<Value>> DiffValue(Value& last, const Value& now) {
    if (last == now)
        return std::nullopt;
    ValueChange<Value> change{std::move(last), now};
    last = now;
    return change;
}

// Rows [at, at + from.size()) of `table` become `to`.
template <typename Row>
void Replace(std::vector<Row>& table, std::size_t at, const std::vector<Row>& from,
             const std::vector<Row>& to) {
    const auto first = table.begin() + static_cast<std::ptrdiff_t>(at);
    if (from.size() == to.size()) {
        std::copy(to.begin(), to.end(), first);
        return;
    }
    table.erase(first, first + static_cast<std::ptrdiff_t>(from.size()));
    table.insert(table.begin() + static_cast<std::ptrdiff_t>(at), to.begin(), to.end());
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

// Applies the step forward (`redo`) or back on the models and on `last` alike.
void Apply(Workspace& ws, EditedModels& last, const ModelChange& c, bool redo) {
    auto rows = [&](auto& table, auto& mirror, const auto& change) {
        if (!change)
            return;
        const auto& from = redo ? change->before : change->after;
        const auto& to = redo ? change->after : change->before;
        Replace(table, change->at, from, to);
        Replace(mirror, change->at, from, to);
    };
    rows(ws.roster.chars, last.chars, c.chars);
    rows(ws.roster.stages, last.stages, c.stages);
    rows(ws.packs.rows, last.packs, c.packs);
    auto value = [&](auto& field, auto& mirror, const auto& change) {
        if (!change)
            return;
        field = redo ? change->after : change->before;
        mirror = field;
    };
    value(ws.roster.ArcadeMaxMatches, last.arcade, c.arcade);
    value(ws.roster.TeamMaxMatches, last.team, c.team);
    value(ws.config, last.config, c.config);
    value(ws.motif, last.motif, c.motif);
    value(ws.fight, last.fight, c.fight);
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
    return !mine || !next || (next->at == mine->at && next->before.size() == mine->after.size());
}

template <typename Row>
void Join(std::optional<RowsChange<Row>>& mine, std::optional<RowsChange<Row>>& next) {
    if (!next)
        return;
    if (mine)
        mine->after = std::move(next->after);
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
    auto value = [](auto& mine, auto& theirs) {
        if (!theirs)
            return;
        if (mine)
            mine->after = std::move(theirs->after);
        else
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

void UndoChange(Workspace& ws, EditedModels& last, const ModelChange& change) {
    Apply(ws, last, change, false);
}

void RedoChange(Workspace& ws, EditedModels& last, const ModelChange& change) {
    Apply(ws, last, change, true);
}

}  // namespace kdr

/*
 * Takes what a user action changed in the workspace as one step, and swaps steps in and out of the
 * models for undo and redo. Tables are followed through their logs of edits, with EditedModels
 * holding how far each log was taken; the value models are followed by comparison with a copy.
 * Both directions run through Apply, which leaves in the step what the opposite direction needs,
 * so one step serves undo and redo by turns. TakeModels gives the starting state that the first
 * TakeChange compares with.
 */
#include "app/edit_history.h"

#include <utility>

namespace kdr {

namespace {

template <typename Row>
std::optional<TableChange<Row>> TakeEdits(const EditLog<Row>& log, std::size_t& taken,
                                          std::size_t rows) {
    std::vector<const RowsEdit<Row>*> noted;
    // Edits forgotten before this step took them cannot be; the followers forget only what
    // every one of them took.
    log.Since(taken, noted);
    // Moved to the end even when nothing was noted, so the next step starts from here.
    taken = log.End();
    if (noted.empty())
        return std::nullopt;
    TableChange<Row> change;
    change.edits.reserve(noted.size());
    for (const RowsEdit<Row>* edit : noted)
        change.edits.push_back(*edit);
    change.rows = rows;
    return change;
}

// The old value moves into the step and `last` takes the new one; equal values cost a comparison
// and no copy.
template <typename Value>
std::optional<ValueChange<Value>> DiffValue(Value& last, const Value& now) {
    if (last == now)
        return std::nullopt;
    ValueChange<Value> change{std::move(last)};
    last = now;
    return change;
}

// A table the step did not change passes. Otherwise the size is the check: a step that left 12
// rows is refused when the table now has 13.
template <typename Table, typename Row = typename Table::value_type>
bool Stands(const Table& table, const std::optional<TableChange<Row>>& change) {
    return !change || table.size() == change->rows;
}

// Reverts the step's edits of a table; the log notes what that did and counts it as taken.
template <typename Table, typename Row = typename Table::value_type>
void Revert(Table& table, EditLog<Row>& log, std::size_t& taken,
            std::optional<TableChange<Row>>& change) {
    if (!change)
        return;
    // RevertAll's result reverses what was just done, so the step keeps it for the other
    // direction, with the table's present size as the next check.
    change->edits = RevertAll(table, std::move(change->edits));
    change->rows = table.size();
    RowsEdits<Row> done;
    done.steps = change->edits;
    log.Add(std::move(done));
    // Without this the next TakeChange would pick up the undo itself as a fresh user edit.
    taken = log.End();
}

// With "4" in the model and "2" away, the swap puts "2" in the model and keeps "4" for the way
// back. The mirror must follow, or the next DiffValue would report the undo as a new change.
template <typename Value>
void Exchange(Value& field, Value& mirror, std::optional<ValueChange<Value>>& change) {
    if (!change)
        return;
    std::swap(field, change->away);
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

// Undo and redo are the same revert; only the selections differ.
bool Apply(Workspace& ws, EditedModels& last, ModelChange& c, bool redo) {
    // All three tables are checked before the first is touched, so a refusal leaves the models,
    // `last` and the step unchanged.
    if (!Stands(ws.roster.chars, c.chars) || !Stands(ws.roster.stages, c.stages) ||
        !Stands(ws.packs.rows, c.packs))
        return false;
    Revert(ws.roster.chars, ws.roster.charEdits, last.charsTaken, c.chars);
    Revert(ws.roster.stages, ws.roster.stageEdits, last.stagesTaken, c.stages);
    Revert(ws.packs.rows, ws.packs.edits, last.packsTaken, c.packs);
    Exchange(ws.roster.ArcadeMaxMatches, last.arcade, c.arcade);
    Exchange(ws.roster.TeamMaxMatches, last.team, c.team);
    Exchange(ws.config, last.config, c.config);
    Exchange(ws.motif, last.motif, c.motif);
    Exchange(ws.fight, last.fight, c.fight);
    const Selections& s = redo ? c.selectionsAfter : c.selectionsBefore;
    PutSelections(ws, s);
    last.selections = s;
    return true;
}

// An edit that changes rows one for one, in the rows [at, at + count).
template <typename Row>
bool Within(const RowsEdit<Row>& edit, std::size_t at, std::size_t count) {
    // Equal counts mean that the rows below do not shift. For at 3 and count 3, an edit of row 4
    // alone passes (5 <= 6), while one of rows 5 and 6 ends at 7 and fails.
    return !edit.IsReorder() && edit.removed.size() == edit.here && edit.at >= at &&
           edit.at + edit.here <= at + count;
}

template <typename Row>
bool Follows(const std::optional<TableChange<Row>>& mine,
             const std::optional<TableChange<Row>>& next) {
    if (!mine || !next)
        return true;
    // back() needs at least one edit; TakeEdits keeps to that by giving no change at all instead
    // of an empty list.
    const RowsEdit<Row>& left = mine->edits.back();
    if (left.IsReorder())
        return false;
    for (const RowsEdit<Row>& edit : next->edits) {
        if (!Within(edit, left.at, left.here))
            return false;
    }
    return true;
}

// Relies on Follows having agreed: a skipped edit is covered by the rows that the last edit of
// `mine` already keeps.
template <typename Row>
void Join(std::optional<TableChange<Row>>& mine, std::optional<TableChange<Row>>& next) {
    if (!next)
        return;
    if (!mine) {
        mine = std::move(next);
        return;
    }
    // A copy, since push_back below may move the vector's storage and would leave a reference
    // dangling.
    const RowsEdit<Row> left = mine->edits.back();
    for (RowsEdit<Row>& edit : next->edits) {
        // The same rows changed again: the rows they had before both stay kept.
        if (edit.at == left.at && edit.here == left.here)
            continue;
        mine->edits.push_back(std::move(edit));
    }
    mine->rows = next->rows;
}

}  // namespace

bool ModelChange::Empty() const {
    return !chars && !stages && !packs && !arcade && !team && !config && !motif && !fight;
}

bool ModelChange::CanAbsorb(const ModelChange& next) const {
    return Follows(chars, next.chars) && Follows(stages, next.stages) && Follows(packs, next.packs);
}

void ModelChange::Absorb(ModelChange&& next) {
    Join(chars, next.chars);
    Join(stages, next.stages);
    Join(packs, next.packs);
    // Mine keeps the value before both; the one after them is in the model.
    auto value = [](auto& mine, auto& theirs) {
        // Were the older value replaced, undoing the joined step would stop halfway, at the value
        // between the two.
        if (!mine)
            mine = std::move(theirs);
    };
    value(arcade, next.arcade);
    value(team, next.team);
    value(config, next.config);
    value(motif, next.motif);
    value(fight, next.fight);
    // selectionsBefore stays, so an undo returns to the selections from before the first of the
    // two steps.
    selectionsAfter = next.selectionsAfter;
}

EditedModels TakeModels(const Workspace& ws) {
    // Aggregate initialization pairs these with the fields of EditedModels by position. The last
    // three are counters of one type, so exchanging them would still compile.
    EditedModels models{ws.roster.ArcadeMaxMatches,
                        ws.roster.TeamMaxMatches,
                        ws.config,
                        ws.motif,
                        ws.fight,
                        TakeSelections(ws),
                        ws.roster.charEdits.End(),
                        ws.roster.stageEdits.End(),
                        ws.packs.edits.End()};
    return models;
}

// Each part of `last` is brought up to date as it is compared, so a second call with no action in
// between gives an Empty change.
ModelChange TakeChange(EditedModels& last, const Workspace& ws) {
    ModelChange change;
    change.selectionsBefore = last.selections;
    change.chars = TakeEdits(ws.roster.charEdits, last.charsTaken, ws.roster.chars.size());
    change.stages = TakeEdits(ws.roster.stageEdits, last.stagesTaken, ws.roster.stages.size());
    change.packs = TakeEdits(ws.packs.edits, last.packsTaken, ws.packs.rows.size());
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

bool UndoChange(Workspace& ws, EditedModels& last, ModelChange& change) {
    return Apply(ws, last, change, false);
}

bool RedoChange(Workspace& ws, EditedModels& last, ModelChange& change) {
    return Apply(ws, last, change, true);
}

}  // namespace kdr

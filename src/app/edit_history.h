#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "engine/row_edit.h"

namespace kdr {

// The steps of undo and redo. The windows change the models in place. A table operation notes
// what it did (a reorder, or a changed span with the rows it took out) in its table's log of
// edits; at the end of each user action the step takes the edits noted since the last one,
// and the value models by comparison with the copy kept at the last step, which is cheap for
// them. Undoing a step reverts its edits, the last first; that gives the edits that redo it.

// A step's edits of a table, in the order they were made. `rows` is the table's size as they
// leave it: the table must stand so for them to be reverted.
template <typename Row>
struct TableChange {
    std::vector<RowsEdit<Row>> edits;
    std::size_t rows = 0;
};

// A step's value of a field: the one not in the model (before the step while it is done).
template <typename Value>
struct ValueChange {
    Value away;
};

// The selections the windows keep in the models; an undo puts them back as they were.
struct Selections {
    std::size_t selectedChar = 0;
    std::size_t selectedStage = 0;
    std::size_t RememberedRow = 0;
    int selectedPack = 0;
};

// What the last step left: the value models as they were, and how far it took the tables'
// logs of edits.
struct EditedModels {
    std::array<std::string, 10> arcade, team;
    EngineConfig config;
    MotifModel motif;
    FightFiles fight;
    Selections selections;
    std::size_t charsTaken = 0, stagesTaken = 0, packsTaken = 0;
};

// One step of the history: every part that changed in it.
struct ModelChange {
    std::optional<TableChange<CharRow>> chars;
    std::optional<TableChange<StageRow>> stages;
    std::optional<TableChange<ScreenPackEntry>> packs;
    std::optional<ValueChange<std::array<std::string, 10>>> arcade, team;
    std::optional<ValueChange<EngineConfig>> config;
    std::optional<ValueChange<MotifModel>> motif;
    std::optional<ValueChange<FightFiles>> fight;
    Selections selectionsBefore, selectionsAfter;

    // No model changed (a selection alone is no step).
    bool Empty() const;
    // `next`, the step right after this one, can be taken in: each table it changes, it
    // changes only in the rows this step's last edit left (typing in a field that a row
    // shows, such as the motif's name in the screenpack list).
    bool CanAbsorb(const ModelChange& next) const;
    // Takes in `next` as if both were one step.
    void Absorb(ModelChange&& next);
};

// The models as they are; every edit noted so far counts as taken.
EditedModels TakeModels(const Workspace& ws);

// The change since `last`: the tables' edits noted since, the values that differ; `last`
// becomes the models as they are.
ModelChange TakeChange(EditedModels& last, const Workspace& ws);
// After an action that changes no model (a find that selects a row): the selections as they
// are become the ones the next step starts from, and the models are not compared.
void KeepSelections(EditedModels& last, const Workspace& ws);

// Puts the models (and `last`) back as they were before the step, or again as after it; the
// tables' logs note what that did, for the health marks, as taken by `last`. False, and
// nothing changed, when a table no longer stands as the step left it (a change that no
// operation noted): the history cannot go on from there.
bool UndoChange(Workspace& ws, EditedModels& last, ModelChange& change);
bool RedoChange(Workspace& ws, EditedModels& last, ModelChange& change);

}  // namespace kdr

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/workspace.h"

namespace kdr {

// The steps of undo and redo. The windows change the models in place; at the end of each
// user action the change is taken as the difference between the models and the copy kept at
// the last step (`EditedModels`). A table keeps only the rows that differ, so that moving one
// row of 20,000 costs two rows of history; a sort keeps the rows' new places.

// A step's rows of a table: from row `at`, `here` rows stand in the table; the rows they
// replaced are the other side. Undoing or redoing the step exchanges the two, so a step keeps
// one side only: the rows before it while it is done, those after it while it is undone. Most
// rows of that side are rows standing in the table too, only elsewhere (a delete under the
// lock moves every row below it, a sort every row): `order` names each row of the side by its
// place among the `here` rows, and `away` holds only the rows the table lacks (kAway | index).
template <typename Row>
struct RowsChange {
    static constexpr std::uint32_t kAway = 0x80000000u;
    std::size_t at = 0;
    std::size_t here = 0;
    std::vector<std::uint32_t> order;
    std::vector<Row> away;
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

// What the windows edit, as the last step left it.
struct EditedModels {
    CharTable chars;
    StageTable stages;
    std::vector<ScreenPackEntry> packs;
    std::array<std::string, 10> arcade, team;
    EngineConfig config;
    MotifModel motif;
    FightFiles fight;
    Selections selections;
};

// One step of the history: every part that changed in it.
struct ModelChange {
    std::optional<RowsChange<CharRow>> chars;
    std::optional<RowsChange<StageRow>> stages;
    std::optional<RowsChange<ScreenPackEntry>> packs;
    std::optional<ValueChange<std::array<std::string, 10>>> arcade, team;
    std::optional<ValueChange<EngineConfig>> config;
    std::optional<ValueChange<MotifModel>> motif;
    std::optional<ValueChange<FightFiles>> fight;
    Selections selectionsBefore, selectionsAfter;

    // No model changed (a selection alone is no step).
    bool Empty() const;
    // `next`, the step right after this one, can be taken in: each table it changes, it
    // changes in the rows this step left (typing in a field that a row shows, such as the
    // motif's name in the screenpack list).
    bool CanAbsorb(const ModelChange& next) const;
    // Takes in `next` as if both were one step.
    void Absorb(ModelChange&& next);
};

EditedModels TakeModels(const Workspace& ws);

// The change from `last` to the workspace's models; `last` becomes the models as they are.
ModelChange TakeChange(EditedModels& last, const Workspace& ws);
// After an action that changes no model (a find that selects a row): the selections as they
// are become the ones the next step starts from, and the models are not compared.
void KeepSelections(EditedModels& last, const Workspace& ws);

// Makes a step small: the rows it keeps that stand in the table elsewhere are named by their
// places instead. A step taken or exchanged keeps its rows whole, so that the user's action
// stays quick; this runs after it, while the models are still as that left them.
void CompactChange(ModelChange& change, const Workspace& ws);

// Puts the models (and `last`) back as they were before the step, or again as after it.
// `last` holds the models as they are: a change was taken since they last changed.
void UndoChange(Workspace& ws, EditedModels& last, ModelChange& change);
void RedoChange(Workspace& ws, EditedModels& last, ModelChange& change);

}  // namespace kdr

#include "app/edit_history.h"

#include <gtest/gtest.h>

#include <string>

#include "roster/char_table.h"

namespace kdr {
namespace {

Workspace Roster(std::size_t rows) {
    Workspace ws;
    ws.roster.chars.clear();
    for (std::size_t i = 0; i < rows; ++i) {
        CharRow row;
        row.nome = "Fighter " + std::to_string(i);
        row.def = "f" + std::to_string(i);
        row.source.lead = "; before " + std::to_string(i) + "\r\n";
        ws.roster.chars.push_back(row);
    }
    return ws;
}

TEST(EditHistory, ATableStepKeepsOnlyTheRowsThatChangedAndUndoesExactly) {
    Workspace ws = Roster(1000);
    ws.roster.selectedChar = 500;
    EditedModels last = TakeModels(ws);
    const CharTable original = ws.roster.chars;

    MoveRowUp(ws.roster.chars, ws.roster.selectedChar, false);
    ModelChange move = TakeChange(last, ws);
    ASSERT_TRUE(move.chars);
    EXPECT_EQ(move.chars->at, 499u);
    EXPECT_EQ(move.chars->away.size(), 2u);
    EXPECT_EQ(move.chars->here, 2u);
    EXPECT_FALSE(move.stages || move.config || move.motif);
    EXPECT_EQ(move.selectionsAfter.selectedChar, 499u);

    DeleteRow(ws.roster.chars, ws.roster.selectedChar, false);
    ModelChange removal = TakeChange(last, ws);
    ASSERT_TRUE(removal.chars);
    // The removed row and the one below it, which takes its comments.
    EXPECT_EQ(removal.chars->away.size(), 2u);
    EXPECT_EQ(removal.chars->here, 1u);
    const CharTable afterBoth = ws.roster.chars;

    UndoChange(ws, last, removal);
    UndoChange(ws, last, move);
    EXPECT_EQ(ws.roster.chars.size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        ASSERT_EQ(ws.roster.chars[i], original[i]) << i;
        ASSERT_EQ(ws.roster.chars[i].source.lead, original[i].source.lead) << i;
    }
    EXPECT_EQ(ws.roster.selectedChar, 500u);
    // The kept copy follows the models: nothing is left to take.
    EXPECT_TRUE(TakeChange(last, ws).Empty());

    RedoChange(ws, last, move);
    RedoChange(ws, last, removal);
    EXPECT_EQ(ws.roster.chars, afterBoth);
    EXPECT_TRUE(TakeChange(last, ws).Empty());
}

TEST(EditHistory, ASelectionAloneIsNoStepAndFieldStepsJoin) {
    Workspace ws = Roster(3);
    EditedModels last = TakeModels(ws);
    ws.roster.selectedChar = 2;
    EXPECT_TRUE(TakeChange(last, ws).Empty());

    ws.motif.edInfoName = "N";
    ModelChange first = TakeChange(last, ws);
    ws.motif.edInfoName = "Ne";
    ws.fight.sff = "fight.sff";
    ModelChange second = TakeChange(last, ws);
    ASSERT_TRUE(first.CanAbsorb(second));
    first.Absorb(std::move(second));
    UndoChange(ws, last, first);
    EXPECT_EQ(ws.motif.edInfoName, "");
    EXPECT_EQ(ws.fight.sff, "");
    RedoChange(ws, last, first);
    EXPECT_EQ(ws.motif.edInfoName, "Ne");
    EXPECT_EQ(ws.fight.sff, "fight.sff");

    // A row's comments count: a step that only moved them is a step. A step that changes other
    // rows than the one before it stays a step of its own.
    ws.roster.chars[1].source.lead = "; moved\r\n";
    const ModelChange comments = TakeChange(last, ws);
    ASSERT_TRUE(comments.chars);
    ws.roster.chars[2].nome = "renamed";
    const ModelChange rename = TakeChange(last, ws);
    EXPECT_FALSE(comments.CanAbsorb(rename));
    ws.roster.chars[2].nome = "renamed again";
    EXPECT_TRUE(rename.CanAbsorb(TakeChange(last, ws)));
}

}  // namespace
}  // namespace kdr

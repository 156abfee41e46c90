#include "app/edit_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string_view>
#include <string>
#include <vector>

#include "engine/row_moves.h"
#include "roster/char_table.h"
#include "roster/stage_table.h"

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

// The rows as they were, the comments in front of each included.
void ExpectRowsWithComments(const CharTable& table, const CharTable& expected) {
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(table[i], expected[i]) << i;
        ASSERT_EQ(table[i].source.lead, expected[i].source.lead) << i;
    }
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
    EXPECT_EQ(move.chars->order.size(), 2u);
    EXPECT_EQ(move.chars->here, 2u);
    EXPECT_FALSE(move.stages || move.config || move.motif);
    EXPECT_EQ(move.selectionsAfter.selectedChar, 499u);

    DeleteRow(ws.roster.chars, ws.roster.selectedChar, false);
    ModelChange removal = TakeChange(last, ws);
    ASSERT_TRUE(removal.chars);
    // The removed row and the one below it, which takes its comments.
    EXPECT_EQ(removal.chars->order.size(), 2u);
    EXPECT_EQ(removal.chars->here, 1u);
    const CharTable afterBoth = ws.roster.chars;

    UndoChange(ws, last, removal);
    UndoChange(ws, last, move);
    ExpectRowsWithComments(ws.roster.chars, original);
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

TEST(EditHistory, RowsThatOnlyMovedAreKeptByTheirPlaces) {
    Workspace ws = Roster(1000);
    for (std::size_t i = 0; i < ws.roster.chars.size(); i += 7)
        ws.roster.chars[i].def = "blank";
    EditedModels last = TakeModels(ws);
    const CharTable original = ws.roster.chars;

    // Under the lock a delete at the top moves every other row below it up.
    ws.roster.selectedChar = 1;
    DeleteRow(ws.roster.chars, ws.roster.selectedChar, true);
    ModelChange removal = TakeChange(last, ws);
    ASSERT_TRUE(removal.chars);
    EXPECT_GT(removal.chars->here, 900u);
    CompactChange(removal, ws);
    EXPECT_LE(removal.chars->away.size(), 3u)
        << "the deleted row and the rows whose comments moved";
    const CharTable deleted = ws.roster.chars;

    // Two whole-table steps joined: reversed, then turned by one with a row renamed.
    std::reverse(ws.roster.chars.begin(), ws.roster.chars.end());
    ModelChange reversal = TakeChange(last, ws);
    CompactChange(reversal, ws);
    EXPECT_TRUE(reversal.chars->away.empty());
    std::rotate(ws.roster.chars.begin(), ws.roster.chars.begin() + 1, ws.roster.chars.end());
    ws.roster.chars[10].nome = "renamed";
    ModelChange turn = TakeChange(last, ws);
    CompactChange(turn, ws);
    ASSERT_TRUE(reversal.CanAbsorb(turn));
    reversal.Absorb(std::move(turn));
    const CharTable turned = ws.roster.chars;

    UndoChange(ws, last, reversal);
    EXPECT_EQ(ws.roster.chars, deleted);
    // Made small again in the state the undo left.
    CompactChange(reversal, ws);
    EXPECT_LE(reversal.chars->away.size(), 1u);
    UndoChange(ws, last, removal);
    ExpectRowsWithComments(ws.roster.chars, original);
    EXPECT_TRUE(TakeChange(last, ws).Empty());
    RedoChange(ws, last, removal);
    RedoChange(ws, last, reversal);
    EXPECT_EQ(ws.roster.chars, turned);
    EXPECT_TRUE(TakeChange(last, ws).Empty());
}

// A reorder of the whole table (a sort) with one row also changed: the step keeps that row
// whole and names every other by its place, and undo and redo give each table exactly.
TEST(EditHistory, AReorderedTableKeepsOnlyTheChangedRowWhole) {
    Workspace ws = Roster(1000);
    EditedModels last = TakeModels(ws);
    const CharTable original = ws.roster.chars;

    std::vector<std::size_t> from(original.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        from[i] = (i * 7 + 3) % from.size();  // every place once, scattered
    ReorderRows(ws.roster.chars, from);
    ws.roster.chars[10].def = "changed";
    ModelChange sort = TakeChange(last, ws);
    ASSERT_TRUE(sort.chars);
    EXPECT_EQ(sort.chars->here, 1000u);
    CompactChange(sort, ws);
    ASSERT_EQ(sort.chars->away.size(), 1u) << "only the row changed in place is kept whole";
    EXPECT_EQ(sort.chars->away[0], original[from[10]]);
    EXPECT_TRUE(TakeChange(last, ws).Empty()) << "the kept copy took the changed row";
    const CharTable sorted = ws.roster.chars;

    UndoChange(ws, last, sort);
    ExpectRowsWithComments(ws.roster.chars, original);
    EXPECT_TRUE(TakeChange(last, ws).Empty());
    RedoChange(ws, last, sort);
    EXPECT_EQ(ws.roster.chars, sorted);
    EXPECT_TRUE(TakeChange(last, ws).Empty());
    UndoChange(ws, last, sort);
    EXPECT_EQ(ws.roster.chars, original);
}

// Each table operation of the roster windows, undone and redone: the rows come back with
// their comments, the selection with them, and the kept copy follows, so that nothing is left
// to take. Two rows of forty are spaces and a few are disabled; the cases run with the lock
// and without.
Workspace Mixed() {
    Workspace ws = Roster(40);
    for (std::size_t i : {3u, 17u})
        ws.roster.chars[i].def = "blank";
    ws.roster.stages.clear();
    for (std::size_t i = 0; i < 30; ++i) {
        StageRow row;
        row.nome = "Stage " + std::to_string((i * 7) % 30);
        row.def = "stages/s" + std::to_string(i) + ".def";
        row.source.lead = "; stage " + std::to_string(i) + "\r\n";
        ws.roster.stages.push_back(row);
    }
    ws.roster.selectedChar = 20;
    ws.roster.selectedStage = 12;
    return ws;
}

int NoCase(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void ExpectStagesWithComments(const StageTable& table, const StageTable& expected) {
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(table[i], expected[i]) << i;
        ASSERT_EQ(table[i].source.lead, expected[i].source.lead) << i;
    }
}

TEST(EditHistory, EveryTableOperationIsUndoneAndRedoneExactly) {
    const auto locked = [](const CharRow& row) { return IsLooseSpace(row); };
    const auto none = [](const StageRow&) { return false; };
    const struct {
        const char* name;
        std::function<void(Workspace&)> act;
    } cases[] = {
        {"sort characters", [](Workspace& ws) {
             SortRows(ws.roster.chars, ws.roster.selectedChar, false, Collation(NoCase));
         }},
        {"sort characters under the lock", [](Workspace& ws) {
             SortRows(ws.roster.chars, ws.roster.selectedChar, true, Collation(NoCase));
         }},
        {"move a character up", [](Workspace& ws) {
             MoveRowUp(ws.roster.chars, ws.roster.selectedChar, false);
         }},
        {"move a character down past a space under the lock", [](Workspace& ws) {
             ws.roster.selectedChar = 16;
             MoveRowDown(ws.roster.chars, ws.roster.selectedChar, true);
         }},
        {"drag characters", [locked](Workspace& ws) {
             const auto places = MoveRowsTo(ws.roster.chars, {5, 6, 30}, 1, locked);
             ws.roster.selectedChar = places.front();
         }},
        {"insert a character under the lock", [](Workspace& ws) {
             CharRow row;
             row.nome = "New";
             row.def = "new/new.def";
             InsertRow(ws.roster.chars, ws.roster.selectedChar, true, row);
         }},
        {"delete a character", [](Workspace& ws) {
             DeleteRow(ws.roster.chars, ws.roster.selectedChar, false);
         }},
        {"delete a character under the lock", [](Workspace& ws) {
             ws.roster.selectedChar = 2;
             DeleteRow(ws.roster.chars, ws.roster.selectedChar, true);
         }},
        {"disable a character", [](Workspace& ws) {
             ASSERT_TRUE(DisableRow(ws.roster.chars, ws.roster.selectedChar));
         }},
        {"sort stages", [](Workspace& ws) {
             SortRows(ws.roster.stages, ws.roster.selectedStage, Collation(NoCase));
         }},
        {"move a stage down", [](Workspace& ws) {
             MoveRowDown(ws.roster.stages, ws.roster.selectedStage);
         }},
        {"drag stages", [none](Workspace& ws) {
             const auto places = MoveRowsTo(ws.roster.stages, {0, 1}, 30, none);
             ws.roster.selectedStage = places.front();
         }},
        {"insert a stage", [](Workspace& ws) {
             StageRow row;
             row.nome = "New";
             row.def = "stages/new.def";
             InsertRow(ws.roster.stages, ws.roster.selectedStage, row);
         }},
        {"delete a stage", [](Workspace& ws) {
             DeleteRow(ws.roster.stages, ws.roster.selectedStage);
         }},
        {"disable a stage", [](Workspace& ws) {
             ASSERT_TRUE(DisableRow(ws.roster.stages, ws.roster.selectedStage));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace ws = Mixed();
        EditedModels last = TakeModels(ws);
        const Workspace before = ws;
        c.act(ws);
        const Workspace after = ws;
        ModelChange step = TakeChange(last, ws);
        ASSERT_FALSE(step.Empty());
        CompactChange(step, ws);
        for (int round = 0; round < 2; ++round) {
            UndoChange(ws, last, step);
            ExpectRowsWithComments(ws.roster.chars, before.roster.chars);
            ExpectStagesWithComments(ws.roster.stages, before.roster.stages);
            EXPECT_EQ(ws.roster.selectedChar, before.roster.selectedChar);
            EXPECT_EQ(ws.roster.selectedStage, before.roster.selectedStage);
            EXPECT_TRUE(TakeChange(last, ws).Empty());
            CompactChange(step, ws);
            RedoChange(ws, last, step);
            ExpectRowsWithComments(ws.roster.chars, after.roster.chars);
            ExpectStagesWithComments(ws.roster.stages, after.roster.stages);
            EXPECT_EQ(ws.roster.selectedChar, after.roster.selectedChar);
            EXPECT_EQ(ws.roster.selectedStage, after.roster.selectedStage);
            EXPECT_TRUE(TakeChange(last, ws).Empty());
            CompactChange(step, ws);
        }
    }
}

}  // namespace
}  // namespace kdr

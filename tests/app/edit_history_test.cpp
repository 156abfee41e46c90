/*
 * Checks that an edit to a workspace can be captured as a step, then undone and redone exactly.
 * TakeModels sets a baseline, an operation changes the tables, and TakeChange turns what happened
 * since into a ModelChange and brings the baseline up to date. UndoChange and RedoChange get the
 * workspace, the baseline and the step together, so the baseline follows the tables in both
 * directions. The baseline has to be taken before the operation, and character and stage
 * operations hand their row edits to charEdits or stageEdits before TakeChange is called. Further
 * tests cover how many rows a step keeps, when typing joins a step, and when an undo is refused.
 */
#include "app/edit_history.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/row_moves.h"
#include "packs/screen_pack_ops.h"
#include "roster/archive_rows.h"
#include "roster/char_table.h"
#include "roster/stage_table.h"

namespace kdr {
namespace {

// Name, def and leading comment all carry the row's index, so a comment that ends up on the wrong
// row shows as a mismatch. The table is cleared first so that it holds exactly the requested
// number of rows.
Workspace Roster(std::size_t rows) {
    Workspace ws;
    ws.roster.chars.clear();
    for (std::size_t i = 0; i < rows; ++i) {
        CharRow row;
        row.name = "Fighter " + std::to_string(i);
        row.def = "f" + std::to_string(i);
        row.source.lead = "; before " + std::to_string(i) + "\r\n";
        ws.roster.chars.push_back(row);
    }
    return ws;
}

// The rows as they were, the comments in front of and behind each included.
template <typename Table>
void ExpectRowsWithComments(const Table& table, const Table& expected) {
    // The sizes must agree before the loop indexes both tables. A failed ASSERT returns from this
    // helper only; the calling test is marked as failed but runs on.
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(table[i], expected[i]) << i;
        // The comments are compared on their own, so the check does not depend on whether row
        // equality looks at them.
        ASSERT_EQ(table[i].source.lead, expected[i].source.lead) << i;
        ASSERT_EQ(table[i].source.tail, expected[i].source.tail) << i;
    }
}

// Three-way order without regard to case: "alpha" comes before "Zeta", and where one text begins
// the other, the shorter comes first. Digits compare as characters, so "Fighter 10" comes before
// "Fighter 2".
int NoCase(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char above
        // 127 can be; hence the cast.
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Forty characters, two of them spaces (one loosely spelled) and one disabled; thirty stages in
// no order; five screenpacks, the third one loaded.
Workspace Mixed() {
    Workspace ws = Roster(40);
    ws.roster.chars[3].def = "blank";
    ws.roster.chars[17].def = " Space ";
    ws.roster.chars[25].disabled = true;
    ws.roster.chars[39].source.tail = "; the end\r\n";
    ws.roster.stages.clear();
    for (std::size_t i = 0; i < 30; ++i) {
        StageRow row;
        // 7 and 30 share no factor, so each number from 0 to 29 appears once: 0, 7, 14, 21, 28, 5
        // and so on. A sort therefore has rows to move and no equal names.
        row.name = "Stage " + std::to_string((i * 7) % 30);
        row.def = "stages/s" + std::to_string(i) + ".def";
        row.source.lead = "; stage " + std::to_string(i) + "\r\n";
        ws.roster.stages.push_back(row);
    }
    ws.roster.stages[4].disabled = true;
    ws.packs.rows.clear();
    for (const char* name : {"Zeta", "alpha", "Mid", "beta", "Omega"})
        ws.packs.rows.push_back({name, std::string("data/") + name + "/system.def"});
    // This is the def of row 2, "Mid", built in the loop above; RenameActivePack is given this
    // path to find the row to rename.
    ws.state.MotifPath = "data/Mid/system.def";
    // The selected rows lie inside their tables, with ordinary rows on both sides, so a move up or
    // down has a neighbour to pass. Cases that need an edge or a space set their own selection.
    ws.roster.selectedChar = 20;
    ws.roster.selectedStage = 12;
    ws.packs.selected = 2;
    return ws;
}

CharRow NewChar() {
    CharRow row;
    row.name = "New";
    row.def = "new/new.def";
    return row;
}

// Each table operation of the windows, undone and redone twice over: every row comes back
// with its comments, the selections with them, and nothing is left to take as a step.
TEST(EditHistory, EveryTableOperationIsUndoneAndRedoneExactly) {
    const auto locked = [](const CharRow& row) { return IsLooseSpace(row); };
    const auto none = [](const StageRow&) { return false; };
    // The operation has already changed the table when its edits arrive here; Add must accept them
    // before TakeChange is called. ASSERT_TRUE needs a function returning void, which this lambda
    // is.
    const auto chars = [](Workspace& ws, CharEdits done) {
        ASSERT_TRUE(ws.roster.charEdits.Add(std::move(done)));
    };
    const auto stages = [](Workspace& ws, StageEdits done) {
        ASSERT_TRUE(ws.roster.stageEdits.Add(std::move(done)));
    };
    using Step = std::function<void(Workspace&)>;
    const struct {
        const char* name;
        Step act;
        // Runs before the baseline is taken, so what it changes belongs to the starting state and
        // not to the step.
        Step setUp = {};  // the table the operation finds, when not the mixed one
    } cases[] = {
        {"sort characters",
         [&](Workspace& ws) {
             chars(ws, SortRows(ws.roster.chars, ws.roster.selectedChar, false, Collation(NoCase)));
         }},
        {"sort characters under the lock",
         [&](Workspace& ws) {
             chars(ws, SortRows(ws.roster.chars, ws.roster.selectedChar, true, Collation(NoCase)));
         }},
        {"move a character up",
         [&](Workspace& ws) {
             chars(ws, MoveRowUp(ws.roster.chars, ws.roster.selectedChar, false));
         }},
        {"move a character down past a space under the lock",
         [&](Workspace& ws) {
             // The set-up selects row 16, directly in front of the space in row 17, so the move
             // meets a space at once.
             chars(ws, MoveRowDown(ws.roster.chars, ws.roster.selectedChar, true));
         },
         [](Workspace& ws) { ws.roster.selectedChar = 16; }},
        {"drag characters",
         [&](Workspace& ws) {
             CharEdits done;
             // The operation reports its edits through the last argument and returns the new
             // places. The test itself sets the selection to the first of them, so the step has to
             // carry that selection as well. The space in row 3 lies between the target and the
             // dragged rows.
             const auto places = MoveRowsTo(ws.roster.chars, {5, 6, 30}, 1, locked, &done);
             ws.roster.selectedChar = places.front();
             chars(ws, std::move(done));
         }},
        {"move characters past the spaces under the lock",
         [&](Workspace& ws) {
             CharEdits done;
             // Rows 16 and 18 stand on either side of the space in row 17, so moving up by one
             // brings row 18 against it.
             MoveRowsBy(ws.roster.chars, {16, 18}, -1, true, &done);
             chars(ws, std::move(done));
         }},
        {"insert a character",
         [&](Workspace& ws) {
             chars(ws, InsertRow(ws.roster.chars, ws.roster.selectedChar, false, NewChar()));
         }},
        {"insert a character under the lock",
         [&](Workspace& ws) {
             chars(ws, InsertRow(ws.roster.chars, ws.roster.selectedChar, true, NewChar()));
         }},
        {"insert under the lock in front of spaces at the end",
         [&](Workspace& ws) {
             chars(ws, InsertRow(ws.roster.chars, ws.roster.selectedChar, true, NewChar()));
         },
         [](Workspace& ws) {
             // Cutting the table to 20 rows leaves row 17, already a space, in front of the two
             // set here. The table ends in three spaces, and the selection is on the middle one.
             ws.roster.chars.resize(20);
             ws.roster.chars[18].def = "Blank";
             ws.roster.chars[19].def = " space ";
             ws.roster.selectedChar = 18;
         }},
        {"insert into the empty table",
         [&](Workspace& ws) {
             chars(ws, InsertRow(ws.roster.chars, ws.roster.selectedChar, true, NewChar()));
         },
         [](Workspace& ws) {
             // Empty here means a single default row that still carries a comment, not a table of
             // size zero. The selection stays at 20, beyond that row, and undo has to bring this
             // value back too.
             ws.roster.chars.assign(1, CharRow{});
             ws.roster.chars[0].source.lead = "; kept\r\n";
         }},
        {"a button on the table without a row",
         [&](Workspace& ws) {
             // The set-up clears the table altogether. The loop below still demands a step that is
             // not empty, so even this call has to leave a recorded change.
             chars(ws, MoveRowUp(ws.roster.chars, ws.roster.selectedChar, false));
         },
         [](Workspace& ws) { ws.roster.chars.clear(); }},
        {"change a character",
         [&](Workspace& ws) {
             chars(ws, AddOrChangeCharRow(ws.roster.chars, ws.roster.selectedChar, false, "change",
                                          "N", "n/n.def", "", "", "", "X"));
         }},
        {"delete a character",
         [&](Workspace& ws) {
             chars(ws, DeleteRow(ws.roster.chars, ws.roster.selectedChar, false));
         }},
        {"delete the last character",
         [&](Workspace& ws) {
             // The set-up selects row 39, the one with a comment behind it, so undo has to restore
             // that tail as well.
             chars(ws, DeleteRow(ws.roster.chars, ws.roster.selectedChar, false));
         },
         [](Workspace& ws) { ws.roster.selectedChar = 39; }},
        {"delete a character under the lock",
         [&](Workspace& ws) {
             // Row 2 is selected by the set-up; the row after it is a space, so closing the gap
             // has to deal with a space straight away.
             chars(ws, DeleteRow(ws.roster.chars, ws.roster.selectedChar, true));
         },
         [](Workspace& ws) { ws.roster.selectedChar = 2; }},
        {"delete several characters under the lock",
         [&](Workspace& ws) {
             // The list joins several situations: two adjacent rows in front of the space in row
             // 3, the selected row 20, and the last row with its trailing comment.
             chars(ws, DeleteRows(ws.roster.chars, {1, 2, 20, 39}, ws.roster.selectedChar, true));
         }},
        {"disable a character",
         [&](Workspace& ws) { chars(ws, DisableRow(ws.roster.chars, ws.roster.selectedChar)); }},
        {"enable a character", [&](Workspace& ws) { chars(ws, EnableRow(ws.roster.chars, 25)); }},
        {"sort stages",
         [&](Workspace& ws) {
             stages(ws, SortRows(ws.roster.stages, ws.roster.selectedStage, Collation(NoCase)));
         }},
        {"move a stage up",
         [&](Workspace& ws) { stages(ws, MoveRowUp(ws.roster.stages, ws.roster.selectedStage)); }},
        {"move a stage down",
         [&](Workspace& ws) {
             stages(ws, MoveRowDown(ws.roster.stages, ws.roster.selectedStage));
         }},
        {"drag stages",
         [&](Workspace& ws) {
             StageEdits done;
             // 30 is the table's size, one past the last row, so the two stages are dropped at the
             // very end.
             const auto places = MoveRowsTo(ws.roster.stages, {0, 1}, 30, none, &done);
             ws.roster.selectedStage = places.front();
             stages(ws, std::move(done));
         }},
        {"insert a stage",
         [&](Workspace& ws) {
             StageRow row;
             row.name = "New";
             row.def = "stages/new.def";
             stages(ws, InsertRow(ws.roster.stages, ws.roster.selectedStage, row));
         }},
        {"delete a stage",
         [&](Workspace& ws) { stages(ws, DeleteRow(ws.roster.stages, ws.roster.selectedStage)); }},
        {"delete the last stage",
         [&](Workspace& ws) { stages(ws, DeleteRow(ws.roster.stages, ws.roster.selectedStage)); },
         [](Workspace& ws) { ws.roster.selectedStage = 29; }},
        {"delete the only stage",
         [&](Workspace& ws) { stages(ws, DeleteRow(ws.roster.stages, ws.roster.selectedStage)); },
         [](Workspace& ws) { ws.roster.stages.resize(1); }},
        {"disable a stage",
         [&](Workspace& ws) { stages(ws, DisableRow(ws.roster.stages, ws.roster.selectedStage)); }},
        {"enable a stage", [&](Workspace& ws) { stages(ws, EnableRow(ws.roster.stages, 4)); }},
        {"add the characters and stages of an archive under the lock",
         [](Workspace& ws) {
             // One call fills both tables and the test hands over no edits itself; a single step
             // must then undo the characters and the stages together.
             AddedRows rows;
             rows.chars = {{"a/a.def", "A"}, {"b/b.def", "B"}};
             rows.stages = {{"stages/z.def", "Z"}};
             InsertAddedRows(ws.roster, true, rows);
         }},
        {"sort screenpacks", [](Workspace& ws) { SortPacks(ws.packs, Collation(NoCase)); }},
        {"move a screenpack up", [](Workspace& ws) { MovePackUp(ws.packs); }},
        {"move a screenpack down", [](Workspace& ws) { MovePackDown(ws.packs); }},
        {"drag screenpacks",
         [](Workspace& ws) {
             // Rows 0 and 3 lie on either side of the selected row 2, and 5 is the end of the
             // list.
             MovePacksTo(ws.packs, {0, 3}, 5);
         }},
        {"insert a screenpack",
         [](Workspace& ws) {
             InsertPack(ws.packs, {"New", "data/new/system.def"});
         }},
        {"delete a screenpack", [](Workspace& ws) { DeletePack(ws.packs); }},
        {"delete the only screenpack", [](Workspace& ws) { DeletePack(ws.packs); },
         [](Workspace& ws) {
             ws.packs.rows.resize(1);
             // Only row 0 is left, so the selection of 2 from Mixed would point past the list.
             ws.packs.selected = 0;
         }},
        {"rename the loaded screenpack",
         [](Workspace& ws) {
             ASSERT_TRUE(RenameActivePack(ws.packs, ws.state.MotifPath, "Renamed"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace ws = Mixed();
        if (c.setUp)
            c.setUp(ws);
        EditedModels last = TakeModels(ws);
        // Copied after the set-up and before the operation, this is the state that each undo has
        // to reproduce.
        const Workspace before = ws;
        c.act(ws);
        const Workspace after = ws;
        ModelChange step = TakeChange(last, ws);
        ASSERT_FALSE(step.Empty());
        // The second round uses the same step object again, so undoing and redoing must leave it
        // fit for further use.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(UndoChange(ws, last, step));
            ExpectRowsWithComments(ws.roster.chars, before.roster.chars);
            ExpectRowsWithComments(ws.roster.stages, before.roster.stages);
            EXPECT_EQ(ws.packs.rows, before.packs.rows);
            EXPECT_EQ(ws.roster.selectedChar, before.roster.selectedChar);
            EXPECT_EQ(ws.roster.selectedStage, before.roster.selectedStage);
            EXPECT_EQ(ws.packs.selected, before.packs.selected);
            // The undo must have moved the baseline along with the tables; otherwise it would
            // itself be taken as a new edit.
            EXPECT_TRUE(TakeChange(last, ws).Empty());
            ASSERT_TRUE(RedoChange(ws, last, step));
            ExpectRowsWithComments(ws.roster.chars, after.roster.chars);
            ExpectRowsWithComments(ws.roster.stages, after.roster.stages);
            EXPECT_EQ(ws.packs.rows, after.packs.rows);
            EXPECT_EQ(ws.roster.selectedChar, after.roster.selectedChar);
            EXPECT_EQ(ws.packs.selected, after.packs.selected);
            EXPECT_TRUE(TakeChange(last, ws).Empty());
        }
    }
}

// The rows a step keeps: those its operation took out, never a copy of the table, however
// many rows the operation moved.
TEST(EditHistory, AStepKeepsOnlyTheRowsItsOperationTookOut) {
    Workspace ws = Roster(1000);
    // Makes rows 0, 7, 14 up to 994 spaces, 143 in all, so a deletion under the lock near the top
    // has many of them to get past.
    for (std::size_t i = 0; i < ws.roster.chars.size(); i += 7)
        ws.roster.chars[i].def = "blank";
    EditedModels last = TakeModels(ws);
    // Counts the rows stored in all character edits of a step. It reads step.chars without a
    // check, so callers assert that it is set first.
    const auto kept = [](const ModelChange& step) {
        std::size_t rows = 0;
        for (const RowsEdit<CharRow>& edit : step.chars->edits)
            rows += edit.removed.size();
        return rows;
    };
    ws.roster.selectedChar = 1;
    ws.roster.charEdits.Add(DeleteRow(ws.roster.chars, ws.roster.selectedChar, true));
    const ModelChange removal = TakeChange(last, ws);
    ASSERT_TRUE(removal.chars);
    // The deleted row, as it was and as it went down the chain of places, the row that took its
    // comments, and the empty row that ended the table.
    EXPECT_LE(kept(removal), 4u);
    ws.roster.charEdits.Add(
        SortRows(ws.roster.chars, ws.roster.selectedChar, false, Collation(NoCase)));
    const ModelChange sort = TakeChange(last, ws);
    ASSERT_TRUE(sort.chars);
    // A sort only reorders rows and takes none out, so the step must describe it without storing a
    // single row.
    EXPECT_EQ(kept(sort), 0u);
}

// Typing on in a field joins the step before, also where each key renames a row (the motif's
// name shown in the screenpack list); a step that changes another row stays a step of its own.
TEST(EditHistory, TypingJoinsOnTheSameRowOnly) {
    Workspace ws = Mixed();
    EditedModels last = TakeModels(ws);
    const Workspace before = ws;
    ModelChange typed;
    // The names differ from one key to the next, and the last differs from the original "Mid", so
    // each pass changes both the motif's name and the pack's row.
    for (const char* name : {"M", "Mi", "Mid!"}) {
        ws.motif.infoName = name;
        ASSERT_TRUE(RenameActivePack(ws.packs, ws.state.MotifPath, name));
        ModelChange key = TakeChange(last, ws);
        ASSERT_TRUE(key.packs);
        // The first key's step becomes the one that the later keys are absorbed into.
        if (typed.Empty()) {
            typed = std::move(key);
            continue;
        }
        ASSERT_TRUE(typed.CanAbsorb(key));
        typed.Absorb(std::move(key));
    }
    ws.packs.selected = 0;
    InsertPack(ws.packs, {"Other", "data/other/system.def"});
    EXPECT_FALSE(typed.CanAbsorb(TakeChange(last, ws)));
    // The tables are set back by assignment, not by undo, so the baseline has to be taken anew.
    // This time both names are typed before TakeChange, and one step must undo two renames of the
    // same row.
    ws = before;
    last = TakeModels(ws);
    for (const char* name : {"M", "Mi"}) {
        ws.motif.infoName = name;
        RenameActivePack(ws.packs, ws.state.MotifPath, name);
    }
    ModelChange joined = TakeChange(last, ws);
    ASSERT_TRUE(UndoChange(ws, last, joined));
    EXPECT_EQ(ws.packs.rows, before.packs.rows);
    EXPECT_EQ(ws.motif.infoName, before.motif.infoName);
    ASSERT_TRUE(RedoChange(ws, last, joined));
    EXPECT_EQ(ws.packs.rows[2].name, "Mi");
}

// A table changed by no operation does not stand as the step left it: the step is refused and
// nothing changes.
TEST(EditHistory, AStepIsRefusedWhereTheTableNoLongerStandsAsItLeftIt) {
    Workspace ws = Mixed();
    EditedModels last = TakeModels(ws);
    ws.roster.charEdits.Add(DeleteRow(ws.roster.chars, ws.roster.selectedChar, false));
    ModelChange step = TakeChange(last, ws);
    // Appended directly, with nothing added to charEdits, so the table is one row longer than the
    // step left it.
    ws.roster.chars.push_back(CharRow{});
    const CharTable changed = ws.roster.chars;
    EXPECT_FALSE(UndoChange(ws, last, step));
    EXPECT_EQ(ws.roster.chars, changed);
}

}  // namespace
}  // namespace kdr

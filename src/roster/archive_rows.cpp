/*
 * Turns characters and stages added from an archive into table rows at the selection. Both halves
 * take the same steps: give an empty table a row, clamp the selection, insert, and set the
 * selection again, logging each change to the rows in the order it was made.
 */
#include "roster/archive_rows.h"

#include <algorithm>

#include "roster/char_table.h"
#include "roster/stage_table.h"

namespace kdr {

CharRow AddedCharRow(const AddedRow& row) {
    CharRow c;
    c.name = row.name;
    c.def = row.def;
    c.stage = "random";
    c.order = "1";
    c.include = " ";
    return c;
}

void InsertAddedRows(RosterModel& roster, bool lock, const AddedRows& rows) {
    if (!rows.chars.empty()) {
        // Without a first row, size() - 1 below would wrap around to a huge index.
        if (roster.chars.empty()) {
            roster.chars.emplace_back();
            CharEdits made;
            made.Add(Inserted<CharRow>(0, 1));
            roster.charEdits.Add(std::move(made));
        }
        const std::size_t at = std::min(roster.selectedChar, roster.chars.size() - 1);
        // Backwards, because each row goes in at the same index: for A and B at 2, B goes to 2,
        // then A takes 2 and pushes B to 3.
        for (auto r = rows.chars.rbegin(); r != rows.chars.rend(); ++r) {
            const CharRow c = AddedCharRow(*r);
            std::size_t s = at;
            roster.charEdits.Add(AddOrChangeCharRow(roster.chars, s, lock, "add", c.name, c.def,
                                                    c.music, c.stage, c.order, c.include));
        }
        roster.selectedChar = at;
    }
    if (!rows.stages.empty()) {
        if (roster.stages.empty()) {
            roster.stages.emplace_back();
            StageEdits made;
            made.Add(Inserted<StageRow>(0, 1));
            roster.stageEdits.Add(std::move(made));
        }
        const std::size_t at = std::min(roster.selectedStage, roster.stages.size() - 1);
        for (auto r = rows.stages.rbegin(); r != rows.stages.rend(); ++r) {
            StageRow row;
            row.name = r->name;
            row.def = r->def;
            // A fresh copy each round keeps `at` fixed, whatever the call does to its argument.
            std::size_t s = at;
            roster.stageEdits.Add(InsertRow(roster.stages, s, row));
        }
        roster.selectedStage = at;
    }
}

}  // namespace kdr

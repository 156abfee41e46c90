#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/collation.h"
#include "roster/roster_model.h"

namespace kdr {

// The space markers of the character table, as each operation recognises them.
// Loose: def, blanks removed and in lower case, is ".", "space", "blank" or "empty" (moving,
// deleting, and the rows an insert moves down).
bool IsLooseSpace(const CharRow& row);
// Strict: def is exactly "blank", "space", "empty" or "." (sorting, the grid click).
bool IsStrictSpace(const CharRow& row);

// The rows the space and random buttons add.
CharRow NewSpaceRow();
CharRow NewRandomRow();

// The operations of the characters window over the table, the selected row `s` and the space
// lock. Whole rows move, their parameters included. Each leaves `s` on the row it selects and
// returns what it did to the rows (nothing when it changed none), which the windows note in
// the roster's log of the table for the undo history and the health marks.
//
// Up and down swap the selected row with its neighbour; under the lock they jump over the
// spaces to the nearest other row, and a space never moves.
CharEdits MoveRowUp(CharTable& table, std::size_t& s, bool lock);
CharEdits MoveRowDown(CharTable& table, std::size_t& s, bool lock);
// Removes the selected row; under the lock the spaces keep their rows and the other rows move
// up into the next free places. A selected space (other than the last row) is kept under the
// lock. The table keeps at least one row.
CharEdits DeleteRow(CharTable& table, std::size_t& s, bool lock);
// Delete of several selected rows: each as DeleteRow removes it, the last first, so that the
// places of the others still hold. The selection becomes the first of them, inside the table.
CharEdits DeleteRows(CharTable& table, std::vector<std::size_t> rows, std::size_t& s, bool lock);
// Ctrl+Up (step -1) and Ctrl+Down (+1) of several selected rows: the set moves together past
// the nearest row above or below it, under the lock past the nearest one that is not a space,
// as Up and Down jump over them, and the spaces keep their places. Returns the new places of
// the moved rows; empty when nothing moved. `done` takes the reorder.
std::vector<std::size_t> MoveRowsBy(CharTable& table, const std::vector<std::size_t>& rows,
                                    int step, bool lock, CharEdits* done = nullptr);
// Sorts by the name, then the other fields, without regard to case, in the order of
// `collate`; an empty name sorts first. Under the lock the spaces stay on their rows. Selects
// row 0.
CharEdits SortRows(CharTable& table, std::size_t& s, bool lock, const Collation& collate);
// Puts `row` at the selection and moves the rows from there down by one; under the lock the
// spaces stay and the other rows move into the next place that is not a space. Into the empty
// table `row` becomes the only row. The selection stays.
CharEdits InsertRow(CharTable& table, std::size_t& s, bool lock, const CharRow& row);

// Disable without losing: a disabled row stays in its place and is written as a comment line
// (";" in front of its line), which the next read takes for the disabled row again; it is no
// cell of the select grid. Nothing, and nothing changed, when the row is disabled already, is
// the empty table's row, or would not read back as a commented-out row (a def with blanks or
// without a letter or digit). Enabling gives the row back as it was. The selection stays.
CharEdits DisableRow(CharTable& table, std::size_t s);
CharEdits EnableRow(CharTable& table, std::size_t s);

// The grid click under the lock: a space can be selected only at row 0; selecting one
// elsewhere selects the remembered row instead. Every selection other than row 0 becomes the
// remembered row. Returns the row to select.
std::size_t RememberedRowClick(const CharTable& table, std::size_t selected,
                               std::size_t& remembered, bool lock);

// The add or change dialog's result: mode "add" inserts the row at the selection (InsertRow
// with the lock); any other mode gives the selected row these six fields and keeps its further
// parameters.
CharEdits AddOrChangeCharRow(CharTable& table, std::size_t& s, bool lock, std::string_view mode,
                             const std::string& name, const std::string& def,
                             const std::string& music, const std::string& stage,
                             const std::string& order, const std::string& include);

}  // namespace kdr

#pragma once

#include <cstddef>
#include <string>

#include "roster/char_table.h"
#include "roster/roster_model.h"

namespace kdr {

// The operations of the stage window over the stage table and its selected row `s`. There is
// no lock and no space: every row is a stage. Each leaves `s` on the row it selects and returns
// what it did to the rows, as the character table's operations do.
StageEdits MoveRowUp(StageTable& table, std::size_t& s);
StageEdits MoveRowDown(StageTable& table, std::size_t& s);
// Removes the selected row; a table of one row keeps it, emptied.
StageEdits DeleteRow(StageTable& table, std::size_t& s);
// Sorts by name, then path, without regard to case, in the order of `collate`; an empty name
// sorts first. Selects row 0.
StageEdits SortRows(StageTable& table, std::size_t& s, const Collation& collate);
// Puts `row` in front of the selected row; into the empty table it becomes the only row.
StageEdits InsertRow(StageTable& table, std::size_t& s, const StageRow& row);

// A disabled stage stays in its place and is written as a comment line (";" in front of its
// line), which the next read takes for the disabled stage again. Nothing, and nothing changed,
// when it is disabled already, is the empty table's row, or would not read back so.
StageEdits DisableRow(StageTable& table, std::size_t s);
StageEdits EnableRow(StageTable& table, std::size_t s);

// The row for a stage .def chosen in the file dialog: its path relative to the engine folder
// (CutBasePath) and the [Info] name of the file (DefValue, blanks trimmed), "erro" when it has
// none or cannot be read.
StageRow StageRowFor(const std::string& mugenPath, const std::string& chosenFile);

}  // namespace kdr

#pragma once

#include "archive/unpack.h"
#include "roster/roster_model.h"

namespace kdr {

// Puts the rows added from an archive into the tables, in front of the selected rows and in
// their own order: a character as the add dialog adds one (stage "random", order "1", its
// stage not included), with the space lock; a stage as Add stage does. The selections stay on
// the first row added. What it did to the tables is noted in their logs of edits.
void InsertAddedRows(RosterModel& roster, bool lock, const AddedRows& rows);

// The character row of an added character, as InsertAddedRows inserts it.
CharRow AddedCharRow(const AddedRow& row);

}  // namespace kdr

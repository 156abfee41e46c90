#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/collation.h"
#include "packs/screen_pack_list.h"

namespace kdr {

// The operations on the rows note what they did in the list's log of edits.

// The entry for a system.def chosen in the file dialog: its path relative to the engine folder
// and the [Info] name of the file, or the path when the file has none.
ScreenPackEntry PackEntryFor(const std::string& mugenPath, const std::string& chosenFile);

// Puts the entry at the selected row, the rows from there on moving down; the new entry is
// selected. In an empty list (its one empty row) it fills the first row.
void InsertPack(ScreenPackList& list, ScreenPackEntry entry);
// Removes the selected row; the only row becomes the empty row; the selection stays or moves to
// the new last row.
void DeletePack(ScreenPackList& list);
// Exchange the selected row with its neighbour, which becomes the selected row; nothing at the
// ends.
void MovePackUp(ScreenPackList& list);
void MovePackDown(ScreenPackList& list);
// A drag of rows within the list, dropped in front of row `to`: MoveRowsTo. Returns the new
// places of the moved rows.
std::vector<std::size_t> MovePacksTo(ScreenPackList& list, const std::vector<std::size_t>& rows,
                                     std::size_t to);
// Orders the rows by name, then path, through `collate`; selects the first row.
void SortPacks(ScreenPackList& list, const Collation& collate);

bool IsEmptyList(const ScreenPackList& list);

// The row of the loaded pack: the one whose path names the same file as `motifPath` (a raw
// [Options] motif value; separators and letter case aside), the selected row first when it
// does. Nothing when no row names it.
std::optional<std::size_t> ActivePackRow(const ScreenPackList& list, const std::string& motifPath);
// The motif's name edited: the loaded pack's row takes it, no other row. False when the list
// has no row of that pack.
bool RenameActivePack(ScreenPackList& list, const std::string& motifPath, const std::string& name);
// The motif that Set default makes the engine's own: the selected row's path, when that row's
// system.def exists below `mugenPath`; nothing for the empty row or a file that is not there.
std::optional<std::string> DefaultMotifOf(const ScreenPackList& list, const std::string& mugenPath);

}  // namespace kdr

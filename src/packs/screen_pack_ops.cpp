/*
 * Edits the screenpack list in place, and finds the row that belongs to a motif path. Insert,
 * delete and the one-row moves first pull `selected` into range, then change the rows and add a
 * description of the change to `list.edits` for undo. Emptying the list leaves one blank row,
 * which IsEmptyList recognises and the next InsertPack replaces. Lookups by motif leave the
 * selection alone.
 */
#include "packs/screen_pack_ops.h"

#include <algorithm>

#include "deffile/def_value.h"
#include "deffile/ini_file.h"
#include "engine/engine_paths.h"
#include "engine/row_moves.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace kdr {

namespace {

// With three rows a selection of 5 becomes 2. With no rows `last` is -1, and the max keeps the
// upper bound at 0, because std::clamp is undefined when its bounds are reversed; the 0 then names
// no row.
void ClampSelection(ScreenPackList& list) {
    const int last = static_cast<int>(list.rows.size()) - 1;
    list.selected = std::clamp(list.selected, 0, std::max(last, 0));
}

}  // namespace

bool IsEmptyList(const ScreenPackList& list) {
    return list.rows.empty() || (list.rows.size() == 1 && list.rows[0] == ScreenPackEntry{});
}

namespace {

// A pack path as a file name to compare: one separator, no letter case (installations made on
// Windows write both separators and any case).
std::string ComparablePath(std::string path) {
    // "Data\Pack1\System.def" and "data/pack1/system.def" both come out as the second form.
    for (char& c : path)
        c = c == '\\' ? '/' : AsciiLower(c);
    return path;
}

}  // namespace

std::optional<std::size_t> ActivePackRow(const ScreenPackList& list, const std::string& motifPath) {
    const std::string motif = ComparablePath(DefValue(motifPath));
    // An empty motif would otherwise match the blank row, whose path is empty too.
    if (motif.empty())
        return std::nullopt;
    const auto names = [&](std::size_t row) {
        return ComparablePath(DefTrim(list.rows[row].path)) == motif;
    };
    // Several rows may name the same file: the selected one wins, otherwise the first from the
    // top. The list is const here, so `selected` is checked against the range instead of clamped.
    if (list.selected >= 0 && static_cast<std::size_t>(list.selected) < list.rows.size() &&
        names(static_cast<std::size_t>(list.selected))) {
        return static_cast<std::size_t>(list.selected);
    }
    for (std::size_t row = 0; row < list.rows.size(); ++row) {
        if (names(row))
            return row;
    }
    return std::nullopt;
}

bool RenameActivePack(ScreenPackList& list, const std::string& motifPath, const std::string& name) {
    const std::optional<std::size_t> row = ActivePackRow(list, motifPath);
    if (!row)
        return false;
    // An unchanged name still counts as success but adds no edit, so undo gets no step that does
    // nothing.
    if (list.rows[*row].name == name)
        return true;
    RowsEdits<ScreenPackEntry> done;
    // Taken before the assignment, while the row still holds its old name.
    done.Add(SpanBefore(list.rows, *row, 1));
    list.rows[*row].name = name;
    list.edits.Add(std::move(done));
    return true;
}

ScreenPackEntry PackEntryFor(const std::string& mugenPath, const std::string& chosenFile) {
    ScreenPackEntry entry;
    entry.path = CutBasePath(chosenFile, mugenPath);
    // "erro" is the fallback handed to ReadText, so finding it here means the path has to serve as
    // the name.
    entry.name = DefTrim(DefValue(IniFile(chosenFile).ReadText("Info", "name", "erro")));
    if (entry.name == "erro")
        entry.name = entry.path;
    return entry;
}

namespace {

using PackEdits = RowsEdits<ScreenPackEntry>;

// The list is never without a row.
void Replace(ScreenPackList& list, ScreenPackEntry entry) {
    PackEdits done;
    done.Add(SpanBefore(list.rows, 0, list.rows.size()));
    // `here` is the number of rows that now stand where the recorded span was: one here, none in
    // DeletePack.
    done.steps.back().here = 1;
    list.rows.assign(1, std::move(entry));
    list.selected = 0;
    list.edits.Add(std::move(done));
}

// Row `a + 1` must exist; both callers check the end of the list first.
void Swap(ScreenPackList& list, std::size_t a) {
    std::swap(list.rows[a], list.rows[a + 1]);
    PackEdits done;
    done.Add(Swapped<ScreenPackEntry>(a, a + 1));
    list.edits.Add(std::move(done));
}

}  // namespace

void InsertPack(ScreenPackList& list, ScreenPackEntry entry) {
    if (IsEmptyList(list)) {
        Replace(list, std::move(entry));
        return;
    }
    ClampSelection(list);
    // `selected` needs no change: inserting X at 1 in A, B, C gives A, X, B, C, and index 1 is now
    // X.
    list.rows.insert(list.rows.begin() + list.selected, std::move(entry));
    PackEdits done;
    done.Add(Inserted<ScreenPackEntry>(static_cast<std::size_t>(list.selected), 1));
    list.edits.Add(std::move(done));
}

void DeletePack(ScreenPackList& list) {
    ClampSelection(list);
    if (list.rows.size() <= 1) {
        Replace(list, ScreenPackEntry{});
        return;
    }
    PackEdits done;
    done.Add(SpanBefore(list.rows, static_cast<std::size_t>(list.selected), 1));
    done.steps.back().here = 0;
    list.rows.erase(list.rows.begin() + list.selected);
    list.edits.Add(std::move(done));
    // Deleting index 2 of three rows leaves two, so the selection drops to 1. After a deletion
    // further up, the same index names the row that followed.
    ClampSelection(list);
}

void MovePackUp(ScreenPackList& list) {
    ClampSelection(list);
    if (list.selected == 0)
        return;
    Swap(list, static_cast<std::size_t>(list.selected - 1));
    --list.selected;
}

void MovePackDown(ScreenPackList& list) {
    ClampSelection(list);
    if (list.selected + 1 >= static_cast<int>(list.rows.size()))
        return;
    Swap(list, static_cast<std::size_t>(list.selected));
    ++list.selected;
}

// `selected` is not adjusted here; a caller that wants it to follow the dragged rows has to use
// the returned places.
std::vector<std::size_t> MovePacksTo(ScreenPackList& list, const std::vector<std::size_t>& rows,
                                     std::size_t to) {
    PackEdits done;
    std::vector<std::size_t> places = MoveRowsTo(
        list.rows, rows, to, [](const ScreenPackEntry&) { return false; }, &done);
    list.edits.Add(std::move(done));
    return places;
}

std::optional<std::string> DefaultMotifOf(const ScreenPackList& list,
                                          const std::string& mugenPath) {
    if (list.selected < 0 || list.selected >= static_cast<int>(list.rows.size()))
        return std::nullopt;
    const std::string path = DefValue(list.rows[static_cast<std::size_t>(list.selected)].path);
    // The two strings are simply joined, so `mugenPath` must end with a separator.
    if (path.empty() || !fs::FileExists(mugenPath + path))
        return std::nullopt;
    return path;
}

// Row numbers are sorted while the rows stay put, and ReorderRows then applies the order and
// yields the edit for the log. Names C, A, B give `from` = 1, 2, 0. Rows equal in both name and
// path keep their order.
void SortPacks(ScreenPackList& list, const Collation& collate) {
    std::vector<std::size_t> from(list.rows.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        from[i] = i;
    std::stable_sort(from.begin(), from.end(), [&](std::size_t a, std::size_t b) {
        const ScreenPackEntry &x = list.rows[a], &y = list.rows[b];
        const int byName = collate(x.name, y.name);
        return byName != 0 ? byName < 0 : collate(x.path, y.path) < 0;
    });
    list.edits.Add(ReorderRows(list.rows, from));
    list.selected = 0;
}

}  // namespace kdr

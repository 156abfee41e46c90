#include "packs/screen_pack_ops.h"

#include <algorithm>

#include "deffile/def_value.h"
#include "deffile/ini_file.h"
#include "engine/engine_paths.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace kdr {

namespace {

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
    for (char& c : path)
        c = c == '\\' ? '/' : AsciiLower(c);
    return path;
}

}  // namespace

std::optional<std::size_t> ActivePackRow(const ScreenPackList& list, const std::string& motifPath) {
    const std::string motif = ComparablePath(DefValue(motifPath));
    if (motif.empty())
        return std::nullopt;
    const auto names = [&](std::size_t row) {
        return ComparablePath(DefTrim(list.rows[row].path)) == motif;
    };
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
    list.rows[*row].name = name;
    return true;
}

ScreenPackEntry PackEntryFor(const std::string& mugenPath, const std::string& chosenFile) {
    ScreenPackEntry entry;
    entry.path = CutBasePath(chosenFile, mugenPath);
    entry.name = DefTrim(DefValue(IniFile(chosenFile).ReadText("Info", "name", "erro")));
    if (entry.name == "erro")
        entry.name = entry.path;
    return entry;
}

void InsertPack(ScreenPackList& list, ScreenPackEntry entry) {
    if (IsEmptyList(list)) {
        list.rows.assign(1, std::move(entry));
        list.selected = 0;
        return;
    }
    ClampSelection(list);
    list.rows.insert(list.rows.begin() + list.selected, std::move(entry));
}

void DeletePack(ScreenPackList& list) {
    ClampSelection(list);
    if (list.rows.size() <= 1) {
        list.rows.assign(1, ScreenPackEntry{});
        list.selected = 0;
        return;
    }
    list.rows.erase(list.rows.begin() + list.selected);
    ClampSelection(list);
}

void MovePackUp(ScreenPackList& list) {
    ClampSelection(list);
    if (list.selected == 0)
        return;
    std::swap(list.rows[list.selected], list.rows[list.selected - 1]);
    --list.selected;
}

void MovePackDown(ScreenPackList& list) {
    ClampSelection(list);
    if (list.selected + 1 >= static_cast<int>(list.rows.size()))
        return;
    std::swap(list.rows[list.selected], list.rows[list.selected + 1]);
    ++list.selected;
}

std::optional<std::string> DefaultMotifOf(const ScreenPackList& list,
                                          const std::string& mugenPath) {
    if (list.selected < 0 || list.selected >= static_cast<int>(list.rows.size()))
        return std::nullopt;
    const std::string path = DefValue(list.rows[static_cast<std::size_t>(list.selected)].path);
    if (path.empty() || !fs::FileExists(mugenPath + path))
        return std::nullopt;
    return path;
}

void SortPacks(ScreenPackList& list, const Collation& collate) {
    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [&](const ScreenPackEntry& a, const ScreenPackEntry& b) {
                         const int byName = collate(a.name, b.name);
                         return byName != 0 ? byName < 0 : collate(a.path, b.path) < 0;
                     });
    list.selected = 0;
}

}  // namespace kdr

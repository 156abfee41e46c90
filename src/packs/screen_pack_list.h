#pragma once

#include <string>
#include <vector>

#include "engine/row_edit.h"

namespace kdr {

// One installed screenpack: its display name and its system.def relative to the engine folder,
// exactly as chosen or found ("data/pack1/system.def" or "data\pack1\system.def").
struct ScreenPackEntry {
    std::string name;
    std::string path;

    bool operator==(const ScreenPackEntry&) const = default;
};

// The screenpack list as its grid shows it: never without a row, so the empty list is one row
// with empty name and path, which the first entry added fills.
struct ScreenPackList {
    std::vector<ScreenPackEntry> rows{ScreenPackEntry{}};
    int selected = 0;
    // What the operations on the rows did, for the undo history (screen_pack_ops notes it).
    EditLog<ScreenPackEntry> edits;
};

}  // namespace kdr

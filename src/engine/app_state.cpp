/*
 * Derives the pack's label text and whether an engine folder is set from the shared AppState,
 * which it only reads.
 */
#include "engine/app_state.h"

#include "deffile/def_value.h"

namespace kdr {

std::string PackCaption(const AppState& state) {
    const std::string name = DefValue(state.PackName);
    const std::string author = DefValue(state.PackAuthor);
    return author.empty() ? name : name + " (" + author + ")";
}

bool EngineFolderKnown(const AppState& state) {
    return !state.MugenPath.empty() && state.MugenPath != "erro";
}

}  // namespace kdr

/*
 * Picks a motif file's folder by testing the disk; the parts are joined as they stand, so
 * MugenPath and MotifFolder must bring their own trailing separator.
 */
#include "app/engine_paths.h"

#include "app/app_state.h"
#include "platform/fs.h"

namespace kdr {

std::string MotifFileFolder(const AppState& state, const std::string& fileValue) {
    const std::string data = state.MugenPath + "data\\";
    if (fs::FileExists(data + state.MotifFolder + fileValue))
        return data + state.MotifFolder;
    return data;
}

}  // namespace kdr

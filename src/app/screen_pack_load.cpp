/*
 * Applies the selected screenpack row, either as the motif the tool works on or as the
 * configuration's motif field.
 */
#include "app/screen_pack_load.h"

#include "app/workspace.h"
#include "packs/screen_pack_ops.h"
#include "platform/fs.h"

namespace kdr {

bool LoadScreenPack(Workspace& ws) {
    const ScreenPackList& list = ws.packs;
    if (list.selected < 0 || list.selected >= static_cast<int>(list.rows.size()))
        return false;
    const std::string path = list.rows[static_cast<std::size_t>(list.selected)].path;
    if (path.empty() || !fs::FileExists(ws.state.MugenPath + path))
        return false;
    // Assigned only after both checks, so a false return leaves the workspace as it was.
    ws.state.MotifPath = path;
    ReadMotifFiles(ws);
    return true;
}

void SetDefaultMotif(Workspace& ws) {
    if (const std::optional<std::string> motif = DefaultMotifOf(ws.packs, ws.state.MugenPath))
        ws.config.motif = *motif;
}

}  // namespace kdr

#include "app/screen_pack_load.h"

#include "app/workspace.h"
#include "deffile/def_value.h"
#include "fight/fight_def.h"
#include "motif/system_def.h"
#include "platform/fs.h"
#include "roster/select_def.h"

namespace kdr {

bool LoadScreenPack(Workspace& ws) {
    const ScreenPackList& list = ws.packs;
    if (list.selected < 0 || list.selected >= static_cast<int>(list.rows.size()))
        return false;
    const std::string path = list.rows[static_cast<std::size_t>(list.selected)].path;
    if (path.empty() || !fs::FileExists(ws.state.MugenPath + path))
        return false;
    ws.state.MotifPath = path;
    ws.state.Loading = true;
    ReadSystemDef(ws.state, ws.options.Backup, ws.view.AutoScale, ws.backups.system, ws.motif);
    ReadSelectDef(ws.state, ws.options.Backup, ws.backups.select, ws.roster);
    ReadFightDef(ws.state, ws.options.Backup, ws.backups.fight, ws.fight);
    ws.state.Loading = false;
    return true;
}

void SetDefaultMotif(Workspace& ws) {
    ws.config.edMotif = DefValue(ws.state.MotifPath);
}

}  // namespace kdr

#include "app/workspace.h"

#include "platform/fs.h"

#include "config/mugen_cfg.h"
#include "fight/fight_def.h"
#include "motif/system_def.h"
#include "roster/select_def.h"

namespace kdr {

void ReloadAll(Workspace& ws) {
    ws.state.Loading = true;
    // The engine readers run here in their fixed order: mugen.cfg, system.def, select.def,
    // fight.def.
    ReadMugenCfg(ws);
    ReadSystemDef(ws);
    ReadSelectDef(ws);
    ReadFightDef(ws);
    ws.state.Loading = false;
}

void SaveAll(Workspace& ws) {
    // Without an engine folder no engine file was read, and none is written.
    fs::RemoveStaleTemporaries(ws.state.StartPath);
    if (EngineFolderKnown(ws.state)) {
        fs::RemoveStaleTemporaries(ws.state.MugenPath + "data\\");
        if (!ws.state.MotifFolder.empty())
            fs::RemoveStaleTemporaries(ws.state.MugenPath + "data\\" + ws.state.MotifFolder);
        // The engine writers, in their fixed order: select.def, mugen.cfg, system.def,
        // fight.def.
        WriteSelectDef(ws);
        WriteMugenCfg(ws);
        WriteSystemDef(ws);
        WriteFightDef(ws);
    }
    WriteSettings(ws);
}

}  // namespace kdr

/*
 * Fills the health check's input from the workspace, handing over the roster and packs by address
 * instead of copying them.
 */
#include "app/health_input.h"

#include "app/settings.h"
#include "app/workspace.h"

namespace kdr {

HealthInput HealthInputOf(const Workspace& ws) {
    HealthInput input;
    input.mugenPath = ws.state.MugenPath;
    input.motifPath = ws.state.MotifPath;
    input.settingsPath = SettingsPath(ws);
    input.roster = &ws.roster;
    input.packs = &ws.packs;
    return input;
}

}  // namespace kdr

#pragma once

#include "health/health_check.h"

namespace kdr {

struct Workspace;

// What the health check looks at in the workspace: the engine folder, the motif, kdr.ini and
// the tables as the windows hold them (pointers into `ws`, valid while it lives).
HealthInput HealthInputOf(const Workspace& ws);

}  // namespace kdr

#pragma once

#include <string>

#include "engine/view_settings.h"

namespace kdr {

class IniDocument;
struct Workspace;

// StartPath + "kdr.ini".
std::string SettingsPath(const Workspace& ws);

// The [Mugen] and [KDR] keys into AppState, the options and the view settings. Texts are taken
// as written; a Left or Top that is not a whole number takes its default "-2", a page index
// that is not one takes 0.
void ReadSettings(const IniDocument& settings, Workspace& ws);

// The [Screenpacks] list, keys taken in the order of their number after "sp" (then any other
// key, as text without regard to case), so that a saved list comes back in its order.
void ReadScreenPackList(const IniDocument& settings, Workspace& ws);

// Writes [Mugen], [KDR] and a new [Screenpacks] into kdr.ini in one pass; every other section
// and key stays. Throws "Unable to write to %s" when the file cannot be written.
void WriteSettings(const Workspace& ws);

}  // namespace kdr

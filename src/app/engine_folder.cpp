#include "app/engine_folder.h"

#include "app/startup.h"
#include "app/workspace.h"
#include "deffile/ini_file.h"
#include "platform/desktop.h"

namespace kdr {

bool ChooseEngineFolder(Workspace& ws, Desktop& desktop) {
    const auto chosen =
        desktop.PickFile("Localizar o Mugen", "mugen.exe|mugen.exe", ws.state.MugenPath);
    if (!chosen)
        return false;
    ws.state.MugenPath = EngineFolderOf(*chosen);
    SettingsFileForWrite(ws).WriteText("MUGEN", "Path", ws.state.MugenPath);
    return true;
}

}  // namespace kdr

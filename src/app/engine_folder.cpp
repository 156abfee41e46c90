/*
 * Reports which engine files are absent and lets the user point the tool at another folder. One
 * walk, FindMissing, fills both lists, the full one for the start's message and the shorter one of
 * what a save cannot do without, so the two public queries follow the same rules.
 */
#include "app/engine_folder.h"

#include "app/startup.h"
#include "app/workspace.h"
#include "deffile/ini_file.h"
#include "config/mugen_cfg.h"
#include "deffile/def_value.h"
#include "engine/engine_files.h"
#include "fight/fight_def.h"
#include "motif/system_def.h"
#include "platform/desktop.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "roster/select_def.h"

namespace kdr {

namespace {

struct Parts {
    std::vector<std::string> all;
    std::vector<std::string> forSave;
};

Parts FindMissing(const AppState& state) {
    Parts parts;
    const std::string& m = state.MugenPath;
    const auto missing = [&](const std::string& path, bool needed) {
        const std::string shown = ShownPath(m, path);
        parts.all.push_back(shown);
        if (needed)
            parts.forSave.push_back(shown);
    };
    // With no folder known nothing is listed, and NotEngineFolderMessage then comes back empty.
    if (!EngineFolderKnown(state))
        return parts;
    // The walk stops at the first absent level: without data/ or the system.def, the files they
    // lead to are not listed one by one.
    if (!fs::FolderExists(m + "data")) {
        missing(m + "data/", true);
        return parts;
    }
    // Shown to the user, but kept out of the list for saves, as is the fight file below.
    if (!fs::FileExists(MugenCfgPath(m)))
        missing(MugenCfgPath(m), false);
    if (DefValue(state.MotifPath).empty())
        return parts;
    if (!fs::FileExists(SystemDefPath(state))) {
        missing(SystemDefPath(state), true);
        return parts;
    }
    if (DefValue(state.SelectFile).empty())
        parts.all.push_back("[Files] select"), parts.forSave.push_back("[Files] select");
    else if (!fs::FileExists(RosterFile(state)))
        missing(RosterFile(state), true);
    // An empty fight value is passed over, whereas an empty select above counts as missing, for
    // saves too.
    if (!DefValue(state.FightFile).empty() && !fs::FileExists(FightFilePath(state)))
        missing(FightFilePath(state), false);
    return parts;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace

std::vector<std::string> MissingEngineParts(const AppState& state) {
    return FindMissing(state).all;
}

std::vector<std::string> MissingForSave(const AppState& state) {
    return FindMissing(state).forSave;
}

std::string NotEngineFolderMessage(const AppState& state) {
    const std::vector<std::string> missing = MissingEngineParts(state);
    if (missing.empty())
        return {};
    return "The folder " + FileInMessage("", state.MugenPath) +
           " does not look like an engine folder: it has no " + Joined(missing);
}

bool ChooseEngineFolder(Workspace& ws, Desktop& desktop) {
    const auto chosen =
        desktop.PickFile("Localizar o Mugen", "mugen.exe|mugen.exe", ws.state.MugenPath);
    if (!chosen)
        return false;
    // The state is set first, because the write below takes the path from there.
    ws.state.MugenPath = EngineFolderOf(*chosen);
    SettingsFileForWrite(ws).WriteText("MUGEN", "Path", ws.state.MugenPath);
    return true;
}

}  // namespace kdr

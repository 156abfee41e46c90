/*
 * Settles which kdr.ini and which engine folder a run uses, and reads the start settings into one
 * Workspace. LoadStartupSettings runs the steps in order: paths and settings, then the engine
 * folder, then the screen pack list. The order matters because the two later steps find kdr.ini
 * through the state that ReadStartupSettings fills in. TakeFirstStartLanguage uses a Workspace of
 * its own and passes its result on only through kdr.ini, so it has to run before the settings are
 * read.
 */
#include "app/startup.h"

#include "app/workspace.h"
#include "deffile/ini_file.h"
#include "platform/desktop.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "translation/translation.h"

namespace kdr {

std::string EngineFolderOf(const std::string& chosenPath) {
    // The cut is at the name's first letter, so the separator stays: "C:\Games\MUGEN.EXE" gives
    // "C:\Games\".
    const std::size_t at = FindNoCase(chosenPath, "mugen.exe");
    return at == std::string::npos ? std::string() : chosenPath.substr(0, at);
}

void TakeFirstStartLanguage(const std::string& currentFolder, const std::string& localeName) {
    Workspace ws;
    ws.state.StartPath = currentFolder;
    ws.state.SettingsFolder = SettingsFolderFor(currentFolder);
    // A kdr.ini without the key keeps the original captions; only a new one follows the locale.
    const Language language = LanguageForLocale(localeName);
    if (!fs::FileExists(SettingsPath(ws)) && language != Language::Original)
        SettingsFileForWrite(ws).WriteText("KDR", "Language", LanguageCode(language));
}

void ReadStartupSettings(Workspace& ws, const std::string& currentFolder) {
    ws.state.Loading = false;
    ws.state.StartPath = currentFolder;
    // FindEngineFolder appends "mugen.exe" directly to StartPath, so the separator has to be
    // there, but not twice.
    if (ws.state.StartPath.empty() || ws.state.StartPath.back() != fs::Separator()) {
        ws.state.StartPath += fs::Separator();
    }
    ws.state.SettingsFolder = SettingsFolderFor(ws.state.StartPath);
    ReadSettings(IniFile(SettingsPath(ws)).Load(), ws);
}

void FindEngineFolder(Workspace& ws, Desktop& desktop) {
    AppState& state = ws.state;
    if (EngineFolderKnown(state))
        return;
    if (fs::FileExists(state.StartPath + "mugen.exe")) {
        state.MugenPath = state.StartPath;
    } else if (auto chosen =
                   desktop.PickFile("Localizar o Mugen", "mugen.exe|mugen.exe", state.StartPath)) {
        state.MugenPath = EngineFolderOf(*chosen);
    } else {
        // Cancelled: nothing was found, so nothing is stored; the next start asks again.
        return;
    }
    SettingsFileForWrite(ws).WriteText("MUGEN", "Path", state.MugenPath);
}

bool StartCancelled(const AppState& state) {
    return state.MugenPath == "erro";
}

bool ReadStartupPacks(Workspace& ws) {
    // Loaded afresh, because FindEngineFolder may have written to kdr.ini since
    // ReadStartupSettings read it.
    const IniDocument settings = IniFile(SettingsPath(ws)).Load();
    ReadScreenPackList(settings, ws);
    return settings.ReadFlag("Translate", "Translate", false);
}

bool LoadStartupSettings(Workspace& ws, Desktop& desktop, const std::string& currentFolder,
                         const std::optional<std::string>& engineFolder) {
    ReadStartupSettings(ws, currentFolder);
    if (engineFolder) {
        // Set after the settings were read, so it replaces the path that came from kdr.ini.
        ws.state.MugenPath = EngineFolderArgument(*engineFolder);
    } else {
        FindEngineFolder(ws, desktop);
    }
    return ReadStartupPacks(ws);
}

std::string EngineFolderArgument(const std::string& folder) {
    std::string absolute = fs::AbsolutePath(folder);
    if (absolute.empty() || (absolute.back() != '/' && absolute.back() != '\\'))
        absolute += fs::Separator();
    return absolute;
}

}  // namespace kdr

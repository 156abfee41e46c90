#pragma once

#include <optional>
#include <string>

namespace kdr {

class Desktop;
struct AppState;
struct Workspace;

// The start-up steps before the engine's files are read, one function a step so that kdr can
// run them without dialogs.

// StartPath := the current folder (with its separator), SettingsFolder := the folder of its
// kdr.ini (SettingsFolderFor), then the [Mugen] and [KDR] settings of that kdr.ini.
void ReadStartupSettings(Workspace& ws, const std::string& currentFolder);

// Finds the engine folder while MugenPath is "erro" or empty: the start folder when it holds
// mugen.exe, else the file chosen in the dialog "Localizar o Mugen". What was found is written
// to [MUGEN] Path at once; a cancelled dialog keeps MugenPath and writes nothing. Throws when
// kdr.ini cannot be written.
void FindEngineFolder(Workspace& ws, Desktop& desktop);

// True when the start found no engine folder and its dialog was cancelled (MugenPath "erro"):
// the desktop program then ends with exit code 1, writing nothing more.
bool StartCancelled(const AppState& state);

// The [Screenpacks] list of kdr.ini, and whether [Translate] Translate is on.
bool ReadStartupPacks(Workspace& ws);

// All three in their order; returns whether the translation is on. An `engineFolder` given on
// the command line is the engine folder for this run: it is not looked for and no dialog shows.
bool LoadStartupSettings(Workspace& ws, Desktop& desktop, const std::string& currentFolder,
                         const std::optional<std::string>& engineFolder = std::nullopt);

// An engine folder named on the command line, as MugenPath holds it: absolute against the
// current folder, ending in a separator.
std::string EngineFolderArgument(const std::string& folder);

// The engine folder of a path chosen in the file dialog: the text up to the first "mugen.exe"
// (without regard to case), or empty when the path has none.
std::string EngineFolderOf(const std::string& chosenPath);

// A first start, in a folder without kdr.ini, takes the language of the system's locale
// (LanguageForLocale of a name such as "es_AR"): a language other than the original captions
// is written into the new kdr.ini's [KDR] Language before the settings are read. A kdr.ini that
// is there is not touched. Throws when kdr.ini cannot be written.
void TakeFirstStartLanguage(const std::string& currentFolder, const std::string& localeName);

}  // namespace kdr

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/view_settings.h"

namespace kdr {

class IniDocument;
class IniFile;
struct Workspace;

// kdr.ini as the tool last read or wrote it, and what each of its settings was then. Another
// program (kdr, a second window, an editor) may change the file while the window is open: a
// save then writes the settings the window changed and keeps the other program's value of
// every setting the window left as it was, taking that value into the models.
struct SettingsRead {
    bool taken = false;  // kdr.ini was read or written
    std::string file;    // its bytes then
    // Each setting's value then, in the writer's order, and the [Screenpacks] lines.
    std::vector<std::string> values;
    std::vector<std::string> packs;
    // The engine folder another program wrote is kept in the file while this run goes on
    // with its own (whose files its models hold), until this run changes it.
    bool pathKept = false;
    // Counts the saves that took a setting of another program into the models, so that the
    // windows know to show them again.
    int adoptions = 0;
};

// The name of the tool's folder in the user's configuration folder. The desktop program gives
// it to Qt as the application name, so that Qt's standard paths name the same folder.
inline constexpr const char* kSettingsAppName = "kodrane";

// A variable of the environment, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> SystemEnvironment(const char* name);

// The user's configuration folder of the tool, ending in the separator, as the desktop's
// standard places it (what Qt's AppConfigLocation gives): $XDG_CONFIG_HOME/kodrane, else
// $HOME/.config/kodrane; on Windows %LOCALAPPDATA%\kodrane; on macOS
// ~/Library/Preferences/kodrane. Empty when the environment names no home.
std::string UserSettingsFolder(const EnvironmentLookup& env = SystemEnvironment);

// The folder of kdr.ini for a start in `startFolder` (ending in the separator): the start
// folder when it holds a kdr.ini (a portable install) or mugen.exe (the tool started in the
// engine folder, whose settings stay beside it), else the user's configuration folder (the
// start folder when there is none).
std::string SettingsFolderFor(const std::string& startFolder,
                              const EnvironmentLookup& env = SystemEnvironment);

// SettingsFolder (else StartPath) + "kdr.ini".
std::string SettingsPath(const Workspace& ws);

// kdr.ini for a write: its folder (the user's configuration folder at a first start) is made
// when it is missing. Throws "Unable to write to %s" when it cannot be made.
IniFile SettingsFileForWrite(const Workspace& ws);

// Checks, as a write would, that kdr.ini may be written: throws its "Unable to write to %s:
// reason" when not. A settings folder still to be made counts as writable when the nearest
// folder above it that is there takes new entries.
void CheckSettingsWritable(const Workspace& ws);

// The [Mugen] and [KDR] keys into AppState, the options and the view settings. Texts are taken
// as written; a Left or Top that is not a whole number takes its default "-2", a page index
// that is not one takes 0. Notes what was read for the next save (SettingsRead).
void ReadSettings(const IniDocument& settings, Workspace& ws);

// The [Screenpacks] list, keys taken in the order of their number after "sp" (then any other
// key, as text without regard to case), so that a saved list comes back in its order.
void ReadScreenPackList(const IniDocument& settings, Workspace& ws);

// Writes [Mugen], [KDR] and a new [Screenpacks] into kdr.ini in one pass; every other section
// and key stays. A setting the models hold as read and that another program changed in the
// file since is not written back: the other program's value stays and the models take it
// (the engine folder excepted, which this run keeps working on). Throws
// "Unable to write to %s" when the file cannot be written.
void WriteSettings(Workspace& ws);

}  // namespace kdr

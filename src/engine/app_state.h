#pragma once

#include <string>

namespace kdr {

// The state every part of the tool shares. Texts are as the engine's files and kdr.ini hold
// them.
struct AppState {
    // The engine folder, ending in the separator; "erro" or empty while none was found.
    std::string MugenPath;
    // The folder current at start, ending in the separator.
    std::string StartPath;
    // The folder of kdr.ini, ending in the separator: StartPath for a portable install, else
    // the user's configuration folder (SettingsFolderFor). Empty: StartPath.
    std::string SettingsFolder;
    // The raw [Options] motif value of mugen.cfg: the active system.def relative to MugenPath.
    std::string MotifPath;
    // The motif's folder below data, with its trailing separator, or empty.
    std::string MotifFolder;
    // Raw [Info] name and author, [Files] select and fight of the active system.def.
    std::string PackName;
    std::string PackAuthor;
    std::string SelectFile;
    std::string FightFile;
    // The editor window shown last: "0" characters ... "6" options.
    std::string WindowCode = "0";
    // The main window's placement as kdr.ini stores it ([KDR] "Maximizado", "Left" and "Top").
    std::string Maximized = "0";
    std::string Left = "-2";
    std::string Top = "-2";
    // Set while the readers refill the models.
    bool Loading = false;
};

// The text of the screenpack label: the pack's name, and its author in parentheses when there
// is one.
std::string PackCaption(const AppState& state);

// True when MugenPath names an engine folder (neither "erro" nor empty).
bool EngineFolderKnown(const AppState& state);

}  // namespace kdr

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kdr {

class Desktop;
struct AppState;
struct Workspace;

// The motif as the engine's "-r" option takes it: DefValue(MotifPath) less everything up to
// its first "\", then less everything up to its first "/" ("data/pack1/system.def" gives
// "pack1/system.def").
std::string MotifArgument(const std::string& motifPath);

struct LaunchCommand {
    std::string program;
    std::vector<std::string> arguments;
    std::string workingFolder;
};

// How the engine is started: mugen.exe of the engine folder with "-r" and the motif as separate
// arguments, in the engine folder. Outside Windows the program runs through `wine` when one is
// given.
LaunchCommand EngineLaunch(const AppState& state, const std::optional<std::string>& wine);

// Play after the save: starts the engine and returns true, or tells the user why it could not.
bool StartEngine(const Workspace& ws, Desktop& desktop);

}  // namespace kdr

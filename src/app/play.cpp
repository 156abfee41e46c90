/*
 * Builds the engine's command line from the application state and has the desktop start it.
 * StartEngine checks the folder first, then gets the command from EngineLaunch, which calls
 * MotifArgument for the motif. A failure shows an error and returns false.
 */
#include "app/play.h"

#include "app/workspace.h"
#include "deffile/def_value.h"
#include "platform/desktop.h"
#include "platform/fs.h"

namespace kdr {

std::string MotifArgument(const std::string& motifPath) {
    std::string motif = DefValue(motifPath);
    // Both cuts run in turn, so mixed separators lose two parts: "data\pack1/system.def" becomes
    // "pack1/system.def", then "system.def".
    if (const auto at = motif.find('\\'); at != std::string::npos)
        motif.erase(0, at + 1);
    if (const auto at = motif.find('/'); at != std::string::npos)
        motif.erase(0, at + 1);
    return motif;
}

LaunchCommand EngineLaunch(const AppState& state, const std::optional<std::string>& wine) {
    LaunchCommand command;
    const std::string exe = fs::NativePath(state.MugenPath + "mugen.exe").string();
    command.workingFolder = fs::NativePath(state.MugenPath).string();
    if (wine) {
        command.program = *wine;
        // Wine reads its first argument as the program to run, so the path must come before "-r".
        command.arguments.push_back(exe);
    } else {
        command.program = exe;
    }
    command.arguments.push_back("-r");
    // An empty motif gives no argument at all, as "-r " followed by nothing does on a command
    // line.
    if (std::string motif = MotifArgument(state.MotifPath); !motif.empty()) {
        command.arguments.push_back(std::move(motif));
    }
    return command;
}

bool StartEngine(const Workspace& ws, Desktop& desktop) {
    if (!EngineFolderKnown(ws.state)) {
        desktop.ShowError(
            "No engine folder is set: choose the folder of mugen.exe in the options.");
        return false;
    }
#ifdef _WIN32
    const std::optional<std::string> wine;
#else
    // When wine is not found this stays empty, and mugen.exe itself becomes the program.
    const std::optional<std::string> wine = fs::FindOnPath("wine");
#endif
    const LaunchCommand command = EngineLaunch(ws.state, wine);
    if (!desktop.StartProgram(command.program, command.arguments, command.workingFolder)) {
        desktop.ShowError("Unable to start " + command.program);
        return false;
    }
    return true;
}

}  // namespace kdr

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kdr {

struct Workspace;

// The start-up of the commands that only look at an installation (check, search): the
// settings of kdr.ini in the current folder, the engine folder (`engine`, else kdr.ini's
// [Mugen] Path, else the current folder when it holds mugen.exe) and the screenpack list.
// Nothing is written: no backup is made and the engine folder is not stored in kdr.ini.
// False when no engine folder is known.
bool OpenEngineToRead(Workspace& ws, const std::optional<std::string>& engine);

// The options of a command, after its name: `--engine DIR` and the flags it accepts. False,
// with the offending argument in `bad`, for anything else.
struct CommandOptions {
    std::optional<std::string> engine;
    std::vector<std::string> flags;
    std::vector<std::string> words;  // the arguments that are not options
};
bool ParseCommandOptions(const std::vector<std::string>& args,
                         const std::vector<std::string>& allowedFlags, CommandOptions& out,
                         std::string& bad);

}  // namespace kdr

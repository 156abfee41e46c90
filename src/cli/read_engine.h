#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kdr {

class Desktop;
struct RgbaImage;
struct Workspace;

// What a command says, on standard error, when no engine folder is known.
inline constexpr const char* kNoEngineFolder =
    "kdr: no engine folder is known: start in the folder of mugen.exe, or give --engine DIR\n";

// The start-up of the commands that save (resave, set): the settings (kdr.ini where the window
// keeps it, SettingsFolderFor the current folder), then the engine folder: `engine`, else
// kdr.ini's [Mugen] Path, else the current folder when it holds mugen.exe, which is stored in
// kdr.ini as a first start stores it. False when no engine folder is known.
bool FindCommandEngine(Workspace& ws, const std::optional<std::string>& engine, Desktop& desktop);

// The start-up of the commands that only read (dump, check, search, portrait, screen): the
// settings as for the commands that save, the engine folder (`engine`, else kdr.ini's [Mugen]
// Path, else the current folder when it holds mugen.exe) and the screenpack list.
// Nothing is written: the engine folder is not stored in kdr.ini, and their reading makes no
// backup. False when no engine folder is known.
bool OpenEngineToRead(Workspace& ws, const std::optional<std::string>& engine);

// The options of a command, after its name: `--engine DIR` and the flags it accepts. False,
// with the offending argument in `bad`, for anything else.
struct CommandOptions {
    std::optional<std::string> engine;
    std::vector<std::string> flags;
    std::vector<std::string> words;  // the arguments that are not options
};
// Writes `image` as a PNG at `out` (a path relative to the current folder, or absolute), the
// one file a drawing command writes: 0, or 1 with the reason on standard error.
int WritePng(const std::string& out, const RgbaImage& image);

bool ParseCommandOptions(const std::vector<std::string>& args,
                         const std::vector<std::string>& allowedFlags, CommandOptions& out,
                         std::string& bad);

}  // namespace kdr

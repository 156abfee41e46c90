/*
 * Holds what the commands share: finding the engine folder with or without storing it, writing a
 * PNG and splitting the arguments. Both folder functions read the settings first, since these may
 * supply MugenPath, and then let --engine override it.
 */
#include "cli/read_engine.h"

#include <algorithm>
#include <iostream>

#include "app/startup.h"
#include "app/workspace.h"
#include "platform/desktop.h"
#include "platform/fs.h"
#include "portrait/png_codec.h"

namespace kdr {

bool FindCommandEngine(Workspace& ws, const std::optional<std::string>& engine, Desktop& desktop) {
    ReadStartupSettings(ws, fs::CurrentFolder());
    if (engine) {
        ws.state.MugenPath = EngineFolderArgument(*engine);
    } else if (!EngineFolderKnown(ws.state) && fs::FileExists(ws.state.StartPath + "mugen.exe")) {
        // Unlike the plain assignment in OpenEngineToRead, this call gets the desktop and may
        // write kdr.ini.
        FindEngineFolder(ws, desktop);
    }
    return EngineFolderKnown(ws.state);
}

bool OpenEngineToRead(Workspace& ws, const std::optional<std::string>& engine) {
    ReadStartupSettings(ws, fs::CurrentFolder());
    if (engine) {
        ws.state.MugenPath = EngineFolderArgument(*engine);
    } else if (!EngineFolderKnown(ws.state) && fs::FileExists(ws.state.StartPath + "mugen.exe")) {
        ws.state.MugenPath = ws.state.StartPath;
    }
    if (!EngineFolderKnown(ws.state))
        return false;
    // Done only once the folder is known; FindCommandEngine leaves this step to its callers, which
    // take the folder lock first.
    ReadStartupPacks(ws);
    return true;
}

int WritePng(const std::string& out, const RgbaImage& image) {
    try {
        fs::ReplaceFile(fs::AbsolutePath(out), png::EncodeRgba(image));
    } catch (const std::exception& e) {
        std::cerr << "kdr: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

bool ParseCommandOptions(const std::vector<std::string>& args,
                         const std::vector<std::string>& allowedFlags, CommandOptions& out,
                         std::string& bad) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Without a value --engine falls through to the '-' branch and is reported in `bad`. On
        // success `bad` is not touched, which lets a caller tell a refused option from other wrong
        // usage.
        if (arg == "--engine" && i + 1 < args.size()) {
            out.engine = args[++i];
        } else if (std::find(allowedFlags.begin(), allowedFlags.end(), arg) != allowedFlags.end()) {
            out.flags.push_back(arg);
        } else if (!arg.empty() && arg[0] == '-') {
            bad = arg;
            return false;
        } else {
            out.words.push_back(arg);
        }
    }
    return true;
}

}  // namespace kdr

/*
 * Reads one character's portrait and writes it as a PNG. RunPortrait checks the words, finds the
 * engine folder with OpenEngineToRead, then hands the folder and the DEF text to ReadPortrait and
 * the image to WritePng. The roster is not loaded, so DEF need not be in it.
 */
#include "cli/portrait_command.h"

#include <iostream>
#include <optional>

#include "app/startup.h"
#include "app/workspace.h"
#include "cli/read_engine.h"
#include "engine/app_state.h"
#include "portrait/portrait.h"

namespace kdr::cli {

namespace {

constexpr const char* kUsage = "Usage: kdr portrait DEF [--big] --out FILE.png [--engine DIR]\n";

}  // namespace

int RunPortrait(const std::vector<std::string>& args) {
    std::optional<std::string> def, out, engine;
    PortraitSize size = PortraitSize::Small;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--big") {
            size = PortraitSize::Big;
        } else if (args[i] == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else if (args[i] == "--engine" && i + 1 < args.size()) {
            // The option and its value are taken together: ++i steps over the value, so it is not
            // read as DEF.
            engine = args[++i];
        } else if (!def && !args[i].starts_with("--")) {
            def = args[i];
        } else {
            std::cerr << "kdr: unexpected argument '" << args[i] << "'\n" << kUsage;
            return 64;
        }
    }
    // Checked before any file is read, so wrong usage gives 64 even where no engine folder is
    // known.
    if (!def || !out) {
        std::cerr << kUsage;
        return 64;
    }

    Workspace ws;
    bool found = false;
    try {
        found = OpenEngineToRead(ws, engine);
    } catch (const std::exception& e) {
        std::cerr << "kdr: " << e.what() << "\n";
        return 1;
    }
    if (!found) {
        std::cerr << kNoEngineFolder;
        return 2;
    }

    const SpriteResult portrait = ReadPortrait(ws.state.MugenPath, *def, size);
    // A missing portrait ends the command before WritePng, so an existing file at --out is left as
    // it was.
    if (!portrait.ok()) {
        std::cerr << "kdr: no portrait for " << *def << ": " << portrait.problem << "\n";
        return 1;
    }
    return WritePng(*out, portrait.image);
}

}  // namespace kdr::cli

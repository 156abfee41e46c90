/*
 * Works out where the engine's files lie from the texts in AppState, guards writes to them, and
 * makes picked paths relative. The roster and fight paths share one lookup, which prefers the
 * motif's folder and falls back to data. The write check and the folder lock are separate steps
 * that a caller has to combine.
 */
#include "engine/engine_paths.h"

#include "deffile/def_value.h"
#include "engine/app_state.h"
#include "platform/desktop.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace kdr {

std::string MotifFileFolder(const AppState& state, const std::string& fileValue) {
    const std::string data = state.MugenPath + "data\\";
    // The fallback is not tested: a file found in neither folder gets the data path, which is also
    // where a new one would be created.
    if (fs::FileExists(data + state.MotifFolder + fileValue))
        return data + state.MotifFolder;
    return data;
}

std::string MugenCfgPath(const std::string& mugenPath) {
    return mugenPath + "data\\mugen.cfg";
}

std::string SystemDefPath(const AppState& state) {
    return state.MugenPath + DefValue(state.MotifPath);
}

std::string RosterFile(const AppState& state) {
    const std::string name = DefValue(state.SelectFile);
    return MotifFileFolder(state, name) + name;
}

std::string FightFilePath(const AppState& state) {
    const std::string name = DefValue(state.FightFile);
    return MotifFileFolder(state, name) + name;
}

void CheckEngineWrite(const AppState& state, const std::string& path) {
    if (!fs::IsInside(state.MugenPath, path)) {
        // Both paths with the system's one separator, as every message shows a path.
        throw Error("Refused to write " + QuotedValue(FileInMessage("", path)) +
                    ": the file lies outside the engine folder " +
                    FileInMessage("", state.MugenPath));
    }
}

std::string EngineLockFile(const AppState& state) {
    return state.MugenPath + "kodrane.lock";
}

fs::FolderLock LockEngineFolder(const AppState& state, std::chrono::milliseconds wait) {
    // An empty result means the lock was still held when the wait ran out. Otherwise ownership
    // moves to the caller, who must keep the returned object for as long as it writes.
    if (auto lock = fs::FolderLock::Take(EngineLockFile(state), wait))
        return std::move(*lock);
    throw Error("Another Kodrane is saving this installation");
}

std::string CutBasePath(const std::string& chosen, const std::string& base) {
    // A shorter path cannot begin with the base, and the loop below relies on this to index both
    // texts.
    if (chosen.size() < base.size())
        return chosen;
    for (std::size_t i = 0; i < base.size(); ++i) {
        const char a = chosen[i] == '\\' ? '/' : AsciiLower(chosen[i]);
        const char b = base[i] == '\\' ? '/' : AsciiLower(base[i]);
        if (a != b)
            return chosen;
    }
    // Only the comparison folds case and separators; the rest is returned as chosen. With base
    // "C:\Mugen\", "c:/mugen/chars/Kfm.def" gives "chars/Kfm.def". The base must bring its own
    // trailing separator, since none is looked for here.
    return chosen.substr(base.size());
}

std::optional<std::string> PickRelative(Desktop& desktop, const FilePick& pick) {
    const std::optional<std::string> chosen =
        desktop.PickFile(pick.title, pick.filter, fs::NativePath(pick.startFolder).string());
    if (!chosen)
        return std::nullopt;
    return CutBasePath(*chosen, pick.base);
}

}  // namespace kdr

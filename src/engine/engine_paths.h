#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/fs.h"

namespace kdr {

class Desktop;
struct AppState;

// Where the engine finds each of its four files, worked out afresh at each call from the state
// the readers before set, so that every reader, writer, backup and restore follows the file as
// it lies on disk now.

// The folder of a file the active motif names (its [Files] select or fight value):
// MugenPath + "data\" + MotifFolder when the file lies there, else MugenPath + "data\".
std::string MotifFileFolder(const AppState& state, const std::string& fileValue);

// MugenPath + "data\mugen.cfg".
std::string MugenCfgPath(const std::string& mugenPath);
// The active motif: MugenPath + DefValue(MotifPath).
std::string SystemDefPath(const AppState& state);
// The roster file that [Files] select of the active system.def names, in its MotifFileFolder
// (that folder alone when the motif names none).
std::string RosterFile(const AppState& state);
// The fight file that [Files] fight of the active system.def names, in its MotifFileFolder.
std::string FightFilePath(const AppState& state);

// Every write to an engine file goes through this first. The roster, fight and motif files are
// found from texts inside downloaded screenpacks and rows: a "select = ../../x" must not make a
// save rewrite a file outside the installation, nor may a link that an unpacked archive brings
// along (data\fight.def, or data\ itself, linked to a place outside). Throws, naming the file,
// when `path`, resolved as the system will (links followed, "." and ".." resolved), lies
// outside the engine folder's own resolved path; links that stay inside it are the player's own
// and allowed.
void CheckEngineWrite(const AppState& state, const std::string& path);

// The lock file of the engine folder, held while a save writes the folder.
std::string EngineLockFile(const AppState& state);

// How long a save waits for another program's save of the same folder to end.
inline constexpr std::chrono::milliseconds kEngineLockWait{5000};

// Takes the engine folder's lock, so that one save at a time writes it (a second Kodrane, or
// `kdr`, on the same installation); held until the returned lock is destroyed, or the process
// ends. Throws "Another Kodrane is saving this installation" when another program still holds
// it after `wait`, and the lock file's write error when it cannot be created.
fs::FolderLock LockEngineFolder(const AppState& state,
                                std::chrono::milliseconds wait = kEngineLockWait);

// A path chosen in the file dialog as the engine's files hold it: relative to `base` (for
// example MugenPath, or MugenPath + "chars\"), by cutting the base's characters off its front.
// The front must be the base, compared without regard to case and with "\" and "/" taken as
// the same; a path outside the base is kept whole, since a cut one would name nothing.
std::string CutBasePath(const std::string& chosen, const std::string& base);

// What a "..." button shows in the file dialog, and the folder that the chosen path is made
// relative to before it goes into its field.
struct FilePick {
    std::string title;
    std::string filter;
    std::string startFolder;  // an engine path text
    std::string base;
};
// Asks `desktop` for a file as `pick` describes and gives it as CutBasePath against pick.base;
// nothing when the user cancels.
std::optional<std::string> PickRelative(Desktop& desktop, const FilePick& pick);

}  // namespace kdr

#pragma once

#include <string>
#include <vector>

namespace kdr {

class Desktop;
struct AppState;
struct Workspace;

// What the engine folder lacks of the files the tool reads, as the user is shown them
// ("data/", "data/mugen.cfg", "data/system.def", the select and fight files the motif names):
// a folder without them does not look like an engine folder. Empty when all are there.
std::vector<std::string> MissingEngineParts(const AppState& state);
// Those of them without which what the windows hold has no file to go to: data/, the motif's
// system.def, the select file it names.
std::vector<std::string> MissingForSave(const AppState& state);
// The message the start shows for MissingEngineParts (empty when nothing is missing).
std::string NotEngineFolderMessage(const AppState& state);

// The first steps of the options window's engine-folder button: the file dialog "Localizar o
// Mugen" opened at the engine folder, MugenPath from the chosen file, and [MUGEN] Path written to
// kdr.ini at once. False when the user cancelled (nothing changes). Throws when kdr.ini cannot
// be written.
bool ChooseEngineFolder(Workspace& ws, Desktop& desktop);

}  // namespace kdr

#pragma once

namespace kdr {

class Desktop;
struct Workspace;

// The first steps of the options window's engine-folder button: the file dialog "Localizar o
// Mugen" opened at the engine folder, MugenPath from the chosen file, and [MUGEN] Path written to
// kdr.ini at once. False when the user cancelled (nothing changes). Throws when kdr.ini cannot
// be written.
bool ChooseEngineFolder(Workspace& ws, Desktop& desktop);

}  // namespace kdr

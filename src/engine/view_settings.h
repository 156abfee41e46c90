#pragma once

namespace kdr {

// View settings of the editor windows that kdr.ini keeps, each named after its [KDR] key, the
// one Portuguese key in English: "TravaEspaco" is LockSpaces.
struct ViewSettings {
    int WinSetup = 0;          // active page of the engine configuration window
    int WinSystem = 0;         // active page of the motif window
    bool LockSpaces = false;   // the characters window's space lock
    bool ShowNames = true;
    bool ShowSpaces = true;
    bool AutoScale = true;
    bool IconsNames = true;        // the motif window's icon choice: names, else folders
    bool Portraits = true;         // the characters window shows the characters' portraits
    bool PreviewPortraits = true;  // the preview draws portraits over the boxes
};

}  // namespace kdr

#pragma once

namespace kdr {

struct Workspace;

// Load of the screenpack window: the selected row's system.def becomes the motif the tool works
// on and that Play starts, and its system.def, select file and fight file are read (Loading set
// meanwhile). mugen.cfg is neither read nor changed. False, with nothing changed, when the
// row's file does not exist.
bool LoadScreenPack(Workspace& ws);

// Set default: the motif field of the engine configuration takes the selected row's motif, so
// the next save makes it the engine's own default. Nothing when the row's system.def does not
// exist (DefaultMotifOf).
void SetDefaultMotif(Workspace& ws);

}  // namespace kdr

#pragma once

namespace kdr {

struct Workspace;

// Before a save writes anything: every field of mugen.cfg and system.def whose key the engine
// reads as a number, and whose value is not the one its file holds (an edit), must be a number
// the engine can read. Throws the first that is not, naming its file and key:
// "data/mugen.cfg, [Rules] Default.Attack.LifeToPowerMul: 'lots' is not a valid floating point
// value". A value the file already held is left as the file has it.
void CheckEditedNumbers(const Workspace& ws);

}  // namespace kdr

#pragma once

#include <string>
#include <string_view>

#include "engine/engine_files.h"

// Where the engine finds the files a screenpack's system.def names. Every path is an engine
// path text; platform/fs finds it on disk.
namespace kdr::screen {

// A font of [Files] fontN: the folder of system.def (`motifFolder`, ending in a separator),
// then the engine folder, then data/, then font/; the first that holds it wins. Missing with
// the path in the motif's folder when none does.
FoundFile FindScreenFont(const std::string& mugenPath, const std::string& motifFolder,
                         std::string_view value);

// The sprite file of [Files] spr or of a [SelectBGdef]/[VersusBGdef] spr: the folder of
// system.def, then data/, then the engine folder.
FoundFile FindScreenSprites(const std::string& mugenPath, const std::string& motifFolder,
                            std::string_view value);

}  // namespace kdr::screen

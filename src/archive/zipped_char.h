#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "archive/zip_row.h"
#include "engine/engine_files.h"

// A zipped character as the engine reads it from chars/: its archive opened once for the
// listing and its .def. Nothing inside an archive is ever written.
namespace kdr {

struct ZippedChar {
    ZipRow row;
    FoundFile archive;               // MugenPath + row.archive, as found on disk
    std::string error;               // why the archive cannot be read; empty when it can
    std::vector<std::string> names;  // the archive's file entries
    std::string defEntry;            // the .def's entry; empty when the archive holds none
    std::string defBytes;            // its content
    // The sprite files read in the same pass (OpenZippedChar with `withSprites`), by entry.
    std::map<std::string, std::string> sprites;

    bool HasDef() const { return error.empty() && !defEntry.empty(); }
    // The engine path of the archive on disk (as found, in another case too).
    std::string ArchiveOnDisk() const;
};

// The archive of a zip row below `mugenPath`, listed and its .def read, in one pass; with
// `withSprites` the .sff files inside are read in that pass too (the health check looks at the
// portraits of every character: a second pass over each archive would cost as much again).
ZippedChar OpenZippedChar(const std::string& mugenPath, const ZipRow& row,
                          bool withSprites = false);

// The data of one file of the character's archive (its sprite file); nothing with the reason
// in `error`.
std::optional<std::string> ReadZippedFile(const ZippedChar& zipped, const std::string& entry,
                                          std::string& error);

// The .defs that rows can name inside the archive `archiveName` in the folder `chars` (an engine
// path ending in a separator), in the archive's order, as the automatic search lists them: each
// with the roster def that names it ("x.zip", else "x.zip:y.def") and its bytes. Nothing when
// the archive cannot be read.
struct ZippedDef {
    std::string def;
    std::string bytes;
};
std::vector<ZippedDef> ZippedCharDefs(const std::string& chars, const std::string& archiveName);

// The roster def for an archive chosen in chars/ (`def` its path below chars/, "x.zip"): the
// archive itself when the engine's rule finds x.def inside it, else "x.zip:y.def" for its first
// .def at the top or in one folder; `def` unchanged when it holds none.
std::string ZippedCharDef(const std::string& mugenPath, const std::string& def);

}  // namespace kdr

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The engine's rules for a zipped character: a roster row "x.zip" or "x.zip:y.def" (with or
// without a folder before it, in any case) names a .def inside chars/x.zip, "y.def", or
// "x.def" when no ":" part is given, found at the archive's top or in one folder. Plain rules
// on texts: nothing here opens an archive.
namespace kdr {

struct ZipRow {
    std::string archive;  // the archive, relative to the engine folder ("chars/x.zip")
    std::string defName;  // the .def's name inside it ("x.def" or "y.def")
};

// The zip row a roster `def` names; nothing when it names no archive (no ".zip" before the
// ":" or at the end). Blanks at both ends and around the ":" are dropped.
std::optional<ZipRow> ParseZipRow(std::string_view def);

// An entry name as the lookups compare it: "\" made "/", repeated separators, "./" parts and
// a leading "/" dropped, ".." parts taken back, ASCII case lowered.
std::string ZipEntryKey(std::string_view name);

// Of the names of an archive's files, the one that is the .def `defName` at the archive's top,
// else the first in one folder (in the archive's order); empty when there is none.
std::string FindZipDef(const std::vector<std::string>& names, std::string_view defName);

// Of the names, the file `value` (a [Files] value of the .def at entry `defEntry`) names,
// relative to the .def's folder inside the archive, without regard to case; empty when the
// archive holds none.
std::string FindZipFile(const std::vector<std::string>& names, std::string_view defEntry,
                        std::string_view value);

// The row as the user is shown where its .def lies: "chars/x.zip:folder/x.def" once found
// (`defEntry`), else "chars/x.zip:x.def".
std::string ZipShown(const ZipRow& row, std::string_view defEntry = {});

// The key by which two roster defs name the same zipped character ("X.ZIP" and "x.zip:x.def"
// have one key); empty when `def` names no archive.
std::string ZipRowKey(std::string_view def);

// The roster def that names a .def at `defEntry` inside the archive `archiveName` (the file's
// name in chars/, "x.zip"): "x.zip" when the engine's rule finds exactly that .def from the
// bare name, else "x.zip:y.def".
std::string ZipRowDef(std::string_view archiveName, const std::vector<std::string>& names,
                      std::string_view defEntry);

// The ".def" names at the top or in one folder of an archive's file names, in its order: the
// ones a zip row can name (none with ",", ";", ":", a quote or a line end in it, or blanks at the
// ends of its name: a roster line cannot carry those).
std::vector<std::string> ZipDefCandidates(const std::vector<std::string>& names);

}  // namespace kdr

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_stream.h"

// Adding characters and stages from a downloaded archive (.zip, .7z, .rar): what it holds, and
// unpacking it safely into chars/ and stages/, or copying a zip into chars/ to be read zipped.
namespace kdr {

// What an archive may unpack to at most: past it, it is an archive bomb.
inline constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t{2} << 30;

enum class ArchiveDefKind { Character, Stage };

// A character's or stage's .def inside an archive.
struct ArchiveDef {
    std::string entry;  // the .def's entry name
    ArchiveDefKind kind = ArchiveDefKind::Character;
    std::string name;  // [Info] displayname, else name ([Info] name for a stage)
    // A character: the folder below chars/ it is unpacked into (the .def's folder inside the
    // archive, or the archive's own name for a .def at its top). A stage: the .def's path
    // below the engine folder ("stages/temple.def").
    std::string target;
    std::string source;  // a character: the folder inside the archive that holds it ("" = top)
    bool picked = false;
};

struct ArchivePlan {
    std::string file;  // the archive, a path of this system
    bool isZip = false;
    std::vector<archive::Entry> entries;
    std::vector<ArchiveDef> defs;  // characters first, then stages, each in the archive's order
    // Why the archive is refused as a whole: an entry that would land outside its folder (a
    // ".." part, an absolute path, a drive letter), a link, more than the limits allow, a
    // damaged archive, no character or stage inside. Empty when it can be added.
    std::string refused;
    std::uint64_t unpackedBytes = 0;  // the sizes the entries claim, in all
    // The most it may unpack to: the sizes its entries claim, in all, and the bytes written
    // (a claimed size can lie).
    std::uint64_t maxUnpackedBytes = kMaxUnpackedBytes;
};

// Reads the archive through once: its entries checked, its .def files sorted into characters
// (a [Files] naming their cns, cmd, sprite or anim) and stages ([StageInfo] or [BGdef]), the
// ones picked at first: every character whose folder holds one .def, in a folder of several
// the one named as the folder (the engine's own choice for a bare folder name), every stage.
// `maxUnpackedBytes` is the limit of archive bombs (2 GB in the program).
ArchivePlan ReadArchivePlan(const std::string& file,
                            std::uint64_t maxUnpackedBytes = kMaxUnpackedBytes);

enum class AddWay { Unpack, Zipped };

// A row to add: its def as the roster writes it and the name read from its .def.
struct AddedRow {
    std::string def;
    std::string name;
};
struct AddedRows {
    std::vector<AddedRow> chars;
    std::vector<AddedRow> stages;
    bool cancelled = false;
};

// The files and folders (relative to the engine folder, "/" separators) that adding the picked
// .defs the way `way` says would replace: the question to ask before AddFromArchive.
std::vector<std::string> ExistingTargets(const std::string& mugenPath, const ArchivePlan& plan,
                                         AddWay way);

// Told how many bytes of how many are unpacked; returns false to cancel.
using UnpackProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Adds the picked .defs: each character unpacked into chars/<target>/ (or, with Zipped and a
// zip, the archive copied into chars/ once), each stage with the sprite and music files its
// .def names into the engine folder. Everything is unpacked into work files of our own naming
// beside the targets first and moved in place only when all of it is there; an error or a
// Cancel removes them and leaves the disk as it was. With `replace` the ExistingTargets are
// replaced, else they refuse the add. Throws kdr::Error with the reason; a refused plan
// throws its `refused`.
AddedRows AddFromArchive(const std::string& mugenPath, const ArchivePlan& plan, AddWay way,
                         bool replace, const UnpackProgress& progress = {});

// Whether a file's name ends in an archive's extension (".zip", ".7z", ".rar").
bool IsArchiveName(const std::string& file);

}  // namespace kdr

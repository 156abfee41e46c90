/*
 * Reads characters that stay zipped in chars/. OpenZippedChar finds the archive, lists it and
 * takes out the wanted entries in a single pass; the ZippedChar it returns carries the listing and
 * those bytes, and is what ReadZippedFile needs to fetch one more file later. ZippedCharDefs and
 * ZippedCharDef work the other way, from an archive to the roster def that names a .def inside it.
 * Names are compared through ZipEntryKey, so case and the kind of slash do not matter.
 */
#include "archive/zipped_char.h"

#include <algorithm>

#include "archive/archive_contents.h"
#include "deffile/def_value.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace kdr {

namespace {

std::string BaseKey(const std::string& name) {
    // Works on the key, not the raw name: "Ryu\Ryu.DEF" gives "ryu.def".
    const std::string key = ZipEntryKey(name);
    const std::size_t cut = key.rfind('/');
    return cut == std::string::npos ? key : key.substr(cut + 1);
}

}  // namespace

std::string ZippedChar::ArchiveOnDisk() const {
    return archive.found == Found::OtherCase ? archive.onDisk : archive.path;
}

ZippedChar OpenZippedChar(const std::string& mugenPath, const ZipRow& row, bool withSprites) {
    ZippedChar zipped;
    zipped.row = row;
    zipped.archive = FindFile(mugenPath + row.archive);
    if (!zipped.archive.Exists())
        return zipped;
    // Every entry the .def could be is read in the same pass: .def files are small.
    const std::string wanted = ZipEntryKey(row.defName);
    // A "/" in the wanted key means the row gives a path, so the whole key must match. Otherwise
    // the base name is enough in whatever folder, which may read several entries; FindZipDef picks
    // among them below.
    const bool exact = wanted.find('/') != std::string::npos;
    archive::Contents contents =
        archive::Read(fs::NativePath(zipped.ArchiveOnDisk()), [&](const archive::Entry& e) {
            const std::string base = BaseKey(e.name);
            // The size test comes first: on a shorter name, size() - 4 would wrap around.
            if (withSprites && base.size() > 4 && base.compare(base.size() - 4, 4, ".sff") == 0)
                return true;
            return exact ? ZipEntryKey(e.name) == wanted : base == wanted;
        });
    zipped.names = contents.listing.FileNames();
    if (!contents.listing.ok()) {
        zipped.error = contents.listing.error;
        return zipped;
    }
    zipped.defEntry = FindZipDef(zipped.names, row.defName);
    // Indexing the map with an empty name would insert an entry.
    if (!zipped.defEntry.empty())
        zipped.defBytes = contents.data[zipped.defEntry];
    if (withSprites) {
        for (auto& [name, bytes] : contents.data) {
            const std::string base = BaseKey(name);
            if (base.size() > 4 && base.compare(base.size() - 4, 4, ".sff") == 0)
                zipped.sprites[name] = std::move(bytes);
        }
    }
    return zipped;
}

std::optional<std::string> ReadZippedFile(const ZippedChar& zipped, const std::string& entry,
                                          std::string& error) {
    return archive::ReadEntry(fs::NativePath(zipped.ArchiveOnDisk()), ZipEntryKey(entry), error);
}

std::vector<ZippedDef> ZippedCharDefs(const std::string& chars, const std::string& archiveName) {
    // Only the .defs a row can name are read: at the top or in one folder.
    const auto isDef = [](const archive::Entry& e) {
        const std::string key = ZipEntryKey(e.name);
        // One "/" at most: "a/x.def" passes, "a/b/x.def" does not.
        return key.size() > 4 && key.compare(key.size() - 4, 4, ".def") == 0 &&
               std::count(key.begin(), key.end(), '/') <= 1;
    };
    archive::Contents contents = archive::Read(fs::NativePath(chars + archiveName), isDef);
    std::vector<ZippedDef> out;
    // An unreadable archive gives the same empty list as one without a .def.
    if (!contents.listing.ok())
        return out;
    const std::vector<std::string> names = contents.listing.FileNames();
    for (const std::string& entry : ZipDefCandidates(names))
        out.push_back({ZipRowDef(archiveName, names, entry), std::move(contents.data[entry])});
    return out;
}

std::string ZippedCharDef(const std::string& mugenPath, const std::string& def) {
    const std::optional<ZipRow> row = ParseZipRow(def);
    if (!row)
        return def;
    const ZippedChar zipped = OpenZippedChar(mugenPath, *row);
    // The def stays as it is when it already finds its .def, and also when the archive cannot be
    // read. A missing archive sets no error here; its empty listing leads to the same result just
    // below.
    if (zipped.HasDef() || !zipped.error.empty())
        return def;
    const std::vector<std::string> defs = ZipDefCandidates(zipped.names);
    if (defs.empty())
        return def;
    // ZipRowDef takes the archive's bare name, so the folder is split off and put back:
    // "sub/x.zip" becomes "sub/" and "x.zip", then for example "sub/x.zip:y.def".
    std::string folder = DefTrim(def);
    const std::size_t cut = folder.find_last_of("\\/");
    const std::string name = cut == std::string::npos ? folder : folder.substr(cut + 1);
    folder.resize(folder.size() - name.size());
    return folder + ZipRowDef(name, zipped.names, defs.front());
}

}  // namespace kdr

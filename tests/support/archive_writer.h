#pragma once

#include <string>
#include <utility>
#include <vector>

// Archives written at test time with the archive library's own writer: downloaded characters
// and stages, and the hostile archives the unpacking must refuse.
namespace kdr::test {

struct ArchiveItem {
    enum class Kind { File, Folder, Symlink };
    ArchiveItem(std::string name_, std::string data_ = {}, Kind kind_ = Kind::File,
                std::string target_ = {})
        : name(std::move(name_)), data(std::move(data_)), kind(kind_), target(std::move(target_)) {}
    std::string name;  // written as given: "../x", "/x", "C:/x" included
    std::string data;
    Kind kind = Kind::File;
    std::string target;  // of a link
};

// Writes `items` into `path` as a zip ("zip") or a 7z ("7zip") archive.
void WriteArchive(const std::string& path, const std::vector<ArchiveItem>& items,
                  const std::string& format = "zip");

// A character's files in the folder `folder` of an archive: `name`.def naming a cns and a
// sprite file, with the sprite file's bytes `sff`.
std::vector<ArchiveItem> CharacterItems(const std::string& folder, const std::string& name,
                                        const std::string& sff);

}  // namespace kdr::test

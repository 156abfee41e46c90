/*
 * Builds archives on disk through libarchive from in-memory items, and supplies a small set of
 * character files that can be passed to the writer as its items.
 */
#include "support/archive_writer.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

namespace kdr::test {

// Items are written in list order; an unknown format name or a path that cannot be opened throws
// std::runtime_error.
void WriteArchive(const std::string& path, const std::vector<ArchiveItem>& items,
                  const std::string& format) {
    struct archive* a = archive_write_new();
    if (archive_write_set_format_by_name(a, format.c_str()) != ARCHIVE_OK ||
        archive_write_open_filename(a, path.c_str()) != ARCHIVE_OK) {
        // Copied before the free, because libarchive's message lives inside the archive object.
        const std::string error = archive_error_string(a);
        archive_write_free(a);
        throw std::runtime_error("cannot write " + path + ": " + error);
    }
    for (const ArchiveItem& item : items) {
        struct archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, item.name.c_str());
        archive_entry_set_mtime(e, 1700000000, 0);
        switch (item.kind) {
            case ArchiveItem::Kind::File:
                archive_entry_set_filetype(e, AE_IFREG);
                archive_entry_set_perm(e, 0644);
                // The size has to be in the entry before its header is written, as the data
                // follows it.
                archive_entry_set_size(e, static_cast<la_int64_t>(item.data.size()));
                break;
            case ArchiveItem::Kind::Folder:
                archive_entry_set_filetype(e, AE_IFDIR);
                archive_entry_set_perm(e, 0755);
                break;
            case ArchiveItem::Kind::Symlink:
                archive_entry_set_filetype(e, AE_IFLNK);
                archive_entry_set_perm(e, 0777);
                archive_entry_set_symlink(e, item.target.c_str());
                break;
        }
        archive_write_header(a, e);
        if (item.kind == ArchiveItem::Kind::File && !item.data.empty())
            archive_write_data(a, item.data.data(), item.data.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

// The .def refers to its sprite as Sprites\NAME.SFF while the item is stored as sprites/NAME.sff,
// so a reader must bridge both the separator and the letter case.
std::vector<ArchiveItem> CharacterItems(const std::string& folder, const std::string& name,
                                        const std::string& sff) {
    // Folder "a" gives "a/", and an empty one gives no prefix, so names never start with a slash
    // on its account.
    const std::string at = folder.empty() ? std::string() : folder + "/";
    return {
        {at + name + ".def",
         "[Info]\r\nname = \"" + name + "\"\r\ndisplayname = " + name + " Shown\r\n\r\n[Files]\r\n"
         "cns = " + name + ".cns\r\nsprite = Sprites\\" + name + ".SFF ; s\r\n"},
        {at + name + ".cns", "[Data]\r\nlife = 1000\r\n"},
        {at + "sprites/" + name + ".sff", sff},
    };
}

}  // namespace kdr::test

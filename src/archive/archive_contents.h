#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_stream.h"

// What an archive holds, read in one pass: the listing, and the bytes of the entries a caller
// asks for. Nothing here writes.
namespace kdr::archive {

// Archive bombs stop here: more entries, and the archive is refused.
inline constexpr std::size_t kMaxEntries = 100000;
// A file read into memory from an archive (a .def, a sprite file for its portrait).
inline constexpr std::uint64_t kMaxReadBytes = std::uint64_t{256} << 20;

struct Listing {
    std::vector<Entry> entries;
    std::string error;  // empty when the archive was read through to its end
    bool ok() const { return error.empty(); }
    // The names of the file entries, in the archive's order.
    std::vector<std::string> FileNames() const;
};

// Every entry of the archive, up to kMaxEntries (more is an error). A damaged or cut archive
// gives the entries before the damage and the reason.
Listing List(const std::filesystem::path& file);
Listing ListBytes(std::string_view bytes);

// The listing, and the data of every file entry for which `wanted` says yes (at most
// kMaxReadBytes each: a longer one is an error), by entry name.
struct Contents {
    Listing listing;
    std::map<std::string, std::string> data;
};
template <class Wanted>
Contents Read(const std::filesystem::path& file, const Wanted& wanted);

// The data of the one file entry whose name has ZipEntryKey `key`; nothing with the reason in
// `error` when it is missing, too large or cannot be read.
std::optional<std::string> ReadEntry(const std::filesystem::path& file, const std::string& key,
                                     std::string& error);

namespace detail {
// Reads the current entry's data into `out`, up to `limit` bytes.
bool ReadData(Stream& stream, std::string& out, std::uint64_t limit, std::string& error);
bool ListInto(Stream& stream, Listing& listing, const void* wanted,
              bool (*ask)(const void*, const Entry&), std::map<std::string, std::string>* data);
}  // namespace detail

template <class Wanted>
Contents Read(const std::filesystem::path& file, const Wanted& wanted) {
    Contents contents;
    Stream stream;
    if (!stream.Open(file, contents.listing.error))
        return contents;
    detail::ListInto(
        stream, contents.listing, &wanted,
        [](const void* w, const Entry& e) { return (*static_cast<const Wanted*>(w))(e); },
        &contents.data);
    return contents;
}

}  // namespace kdr::archive

/*
 * Walks an archive once through a Stream and gathers its entries and, on request, the bytes of
 * chosen files. ListInto is the shared loop: the plain listings run it without a filter, and
 * ReadEntry reaches it through the Read template. A failure travels as text in the listing's
 * error, beside the entries gathered before it.
 */
#include "archive/archive_contents.h"

#include "archive/zip_row.h"

namespace kdr::archive {

std::vector<std::string> Listing::FileNames() const {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const Entry& e : entries) {
        if (e.type == EntryType::File)
            names.push_back(e.name);
    }
    return names;
}

namespace detail {

bool ReadData(Stream& stream, std::string& out, std::uint64_t limit, std::string& error) {
    out.clear();
    char buffer[64 * 1024];
    for (;;) {
        const std::ptrdiff_t n = stream.Read(buffer, sizeof buffer, error);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // Tested before the append, so `out` never grows past `limit`. With kMaxReadBytes a file
        // of exactly 256 MB still passes.
        if (out.size() + static_cast<std::size_t>(n) > limit) {
            error = "a file inside is larger than " + std::to_string(limit >> 20) + " MB";
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// `ask` and `wanted` are used only when `data` is set, so a plain listing passes null for all
// three.
bool ListInto(Stream& stream, Listing& listing, const void* wanted,
              bool (*ask)(const void*, const Entry&), std::map<std::string, std::string>* data) {
    for (;;) {
        Entry entry;
        const Stream::Step step = stream.Next(entry, listing.error);
        if (step == Stream::Step::End)
            return true;
        if (step == Stream::Step::Error)
            return false;
        if (listing.entries.size() >= kMaxEntries) {
            listing.error = "it holds more than " + std::to_string(kMaxEntries) + " entries";
            return false;
        }
        if (data != nullptr && entry.type == EntryType::File && ask(wanted, entry)) {
            std::string bytes;
            // The data has to be taken before the next header is read, which skips what is left of
            // it. An entry whose read fails is not listed.
            if (!ReadData(stream, bytes, kMaxReadBytes, listing.error))
                return false;
            (*data)[entry.name] = std::move(bytes);
        }
        listing.entries.push_back(std::move(entry));
    }
}

}  // namespace detail

namespace {

Listing ListStream(Stream& stream) {
    Listing listing;
    detail::ListInto(stream, listing, nullptr, nullptr, nullptr);
    return listing;
}

}  // namespace

Listing List(const std::filesystem::path& file) {
    Stream stream;
    Listing listing;
    if (!stream.Open(file, listing.error))
        return listing;
    return ListStream(stream);
}

Listing ListBytes(std::string_view bytes) {
    Stream stream;
    Listing listing;
    if (!stream.OpenMemory(bytes, listing.error))
        return listing;
    return ListStream(stream);
}

std::optional<std::string> ReadEntry(const std::filesystem::path& file, const std::string& key,
                                     std::string& error) {
    const auto wanted = [&](const Entry& e) { return ZipEntryKey(e.name) == key; };
    Contents contents = Read(file, wanted);
    // Returns in its first pass: of several names with the same key, the first in the map's order
    // wins. Bytes already found are returned even if the archive proves damaged further on.
    for (auto& [name, bytes] : contents.data)
        return std::move(bytes);
    error = contents.listing.ok() ? "the archive holds no " + key : contents.listing.error;
    return std::nullopt;
}

}  // namespace kdr::archive

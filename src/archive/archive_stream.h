#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// One pass over the entries of an archive (zip, 7z, rar and the other formats the archive
// library reads), from a file on disk or from bytes in memory. This is the one file that sees
// the library; a build without it (the Windows cross build) has a stand-in whose Open always
// fails with kNoArchiveSupport.
namespace kdr::archive {

inline constexpr const char* kNoArchiveSupport = "this build of Kodrane cannot read archives";

// Whether this build reads archives at all.
bool Supported();

// To call at the start of a program, before any thread: the zip reader turns each entry's DOS
// time into a time of day with the C library's local-time functions, which, while TZ is unset,
// look at the system's zone file again for every entry (two looks at the disk per file inside
// each zipped character). Naming that same zone file in TZ, when it is unset, gives the same
// local time with one look. Nothing where archives are not read.
void PrepareProcess();

enum class EntryType { File, Folder, Link, Other };

struct Entry {
    std::string name;  // as the archive stores it, "/" or "\" separators
    EntryType type = EntryType::File;
    std::uint64_t size = 0;  // the unpacked size the archive claims (0 when it does not know)
    bool sizeKnown = false;
};

class Stream {
public:
    Stream();
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // False with the reason in `error` when the archive cannot be opened or is of no format
    // the library reads. `bytes` must outlive the stream.
    bool Open(const std::filesystem::path& file, std::string& error);
    bool OpenMemory(std::string_view bytes, std::string& error);

    enum class Step { Entry, End, Error };
    // The next entry's header; Error with the reason when the archive is damaged or cut short.
    Step Next(Entry& entry, std::string& error);
    // Up to `n` bytes of the current entry's data; 0 at its end, -1 with the reason on error.
    std::ptrdiff_t Read(void* out, std::size_t n, std::string& error);

private:
    struct Handle;
    Handle* m_handle = nullptr;
};

}  // namespace kdr::archive

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace kdr::fs {

// A file opened for reading pieces of it at any offset, so that a reader takes only the bytes
// it needs out of a large file. The path is an engine path text, found as NativePath finds it.
class RandomReadFile {
public:
    RandomReadFile() = default;
    RandomReadFile(const RandomReadFile&) = delete;
    RandomReadFile& operator=(const RandomReadFile&) = delete;
    ~RandomReadFile();

    // Opens the file; false, with the system's text in `error`, when it cannot be read.
    bool Open(const std::string& path, std::string& error);
    std::uint64_t Size() const { return m_size; }
    // Reads exactly `n` bytes at `offset`; false when they are not all inside the file or the
    // system refuses the read.
    bool Read(std::uint64_t offset, void* out, std::size_t n);

private:
#ifdef _WIN32
    std::ifstream m_in;
#else
    // A descriptor of its own: one call tells the size and the kind of the file, and each
    // piece is one read at its offset (the health check opens every character's sprite file).
    int m_fd = -1;
#endif
    std::uint64_t m_size = 0;
};

}  // namespace kdr::fs

namespace kdr::fs {

// What tells one state of a file from another without reading it: its size and the time it
// was last changed.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // in the file system's own clock ticks

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at a path NativePath gave, without looking its names up again (a
// caller that keeps what NativePath found saves the search without regard to case); nothing
// when it is missing or not a file.
std::optional<FileStamp> StampOfNative(const std::filesystem::path& native);

// The stamp of the file at the engine path `path`, looked at first where it was found the last
// time (`native`, when known), which saves the look-up of its names without regard to case;
// `native` becomes where it is now.
std::optional<FileStamp> StampAt(const std::string& path, std::filesystem::path& native);

}  // namespace kdr::fs

#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace kdr::fs {

// A file opened for reading pieces of it at any offset, so that a reader takes only the bytes
// it needs out of a large file. The path is an engine path text, found as NativePath finds it.
class RandomReadFile {
public:
    // Opens the file; false, with the system's text in `error`, when it cannot be read.
    bool Open(const std::string& path, std::string& error);
    std::uint64_t Size() const { return m_size; }
    // Reads exactly `n` bytes at `offset`; false when they are not all inside the file or the
    // system refuses the read.
    bool Read(std::uint64_t offset, void* out, std::size_t n);

private:
    std::ifstream m_in;
    std::uint64_t m_size = 0;
};

}  // namespace kdr::fs

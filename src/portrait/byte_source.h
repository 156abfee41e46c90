#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/random_read_file.h"

namespace kdr {

// Where a reader takes the bytes of a file from, one piece at a time: the file on disk, or a
// buffer in memory (tests, fuzzing).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Exactly `n` bytes at `offset`; false when they are not all inside the source.
    virtual bool Read(std::uint64_t offset, void* out, std::size_t n) = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : m_bytes(bytes) {}
    std::uint64_t Size() const override { return m_bytes.size(); }
    bool Read(std::uint64_t offset, void* out, std::size_t n) override {
        if (offset > m_bytes.size() || n > m_bytes.size() - offset)
            return false;
        if (n != 0)
            std::memcpy(out, m_bytes.data() + offset, n);
        return true;
    }

private:
    std::string_view m_bytes;
};

// A sparse file as a file system holds one: `bytes`, then zeros up to `size` (tests and
// fuzzing give readers files whose declared sizes are far larger than what they store).
class SparseSource : public ByteSource {
public:
    SparseSource(std::string_view bytes, std::uint64_t size)
        : m_bytes(bytes), m_size(size < bytes.size() ? bytes.size() : size) {}
    std::uint64_t Size() const override { return m_size; }
    bool Read(std::uint64_t offset, void* out, std::size_t n) override {
        if (offset > m_size || n > m_size - offset)
            return false;
        if (n == 0)
            return true;
        auto* to = static_cast<char*>(out);
        std::memset(to, 0, n);
        if (offset < m_bytes.size()) {
            const std::size_t stored = static_cast<std::size_t>(
                n < m_bytes.size() - offset ? n : m_bytes.size() - offset);
            std::memcpy(to, m_bytes.data() + offset, stored);
        }
        return true;
    }

private:
    std::string_view m_bytes;
    std::uint64_t m_size;
};

// A file opened for reading pieces of it.
class RandomReadSource : public ByteSource {
public:
    explicit RandomReadSource(fs::RandomReadFile& file) : m_file(file) {}
    std::uint64_t Size() const override { return m_file.Size(); }
    bool Read(std::uint64_t offset, void* out, std::size_t n) override {
        return m_file.Read(offset, out, n);
    }

private:
    fs::RandomReadFile& m_file;
};

}  // namespace kdr

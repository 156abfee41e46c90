#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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

}  // namespace kdr

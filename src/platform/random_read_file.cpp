/*
 * Reads byte ranges at given offsets from one open file, and takes size and time stamps that show
 * whether a file has changed. Open resolves the path through NativePath, accepts regular files
 * only and records the size. Read checks each range against that size, so it fails until an Open
 * has succeeded. The Windows half reads through a stream, the POSIX half through a descriptor that
 * the destructor closes. The stamp functions work on paths alone and need no open file.
 */
#include "platform/random_read_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/fs.h"

#ifdef _WIN32
#include <windows.h>
#undef ReplaceFile  // windows.h's name for ReplaceFileA/W
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kdr::fs {

#ifdef _WIN32
RandomReadFile::~RandomReadFile() = default;

bool RandomReadFile::Open(const std::string& path, std::string& error) {
    const std::filesystem::path native = NativePath(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(native, ec)) {
        error = ec ? ec.message() : std::string("The system cannot find the file specified");
        return false;
    }
    const auto size = std::filesystem::file_size(native, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    m_in.open(native, std::ios::binary);
    if (!m_in) {
        error = std::strerror(errno);
        return false;
    }
    m_size = size;
    return true;
}

bool RandomReadFile::Read(std::uint64_t offset, void* out, std::size_t n) {
    // Testing the offset first keeps the subtraction from wrapping, and offset + n, which could
    // overflow, is never formed. With a size of 100 and offset 90, n = 20 is refused because only
    // 10 bytes remain.
    if (!m_in.is_open() || offset > m_size || n > m_size - offset)
        return false;
    if (n == 0)
        return true;
    // An earlier short read leaves the fail bit set, and the seek and read would then do nothing.
    m_in.clear();
    m_in.seekg(static_cast<std::streamoff>(offset));
    m_in.read(static_cast<char*>(out), static_cast<std::streamsize>(n));
    return m_in.gcount() == static_cast<std::streamsize>(n);
}
#else
RandomReadFile::~RandomReadFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RandomReadFile::Open(const std::string& path, std::string& error) {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    const std::filesystem::path native = NativePath(path);
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? std::string("The system cannot find the file specified")
                                : std::string(std::strerror(errno));
        return false;
    }
    struct stat st {};
    // Opening a folder read-only succeeds on POSIX, so the type is checked here. Asking the
    // descriptor, not the path, ties type and size to the file really opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? std::string("The system cannot find the file specified")
                                    : std::string(std::strerror(errno ? errno : EINVAL));
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool RandomReadFile::Read(std::uint64_t offset, void* out, std::size_t n) {
    if (m_fd < 0 || offset > m_size || n > m_size - offset)
        return false;
    auto* at = static_cast<char*>(out);
    while (n > 0) {
        // pread may return fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t got = ::pread(m_fd, at, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file now ends before the recorded size; `out` may already be partly
        // filled.
        if (got <= 0)
            return false;
        at += got;
        offset += static_cast<std::uint64_t>(got);
        n -= static_cast<std::size_t>(got);
    }
    return true;
}
#endif

}  // namespace kdr::fs

namespace kdr::fs {

std::optional<FileStamp> StampOfNative(const std::filesystem::path& native) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(native, ec))
        return std::nullopt;
    FileStamp stamp;
#ifdef _WIN32
    // The library's times on Windows have whole seconds only; the system's have 100 ns, so a
    // file written twice within a second is still seen to change.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(native.c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.modified = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
        data.ftLastWriteTime.dwLowDateTime);
#else
    stamp.size = std::filesystem::file_size(native, ec);
    if (ec)
        return std::nullopt;
    const auto time = std::filesystem::last_write_time(native, ec);
    if (ec)
        return std::nullopt;
    stamp.modified = static_cast<std::int64_t>(time.time_since_epoch().count());
#endif
    return stamp;
}

// `native` is the caller's remembered result: while it still names a file, `path` is not looked at
// and the case search is saved. Clear it when `path` changes.
std::optional<FileStamp> StampAt(const std::string& path, std::filesystem::path& native) {
    if (!native.empty()) {
        if (auto stamp = StampOfNative(native))
            return stamp;
    }
    native = NativePath(path);
    return StampOfNative(native);
}

}  // namespace kdr::fs

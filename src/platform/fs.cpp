#include "platform/fs.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/error.h"
#include "platform/text.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kdr::fs {

namespace stdfs = std::filesystem;

namespace {

bool Exists(const stdfs::path& p) {
    std::error_code ec;
    return stdfs::exists(stdfs::symlink_status(p, ec));
}

#ifndef _WIN32
// The listings the case search keeps while a ListingCache is in use on this thread.
thread_local ListingCache* t_listings = nullptr;

// The entry of `folder` whose name equals `name` without regard to case; the first in byte
// order when several do, so the choice does not depend on the order of the folder listing.
std::optional<std::string> FindEntryNoCase(const stdfs::path& folder, const std::string& name) {
    const stdfs::path where = folder.empty() ? stdfs::path(".") : folder;
    if (t_listings != nullptr) {
        auto [it, added] = t_listings->folders.try_emplace(where.string());
        if (added) {
            std::error_code ec;
            stdfs::directory_iterator entries(where, ec);
            if (!ec) {
                for (const auto& entry : entries) {
                    std::string candidate = entry.path().filename().string();
                    auto [at, fresh] = it->second.try_emplace(AsciiLower(candidate), candidate);
                    if (!fresh && candidate < at->second)
                        at->second = std::move(candidate);
                }
            }
        }
        const auto found = it->second.find(AsciiLower(name));
        if (found == it->second.end())
            return std::nullopt;
        return found->second;
    }
    std::error_code ec;
    stdfs::directory_iterator it(where, ec);
    if (ec)
        return std::nullopt;
    std::optional<std::string> best;
    for (const auto& entry : it) {
        std::string candidate = entry.path().filename().string();
        if (EqualsNoCase(candidate, name) && (!best || candidate < *best))
            best = candidate;
    }
    return best;
}

stdfs::path ResolveNoCase(const std::string& path) {
    std::string resolved;
    std::size_t pos = 0;
    if (!path.empty() && path[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    bool found = true;
    while (pos <= path.size()) {
        std::size_t next = path.find('/', pos);
        if (next == std::string::npos)
            next = path.size();
        const std::string part = path.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty()) {
            if (next == path.size() && !resolved.empty() && resolved.back() != '/')
                resolved += '/';
            continue;
        }
        if (!resolved.empty() && resolved.back() != '/')
            resolved += '/';
        if (found && part != "." && part != ".." && !Exists(resolved + part)) {
            if (auto match = FindEntryNoCase(resolved, part)) {
                resolved += *match;
                continue;
            }
            found = false;  // the rest cannot exist either: keep it as written
        }
        resolved += part;
    }
    return stdfs::path(resolved);
}
#endif

std::vector<std::string> ListEntries(const std::string& folder, const std::string& pattern,
                                     bool folders) {
    std::vector<std::string> names;
    std::error_code ec;
    stdfs::directory_iterator it(NativePath(folder), ec);
    if (ec)
        return names;
    for (const auto& entry : it) {
        std::error_code typeError;
        const bool isFolder = entry.is_directory(typeError);
        const bool isFile = entry.is_regular_file(typeError);
        if (folders ? !isFolder : !isFile)
            continue;
        std::string name = entry.path().filename().string();
        if (MatchesPattern(name, pattern))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return LessNoCase(a, b); });
    return names;
}

bool MatchFrom(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace

ListingCache::ListingCache() {
#ifndef _WIN32
    m_previous = t_listings;
    t_listings = this;
#endif
}

ListingCache::~ListingCache() {
#ifndef _WIN32
    t_listings = m_previous;
#endif
}

char Separator() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

stdfs::path NativePath(const std::string& path) {
#ifdef _WIN32
    return stdfs::path(path);
#else
    std::string posix = path;
    std::replace(posix.begin(), posix.end(), '\\', '/');
    if (posix.empty() || Exists(posix))
        return stdfs::path(posix);
    return ResolveNoCase(posix);
#endif
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return stdfs::is_regular_file(NativePath(path), ec);
}

std::optional<stdfs::path> FindNativeFile(const std::string& path) {
    std::error_code ec;
#ifndef _WIN32
    std::string posix = path;
    std::replace(posix.begin(), posix.end(), '\\', '/');
    if (!posix.empty() && stdfs::is_regular_file(posix, ec))
        return stdfs::path(std::move(posix));
#endif
    stdfs::path native = NativePath(path);
    if (stdfs::is_regular_file(native, ec))
        return native;
    return std::nullopt;
}

bool FolderExists(const std::string& path) {
    std::error_code ec;
    return stdfs::is_directory(NativePath(path), ec);
}

namespace {

enum class ReadStatus { Ok, OpenFailed, Folder, Unreadable };

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    int code = 0;  // errno of a failed open
    bool regular = true;
};

// A sized read: the file's size first, then its bytes in one call into `bytes`, resized to it
// (its storage is reused).
ReadResult ReadWhole(const stdfs::path& native, bool regularOnly, std::string& bytes) {
    ReadResult result;
    bytes.clear();
#ifdef _WIN32
    std::error_code ec;
    if (stdfs::is_directory(native, ec)) {
        result.status = ReadStatus::Folder;
        return result;
    }
    errno = 0;
    std::ifstream in(native, std::ios::binary);
    if (!in) {
        result.status = ReadStatus::OpenFailed;
        result.code = errno != 0 ? errno : ENOENT;
        return result;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), size);
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        result.status = ReadStatus::Unreadable;
    return result;
#else
    // Without blocking, so that opening a pipe nobody writes to returns at once.
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.status = ReadStatus::OpenFailed;
        result.code = errno;
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        result.status = ReadStatus::Unreadable;
        return result;
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        result.status = ReadStatus::Folder;
        return result;
    }
    result.regular = S_ISREG(info.st_mode);
    if (!result.regular && regularOnly) {
        ::close(fd);
        return result;
    }
    // Files of the system report no size; a file may also grow while it is read. Both are read
    // on to their end in chunks after the sized read.
    bytes.resize(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0);
    std::size_t done = 0;
    char chunk[4096];
    for (;;) {
        const bool sized = done < bytes.size();
        char* into = sized ? bytes.data() + done : chunk;
        const std::size_t room = sized ? bytes.size() - done : sizeof chunk;
        const ssize_t got = ::read(fd, into, room);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result.status = ReadStatus::Unreadable;
            break;
        }
        if (got == 0)
            break;
        if (!sized) {
            bytes.resize(done);
            bytes.append(chunk, static_cast<std::size_t>(got));
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(done);
    return result;
#endif
}

}  // namespace

std::optional<std::string> TryReadFile(const std::string& path) {
    std::string bytes;
    if (!TryReadFileInto(path, bytes))
        return std::nullopt;
    return bytes;
}

bool TryReadFileInto(const std::string& path, std::string& bytes) {
    const stdfs::path native = NativePath(path);
    const ReadResult read = ReadWhole(native, true, bytes);
    if (read.status != ReadStatus::Ok || !read.regular) {
        bytes.clear();
        return false;
    }
    return true;
}

std::string ReadFile(const std::string& path) {
    const stdfs::path native = NativePath(path);
    std::string bytes;
    const ReadResult read = ReadWhole(native, false, bytes);
    switch (read.status) {
        case ReadStatus::Ok:
            return bytes;
        case ReadStatus::Folder:
            throw Error("Cannot open file \"" + path + "\". " + std::strerror(EISDIR));
        case ReadStatus::OpenFailed:
            throw Error("Cannot open file \"" + path + "\". " +
                        std::strerror(read.code != 0 ? read.code : ENOENT));
        case ReadStatus::Unreadable:
            break;
    }
    throw Error("Cannot read file \"" + path + "\".");
}

namespace {

constexpr std::string_view kTempSuffix = ".kdr-tmp";

bool HasWriteBit(stdfs::perms p) {
    return (p & (stdfs::perms::owner_write | stdfs::perms::group_write |
                 stdfs::perms::others_write)) != stdfs::perms::none;
}

// The file a write must replace: links are followed, so a file the player keeps elsewhere
// through a link is updated and the link stays.
stdfs::path WriteTarget(const stdfs::path& native) {
    std::error_code ec;
    if (stdfs::is_symlink(stdfs::symlink_status(native, ec))) {
        stdfs::path real = stdfs::weakly_canonical(native, ec);
        if (!ec)
            return real;
    }
    return native;
}

}  // namespace

void ReplaceFile(const std::string& path, const std::string& bytes) {
    const stdfs::path target = WriteTarget(NativePath(path));
    std::error_code ec;
    const stdfs::file_status status = stdfs::status(target, ec);
    const bool exists = stdfs::exists(status);
    if (exists && (!stdfs::is_regular_file(status) || !HasWriteBit(status.permissions()))) {
        throw WriteError(path);
    }
    const stdfs::path folder = target.has_parent_path() ? target.parent_path() : stdfs::path(".");
    const stdfs::file_status folderStatus = stdfs::status(folder, ec);
    if (!stdfs::is_directory(folderStatus) || !HasWriteBit(folderStatus.permissions())) {
        throw WriteError(path);
    }
    stdfs::path temp = target;
    temp += std::string(kTempSuffix);

    // A temporary name left by a stopped write, or planted as a link by a downloaded pack, is
    // removed first and never written through: the file is created anew or not at all.
    stdfs::remove(temp, ec);
#ifdef _WIN32
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            stdfs::remove(temp, ec);
            throw WriteError(path);
        }
    }
    stdfs::rename(temp, target, ec);
    if (ec) {
        stdfs::remove(temp, ec);
        throw WriteError(path);
    }
#else
    const mode_t mode = exists ? static_cast<mode_t>(status.permissions()) & 07777 : 0666;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        throw WriteError(path);
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    if (ok && exists)
        ok = ::fchmod(fd, mode) == 0;
    if (ok)
        ok = ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (ok)
        ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        throw WriteError(path);
    }
    // The rename is durable only once the folder itself is flushed.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
#endif
}

void CopyFileOver(const std::string& from, const std::string& to) {
    ReplaceFile(to, ReadFile(from));
}

void RenameFile(const std::string& from, const std::string& to) {
    const stdfs::path target = WriteTarget(NativePath(to));
    std::error_code ec;
    // Renaming over a file works on POSIX even when the file is read-only; refuse it as the
    // writes do.
    const stdfs::file_status status = stdfs::status(target, ec);
    if (stdfs::exists(status) && !HasWriteBit(status.permissions()))
        throw WriteError(to);
    // The new file takes the old one's place, permissions included.
    if (stdfs::exists(status))
        stdfs::permissions(NativePath(from), status.permissions(), ec);
    stdfs::rename(NativePath(from), target, ec);
    if (ec)
        throw WriteError(to);
}

void RemoveStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    stdfs::directory_iterator it(NativePath(folder), ec);
    if (ec)
        return;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.size() > kTempSuffix.size() &&
            name.compare(name.size() - kTempSuffix.size(), kTempSuffix.size(), kTempSuffix) == 0) {
            std::error_code kind;
            if (!entry.is_directory(kind) || entry.is_symlink(kind))
                stdfs::remove(entry.path(), kind);
        }
    }
}

bool RemoveFile(const std::string& path) {
    const stdfs::path native = NativePath(path);
    std::error_code ec;
    if (stdfs::is_directory(stdfs::symlink_status(native, ec)))
        return false;
    return stdfs::remove(native, ec);
}

bool MatchesPattern(const std::string& name, const std::string& pattern) {
    // As on Windows, "*.*" names every entry, also those without a dot.
    if (pattern == "*.*" || pattern == "*")
        return true;
    return MatchFrom(name, pattern);
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern) {
    return ListEntries(folder, pattern, false);
}

std::vector<std::string> ListFolders(const std::string& folder, const std::string& pattern) {
    return ListEntries(folder, pattern, true);
}

bool IsInside(const std::string& folder, const std::string& path) {
    std::error_code ec;
    const stdfs::path root = stdfs::absolute(NativePath(folder), ec).lexically_normal();
    const stdfs::path target = stdfs::absolute(NativePath(path), ec).lexically_normal();
    auto r = root.begin(), t = target.begin();
    for (; r != root.end() && !r->empty(); ++r, ++t) {
        if (t == target.end() || *r != *t)
            return false;
    }
    return t != target.end() && !t->empty();
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const stdfs::path absolute = stdfs::absolute(NativePath(path), ec);
    return ec ? path : absolute.string();
}

std::string CurrentFolder() {
    std::error_code ec;
    std::string folder = stdfs::current_path(ec).string();
    if (folder.empty() || folder.back() != Separator())
        folder += Separator();
    return folder;
}

std::optional<std::string> FindOnPath(const std::string& program) {
    const char* value = std::getenv("PATH");
    if (value == nullptr || program.empty())
        return std::nullopt;
#ifdef _WIN32
    const char listSeparator = ';';
#else
    const char listSeparator = ':';
#endif
    const std::string list = value;
    std::size_t pos = 0;
    while (pos <= list.size()) {
        std::size_t next = list.find(listSeparator, pos);
        if (next == std::string::npos)
            next = list.size();
        std::string folder = list.substr(pos, next - pos);
        pos = next + 1;
        if (folder.empty())
            continue;
        const stdfs::path candidate = stdfs::path(folder) / program;
        std::error_code ec;
        if (!stdfs::is_regular_file(candidate, ec))
            continue;
#ifndef _WIN32
        if (::access(candidate.c_str(), X_OK) != 0)
            continue;
#endif
        return candidate.string();
    }
    return std::nullopt;
}

}  // namespace kdr::fs

#include "platform/fs.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>

#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/text.h"

#ifdef _WIN32
#include <windows.h>
// windows.h names its own file replacement ReplaceFileW through this macro.
#undef ReplaceFile
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kdr::fs {

namespace stdfs = std::filesystem;

namespace {

// Engine texts are Windows-1252 bytes. Windows names files in UTF-16, and converts by the
// code page itself, not by the system's ANSI code page, so a name reads back as it was written.
#ifdef _WIN32
stdfs::path FromEngineText(const std::string& text) {
    const std::u16string wide = DecodeCp1252(text);
    return stdfs::path(std::wstring(wide.begin(), wide.end()));
}

std::string ToEngineText(const stdfs::path& path) {
    const std::wstring& wide = path.native();
    return EncodeCp1252(std::u16string(wide.begin(), wide.end()));
}

// Another program may hold a file for a moment in a way that refuses a call: a replace of it
// under way holds it for deletion, a reader that does not share deletion (a virus scanner, an
// editor) keeps it from being replaced. The call is tried again for up to a second then;
// `denied` counts "access denied" as such a moment too, which is what a replace over a file
// held open gets.
template <class Call>
bool RetryWhileBusy(Call call, bool denied) {
    for (int attempt = 0;; ++attempt) {
        if (call())
            return true;
        const DWORD error = ::GetLastError();
        const bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                          (denied && error == ERROR_ACCESS_DENIED);
        if (!busy || attempt == 100)
            return false;
        ::Sleep(10);
        ::SetLastError(error);
    }
}

// The errno of a Windows error, for the messages the readers give.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}
#else
std::string ToEngineText(const stdfs::path& path) {
    return path.string();
}
#endif

#ifndef _WIN32
bool Exists(const stdfs::path& p) {
    std::error_code ec;
    return stdfs::exists(stdfs::symlink_status(p, ec));
}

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
        std::string name = ToEngineText(entry.path().filename());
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
    return FromEngineText(path);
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

// The files whose opening for reading fails on purpose, with the error number it fails with
// (SetReadFailureForTesting).
struct ReadFailures {
    std::mutex mutex;
    std::map<stdfs::path, int> codes;
};

ReadFailures& Failures() {
    static ReadFailures failures;
    return failures;
}

int InjectedReadFailure(const stdfs::path& native) {
    ReadFailures& failures = Failures();
    std::lock_guard guard(failures.mutex);
    if (failures.codes.empty())
        return 0;
    std::error_code ec;
    const auto it = failures.codes.find(stdfs::absolute(native, ec).lexically_normal());
    return it == failures.codes.end() ? 0 : it->second;
}

// A sized read: the file's size first, then its bytes in one call into `bytes`, resized to it
// (its storage is reused).
ReadResult ReadWhole(const stdfs::path& native, bool regularOnly, std::string& bytes) {
    ReadResult result;
    bytes.clear();
    if (const int code = InjectedReadFailure(native); code != 0) {
        result.status = ReadStatus::OpenFailed;
        result.code = code;
        return result;
    }
#ifdef _WIN32
    std::error_code ec;
    if (stdfs::is_directory(native, ec)) {
        result.status = ReadStatus::Folder;
        return result;
    }
    result.regular = !stdfs::exists(native, ec) || stdfs::is_regular_file(native, ec);
    if (!result.regular && regularOnly)
        return result;
    // Shared for deletion too, so that a read never makes another program's replace of the
    // file fail.
    HANDLE h = INVALID_HANDLE_VALUE;
    const bool opened = RetryWhileBusy(
        [&] {
            h = ::CreateFileW(native.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            return h != INVALID_HANDLE_VALUE;
        },
        false);
    if (!opened) {
        result.status = ReadStatus::OpenFailed;
        result.code = ErrnoOf(::GetLastError());
        return result;
    }
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(h, &size) && size.QuadPart > 0)
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
    // As on POSIX: the sized read, then on to the end in chunks for a file that grew.
    std::size_t done = 0;
    char chunk[4096];
    for (;;) {
        const bool sized = done < bytes.size();
        char* into = sized ? bytes.data() + done : chunk;
        const DWORD room = static_cast<DWORD>(
            std::min<std::size_t>(sized ? bytes.size() - done : sizeof chunk, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(h, into, room, &got, nullptr)) {
            result.status = ReadStatus::Unreadable;
            break;
        }
        if (got == 0)
            break;
        if (!sized) {
            bytes.resize(done);
            bytes.append(chunk, got);
        }
        done += got;
    }
    ::CloseHandle(h);
    bytes.resize(done);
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

void SetReadFailureForTesting(const std::string& path, int code) {
    ReadFailures& failures = Failures();
    std::lock_guard guard(failures.mutex);
    std::error_code ec;
    const stdfs::path key = stdfs::absolute(NativePath(path), ec).lexically_normal();
    if (code == 0)
        failures.codes.erase(key);
    else
        failures.codes[key] = code;
}

std::optional<std::string> TryReadFile(const std::string& path) {
    const stdfs::path native = NativePath(path);
    std::string bytes;
    const ReadResult read = ReadWhole(native, true, bytes);
    if (read.status != ReadStatus::Ok || !read.regular)
        return std::nullopt;
    return bytes;
}

std::string ReadFile(const std::string& path) {
    const stdfs::path native = NativePath(path);
    std::string bytes;
    const ReadResult read = ReadWhole(native, false, bytes);
    switch (read.status) {
        case ReadStatus::Ok:
            return bytes;
        case ReadStatus::Folder:
            throw Error("Cannot open file \"" + QuotedValue(path) + "\". " + std::strerror(EISDIR));
        case ReadStatus::OpenFailed:
            throw Error("Cannot open file \"" + QuotedValue(path) + "\". " +
                        std::strerror(read.code != 0 ? read.code : ENOENT));
        case ReadStatus::Unreadable:
            break;
    }
    throw Error("Cannot read file \"" + QuotedValue(path) + "\".");
}

namespace {

constexpr std::string_view kTempSuffix = ".kdr-tmp";

bool HasWriteBit(stdfs::perms p) {
    return (p & (stdfs::perms::owner_write | stdfs::perms::group_write |
                 stdfs::perms::others_write)) != stdfs::perms::none;
}

long ProcessId() {
#ifdef _WIN32
    return static_cast<long>(::GetCurrentProcessId());
#else
    return static_cast<long>(::getpid());
#endif
}

// Whether the process that a temporary file's name gives is still running (its write may be
// under way); a process that ended left the file behind.
bool ProcessRuns(long pid) {
    if (pid <= 0)
        return false;
#ifdef _WIN32
    HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr)
        return false;
    DWORD code = 0;
    const bool runs = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return runs;
#else
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

// A name beside `target` that no other write uses: the process id keeps two programs apart,
// the random part two writes of one program. "target.<pid>-<random>.kdr-tmp".
stdfs::path TemporaryName(const stdfs::path& target) {
    thread_local std::mt19937_64 random{std::random_device{}() ^
                                        static_cast<std::uint64_t>(ProcessId())};
    char part[40];
    std::snprintf(part, sizeof part, ".%ld-%016llx", ProcessId(),
                  static_cast<unsigned long long>(random()));
    stdfs::path temp = target;
    temp += part;
    temp += std::string(kTempSuffix);
    return temp;
}

// The process id in a temporary name of TemporaryName's form, or 0 for another form (one of
// an older version, or a planted name).
long TemporaryOwner(const std::string& name) {
    const std::size_t end = name.size() - kTempSuffix.size();
    const std::size_t dash = name.rfind('-', end);
    const std::size_t dot = name.rfind('.', dash == std::string::npos ? 0 : dash);
    if (dash == std::string::npos || dot == std::string::npos || dot + 1 >= dash)
        return 0;
    long pid = 0;
    for (std::size_t i = dot + 1; i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9' || pid > 1'000'000'000)
            return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

#ifdef _WIN32
// The entry at `path` itself is a link (a symbolic link or a junction), not followed.
bool IsLink(const stdfs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The path of an existing file or folder as the system opens it: links and junctions
// followed, each name in its case on disk; nothing when it cannot be opened.
std::optional<stdfs::path> FinalPath(const stdfs::path& existing) {
    HANDLE h =
        ::CreateFileW(existing.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::wstring name(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(h, name.data(), static_cast<DWORD>(name.size()),
                                          FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n >= name.size()) {  // too long for the buffer: n is the size it needs
        name.assign(n, L'\0');
        n = ::GetFinalPathNameByHandleW(h, name.data(), static_cast<DWORD>(name.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    ::CloseHandle(h);
    if (n == 0 || n >= name.size())
        return std::nullopt;
    name.resize(n);
    // "\\?\C:\..." and "\\?\UNC\server\share\..." back to the forms paths are written in.
    if (name.starts_with(L"\\\\?\\UNC\\"))
        name = L"\\\\" + name.substr(8);
    else if (name.starts_with(L"\\\\?\\"))
        name.erase(0, 4);
    return stdfs::path(name);
}
#endif

// The file a write must replace: links are followed, so a file the player keeps elsewhere
// through a link is updated and the link stays. A link that names nothing is replaced itself:
// a write never creates a file at the place such a link points to.
#ifdef _WIN32
stdfs::path WriteTarget(const stdfs::path& native) {
    if (IsLink(native)) {
        if (std::optional<stdfs::path> real = FinalPath(native))
            return *real;
    }
    return native;
}
#else
stdfs::path WriteTarget(const stdfs::path& native) {
    std::error_code ec;
    if (stdfs::is_symlink(stdfs::symlink_status(native, ec))) {
        stdfs::path real = stdfs::canonical(native, ec);
        if (!ec)
            return real;
    }
    return native;
}
#endif

// A folder without any write permission bit counts as read-only, also for root.
bool WritableFolder(const stdfs::path& folder) {
    std::error_code ec;
    const stdfs::file_status status = stdfs::status(folder, ec);
    return stdfs::is_directory(status) && HasWriteBit(status.permissions());
}

struct Prepared {
    stdfs::path target;
    stdfs::path folder;
    bool exists = false;
    stdfs::perms perms = stdfs::perms::none;
};

// Checks that `path` may be replaced: the file, when there, is a writable regular file, and
// its folder is a writable folder.
Prepared PrepareWrite(const std::string& path) {
    Prepared p;
    p.target = WriteTarget(NativePath(path));
    std::error_code ec;
    const stdfs::file_status status = stdfs::symlink_status(p.target, ec);
    // Still a link: one that names nothing, which the new file replaces.
    p.exists = stdfs::exists(status) && !stdfs::is_symlink(status);
#ifdef _WIN32
    p.exists = p.exists && !IsLink(p.target);
#endif
    if (p.exists && stdfs::is_directory(status))
        throw WriteError(path, SystemReason(EISDIR));
    if (p.exists && (!stdfs::is_regular_file(status) || !HasWriteBit(status.permissions())))
        throw WriteError(path, SystemReason(EACCES));
    p.perms = status.permissions();
    p.folder = p.target.has_parent_path() ? p.target.parent_path() : stdfs::path(".");
    if (!WritableFolder(p.folder)) {
        const stdfs::file_status folder = stdfs::status(p.folder, ec);
        const int code = !stdfs::exists(folder)        ? ENOENT
                         : !stdfs::is_directory(folder) ? ENOTDIR
                                                        : EACCES;
        throw WriteError(path, SystemReason(code));
    }
    return p;
}

#ifdef _WIN32
// Creates `file` anew (never opening one that is there, nor following a link at its name) and
// writes `bytes` into it; false when any step fails, with no file left behind.
bool WriteNew(const stdfs::path& file, const std::string& bytes, stdfs::perms, int& code) {
    HANDLE h = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        code = ErrnoOf(::GetLastError());
        return false;
    }
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        ok = ::WriteFile(h, bytes.data() + done, chunk, &written, nullptr) && written > 0;
        done += written;
    }
    if (ok)
        ok = ::FlushFileBuffers(h) != 0;
    if (!ok)
        code = ErrnoOf(::GetLastError());
    ::CloseHandle(h);
    if (!ok)
        ::DeleteFileW(file.c_str());
    return ok;
}

bool PutInPlace(const stdfs::path& from, const stdfs::path& to, int& code) {
    const bool moved = RetryWhileBusy(
        [&] {
            return ::MoveFileExW(from.c_str(), to.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        },
        true);
    if (!moved)
        code = ErrnoOf(::GetLastError());
    return moved;
}
#else
bool WriteNew(const stdfs::path& file, const std::string& bytes, stdfs::perms keep, int& code) {
    const bool keepMode = keep != stdfs::perms::none && keep != stdfs::perms::unknown;
    const mode_t mode = keepMode ? static_cast<mode_t>(keep) & 07777 : 0666;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        code = errno;
        return false;
    }
    // The first failing step's reason: a full disk shows in write, or only in fsync or close.
    const auto fail = [&] {
        if (code == 0)
            code = errno != 0 ? errno : EIO;
        return false;
    };
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = fail();
        else
            done += static_cast<std::size_t>(n);
    }
    // The mode given to open is narrowed by the umask; the old file's mode is set as it was.
    if (ok && keepMode && ::fchmod(fd, mode) != 0)
        ok = fail();
    if (ok && ::fsync(fd) != 0)
        ok = fail();
    if (::close(fd) != 0 && ok)
        ok = fail();
    if (!ok)
        ::unlink(file.c_str());
    return ok;
}

bool PutInPlace(const stdfs::path& from, const stdfs::path& to, int& code) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        code = errno;
        return false;
    }
    // The rename is durable only once the folder itself is flushed.
    const stdfs::path folder = to.has_parent_path() ? to.parent_path() : stdfs::path(".");
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
#endif

// Removes whatever is at `path` except a folder: a file, or a link, which is not followed.
#ifdef _WIN32
void RemoveEntry(const stdfs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    const bool folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A link to a folder (or a junction) is removed as a folder; the folder it names stays.
        if (folder)
            ::RemoveDirectoryW(path.c_str());
        else
            ::DeleteFileW(path.c_str());
    } else if (!folder) {
        ::DeleteFileW(path.c_str());
    }
}
#else
void RemoveEntry(const stdfs::path& path) {
    std::error_code ec;
    const stdfs::file_status status = stdfs::symlink_status(path, ec);
    if (stdfs::exists(status) && !stdfs::is_directory(status))
        stdfs::remove(path, ec);
}
#endif

}  // namespace

void CheckWritable(const std::string& path) {
    PrepareWrite(path);
}

void CheckFolderCreatable(const std::string& folder, const std::string& file) {
#ifdef _WIN32
    (void)folder;
    (void)file;
#else
    std::error_code ec;
    stdfs::path above = NativePath(folder);
    while (!stdfs::exists(above, ec) && above.has_parent_path() && above.parent_path() != above)
        above = above.parent_path();
    if (::access(above.c_str(), W_OK | X_OK) != 0)
        throw WriteError(file, SystemReason(EACCES));
#endif
}

void CreateFolders(const std::string& folder, const std::string& file) {
    std::error_code ec;
    stdfs::create_directories(NativePath(folder), ec);
    if (ec)
        throw WriteError(file, ec.message());
}

void ReplaceFile(const std::string& path, const std::string& bytes) {
    const Prepared p = PrepareWrite(path);
    // A fresh name of this write's own: a file or link already at a name is never opened, and
    // two programs writing the same file at once do not take each other's temporary files.
    int code = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const stdfs::path temp = TemporaryName(p.target);
        code = 0;
        if (WriteNew(temp, bytes, p.exists ? p.perms : stdfs::perms::none, code)) {
            if (PutInPlace(temp, p.target, code))
                return;
            RemoveEntry(temp);
            break;
        }
        std::error_code ec;
        if (code != EEXIST || !stdfs::exists(stdfs::symlink_status(temp, ec)))
            break;  // the write itself failed, not the name
    }
    throw WriteError(path, SystemReason(code));
}

void CopyFileOver(const std::string& from, const std::string& to) {
    ReplaceFile(to, ReadFile(from));
}

namespace {

// Whether `name` is a temporary file of this program: of TemporaryName's form
// ("<file>.<pid>-<16 hex digits>.kdr-tmp"), or of the form an older version used, "<file>.kdr-tmp"
// beside the very file `<file>` it was replacing. Any other name ending in ".kdr-tmp" is not
// recognisably the tool's own and stays.
bool IsOwnTemporary(const stdfs::path& folder, const std::string& name, long& owner) {
    owner = 0;
    if (name.size() <= kTempSuffix.size() || !name.ends_with(kTempSuffix))
        return false;
    const std::string stem = name.substr(0, name.size() - kTempSuffix.size());
    const std::size_t dash = stem.rfind('-');
    const std::size_t dot = dash == std::string::npos ? std::string::npos : stem.rfind('.', dash);
    if (dash != std::string::npos && dot != std::string::npos && dot > 0 &&
        stem.size() - dash - 1 == 16 &&
        std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(dash) + 1, stem.end(),
                    [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
        owner = TemporaryOwner(name);
        if (owner > 0)
            return true;
    }
    std::error_code ec;
    return stdfs::is_regular_file(stdfs::symlink_status(folder / stem, ec));
}

}  // namespace

void RemoveStaleTemporaries(const std::string& root, const std::string& folder) {
    // Only folders reached without a link below `root`: a link to a folder outside (a shared
    // screenpack kept elsewhere) must not lose another program's files, and a link back inside
    // would be walked twice.
    std::error_code ec;
    stdfs::path native = NativePath(root);
    if (!stdfs::is_directory(stdfs::status(native, ec)))
        return;
    std::string part;
    const auto step = [&]() -> bool {
        if (part.empty() || part == ".")
            return true;
        if (part == "..")
            return false;
        native = NativePath(ToEngineText(native) + std::string(1, Separator()) + part);
        const stdfs::file_status status = stdfs::symlink_status(native, ec);
        return stdfs::is_directory(status) && !stdfs::is_symlink(status);
    };
    for (const char c : folder) {
        if (c == '\\' || c == '/') {
            if (!step())
                return;
            part.clear();
        } else {
            part += c;
        }
    }
    if (!step())
        return;
    stdfs::directory_iterator it(native, ec);
    if (ec)
        return;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        long owner = 0;
        if (!IsOwnTemporary(native, name, owner))
            continue;
        // A write of another program may be under way: its file stays.
        if (ProcessRuns(owner))
            continue;
        RemoveEntry(entry.path());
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

stdfs::path ResolvedPath(const std::string& path) {
    std::error_code ec;
    const stdfs::path absolute = stdfs::absolute(NativePath(path), ec);
#ifdef _WIN32
    // Windows takes "." and ".." off a path by its text before it opens anything, links or
    // not; the longest part that exists is then resolved by the system, the rest kept.
    const stdfs::path normal = absolute.lexically_normal();
    stdfs::path existing = normal;
    std::vector<stdfs::path> rest;
    std::optional<stdfs::path> resolved;
    while (!(resolved = FinalPath(existing))) {
        if (!existing.has_relative_path())
            return normal;
        rest.push_back(existing.filename());
        existing = existing.parent_path();
    }
    for (auto it = rest.rbegin(); it != rest.rend(); ++it)
        *resolved /= *it;
    return *resolved;
#else
    stdfs::path resolved = stdfs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : resolved;
#endif
}

bool IsInside(const std::string& folder, const std::string& path) {
    const stdfs::path root = ResolvedPath(folder);
    const stdfs::path target = ResolvedPath(path);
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
    return ec ? path : ToEngineText(absolute);
}

std::string CurrentFolder() {
    std::error_code ec;
    std::string folder = ToEngineText(stdfs::current_path(ec));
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
        return ToEngineText(candidate);
    }
    return std::nullopt;
}

namespace {

// One lock per lock file and process: flock and LockFileEx lock an open file, so a second
// open of the same file in this process would wait for the first. Nested holders share it.
struct HeldLock {
#ifdef _WIN32
    HANDLE handle = INVALID_HANDLE_VALUE;
#else
    int fd = -1;
#endif
    int holders = 0;
};

std::mutex& LockTableMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, HeldLock>& LockTable() {
    static std::map<std::string, HeldLock> table;
    return table;
}

#ifdef _WIN32
// Opens the lock file, creating it when missing, never through a link at its name: a link
// there is removed and the file created in its place. No sharing for deletion: the file
// cannot be removed or renamed while a program holds it, so that no second lock file appears.
bool OpenLockFile(const stdfs::path& file, HeldLock& lock) {
    if (IsLink(file))
        RemoveEntry(file);
    HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
        ::CloseHandle(h);
        return false;
    }
    lock.handle = h;
    return true;
}

bool TryTake(HeldLock& lock) {
    OVERLAPPED at{};
    return ::LockFileEx(lock.handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                        &at) != 0;
}

void Close(HeldLock& lock) {
    ::CloseHandle(lock.handle);  // closing the handle releases its lock
    lock.handle = INVALID_HANDLE_VALUE;
}
#else
bool OpenLockFile(const stdfs::path& file, HeldLock& lock) {
    // O_NOFOLLOW: a link planted at the lock file's name is not opened; O_NONBLOCK: nor does
    // a pipe planted there make the open wait.
    const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(file.c_str(), flags, 0666);
    if (fd < 0 && errno == ELOOP) {
        RemoveEntry(file);
        fd = ::open(file.c_str(), flags | O_EXCL, 0666);
    }
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    lock.fd = fd;
    return true;
}

bool TryTake(HeldLock& lock) {
    return ::flock(lock.fd, LOCK_EX | LOCK_NB) == 0;
}

void Close(HeldLock& lock) {
    ::close(lock.fd);  // closing the last descriptor releases the lock
    lock.fd = -1;
}
#endif

}  // namespace

FolderLock::FolderLock(FolderLock&& other) noexcept : m_key(std::move(other.m_key)) {
    other.m_key.clear();
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_key = std::move(other.m_key);
        other.m_key.clear();
    }
    return *this;
}

FolderLock::~FolderLock() {
    Release();
}

void FolderLock::Release() {
    if (m_key.empty())
        return;
    std::lock_guard guard(LockTableMutex());
    auto& table = LockTable();
    const auto it = table.find(m_key);
    if (it != table.end() && --it->second.holders == 0) {
        Close(it->second);
        table.erase(it);
    }
    m_key.clear();
}

std::optional<FolderLock> FolderLock::Take(const std::string& lockFile,
                                           std::chrono::milliseconds wait) {
    // The lock file's own name, not the place a link there names.
    const stdfs::path file = NativePath(lockFile);
    std::error_code ec;
    const std::string key = stdfs::absolute(file, ec).lexically_normal().string();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::unique_lock guard(LockTableMutex());
    auto& table = LockTable();
    if (auto it = table.find(key); it != table.end()) {
        ++it->second.holders;
        FolderLock held;
        held.m_key = key;
        return held;
    }
    HeldLock lock;
    if (!OpenLockFile(file, lock))
        throw WriteError(lockFile, SystemReason(errno));
    for (;;) {
        if (TryTake(lock))
            break;
        if (std::chrono::steady_clock::now() >= deadline) {
            Close(lock);
            return std::nullopt;
        }
        guard.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        guard.lock();
    }
    lock.holders = 1;
    table.emplace(key, lock);
    FolderLock held;
    held.m_key = key;
    return held;
}

}  // namespace kdr::fs

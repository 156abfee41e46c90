#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The one door to the disk. Every engine path reaches the file system through these
// functions as the text the tool built (MugenPath + "data\" + ...), with "\" and "/" mixed as
// the engine's files write them.
//
// windows.h defines ReplaceFile as a macro: a file that includes it undefines that first.
namespace kdr::fs {

// The separator that ends MugenPath and StartPath on this system.
char Separator();

// Whether names on disk have case, so that one can be found only in another case than written:
// on POSIX. The Windows file system ignores case itself (and NativePath has no case search).
#ifdef _WIN32
inline constexpr bool kNamesHaveCase = false;
#else
inline constexpr bool kNamesHaveCase = true;
#endif

// The native path of an engine path text. On POSIX "\" becomes "/", and when the path does
// not exist as written, each component is looked up without regard to case: content made on
// Windows often names its files in another case than they have on disk. Components that are
// not found stay as written.
std::filesystem::path NativePath(const std::string& path);

// While one lives, the case search of NativePath on this thread lists each folder once and
// keeps the listing: a check of thousands of paths in one large folder (chars with its
// thousands of characters) would otherwise list it again for every name written in another
// case or missing. Listings are not refreshed: keep one only for a pass that changes nothing.
// Without a case search (Windows) it keeps nothing.
class ListingCache {
public:
    ListingCache();
    ~ListingCache();
    ListingCache(const ListingCache&) = delete;
    ListingCache& operator=(const ListingCache&) = delete;

    // Each listed folder: the names of its entries by their lower-case form.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> folders;

private:
    ListingCache* m_previous = nullptr;
};

bool FileExists(const std::string& path);  // a file (or a link to one), not a folder
// The native path of the file (or link to one) at `path` as NativePath finds it, or nothing.
// One look at the disk when the path is right as written.
std::optional<std::filesystem::path> FindNativeFile(const std::string& path);
bool FolderExists(const std::string& path);  // a folder (or a link to one)

// The whole file as bytes, or nothing when it is missing, a folder or unreadable.
std::optional<std::string> TryReadFile(const std::string& path);
// The whole file as bytes; throws kdr::Error with the system's text when it cannot be read.
std::string ReadFile(const std::string& path);

// Puts `bytes` in place as the new content of the file without ever leaving it torn: a
// temporary file of this write's own ("<file>.<process>-<random>.kdr-tmp", created anew, never
// through a file or link already there) is written in the same folder, flushed and renamed
// over the old one, which keeps its permissions. A link at `path` is followed to the file it
// names; a link that names nothing is replaced by the file. A file without any write
// permission bit counts as read-only (even for root, as the read-only attribute on Windows
// does), and so does a folder without one. Throws "Unable to write to %s: reason" with `path`
// and the system's reason ("Permission denied", "No space left on device") when the write is
// refused; the file is then exactly as it was.
void ReplaceFile(const std::string& path, const std::string& bytes);

// Copies `from` over `to` (created or replaced as ReplaceFile does). Throws kdr::Error when
// `from` cannot be read or `to` cannot be written.
void CopyFileOver(const std::string& from, const std::string& to);

// Removes the temporary files that writes of this program stopped halfway left in the folder
// `folder` (a path relative to `root`; empty for `root` itself): names of this program's own
// form only ("<file>.<process>-<random>.kdr-tmp", or an older version's "<file>.kdr-tmp" beside
// its `<file>`), never one whose program still runs, as its write may be under way. A folder
// reached through a link below `root`, or by "..", is left alone; a link found is removed
// itself, never followed.
void RemoveStaleTemporaries(const std::string& root, const std::string& folder);

// Checks, as ReplaceFile does before it writes, that the file at `path` may be replaced:
// throws its "Unable to write to %s: reason" when not, and writes nothing.
void CheckWritable(const std::string& path);

// Checks that the folder `folder`, which may not exist yet, can hold a new file: the nearest
// folder of its path that exists may be written in (on POSIX; on Windows this is left to the
// write). Throws "Unable to write to %s: Permission denied" with `file` when not.
void CheckFolderCreatable(const std::string& folder, const std::string& file);

// Makes the folder `folder` and those above it that are missing. Throws "Unable to write to %s:
// reason" with `file` when one cannot be made.
void CreateFolders(const std::string& folder, const std::string& file);

// For tests, which run as root here: makes every read of the file at `path` fail as a file
// without read permission does for another user, with the error number `code` (EACCES);
// 0 lets it be read again.
void SetReadFailureForTesting(const std::string& path, int code);

// Removes a file; false when there was none or it could not be removed.
bool RemoveFile(const std::string& path);

// Names (not paths) of the files or subfolders of `folder` that match `pattern` ("*" and "?"
// wildcards, "*.*" for all, without regard to case), in alphabetical order without regard to
// case. A folder that does not exist gives an empty list.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern);
std::vector<std::string> ListFolders(const std::string& folder, const std::string& pattern);

bool MatchesPattern(const std::string& name, const std::string& pattern);

// `path` as the system resolves it: absolute, every link of it followed and its "." and ".."
// parts resolved; the parts that do not exist are kept as written.
std::filesystem::path ResolvedPath(const std::string& path);

// True when `path`, resolved as the system will (links followed, "." and ".." resolved), lies
// inside `folder`, resolved the same way.
bool IsInside(const std::string& folder, const std::string& path);

// `path` made absolute against the current folder when it is relative.
std::string AbsolutePath(const std::string& path);

// The current folder followed by the separator.
std::string CurrentFolder();

// The full path of an executable file `program` found in the folders of PATH, or nothing.
std::optional<std::string> FindOnPath(const std::string& program);

// An advisory lock that one program at a time holds: taken on a lock file of our own (flock on
// POSIX, LockFileEx on Windows), released when the holder is destroyed or its process ends, so
// a program that crashed leaves no stale lock. The lock file stays; it is never opened through
// a link at its name. Within one process the lock is shared by nested holders.
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Takes the lock of `lockFile` (created when missing), waiting up to `wait` while another
    // program holds it; nothing when it is still held then. Throws "Unable to write to %s" when
    // the lock file cannot be opened or created.
    static std::optional<FolderLock> Take(const std::string& lockFile,
                                          std::chrono::milliseconds wait);

    void Release();

private:
    std::string m_key;
};

}  // namespace kdr::fs

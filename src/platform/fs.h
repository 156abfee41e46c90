#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The one door to the disk. Every engine path reaches the file system through these
// functions as the text the tool built (MugenPath + "data\" + ...), with "\" and "/" mixed as
// the engine's files write them.
namespace kdr::fs {

// The separator that ends MugenPath and StartPath on this system.
char Separator();

// The native path of an engine path text. On POSIX "\" becomes "/", and when the path does
// not exist as written, each component is looked up without regard to case: content made on
// Windows often names its files in another case than they have on disk. Components that are
// not found stay as written.
std::filesystem::path NativePath(const std::string& path);

// While one lives, the case search of NativePath on this thread lists each folder once and
// keeps the listing: a check of thousands of paths in one large folder (chars with its
// thousands of characters) would otherwise list it again for every name written in another
// case or missing. Listings are not refreshed: keep one only for a pass that changes nothing.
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
// TryReadFile into `bytes`, whose storage is reused; false, and `bytes` empty, for nothing.
bool TryReadFileInto(const std::string& path, std::string& bytes);
// The whole file as bytes; throws kdr::Error with the system's text when it cannot be read.
std::string ReadFile(const std::string& path);

// Puts `bytes` in place as the new content of the file without ever leaving it torn: a
// temporary file in the same folder is written, flushed and renamed over the old one, which
// keeps its permissions; a link is followed to the file it names. A file without any write
// permission bit counts as read-only (even for root, as the read-only attribute on Windows
// does), and so does a folder without one. Throws "Unable to write to %s" with `path` when the
// write is refused; the file is then exactly as it was.
void ReplaceFile(const std::string& path, const std::string& bytes);

// Copies `from` over `to` (created or replaced as ReplaceFile does). Throws kdr::Error when
// `from` cannot be read or `to` cannot be written.
void CopyFileOver(const std::string& from, const std::string& to);

// Renames `from` to `to`, replacing `to` in one step; the new file keeps the permissions `to`
// had. Throws "Unable to write to %s" with `to`.
void RenameFile(const std::string& from, const std::string& to);

// Removes the temporary files (".kdr-tmp") that writes stopped halfway left in `folder`.
void RemoveStaleTemporaries(const std::string& folder);

// Removes a file; false when there was none or it could not be removed.
bool RemoveFile(const std::string& path);

// Names (not paths) of the files or subfolders of `folder` that match `pattern` ("*" and "?"
// wildcards, "*.*" for all, without regard to case), in alphabetical order without regard to
// case. A folder that does not exist gives an empty list.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern);
std::vector<std::string> ListFolders(const std::string& folder, const std::string& pattern);

bool MatchesPattern(const std::string& name, const std::string& pattern);

// True when `path`, with its "." and ".." parts resolved as written (links are not followed),
// lies inside `folder`.
bool IsInside(const std::string& folder, const std::string& path);

// `path` made absolute against the current folder when it is relative.
std::string AbsolutePath(const std::string& path);

// The current folder followed by the separator.
std::string CurrentFolder();

// The full path of an executable file `program` found in the folders of PATH, or nothing.
std::optional<std::string> FindOnPath(const std::string& program);

}  // namespace kdr::fs

/*
 * Keeps a snapshot of file bytes by path and later compares the disk with it byte for byte.
 */
#include "engine/files_read.h"

#include "platform/fs.h"

namespace kdr {

void NoteFileRead(FilesRead& read, const std::string& path) {
    read[path] = fs::TryReadFile(path);
}

bool FileChangedSinceRead(const FilesRead& read, const std::string& path) {
    const auto it = read.find(path);
    return it != read.end() && fs::TryReadFile(path) != it->second;
}

}  // namespace kdr

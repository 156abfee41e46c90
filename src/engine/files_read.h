#pragma once

#include <map>
#include <optional>
#include <string>

namespace kdr {

// The bytes of each engine file as it was last read into the models (nothing for a file that
// was not there), by path: a save refuses a file that another program changed since.
using FilesRead = std::map<std::string, std::optional<std::string>>;

// Notes the bytes the engine file at `path` holds now: after a reader read it, and after a
// write of the tool's own.
void NoteFileRead(FilesRead& read, const std::string& path);

// True when the engine file at `path` no longer holds the bytes noted for it. A file that was
// never noted counts as unchanged.
bool FileChangedSinceRead(const FilesRead& read, const std::string& path);

}  // namespace kdr

#pragma once

#include <string>
#include <vector>

#include "deffile/ini_document.h"

namespace kdr {

// Keyed access to one definition file on disk. It holds only the file's path: every read sees
// the file as it is on disk at that moment (a missing or unreadable file reads as empty), and
// every write is on disk, in one piece, when it returns. A refused write throws
// "Unable to write to %s" and leaves the file as it was.
class IniFile {
public:
    explicit IniFile(std::string path) : m_path(std::move(path)) {}

    const std::string& Path() const { return m_path; }

    std::string ReadText(const std::string& section, const std::string& key,
                         const std::string& fallback) const;
    bool ReadFlag(const std::string& section, const std::string& key, bool fallback) const;
    std::vector<std::string> ReadKeys(const std::string& section) const;

    void WriteText(const std::string& section, const std::string& key, const std::string& value);
    void DropSection(const std::string& section);

    // One reading or writing pass: the parsed view of the file as it is on disk now, and the
    // write of a whole changed view in one piece. Load reads a missing or unreadable file as
    // empty; LoadForWrite, the start of a write pass, throws the system's text for a file that
    // exists but cannot be read, which a store would otherwise replace by the pass's keys alone.
    IniDocument Load() const;
    // A reading pass over only these sections (IniDocument::ParseSections).
    IniDocument LoadSections(const std::vector<std::string_view>& sections) const;
    IniDocument LoadForWrite() const;
    // Puts the document in place as the file's new content; a document that holds exactly the
    // bytes it was parsed from is not written at all (a missing file stays missing).
    void Store(const IniDocument& doc);

private:
    std::string m_path;
};

}  // namespace kdr

#include "deffile/ini_file.h"

#include "platform/fs.h"

namespace kdr {

IniDocument IniFile::Load() const {
    return IniDocument::ParseText(fs::TryReadFile(m_path).value_or(std::string()));
}

IniDocument IniFile::LoadSections(const std::vector<std::string_view>& sections) const {
    return IniDocument::ParseSections(fs::TryReadFile(m_path).value_or(std::string()), sections);
}

IniDocument IniFile::LoadForWrite() const {
    if (!fs::FileExists(m_path))
        return IniDocument();
    return IniDocument::ParseText(fs::ReadFile(m_path));
}

void IniFile::Store(const IniDocument& doc) {
    // Bytes are compared, not a changed flag: writing "1" over a line that already holds key=1
    // serializes to the same bytes.
    std::string bytes = doc.Serialize();
    // A file that nothing changed is not written: its bytes and its modification time stay.
    if (doc.IsAsParsed(bytes))
        return;
    fs::ReplaceFile(m_path, bytes);
}

std::string IniFile::ReadText(const std::string& section, const std::string& key,
                              const std::string& fallback) const {
    return Load().ReadText(section, key, fallback);
}

bool IniFile::ReadFlag(const std::string& section, const std::string& key, bool fallback) const {
    return Load().ReadFlag(section, key, fallback);
}

std::vector<std::string> IniFile::ReadKeys(const std::string& section) const {
    return Load().ReadKeys(section);
}

void IniFile::WriteText(const std::string& section, const std::string& key,
                        const std::string& value) {
    IniDocument doc = LoadForWrite();
    doc.WriteText(section, key, value);
    Store(doc);
}

void IniFile::DropSection(const std::string& section) {
    IniDocument doc = LoadForWrite();
    if (doc.DropSection(section))
        Store(doc);
}

}  // namespace kdr

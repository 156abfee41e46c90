#include "engine/engine_file_writer.h"

#include <utility>

#include "engine/engine_paths.h"

namespace kdr {

EngineFileWriter::EngineFileWriter(const AppState& state, std::string path)
    : m_path(std::move(path)) {
    CheckEngineWrite(state, m_path);
    m_lock = LockEngineFolder(state);
}

void EngineFileWriter::Load() {
    if (m_loaded)
        return;
    m_existed = fs::FileExists(m_path);
    if (m_existed)
        m_original = fs::ReadFile(m_path);
    m_loaded = true;
}

const std::string& EngineFileWriter::Original() {
    Load();
    return m_original;
}

IniDocument& EngineFileWriter::Document() {
    Load();
    if (!m_doc) {
        // The document is built from the text set so far, so both ways of editing compose.
        if (m_text)
            m_doc = IniDocument::ParseText(*std::exchange(m_text, std::nullopt));
        else
            m_doc = m_existed ? IniDocument::ParseText(m_original) : IniDocument();
    }
    return *m_doc;
}

void EngineFileWriter::SetText(std::string bytes) {
    m_doc.reset();
    m_text = std::move(bytes);
}

bool EngineFileWriter::Commit() {
    Load();
    std::string bytes;
    if (m_doc) {
        bytes = m_doc->Serialize();
    } else if (m_text) {
        bytes = std::move(*m_text);
        m_text.reset();
    } else {
        return false;
    }
    // A save changes only what changed: the same bytes are not written again.
    if (bytes == m_original && (m_existed || bytes.empty()))
        return false;
    fs::ReplaceFile(m_path, bytes);
    m_original = std::move(bytes);
    m_existed = true;
    m_doc.reset();
    return true;
}

}  // namespace kdr

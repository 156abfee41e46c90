/*
 * Builds an engine file's new text in memory and hands it over on commit, either straight to the
 * disk or to the plan active on this thread. A save that plans creates the PlannedWrites first,
 * commits its writers, then calls CheckAll before WriteAll. Writers and plans keep a reference to
 * the AppState, which must outlive them.
 */
#include "engine/engine_file_writer.h"

#include <utility>

#include "engine/app_state.h"
#include "engine/engine_paths.h"
#include "platform/error.h"

namespace kdr {

namespace {

// The innermost active plan of this thread; null means commits and removals act at once.
thread_local PlannedWrites* t_planned = nullptr;

}  // namespace

EngineFileWriter::EngineFileWriter(const AppState& state, std::string path)
    : m_state(state), m_path(std::move(path)) {
    m_lock = LockEngineFolder(state);
}

void EngineFileWriter::Load() {
    if (m_loaded)
        return;
    // If the read throws, m_loaded stays false, so the next call tries again and does not take the
    // file for an empty one.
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
    // The pending text lives in the document or in m_text, not both; whole bytes discard earlier
    // document edits.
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
    // The plan gets its own copy of the bytes, and the target check waits for CheckAll.
    if (t_planned != nullptr) {
        t_planned->Add(m_path, bytes);
    } else {
        CheckEngineWrite(m_state, m_path);
        fs::ReplaceFile(m_path, bytes);
    }
    // The written or planned text becomes the new baseline: a second commit without edits returns
    // false, and Document() parses from it.
    m_original = std::move(bytes);
    m_existed = true;
    m_doc.reset();
    return true;
}

// Plans nest: the earlier one is remembered and takes over again when this one stops, so they must
// stop in reverse order of creation.
PlannedWrites::PlannedWrites(const AppState& state) : m_state(state), m_previous(t_planned) {
    t_planned = this;
}

PlannedWrites::~PlannedWrites() {
    Stop();
}

void PlannedWrites::Stop() {
    // Makes a second call harmless, as when the destructor follows an explicit Stop(); otherwise
    // it could reset a pointer that a later plan has set.
    if (!m_active)
        return;
    m_active = false;
    t_planned = m_previous;
}

void PlannedWrites::Add(const std::string& path, std::string bytes) {
    // A second write of one file in the same save replaces the first.
    for (Write& write : m_writes) {
        if (write.path == path) {
            write.bytes = std::move(bytes);
            return;
        }
    }
    m_writes.push_back({path, std::move(bytes)});
}

void PlannedWrites::CheckAll() const {
    for (const Write& write : m_writes) {
        try {
            CheckEngineWrite(m_state, write.path);
            fs::CheckWritable(write.path);
        } catch (const Error& e) {
            throw FileError(m_state.MugenPath, write.path, e);
        }
    }
}

void RemoveLeftWorkFile(const std::string& path) {
    if (t_planned != nullptr)
        t_planned->m_removals.push_back(path);
    else
        fs::RemoveFile(path);
}

void PlannedWrites::WriteAll() {
    for (const std::string& path : m_removals)
        fs::RemoveFile(path);
    // There is no rollback: a failure here leaves the earlier files replaced and the later ones
    // untouched.
    for (const Write& write : m_writes) {
        try {
            fs::ReplaceFile(write.path, write.bytes);
        } catch (const Error& e) {
            throw FileError(m_state.MugenPath, write.path, e);
        }
    }
}

}  // namespace kdr

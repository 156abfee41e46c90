#pragma once

#include <optional>
#include <string>

#include "deffile/ini_document.h"
#include "platform/fs.h"

namespace kdr {

struct AppState;

// The one way an engine file is written. Opening checks the target (it must lie inside the
// engine folder once links are followed; links inside it are the player's own), takes the
// engine folder's lock; the file is loaded as it is then on first use. The new text is built in
// memory, as a line-preserving document or as whole bytes, and nothing reaches the disk before
// Commit(): a writer dropped or thrown out of before it leaves the target exactly as it was.
class EngineFileWriter {
public:
    // Throws, naming the file, when `path` lies outside the engine folder, and "Another
    // Kodrane is saving this installation" when another program holds the lock.
    EngineFileWriter(const AppState& state, std::string path);

    const std::string& Path() const { return m_path; }
    // The bytes the file holds (empty for a missing file). The first of Original, Document and
    // Commit loads them, and throws the system's text for a file that exists but cannot be
    // read: a commit would otherwise replace its keys by the few this write sets.
    const std::string& Original();

    // The file as a document that keeps every line it does not change, parsed on first use.
    IniDocument& Document();
    // The whole new text, for a writer that builds the file's bytes itself.
    void SetText(std::string bytes);

    // Puts the new text in place as fs::ReplaceFile does: a fresh temporary file of this
    // write's own in the same folder, flushed, renamed over the target (which keeps its
    // permissions), the folder flushed. A text that is the file's own is not written at all
    // (its modification time stays; a missing file stays missing). True when it wrote. Throws
    // "Unable to write to %s" with the target left as it was.
    bool Commit();

private:
    void Load();

    std::string m_path;
    fs::FolderLock m_lock;
    bool m_loaded = false;
    bool m_existed = false;
    std::string m_original;
    std::optional<IniDocument> m_doc;
    std::optional<std::string> m_text;
};

}  // namespace kdr

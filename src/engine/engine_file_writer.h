#pragma once

#include <optional>
#include <string>
#include <vector>

#include "deffile/ini_document.h"
#include "platform/fs.h"

namespace kdr {

struct AppState;

// The one way an engine file is written. Opening takes the engine folder's lock; the file is
// loaded as it is then on first use. The new text is built in memory, as a line-preserving
// document or as whole bytes, and nothing reaches the disk before Commit(): a writer dropped or
// thrown out of before it leaves the target exactly as it was. Only a file that will be written
// has its target checked (it must lie inside the engine folder once links are followed; links
// inside it are the player's own): a file a save leaves as it is may lie anywhere.
class EngineFileWriter {
public:
    // Throws "Another Kodrane is saving this installation" when another program holds the
    // lock.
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
    // (its modification time stays; a missing file stays missing). True when it wrote (or, while
    // a PlannedWrites lives, when it will write). Throws, naming the file, when the target lies
    // outside the engine folder, and "Unable to write to %s: reason" with the target left as it
    // was.
    bool Commit();

private:
    void Load();

    const AppState& m_state;
    std::string m_path;
    fs::FolderLock m_lock;
    bool m_loaded = false;
    bool m_existed = false;
    std::string m_original;
    std::optional<IniDocument> m_doc;
    std::optional<std::string> m_text;
};

// Removes a work file that an earlier version left beside a file this save writes (a link is
// removed, never followed): at once, or, while a PlannedWrites lives, only when the plan's
// writes are made, so that a save refused at its checks removes nothing either.
void RemoveLeftWorkFile(const std::string& path);

// A save's writes, planned before the first is made. While one lives on this thread, Commit()
// of every EngineFileWriter keeps its new text here in place of writing it; the save then
// checks every target (inside the engine folder, writable) before it writes the first, so a
// target that would be refused stops the save with nothing written.
class PlannedWrites {
public:
    explicit PlannedWrites(const AppState& state);
    ~PlannedWrites();
    PlannedWrites(const PlannedWrites&) = delete;
    PlannedWrites& operator=(const PlannedWrites&) = delete;

    struct Write {
        std::string path;
        std::string bytes;
    };
    const std::vector<Write>& Writes() const { return m_writes; }

    // Takes the writes that follow back to the disk at once (the plan is complete).
    void Stop();
    // Throws the first refusal, naming its file: a target outside the engine folder, or one
    // that cannot be replaced ("data/system.def: Unable to write to ...: Permission denied").
    void CheckAll() const;
    // Removes the work files left beside the targets, then writes each planned file in turn
    // (each as fs::ReplaceFile does); throws, naming the file, at the first that fails, the
    // ones before it written.
    void WriteAll();

private:
    friend class EngineFileWriter;
    friend void RemoveLeftWorkFile(const std::string& path);
    void Add(const std::string& path, std::string bytes);

    const AppState& m_state;
    std::vector<Write> m_writes;
    std::vector<std::string> m_removals;
    PlannedWrites* m_previous = nullptr;
    bool m_active = true;
};

}  // namespace kdr

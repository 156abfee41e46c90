#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kdr {

// The answer to the question asked before unsaved changes would be lost.
enum class SaveChoice { Save, Discard, Cancel };

// The services of the desktop that the tool needs: the shared file-open dialog, message
// boxes, starting a program and opening a web page. The program uses the Qt implementation;
// tests use a fake that records every call; kdr uses one that shows nothing.
//
// Texts shown to the user (titles, messages) are code-page bytes like every text of the
// engine's files. Paths (start folder, chosen file, program, working folder) are the native
// file-name bytes of the system.
class Desktop {
public:
    virtual ~Desktop() = default;

    // The shared file-open dialog. `filter` holds description and pattern pairs separated by
    // "|" ("Def files|*.def|All|*.*"). The file chosen last stays preset. Empty when the user
    // cancels.
    virtual std::optional<std::string> PickFile(const std::string& title, const std::string& filter,
                                                const std::string& startFolder) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void ShowError(const std::string& text) = 0;
    // Starts `program` with `arguments` (each one argument, never through a shell) in
    // `workingFolder`, without waiting for it. False when it could not be started.
    virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder) = 0;
    virtual bool OpenUrl(const std::string& url) = 0;
    // Asks whether to save the changes before they are lost: Save, Discard or Cancel.
    virtual SaveChoice AskSave(const std::string& text) = 0;
    // Asks before an action that replaces a file: true for Yes, false for Cancel (the
    // default answer).
    virtual bool Confirm(const std::string& text) = 0;
};

// Runs one user action: an error ends it where it happened and reaches the user as a message
// box; the steps before it stay done. Returns false when the action failed.
template <typename Body>
bool Guard(Desktop& desktop, Body&& body) {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        desktop.ShowError(e.what());
    } catch (...) {
        desktop.ShowError("Unknown error");
    }
    return false;
}

// Runs `body` and, when it throws, `refresh` before the error goes on to the action's Guard:
// the window then shows what the steps before the error did (the rows read, the file
// restored), which a save would write.
template <typename Body, typename Refresh>
void RefreshOnError(Body&& body, Refresh&& refresh) {
    try {
        body();
    } catch (...) {
        refresh();
        throw;
    }
}

}  // namespace kdr

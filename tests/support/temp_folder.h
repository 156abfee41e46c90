#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kdr::test {

// A fresh folder for one test, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder as the tool holds folders: the path followed by the separator.
    std::string Path() const;
    std::string Path(const std::string& relative) const { return Path() + relative; }

    // Writes a file below the folder (folders created as needed). `crlf` turns each "\n" of
    // the literal into "\r\n", as the engine's files end their lines.
    void Write(const std::string& relative, const std::string& text, bool crlf = true) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

    // Copies the sample engine folder of the project into `relative`.
    void CopySampleEngine(const std::string& relative = "") const;

private:
    std::filesystem::path m_root;
};

std::string Crlf(const std::string& text);

// Names in a folder, sorted, so a test sees a temporary file left behind or a second file made
// beside the first.
std::vector<std::string> Entries(const std::string& folder);

// A modification time `ago` before now, in whole seconds: the Windows library sets and reads
// file times to the second, so a time with a fraction would not read back as it was set.
std::filesystem::file_time_type PastStamp(std::chrono::hours ago);

// The message of the kdr::Error that `action` throws, or "<no error>" when it throws none.
std::string ErrorOf(const std::function<void()>& action);

}  // namespace kdr::test

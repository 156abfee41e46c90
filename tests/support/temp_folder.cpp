#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "platform/error.h"
#include "platform/fs.h"

namespace kdr::test {

namespace stdfs = std::filesystem;

// Expects bare '\n' line ends: text that already has "\r\n" would come out as "\r\r\n".
std::string Crlf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order, so sorting keeps comparisons with a fixed list
    // stable.
    std::sort(names.begin(), names.end());
    return names;
}

stdfs::file_time_type PastStamp(std::chrono::hours ago) {
    // Whole seconds, so the stamp still compares equal on a file system that drops fractions.
    return std::chrono::floor<std::chrono::seconds>(stdfs::file_time_type::clock::now() - ago);
}

// Only Error is turned into text; another exception type passes through to the test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "<no error>";
}

TempFolder::TempFolder() {
    std::random_device device;
    const stdfs::path base = stdfs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        stdfs::path candidate = base / ("kdr-test-" + std::to_string(device()));
        // False means the name is already taken, so the next attempt draws another number; other
        // failures throw.
        if (stdfs::create_directory(candidate)) {
            m_root = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder() {
    // The error code overloads keep a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    // Tests make files read-only on purpose; give the write bits back so removal works.
    for (auto it = stdfs::recursive_directory_iterator(m_root, ec);
         it != stdfs::recursive_directory_iterator(); it.increment(ec)) {
        // The iterator enters a folder only on the next increment, so its access bits are back
        // before its contents are listed.
        stdfs::permissions(it->path(), stdfs::perms::owner_all, stdfs::perm_options::add, ec);
    }
    // The walk visits what is inside the root but not the root itself.
    stdfs::permissions(m_root, stdfs::perms::owner_all, stdfs::perm_options::add, ec);
    stdfs::remove_all(m_root, ec);
}

namespace {

// Each test program has a configuration folder of its own: a start in a folder without kdr.ini
// keeps its settings there, never in the one of the person running the tests nor in that of
// another test program running beside it.
// Each test starts with it empty, also when one program runs many tests.
struct OwnConfigFolder : ::testing::EmptyTestEventListener {
    TempFolder folder;
    OwnConfigFolder() {
#ifdef _WIN32
        _putenv_s("LOCALAPPDATA", folder.Path().c_str());
#else
        setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
#endif
    }
    void OnTestStart(const ::testing::TestInfo&) override {
        std::error_code ec;
        for (const auto& entry : stdfs::directory_iterator(folder.Path(), ec))
            stdfs::remove_all(entry.path(), ec);
    }
};
OwnConfigFolder* const ownConfigFolder = [] {
    auto* own = new OwnConfigFolder;  // the listener list owns it
    ::testing::UnitTest::GetInstance()->listeners().Append(own);
    return own;
}();

}  // namespace

std::string TempFolder::Path() const {
    // Ends in a separator, so a relative name can be appended directly.
    return m_root.string() + fs::Separator();
}

void TempFolder::Write(const std::string& relative, const std::string& text, bool crlf) const {
    const stdfs::path target = m_root / relative;
    stdfs::create_directories(target.parent_path());
    // Binary mode stops Windows from turning '\n' into "\r\n", leaving the crlf flag in sole
    // control.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    const std::string bytes = crlf ? Crlf(text) : text;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder::Read(const std::string& relative) const {
    std::ifstream in(m_root / relative, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + relative);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool TempFolder::Exists(const std::string& relative) const {
    return stdfs::exists(m_root / relative);
}

void TempFolder::CopySampleEngine(const std::string& relative) const {
    // Without a trailing separator: the Windows std::filesystem::copy copies nothing into
    // "folder\".
    const stdfs::path target = relative.empty() ? m_root : m_root / relative;
    stdfs::create_directories(target);
    // Files already in the target are replaced where names clash; others stay.
    stdfs::copy(KDR_SAMPLE_ENGINE, target,
                stdfs::copy_options::recursive | stdfs::copy_options::overwrite_existing);
}

}  // namespace kdr::test

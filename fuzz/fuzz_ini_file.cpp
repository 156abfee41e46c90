// The same walk as the document target, through IniFile on a real file: every operation
// reads the file afresh and every write replaces it, so the walk is shorter.

#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "deffile/ini_file.h"
#include "ini_ops.h"
#include "ini_reference.h"
#include "platform/fs.h"
#include "split_input.h"

namespace {

// Below TMPDIR, which scripts/fuzz points into the build folder and clears after the run
// (libFuzzer ends a timed run without running exit handlers).
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kdr-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            kdr::fuzz::Fail("cannot create the scratch folder");
        return std::filesystem::path(pattern);
    }();
    return folder;
}

struct FileBackend {
    std::filesystem::path native;
    kdr::IniFile file;

    std::string Bytes() const { return kdr::fs::TryReadFile(file.Path()).value_or(""); }
    std::string ReadText(const std::string& s, const std::string& k, const std::string& f) {
        (void)file.ReadFlag(s, k, false);
        return file.ReadText(s, k, f);
    }
    std::vector<std::string> ReadKeys(const std::string& s) { return file.ReadKeys(s); }
    // The file gives its entries through the document it loads.
    void ReadEntries(const std::string& s, std::vector<std::string>& list) {
        file.Load().ReadEntries(s, list);
    }
    void WriteText(const std::string& s, const std::string& k, const std::string& v) {
        file.WriteText(s, k, v);
    }
    int DropSection(const std::string& s) {
        file.DropSection(s);
        return -1;
    }
    void Resync() {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [bytes, ops] = kdr::fuzz::SplitInput(data, size);
    const std::filesystem::path native = Folder() / "fuzz.def";
    {
        std::ofstream out(native, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    FileBackend backend{native, kdr::IniFile(native.string())};
    kdr::fuzz::Check(backend.file.Load().Serialize() == bytes,
                     "a file loaded and serialized gives the same bytes");

    FuzzedDataProvider in(reinterpret_cast<const std::uint8_t*>(ops.data()), ops.size());
    kdr::fuzz::RunOps(in, backend, 12);

    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        kdr::fuzz::Check(entry.path().filename() == "fuzz.def",
                         "no temporary file is left beside the file",
                         entry.path().filename().string());
    }
    return 0;
}

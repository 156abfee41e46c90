// Random file bytes through the parsed document: the bytes come back unchanged, then a random
// walk of keyed reads and writes holds every result against the reference reading.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string_view>

#include "deffile/ini_document.h"
#include "ini_ops.h"
#include "ini_reference.h"
#include "split_input.h"

namespace {

struct DocumentBackend {
    kdr::IniDocument doc;

    std::string Bytes() const { return doc.Serialize(); }
    std::string ReadText(const std::string& s, const std::string& k, const std::string& f) {
        return doc.ReadText(s, k, f);
    }
    std::vector<std::string> ReadKeys(const std::string& s) { return doc.ReadKeys(s); }
    void ReadEntries(const std::string& s, std::vector<std::string>& list) {
        doc.ReadEntries(s, list);
    }
    void WriteText(const std::string& s, const std::string& k, const std::string& v) {
        doc.WriteText(s, k, v);
    }
    int DropSection(const std::string& s) { return doc.DropSection(s) ? 1 : 0; }
    void Resync() { doc = kdr::IniDocument::Parse(doc.Serialize()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [file, ops] = kdr::fuzz::SplitInput(data, size);
    DocumentBackend backend{kdr::IniDocument::Parse(file)};
    kdr::fuzz::Check(backend.Bytes() == file, "Parse then Serialize gives the same bytes");

    FuzzedDataProvider in(reinterpret_cast<const std::uint8_t*>(ops.data()), ops.size());
    kdr::fuzz::RunOps(in, backend, 48);
    return 0;
}

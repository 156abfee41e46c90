// Random file bytes through the parsed document: the bytes come back unchanged, then a random
// walk of keyed reads and writes holds every result against the reference reading.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deffile/ini_document.h"
#include "ini_ops.h"
#include "ini_reference.h"
#include "split_input.h"

namespace {

// Adapter that lets RunOps drive an in-memory document. Edits pile up in the one doc from
// operation to operation, so a later read sees what earlier writes left.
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
    // Reports 1 or 0 from the document's own result; the IniFile backend returns -1 instead, as it
    // passes no result on.
    int DropSection(const std::string& s) { return doc.DropSection(s) ? 1 : 0; }
    // Swaps the edited document for a fresh parse of its own bytes, so the steps after it start
    // from parsed state.
    void Resync() { doc = kdr::IniDocument::Parse(doc.Serialize()); }
};

// The readers that take in only some sections read those as the whole document does.
void CheckSectionReads(std::string_view file, const kdr::IniDocument& whole) {
    // Takes the first six header names in file order, repeats included.
    std::vector<std::string> headers;
    for (const kdr::fuzz::RefLine& line : kdr::fuzz::RefDoc::Parse(file).lines) {
        if (line.kind == kdr::fuzz::RefLine::Header && headers.size() < 6)
            headers.push_back(line.name);
    }
    // These views point into the strings of headers, so that vector must stay unchanged from here
    // on.
    std::vector<std::string_view> wanted(headers.begin(), headers.end());
    // With headers A, B, C the list becomes A, C; with one or two nothing is removed. A repeated
    // name can still be wanted through its other entry.
    if (wanted.size() > 2)
        wanted.erase(wanted.begin() + 1);  // a section left out between two taken in
    const kdr::IniDocument some = kdr::IniDocument::ParseSections(file, wanted);
    for (std::string_view name : wanted) {
        const std::string section(name);
        const kdr::IniDocument one = kdr::IniDocument::ParseSection(file, section);
        const std::vector<std::string> keys = whole.ReadKeys(section);
        kdr::fuzz::Check(one.ReadKeys(section) == keys, "ParseSection reads the keys", section);
        kdr::fuzz::Check(some.ReadKeys(section) == keys, "ParseSections reads the keys", section);
        for (const std::string& key : keys) {
            // The fallback "\x01" keeps a key that is not found apart from one with an empty
            // value.
            const std::string value = whole.ReadText(section, key, "\x01");
            kdr::fuzz::Check(one.ReadText(section, key, "\x01") == value,
                             "ParseSection reads the value", key);
            kdr::fuzz::Check(some.ReadText(section, key, "\x01") == value,
                             "ParseSections reads the value", key);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [file, ops] = kdr::fuzz::SplitInput(data, size);
    DocumentBackend backend{kdr::IniDocument::Parse(file)};
    kdr::fuzz::Check(backend.Bytes() == file, "Parse then Serialize gives the same bytes");
    // Has to run before RunOps: it compares fresh parses of file with backend.doc, which must
    // still hold the unedited content.
    CheckSectionReads(file, backend.doc);

    FuzzedDataProvider in(reinterpret_cast<const std::uint8_t*>(ops.data()), ops.size());
    kdr::fuzz::RunOps(in, backend, 48);
    return 0;
}

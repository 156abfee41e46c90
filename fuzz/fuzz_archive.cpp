// An archive's listing and the zip-row rules over what it lists. The archive's bytes are
// listed as the zipped characters and the add from an archive list them: the listing ends
// with its entries or a reason, never more than the entry limit. The names it gives, and the
// bytes after the marker taken as roster defs, go through the zip-row rules: a parsed row
// names an archive below chars/ and a .def; a .def found is one of the names, at the top or
// one folder down, with the name looked for; a file found is one of the names; the def made for
// a found .def parses back and finds that .def again; entry keys are stable.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_contents.h"
#include "archive/zip_row.h"
#include "split_input.h"

namespace {

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

bool IsOneOf(const std::string& found, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (name == found)
            return true;
    }
    return false;
}

bool EndsWithZip(const std::string& text) {
    if (text.size() < 4)
        return false;
    std::string end = text.substr(text.size() - 4);
    for (char& c : end)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".zip";
}

std::string BaseKey(const std::string& key) {
    const std::size_t cut = key.rfind('/');
    return cut == std::string::npos ? key : key.substr(cut + 1);
}

void CheckRow(std::string_view def, const std::vector<std::string>& names) {
    const std::optional<kdr::ZipRow> row = kdr::ParseZipRow(def);
    if (!row)
        return;
    Check(row->archive.rfind("chars/", 0) == 0 && EndsWithZip(row->archive));
    Check(!row->defName.empty());
    const std::string found = kdr::FindZipDef(names, row->defName);
    if (found.empty())
        return;
    Check(IsOneOf(found, names));
    const std::string key = kdr::ZipEntryKey(found);
    const std::string wanted = kdr::ZipEntryKey(row->defName);
    if (wanted.find('/') == std::string::npos) {
        Check(BaseKey(key) == wanted);
        Check(key.find('/') == key.rfind('/'));  // at most one folder
    } else {
        Check(key == wanted);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [bytes, rest] = kdr::fuzz::SplitInput(data, size);
    const kdr::archive::Listing listing = kdr::archive::ListBytes(bytes);
    Check(listing.entries.size() <= kdr::archive::kMaxEntries);
    std::vector<std::string> names = listing.FileNames();
    Check(names.size() <= listing.entries.size());

    for (const std::string& name : names) {
        const std::string key = kdr::ZipEntryKey(name);
        Check(kdr::ZipEntryKey(key) == key);
        Check(key.find('\\') == std::string::npos && key.find("//") == std::string::npos);
        const std::string file = kdr::FindZipFile(names, name, rest);
        Check(file.empty() || IsOneOf(file, names));
    }
    for (const std::string& entry : kdr::ZipDefCandidates(names)) {
        Check(IsOneOf(entry, names));
        const std::string def = kdr::ZipRowDef("x.zip", names, entry);
        const std::optional<kdr::ZipRow> row = kdr::ParseZipRow(def);
        Check(row.has_value());
        Check(kdr::ZipEntryKey(kdr::FindZipDef(names, row->defName)) == kdr::ZipEntryKey(entry));
        CheckRow(def, names);
    }
    // The rest as roster defs, one a line, over the archive's names and over the defs
    // themselves as names.
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from <= rest.size() && lines.size() < 64) {
        const std::size_t end = std::min(rest.find('\n', from), rest.size());
        lines.emplace_back(rest.substr(from, end - from));
        from = end + 1;
    }
    for (const std::string& line : lines) {
        CheckRow(line, names);
        CheckRow(line, lines);
    }
    return 0;
}

/*
 * Handles roster rows that name a character inside a zip, written as an archive name with an
 * optional ":" and .def after it. ParseZipRow splits such a row, and ZipRowDef builds the shortest
 * one that still leads to a given .def. ZipEntryKey underlies the lookups: names are compared by
 * their normalized key, while the name handed back is the one the archive stores. Nothing here
 * opens an archive; callers pass in the list of entry names, whose order decides between equal
 * matches.
 */
#include "archive/zip_row.h"

#include <algorithm>

#include "deffile/def_value.h"
#include "platform/text.h"

namespace kdr {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && EqualsNoCase(text.substr(text.size() - end.size()), end);
}

// The result is a view into `path` and is valid only as long as that text is.
std::string_view BaseName(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// The folders of a key before its last part, or npos for a key with a ".." left over.
std::size_t Depth(std::string_view key) {
    // A leading ".." counts as a folder here, so callers test for "../" themselves.
    return static_cast<std::size_t>(std::count(key.begin(), key.end(), '/'));
}

}  // namespace

// "kfm.zip" gives "chars/kfm.zip" and "kfm.def"; "kfm.zip:alt/b.def" keeps "alt/b.def" as the
// .def. Anything whose file name does not end in ".zip" is no zip row.
std::optional<ZipRow> ParseZipRow(std::string_view def) {
    std::string_view value = TrimView(def);
    std::string_view inner;
    const std::size_t colon = value.find(':');
    if (colon != std::string_view::npos) {
        inner = TrimView(value.substr(colon + 1));
        value = TrimView(value.substr(0, colon));
    }
    while (!value.empty() && IsSeparator(value.back()))
        value.remove_suffix(1);
    const std::string_view name = BaseName(value);
    // More than four characters are required, so a bare ".zip" with no name before it is refused.
    if (name.size() <= 4 || !EndsWithNoCase(name, ".zip"))
        return std::nullopt;
    ZipRow row;
    row.archive = "chars/" + std::string(value);
    row.defName = inner.empty() ? std::string(name.substr(0, name.size() - 4)) + ".def"
                                : std::string(inner);
    return row;
}

// Lower-cases, turns "\" into "/" and folds "." and ".." parts: "KFM\snd\..\A.def" becomes
// "kfm/a.def".
std::string ZipEntryKey(std::string_view name) {
    std::vector<std::string> parts;
    std::string part;
    const auto flush = [&] {
        // A ".." cancels the folder before it; with none left to cancel it is kept, so a path that
        // leaves the archive stays recognizable by its leading "..".
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    };
    for (const char c : name) {
        if (IsSeparator(c))
            flush();
        else
            part += AsciiLower(c);
    }
    flush();
    std::string key;
    for (const std::string& p : parts) {
        if (!key.empty())
            key += '/';
        key += p;
    }
    return key;
}

std::string FindZipDef(const std::vector<std::string>& names, std::string_view defName) {
    const std::string wanted = ZipEntryKey(defName);
    if (wanted.empty() || wanted.find('/') != std::string::npos) {
        // A ":" part with a folder in it names that entry exactly.
        for (const std::string& name : names) {
            if (!wanted.empty() && ZipEntryKey(name) == wanted)
                return name;
        }
        return {};
    }
    // Remembers the first match in a folder but keeps searching, since a match at the top wins
    // even when it comes later in the list.
    const std::string* inFolder = nullptr;
    for (const std::string& name : names) {
        const std::string key = ZipEntryKey(name);
        if (key == wanted)
            return name;
        if (inFolder == nullptr && Depth(key) == 1 && key.rfind("../", 0) != 0 &&
            BaseName(key) == wanted)
            inFolder = &name;
    }
    return inFolder != nullptr ? *inFolder : std::string();
}

std::string FindZipFile(const std::vector<std::string>& names, std::string_view defEntry,
                        std::string_view value) {
    const std::string_view trimmed = TrimView(value);
    if (trimmed.empty())
        return {};
    // The value is taken relative to the .def's folder: "KFM/kfm.def" with "Kfm.sff" looks for
    // "kfm/kfm.sff".
    const std::string folder = ZipEntryKey(defEntry);
    const std::size_t cut = folder.rfind('/');
    const std::string wanted =
        ZipEntryKey((cut == std::string::npos ? std::string() : folder.substr(0, cut + 1)) +
                    std::string(trimmed));
    if (wanted.empty() || wanted.rfind("..", 0) == 0)
        return {};
    for (const std::string& name : names) {
        if (ZipEntryKey(name) == wanted)
            return name;
    }
    return {};
}

std::string ZipShown(const ZipRow& row, std::string_view defEntry) {
    std::string shown = row.archive;
    std::replace(shown.begin(), shown.end(), '\\', '/');
    shown += ':';
    shown += defEntry.empty() ? std::string_view(row.defName) : defEntry;
    return shown;
}

// Gives one key to different spellings of a row: "KFM.zip" and "kfm.zip:kfm.def" both become
// "chars/kfm.zip:kfm.def". Empty for a row that is no zip.
std::string ZipRowKey(std::string_view def) {
    const std::optional<ZipRow> row = ParseZipRow(def);
    if (!row)
        return {};
    return ZipEntryKey(row->archive) + ":" + ZipEntryKey(row->defName);
}

std::string ZipRowDef(std::string_view archiveName, const std::vector<std::string>& names,
                      std::string_view defEntry) {
    const std::string name(BaseName(archiveName));
    // Cuts four characters on the assumption that the name ends in ".zip", to get the .def a row
    // without a ":" part stands for.
    const std::string bare = name.substr(0, name.size() >= 4 ? name.size() - 4 : 0) + ".def";
    if (ZipEntryKey(FindZipDef(names, bare)) == ZipEntryKey(defEntry))
        return name;
    const std::string key = ZipEntryKey(defEntry);
    // A .def in one folder is found by its name when no other comes before it; one whose
    // name another .def shadows is named with its folder.
    const std::string byName(BaseName(defEntry));
    // Asks FindZipDef what the short form would lead to, so the row and the lookup cannot
    // disagree.
    if (ZipEntryKey(FindZipDef(names, byName)) == key)
        return name + ":" + byName;
    return name + ":" + std::string(defEntry);
}

std::vector<std::string> ZipDefCandidates(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names) {
        // A roster line cannot carry a name with the engine's separators or quotes in it, nor
        // blanks at its ends: no row can name such a .def.
        if (name.find_first_of(",;\"\r\n\t:") != std::string::npos)
            continue;
        const std::string_view base = BaseName(name);
        if (base.empty() || base.front() == ' ' || base.back() == ' ')
            continue;
        const std::string key = ZipEntryKey(name);
        // Keeps .defs at the top or in one folder, the same depth FindZipDef searches for a bare
        // name.
        if (EndsWithNoCase(key, ".def") && Depth(key) <= 1 && key.rfind("../", 0) != 0 &&
            key != "..")
            out.push_back(name);
    }
    return out;
}

}  // namespace kdr

/*
 * Searches the engine folder for characters, stages or screenpacks and lists the .def files that
 * have a name. SearchCandidates chooses the folders and name keys for the mode, and the Collector
 * puts each candidate through the same tests in order: already known, no name, filter not met.
 * Plain files are read on the way, while zipped characters arrive with their bytes already read.
 * The progress callback is asked before each step of a loop; a refusal ends that loop and marks
 * the result cancelled, keeping what was found.
 */
#include "roster/auto_search.h"

#include <algorithm>
#include <unordered_set>

#include "archive/archive_contents.h"
#include "archive/zip_row.h"
#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "engine/engine_files.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace kdr {

namespace {

// Stands for an absent key: ReadText gives it back as the default, InfoName passes it on, and
// ConsiderBytes drops the candidate that carries it.
constexpr const char* kMissing = "erro";

// The name of a candidate from its [Info]: the first key, else the second; "erro" when both
// are missing.
std::string InfoName(const IniDocument& def, const char* first, const char* second) {
    std::string name = DefTrim(DefValue(def.ReadText("Info", first, kMissing)));
    // Stages have no second key and rest on the first alone.
    if (name == kMissing && second != nullptr) {
        name = DefTrim(DefValue(def.ReadText("Info", second, kMissing)));
    }
    return name;
}

// Whatever is not empty, "no" or "0" counts as set, case ignored: "Yes" and "1" are set, "NO" is
// not.
bool FlagIsSet(const std::string& value) {
    const std::string lower = AsciiLower(value);
    return !lower.empty() && lower != "no" && lower != "0";
}

// Every condition that was asked must hold. A text matches anywhere in the value with case
// ignored, so "beta" finds "Open Beta 2"; an empty text or an unticked flag asks nothing. A key
// missing from the .def reads as empty and so fails any text or flag that was asked.
bool PassesFilter(const IniDocument& def, const ExtraInfoFilter& filter) {
    for (std::size_t i = 0; i < kExtraInfoTextKeys.size(); ++i) {
        if (filter.texts[i].empty())
            continue;
        const std::string value =
            AsciiLower(DefValue(def.ReadText("Extra Info", kExtraInfoTextKeys[i], "")));
        if (value.find(AsciiLower(filter.texts[i])) == std::string::npos)
            return false;
    }
    for (std::size_t i = 0; i < kExtraInfoFlagKeys.size(); ++i) {
        if (filter.flags[i] &&
            !FlagIsSet(DefValue(def.ReadText("Extra Info", kExtraInfoFlagKeys[i], "")))) {
            return false;
        }
    }
    return true;
}

// The key under which a row's text or a candidate's path names its file, as the engine finds
// it: a character's def below chars/ (a bare name is its folder's .def of the same name), a
// stage or a screenpack below the engine folder; "\" and "/" alike, case not counted.
std::string KnownKey(SearchMode mode, const std::string& text) {
    if (mode != SearchMode::Characters)
        return SameFileKey(DefTrim(text));
    // An empty zip key means that the text names no archive, and it is then keyed as a plain def.
    std::string zip = ZipRowKey(text);
    return zip.empty() ? CharDefKey(text) : zip;
}

// Holds the tests for one search and the result they fill. Rows and candidates go through the same
// KnownKey, so different spellings of one file can meet in the set.
class Collector {
public:
    Collector(SearchMode mode, const std::vector<std::string>& known, bool newOnly,
              const ExtraInfoFilter* filter)
        : m_mode(mode), m_newOnly(newOnly), m_filter(filter) {
        // The keys are needed only for a search for new files; otherwise IsKnown answers false
        // without looking at them.
        if (newOnly) {
            m_known.reserve(known.size());
            for (const std::string& text : known)
                m_known.insert(KnownKey(mode, text));
        }
    }

    // `file` is read to name the candidate `path`.
    void Consider(const std::string& path, const std::string& file, const char* firstKey,
                  const char* secondKey) {
        // Tested before the file is opened, which saves reading the files that are already in the
        // table.
        if (IsKnown(path))
            return;
        // A file that cannot be read counts as empty text: it has no name, so it is left out
        // without an error.
        ConsiderBytes(path, fs::TryReadFile(file).value_or(std::string()), firstKey, secondKey);
    }

    bool IsKnown(const std::string& path) const {
        return m_newOnly && m_known.count(KnownKey(m_mode, path)) != 0;
    }

    // A candidate whose .def is already read (one inside an archive).
    void ConsiderBytes(const std::string& path, const std::string& bytes, const char* firstKey,
                       const char* secondKey) {
        // Tested here as well, because archive entries do not pass through Consider.
        if (IsKnown(path))
            return;
        std::string name = InfoName(IniDocument::ParseSection(bytes, "Info"), firstKey, secondKey);
        if (name == kMissing)
            return;
        // "Extra Info" is parsed only when there is a filter and the name was found, so a plain
        // search parses one section a file.
        if (m_filter != nullptr &&
            !PassesFilter(IniDocument::ParseSection(bytes, "Extra Info"), *m_filter))
            return;
        result.items.push_back({path, std::move(name)});
    }

    // A missing folder is noted in the result for the caller to report, and the search of that
    // mode ends with no items.
    bool Folder(const std::string& folder) {
        if (fs::FolderExists(folder))
            return true;
        result.missingFolders.push_back(folder);
        return false;
    }

    SearchResult result;

private:
    SearchMode m_mode;
    std::unordered_set<std::string> m_known;
    bool m_newOnly;
    // Points into the caller's filter, which must outlive the collector; null means that nothing
    // is filtered.
    const ExtraInfoFilter* m_filter;
};

}  // namespace

SearchResult SearchCandidates(SearchMode mode, const std::string& mugenPath,
                              const std::vector<std::string>& known, bool newOnly,
                              const std::optional<ExtraInfoFilter>& filter,
                              const SearchProgress& progress) {
    // Only characters are filtered; for stages and screenpacks a given filter is ignored.
    const ExtraInfoFilter* active = mode == SearchMode::Characters && filter ? &*filter : nullptr;
    Collector collect(mode, known, newOnly, active);
    // False once the user stopped the search.
    const auto going = [&](std::size_t done, std::size_t total) {
        // `done` counts the steps before this one: with 5 steps the calls carry 0 to 4. Without a
        // callback nothing stops the search.
        if (!progress || progress(done, total))
            return true;
        collect.result.cancelled = true;
        return false;
    };
    switch (mode) {
        case SearchMode::Characters: {
            const std::string chars = mugenPath + "chars\\";
            if (!collect.Folder(chars))
                break;
            const std::vector<std::string> subs = fs::ListFolders(chars, "*");
            // Zipped characters: each .def at an archive's top or in one folder, named as the
            // engine's rule finds it ("x.zip", else "x.zip:y.def").
            const std::vector<std::string> zips = fs::ListFiles(chars, "*.zip");
            // Folders and archives share one count, so that progress runs on: with 3 folders and 2
            // archives the total is 5, and the archives report 3 and 4.
            const std::size_t total = subs.size() + zips.size();
            for (std::size_t i = 0; i < subs.size() && going(i, total); ++i) {
                for (const std::string& file : fs::ListFiles(chars + subs[i], "*.def")) {
                    const std::string path = DefTrim(subs[i] + "\\" + file);
                    collect.Consider(path, chars + path, "displayname", "name");
                }
            }
            for (std::size_t i = 0; i < zips.size() && going(subs.size() + i, total); ++i) {
                // Picks the entries whose bytes are wanted: "a.def" and "x/a.def" pass,
                // "x/y/a.def" lies too deep, and a bare ".def" is too short.
                const auto isDef = [](const archive::Entry& e) {
                    const std::string key = ZipEntryKey(e.name);
                    return key.size() > 4 && key.compare(key.size() - 4, 4, ".def") == 0 &&
                           std::count(key.begin(), key.end(), '/') <= 1;
                };
                archive::Contents contents = archive::Read(fs::NativePath(chars + zips[i]), isDef);
                // An archive that cannot be listed is passed over, and the search goes on with the
                // next.
                if (!contents.listing.ok())
                    continue;
                const std::vector<std::string> names = contents.listing.FileNames();
                for (const std::string& entry : ZipDefCandidates(names)) {
                    // There is no file on disk to open for such a path, so the bytes go in
                    // directly.
                    collect.ConsiderBytes(ZipRowDef(zips[i], names, entry), contents.data[entry],
                                          "displayname", "name");
                }
            }
            break;
        }
        case SearchMode::Stages: {
            const std::string stages = mugenPath + "stages\\";
            if (!collect.Folder(stages))
                break;
            const std::vector<std::string> files = fs::ListFiles(stages, "*.def");
            for (std::size_t i = 0; i < files.size() && going(i, files.size()); ++i) {
                // Unlike a character's path, a stage's keeps its folder, since it is named from
                // the engine folder.
                const std::string path = DefTrim("stages\\" + files[i]);
                collect.Consider(path, mugenPath + path, "name", nullptr);
            }
            break;
        }
        case SearchMode::Screenpacks: {
            const std::string data = mugenPath + "data\\";
            if (!collect.Folder(data))
                break;
            const std::vector<std::string> subs = fs::ListFolders(data, "*");
            // The packs of the subfolders, then the files of data itself as the last step.
            for (std::size_t i = 0; i <= subs.size() && going(i, subs.size() + 1); ++i) {
                const std::string folder = i < subs.size() ? subs[i] + "\\" : std::string();
                for (const std::string& file : fs::ListFiles(data + folder, "*.def")) {
                    const std::string path = "data\\" + DefTrim(folder + file);
                    collect.Consider(path, mugenPath + path, "name", "author");
                }
            }
            break;
        }
    }
    // The result is a member of a local object, which a return would copy unless it is moved
    // explicitly.
    return std::move(collect.result);
}

// Path "kfm\kfm.def" with name "Kung Fu" becomes "kfm\kfm.def <Kung Fu"; no closing bracket is
// written, and SearchItemFromText relies on that.
std::string SearchItemText(const SearchCandidate& candidate) {
    return candidate.path + " <" + candidate.name;
}

SearchCandidate SearchItemFromText(const std::string& item) {
    // Splits at the first " <", so a name that holds the same two characters comes back whole. A
    // text without them is taken as a path with an empty name.
    const std::size_t at = item.find(" <");
    if (at == std::string::npos)
        return {item, {}};
    return {item.substr(0, at), item.substr(at + 2)};
}

}  // namespace kdr

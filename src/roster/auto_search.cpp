#include "roster/auto_search.h"

#include <algorithm>
#include <unordered_set>

#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace kdr {

namespace {

constexpr const char* kMissing = "erro";

// The name of a candidate from its [Info]: the first key, else the second; "erro" when both
// are missing.
std::string InfoName(const IniDocument& def, const char* first, const char* second) {
    std::string name = DefTrim(DefValue(def.ReadText("Info", first, kMissing)));
    if (name == kMissing && second != nullptr) {
        name = DefTrim(DefValue(def.ReadText("Info", second, kMissing)));
    }
    return name;
}

bool FlagIsSet(const std::string& value) {
    const std::string lower = AsciiLower(value);
    return !lower.empty() && lower != "no" && lower != "0";
}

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

class Collector {
public:
    Collector(const std::vector<std::string>& known, bool newOnly, const ExtraInfoFilter* filter)
        : m_known(known.begin(), known.end()), m_newOnly(newOnly), m_filter(filter) {}

    // `file` is read to name the candidate `path`.
    void Consider(const std::string& path, const std::string& file, const char* firstKey,
                  const char* secondKey) {
        if (m_newOnly && m_known.count(path) != 0)
            return;
        const IniDocument def = IniDocument::Parse(fs::TryReadFile(file).value_or(std::string()));
        std::string name = InfoName(def, firstKey, secondKey);
        if (name == kMissing)
            return;
        if (m_filter != nullptr && !PassesFilter(def, *m_filter))
            return;
        result.items.push_back({path, std::move(name)});
    }

    bool Folder(const std::string& folder) {
        if (fs::FolderExists(folder))
            return true;
        result.missingFolders.push_back(folder);
        return false;
    }

    SearchResult result;

private:
    std::unordered_set<std::string> m_known;
    bool m_newOnly;
    const ExtraInfoFilter* m_filter;
};

}  // namespace

SearchResult SearchCandidates(SearchMode mode, const std::string& mugenPath,
                              const std::vector<std::string>& known, bool newOnly,
                              const std::optional<ExtraInfoFilter>& filter) {
    const ExtraInfoFilter* active = mode == SearchMode::Characters && filter ? &*filter : nullptr;
    Collector collect(known, newOnly, active);
    switch (mode) {
        case SearchMode::Characters: {
            const std::string chars = mugenPath + "chars\\";
            if (!collect.Folder(chars))
                break;
            for (const std::string& sub : fs::ListFolders(chars, "*")) {
                for (const std::string& file : fs::ListFiles(chars + sub, "*.def")) {
                    const std::string path = DefTrim(sub + "\\" + file);
                    collect.Consider(path, chars + path, "displayname", "name");
                }
            }
            break;
        }
        case SearchMode::Stages: {
            const std::string stages = mugenPath + "stages\\";
            if (!collect.Folder(stages))
                break;
            for (const std::string& file : fs::ListFiles(stages, "*.def")) {
                const std::string path = DefTrim("stages\\" + file);
                collect.Consider(path, mugenPath + path, "name", nullptr);
            }
            break;
        }
        case SearchMode::Screenpacks: {
            const std::string data = mugenPath + "data\\";
            if (!collect.Folder(data))
                break;
            for (const std::string& sub : fs::ListFolders(data, "*")) {
                for (const std::string& file : fs::ListFiles(data + sub, "*.def")) {
                    const std::string path = "data\\" + DefTrim(sub + "\\" + file);
                    collect.Consider(path, mugenPath + path, "name", "author");
                }
            }
            for (const std::string& file : fs::ListFiles(data, "*.def")) {
                const std::string path = "data\\" + DefTrim(file);
                collect.Consider(path, mugenPath + path, "name", "author");
            }
            break;
        }
    }
    return std::move(collect.result);
}

std::string SearchItemText(const SearchCandidate& candidate) {
    return candidate.path + " <" + candidate.name;
}

SearchCandidate SearchItemFromText(const std::string& item) {
    const std::size_t at = item.find(" <");
    if (at == std::string::npos)
        return {item, {}};
    return {item.substr(0, at), item.substr(at + 2)};
}

}  // namespace kdr

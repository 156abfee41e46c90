#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace kdr {
namespace {

namespace fs = std::filesystem;

// The folders of src/ by layer, the bottom first. A file may include the files of its own
// layer and of the layers below it. The top (app/, health/ and cli/, and main.cpp beside them)
// may include everything and is not checked.
const std::map<std::string, int> kLayers = {
    {"platform", 0}, {"deffile", 1}, {"engine", 2}, {"translation", 2}, {"ui", 3},
    {"roster", 4},   {"config", 4},  {"motif", 4},  {"fight", 4},       {"packs", 4},
    {"portrait", 4}, {"screen", 4}, {"app", 5},     {"health", 5}, {"cli", 5},
};
constexpr int kTop = 5;

// Includes upward that are known and kept for now, as "file -> included file".
using Allowed = std::set<std::string>;

// Every include of a file under `src` that reaches a layer above the file's own, as
// "folder/file:line: includes folder/file.h, above folder/"; a folder the table does not know;
// and every allowed include that no file makes any more.
std::vector<std::string> LayerViolations(fs::path src, const Allowed& allowed) {
    if (!src.has_filename())
        src = src.parent_path();  // a folder given with its separator at the end
    static const std::regex include(R"(^\s*#\s*include\s*"(([^"/]+)/[^"]*)\")");
    std::vector<std::string> found;
    std::set<std::string> seen;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::set<std::string> unknown;
    for (const fs::path& file : files) {
        const fs::path relative = file.lexically_relative(src);
        const std::string name = relative.generic_string();
        if (std::distance(relative.begin(), relative.end()) < 2)
            continue;  // main.cpp
        const std::string folder = relative.begin()->string();
        const auto layer = kLayers.find(folder);
        if (layer == kLayers.end()) {
            if (unknown.insert(folder).second)
                found.push_back(folder + "/: a folder without a layer");
            continue;
        }
        if (layer->second == kTop)
            continue;
        std::ifstream in(file, std::ios::binary);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            const auto target = kLayers.find(match[2].str());
            if (target == kLayers.end() || target->second <= layer->second)
                continue;
            const std::string edge = name + " -> " + match[1].str();
            if (allowed.count(edge) != 0) {
                seen.insert(edge);
                continue;
            }
            found.push_back(name + ":" + std::to_string(number) + ": includes " + match[1].str() +
                            ", above " + folder + "/");
        }
    }
    for (const std::string& edge : allowed) {
        if (seen.count(edge) == 0)
            found.push_back(edge + ": allowed but no longer made; take it off the list");
    }
    return found;
}

TEST(IncludeLayers, NoFileOfSrcIncludesALayerAboveIt) {
    const Allowed allowed = {};
    const std::vector<std::string> found = LayerViolations(KDR_SOURCE_DIR, allowed);
    for (const std::string& message : found)
        ADD_FAILURE() << "src/" << message;
}

TEST(IncludeLayers, AnIncludeUpwardIsNamedWithItsFileAndLine) {
    test::TempFolder src;
    src.Write("main.cpp", "#include \"app/ui/main_window.h\"\n");
    src.Write("roster/select_def.cpp",
              "#include \"roster/select_def.h\"\n\n#include \"app/workspace.h\"\n"
              "#include <vector>\n#include \"engine/app_state.h\"\n");
    src.Write("ui/qt_text.cpp", "  #  include \"packs/options.h\"\n#include \"translation/t.h\"\n");
    src.Write("platform/fs.h", "// #include \"deffile/ini_file.h\" in a comment\n");
    src.Write("deffile/ini_file.h", "#include \"platform/fs.h\"\n#include \"stb/stb_image.h\"\n");
    src.Write("engine/files.cpp", "#include \"translation/translation.h\"\n");
    src.Write("translation/texts.cpp", "#include \"ui/ui_language.h\"\n");
    src.Write("motif/ui/preview_window.cpp", "#include \"health/ui/health_view.h\"\n");
    src.Write("health/ui/health_view.cpp", "#include \"app/workspace.h\"\n");
    src.Write("app/ui/grid_tools.cpp", "#include \"cli/dump.h\"\n");
    src.Write("extras/a.h", "#include \"app/workspace.h\"\n");
    src.Write("extras/b.h", "\n");
    src.Write("roster/notes.txt", "#include \"app/workspace.h\"\n");

    const Allowed allowed = {"motif/ui/preview_window.cpp -> health/ui/health_view.h",
                             "fight/ui/mfight_window.cpp -> app/workspace.h"};
    const std::vector<std::string> expected = {
        "extras/: a folder without a layer",
        "roster/select_def.cpp:3: includes app/workspace.h, above roster/",
        "translation/texts.cpp:1: includes ui/ui_language.h, above translation/",
        "ui/qt_text.cpp:1: includes packs/options.h, above ui/",
        "fight/ui/mfight_window.cpp -> app/workspace.h: allowed but no longer made; take it off "
        "the list",
    };
    EXPECT_EQ(LayerViolations(src.Path(), allowed), expected);
}

}  // namespace
}  // namespace kdr

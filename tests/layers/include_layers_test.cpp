#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

namespace kdr {
namespace {

namespace fs = std::filesystem;

// The folders of src/ by layer, the bottom first. A file may include the files of its own
// folder and of the layers below it; a folder of the same layer only where the list of
// sideways includes allows it.
const std::map<std::string, int> kLayers = {
    {"platform", 0}, {"deffile", 1}, {"engine", 2}, {"translation", 2}, {"ui", 3}, {"archive", 3},
    {"roster", 4},   {"config", 4},  {"motif", 4},  {"fight", 4},       {"packs", 4},
    {"portrait", 4}, {"screen", 4}, {"app", 5},     {"health", 5}, {"cli", 5},
};

// "folder -> folder": the includes between two folders of one layer that the design has.
// The subjects: the roster's dialogs read the options and put screenpacks into their list
// (the automatic search) and show portraits; the motif's preview draws the roster's rows with
// their portraits and lists the screenpacks; the engine's screens are drawn into the
// portraits' RGBA pictures with their sprite decoders, and fill the grid from the roster. The
// top: app/ runs the health check for the windows, kdr runs app/'s sequences and the check.
using Sideways = std::set<std::pair<std::string, std::string>>;
const Sideways kSideways = {
    {"roster", "packs"},     {"roster", "portrait"}, {"motif", "roster"},
    {"motif", "portrait"},   {"motif", "packs"},     {"screen", "portrait"},
    {"screen", "roster"},    {"app", "health"},      {"cli", "app"},
    {"cli", "health"},
};

// A file of the windows: under src/ui/ or under a subject's ui/.
bool IsWindowFile(const std::string& path) {
    return path.rfind("ui/", 0) == 0 || path.find("/ui/") != std::string::npos;
}

std::vector<fs::path> SourceFiles(const fs::path& src) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A loop among the allowed sideways includes, as "a -> b -> a"; empty when there is none.
std::string SidewaysCycle(const Sideways& sideways) {
    std::map<std::string, std::vector<std::string>> next;
    for (const auto& [from, to] : sideways)
        next[from].push_back(to);
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::string cycle;
    const auto visit = [&](const auto& self, const std::string& folder) -> bool {
        state[folder] = 1;
        path.push_back(folder);
        for (const std::string& to : next[folder]) {
            if (state[to] == 1) {
                const auto start = std::find(path.begin(), path.end(), to);
                for (auto it = start; it != path.end(); ++it)
                    cycle += *it + " -> ";
                cycle += to;
                return true;
            }
            if (state[to] == 0 && self(self, to))
                return true;
        }
        path.pop_back();
        state[folder] = 2;
        return false;
    };
    for (const auto& [folder, targets] : next) {
        if (state[folder] == 0 && visit(visit, folder))
            return cycle;
    }
    return cycle;
}

// Every include of a file under `src` that breaks the layers, as
// "folder/file:line: includes folder/file.h, <why>": one that reaches a layer above the file's
// own, one beside it that `sideways` does not allow, one of a window file from a file of the
// core; a folder the table does not know; an allowed sideways include that no file makes any
// more; a loop among the allowed ones.
std::vector<std::string> LayerViolations(fs::path src, const Sideways& sideways) {
    if (!src.has_filename())
        src = src.parent_path();  // a folder given with its separator at the end
    static const std::regex include(R"(^\s*#\s*include\s*"(([^"/]+)/[^"]*)\")");
    std::vector<std::string> found;
    std::set<std::pair<std::string, std::string>> made;
    std::set<std::string> unknown;
    for (const fs::path& file : SourceFiles(src)) {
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
        std::ifstream in(file, std::ios::binary);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            const std::string target = match[1].str();
            const auto targetLayer = kLayers.find(match[2].str());
            if (targetLayer == kLayers.end())
                continue;  // a library's header
            const std::string at = name + ":" + std::to_string(number) + ": includes " + target;
            if (!IsWindowFile(name) && IsWindowFile(target))
                found.push_back(at + ", a window file in the core");
            if (targetLayer->first == folder)
                continue;
            if (targetLayer->second > layer->second) {
                found.push_back(at + ", above " + folder + "/");
            } else if (targetLayer->second == layer->second) {
                const std::pair<std::string, std::string> edge{folder, targetLayer->first};
                if (sideways.count(edge) != 0)
                    made.insert(edge);
                else
                    found.push_back(at + ", beside " + folder + "/ and not on the list");
            }
        }
    }
    for (const auto& edge : sideways) {
        if (made.count(edge) == 0) {
            found.push_back(edge.first + " -> " + edge.second +
                            ": allowed but no longer made; take it off the list");
        }
    }
    if (const std::string cycle = SidewaysCycle(sideways); !cycle.empty())
        found.push_back("a loop of folders: " + cycle);
    return found;
}

// The files that one add_library or add_executable of `cmake` lists, relative to its folder.
std::set<std::string> TargetFiles(const std::string& cmake, const std::string& target) {
    std::set<std::string> files;
    const std::regex block("add_(library|executable)\\(" + target + "\\b([^)]*)\\)");
    std::smatch match;
    if (!std::regex_search(cmake, match, block))
        return files;
    std::istringstream words(match[2].str());
    for (std::string word; words >> word;) {
        if (word.find('.') != std::string::npos)
            files.insert(word);
    }
    return files;
}

// Where the files of `src` and the targets of its CMakeLists.txt disagree: a file under a
// ui/ folder that kodrane_ui does not build, or one that kodrane_ui builds outside a ui/
// folder; a source of the core that no core target builds, or one that a core target builds
// under a ui/ folder.
std::vector<std::string> TargetMismatches(const fs::path& src) {
    std::ifstream in(src / "CMakeLists.txt", std::ios::binary);
    const std::string cmake{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::set<std::string> ui = TargetFiles(cmake, "kodrane_ui");
    std::set<std::string> core;
    for (const char* target : {"kodrane_core", "kodrane_archive", "kdr_cli", "kdr", "kodrane"})
        core.merge(TargetFiles(cmake, target));
    std::vector<std::string> found;
    for (const fs::path& file : SourceFiles(src)) {
        const std::string name = file.lexically_relative(src).generic_string();
        if (IsWindowFile(name) && ui.count(name) == 0)
            found.push_back(name + ": under ui/ but not built by kodrane_ui");
        if (!IsWindowFile(name) && file.extension() == ".cpp" && core.count(name) == 0)
            found.push_back(name + ": a core source that no core target builds");
    }
    for (const std::string& name : ui) {
        if (!IsWindowFile(name))
            found.push_back(name + ": built by kodrane_ui outside a ui/ folder");
    }
    for (const std::string& name : core) {
        if (IsWindowFile(name))
            found.push_back(name + ": built by the core but under a ui/ folder");
    }
    return found;
}

TEST(IncludeLayers, NoFileOfSrcIncludesAboveOrBesideItOutsideTheList) {
    for (const std::string& message : LayerViolations(KDR_SOURCE_DIR, kSideways))
        ADD_FAILURE() << "src/" << message;
}

TEST(IncludeLayers, TheWindowFilesAreExactlyWhatKodraneUiBuilds) {
    for (const std::string& message : TargetMismatches(KDR_SOURCE_DIR))
        ADD_FAILURE() << "src/" << message;
}

TEST(IncludeLayers, EachBrokenRuleIsNamedWithItsFileAndLine) {
    test::TempFolder src;
    src.Write("main.cpp", "#include \"app/ui/main_window.h\"\n");
    src.Write("roster/select_def.cpp",
              "#include \"roster/select_def.h\"\n\n#include \"app/workspace.h\"\n"
              "#include <vector>\n#include \"engine/app_state.h\"\n");
    src.Write("roster/char_table.h", "#include \"roster/ui/chars_window.h\"\n");
    src.Write("roster/ui/chars_window.cpp",
              "#include \"packs/options.h\"\n#include \"ui/qt_text.h\"\n#include \"fight/f.h\"\n");
    src.Write("ui/qt_text.cpp", "  #  include \"packs/options.h\"\n#include \"translation/t.h\"\n");
    src.Write("platform/fs.h", "// #include \"deffile/ini_file.h\" in a comment\n");
    src.Write("deffile/ini_file.h", "#include \"platform/fs.h\"\n#include \"stb/stb_image.h\"\n");
    src.Write("engine/files.cpp", "#include \"translation/translation.h\"\n");
    src.Write("translation/texts.cpp", "#include \"ui/ui_language.h\"\n");
    src.Write("config/setup.cpp", "#include \"ui/spin_edit.h\"\n");
    src.Write("health/ui/health_view.cpp", "#include \"app/workspace.h\"\n");
    src.Write("app/workspace.cpp", "#include \"health/health_check.h\"\n");
    src.Write("extras/a.h", "#include \"app/workspace.h\"\n");
    src.Write("extras/b.h", "\n");
    src.Write("roster/notes.txt", "#include \"app/workspace.h\"\n");

    const Sideways sideways = {
        {"roster", "packs"}, {"app", "health"}, {"health", "app"}, {"fight", "config"}};
    const std::vector<std::string> expected = {
        "config/setup.cpp:1: includes ui/spin_edit.h, a window file in the core",
        "engine/files.cpp:1: includes translation/translation.h, beside engine/ and not on the "
        "list",
        "extras/: a folder without a layer",
        "roster/char_table.h:1: includes roster/ui/chars_window.h, a window file in the core",
        "roster/select_def.cpp:3: includes app/workspace.h, above roster/",
        "roster/ui/chars_window.cpp:3: includes fight/f.h, beside roster/ and not on the list",
        "translation/texts.cpp:1: includes ui/ui_language.h, a window file in the core",
        "translation/texts.cpp:1: includes ui/ui_language.h, above translation/",
        "ui/qt_text.cpp:1: includes packs/options.h, above ui/",
        "fight -> config: allowed but no longer made; take it off the list",
        "a loop of folders: app -> health -> app",
    };
    EXPECT_EQ(LayerViolations(src.Path(), sideways), expected);
}

TEST(IncludeLayers, FilesOutsideTheirTargetAreNamed) {
    test::TempFolder src;
    src.Write("CMakeLists.txt",
              "add_library(kodrane_core STATIC\n  roster/a.cpp\n  roster/ui/b.cpp\n)\n"
              "add_library(kdr_cli STATIC cli/dump.cpp)\n"
              "add_library(kodrane_ui STATIC\n  roster/ui/c.cpp\n  roster/ui/c.h\n"
              "  ui/d.cpp\n  roster/e.cpp\n)\n");
    for (const char* file :
         {"roster/a.cpp", "roster/ui/b.cpp", "cli/dump.cpp", "roster/ui/c.cpp", "roster/ui/c.h",
          "ui/d.cpp", "ui/d.h", "roster/e.cpp", "roster/f.cpp", "roster/f.h"})
        src.Write(file, "\n");
    const std::vector<std::string> expected = {
        "roster/e.cpp: a core source that no core target builds",
        "roster/f.cpp: a core source that no core target builds",
        "roster/ui/b.cpp: under ui/ but not built by kodrane_ui",
        "ui/d.h: under ui/ but not built by kodrane_ui",
        "roster/e.cpp: built by kodrane_ui outside a ui/ folder",
        "roster/ui/b.cpp: built by the core but under a ui/ folder",
    };
    EXPECT_EQ(TargetMismatches(src.Path()), expected);
}

}  // namespace
}  // namespace kdr

/*
 * Lists as JSON the characters, stages or screenpacks that the search finds on disk. The command
 * loads the workspace, collects the paths already in the matching table and hands them to
 * SearchCandidates, which returns the items to print. For characters each .def is then opened once
 * more to add its Extra Info texts.
 */
#include "cli/search_command.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "app/workspace.h"
#include "cli/read_engine.h"
#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "roster/auto_search.h"

namespace kdr {

namespace {

constexpr const char* kSearchUsage =
    "Usage: kdr search chars|stages|packs [--all] [--engine DIR]\n";

}  // namespace

int RunSearchCommand(const std::vector<std::string>& args) {
    CommandOptions options;
    std::string bad;
    const bool parsed = ParseCommandOptions(args, {"--all"}, options, bad);
    // The word count is tested before words[0] is read. `bad` is filled only for a refused option,
    // so a missing, extra or unknown word gets the other message.
    if (!parsed || options.words.size() != 1 ||
        (options.words[0] != "chars" && options.words[0] != "stages" &&
         options.words[0] != "packs")) {
        std::cerr << "kdr: "
                  << (bad.empty() ? "search needs one of chars, stages, packs"
                                  : "unexpected argument '" + bad + "'")
                  << "\n"
                  << kSearchUsage;
        return 64;
    }
    const std::string& what = options.words[0];
    // The words were checked above, so the last branch can only be "packs".
    const SearchMode mode = what == "chars"    ? SearchMode::Characters
                            : what == "stages" ? SearchMode::Stages
                                               : SearchMode::Screenpacks;
    Workspace ws;
    try {
        if (!OpenEngineToRead(ws, options.engine)) {
            std::cerr << kNoEngineFolder;
            return 2;
        }
        ReloadAll(ws);
    } catch (const std::exception& e) {
        std::cerr << "kdr: " << e.what() << "\n";
        return 1;
    }
    // The texts the dialog compares the candidates with, as it takes them from the tables.
    std::vector<std::string> known;
    // Each mode compares by another column: `def` for characters and stages, the path for
    // screenpacks. The entries are passed as they stand, in the bytes the models hold.
    if (mode == SearchMode::Characters) {
        for (const CharRow& row : ws.roster.chars)
            known.push_back(row.def);
    } else if (mode == SearchMode::Stages) {
        for (const StageRow& row : ws.roster.stages)
            known.push_back(row.def);
    } else {
        for (const ScreenPackEntry& entry : ws.packs.rows)
            known.push_back(entry.path);
    }
    // --all is the only flag the parser lets through, so any flag at all means --all. A second
    // flag would need a real lookup here.
    const bool newOnly = options.flags.empty();
    const SearchResult result = SearchCandidates(mode, ws.state.MugenPath, known, newOnly);

    using Json = nlohmann::ordered_json;
    Json list = Json::array();
    for (const SearchCandidate& candidate : result.items) {
        // The path is decoded as Windows-1252, but the name in the code page the candidate
        // carries, so the two may differ within one item.
        Json item = {{"path", Cp1252ToUtf8(candidate.path)},
                     {"name", DecodeToUtf8(candidate.name, candidate.codePage)}};
        if (mode == SearchMode::Characters) {
            // The candidate's path is relative to the chars folder. A file that cannot be read
            // counts as an empty text, so the item stays in the list with its Extra Info values
            // empty instead of ending the command.
            const IniDocument def = IniDocument::ParseSection(
                fs::TryReadFile(ws.state.MugenPath + "chars\\" + candidate.path)
                    .value_or(std::string()),
                "Extra Info");
            const CodePage page = candidate.codePage;
            Json extra = Json::object();
            // Each key of both lists is written even when the .def lacks it, with "" as its value.
            // The flag keys are given as the text in the file, not as true or false.
            for (const char* key : kExtraInfoTextKeys)
                extra[key] = DecodeToUtf8(DefValue(def.ReadText("Extra Info", key, "")), page);
            for (const char* key : kExtraInfoFlagKeys)
                extra[key] = DecodeToUtf8(DefValue(def.ReadText("Extra Info", key, "")), page);
            item["extraInfo"] = std::move(extra);
        }
        list.push_back(std::move(item));
    }
    // When nothing is found this prints an empty array and the exit code is still 0.
    std::cout << list.dump(2) << "\n";
    return 0;
}

}  // namespace kdr

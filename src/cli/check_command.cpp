#include "cli/check_command.h"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/health_input.h"
#include "app/workspace.h"
#include "cli/read_engine.h"
#include "health/health_check.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "translation/translation.h"

namespace kdr {

namespace {

constexpr const char* kCheckUsage =
    "Usage: kdr check [--engine DIR] [--json]\n"
    "\n"
    "Checks the installation as the window's health check does and lists its problems.\n"
    "\n"
    "Exit codes: 0 no errors or warnings (notes only), 1 a file could not be read (its\n"
    "message on standard error), 2 no engine folder is known or DIR is not a folder, 3 errors\n"
    "or warnings were found, 64 wrong usage.\n";

// A reload that stopped at a missing motif, roster or fight file is what the check reports;
// a reload that stopped at a file that is there (a value it cannot read, a file it may not
// read) is an error of its own. The reload's errors name their file first ("data/select.def:
// ..." or "data/mugen.cfg, [Options] Difficulty: ...").
bool Explains(const Workspace& ws, const std::vector<Problem>& problems, const std::string& error) {
    const std::size_t end = error.find_first_of(",:");
    if (end == std::string::npos || fs::FileExists(ws.state.MugenPath + error.substr(0, end)))
        return false;
    for (const Problem& p : problems) {
        if (p.severity == Severity::Error &&
            (p.kind == ProblemKind::MissingMotif || p.kind == ProblemKind::MissingRoster ||
             p.kind == ProblemKind::MissingFight))
            return true;
    }
    return false;
}

// The switch has no default, so a compiler can warn when RowTable gains a value. None ends as an
// empty text, which the JSON does not show: the caller writes null as that row.
const char* TableName(RowTable table) {
    switch (table) {
        case RowTable::Chars:
            return "chars";
        case RowTable::Stages:
            return "stages";
        case RowTable::Packs:
            return "packs";
        case RowTable::None:
            break;
    }
    return "";
}

nlohmann::ordered_json RowJson(const Workspace& ws, const Problem& p) {
    using Json = nlohmann::ordered_json;
    Json row = {{"table", TableName(p.table)}, {"index", p.row}};
    // The roster's texts in select.def's code page, as the dump gives them.
    const auto text = [&](const std::string& bytes) {
        return DecodeToUtf8(bytes, p.table == RowTable::Packs ? CodePage::Windows1252
                                                              : ws.roster.codePage);
    };
    if (p.table == RowTable::Chars && p.row < ws.roster.chars.size()) {
        const CharRow& r = ws.roster.chars[p.row];
        row["nome"] = text(r.name);
        row["def"] = text(r.def);
        row["stage"] = text(r.stage);
        row["order"] = text(r.order);
        row["music"] = text(r.music);
    } else if (p.table == RowTable::Stages && p.row < ws.roster.stages.size()) {
        row["nome"] = text(ws.roster.stages[p.row].name);
        row["def"] = text(ws.roster.stages[p.row].def);
    } else if (p.table == RowTable::Packs && p.row < ws.packs.rows.size()) {
        row["name"] = text(ws.packs.rows[p.row].name);
        row["path"] = text(ws.packs.rows[p.row].path);
    }
    return row;
}

// The list in the language of kdr.ini, in UTF-8 as a terminal shows it (the messages, in the
// engine's code page, are turned as the JSON turns them), then the counts; nothing at all when
// there is nothing to tell.
void PrintText(const std::vector<Problem>& problems, const Translator& translator) {
    std::size_t counts[3] = {0, 0, 0};
    const auto shown = [&](const std::string& text) {
        return Cp1252ToUtf8(translator.ShownMessage(text));
    };
    for (const Problem& p : problems) {
        std::cout << Cp1252ToUtf8(p.file);
        if (p.line > 0)
            std::cout << ":" << p.line;
        std::cout << ": " << shown(SeverityName(p.severity)) << ": " << shown(p.message) << "\n";
        ++counts[static_cast<int>(p.severity)];
    }
    if (problems.empty())
        return;
    const auto count = [&](std::size_t n, const char* one, const char* many) {
        return shown(std::to_string(n) + " " + (n == 1 ? one : many));
    };
    std::cout << count(counts[0], "error", "errors") << ", "
              << count(counts[1], "warning", "warnings") << ", "
              << count(counts[2], "note", "notes") << "\n";
}

}  // namespace

int RunCheckCommand(const std::vector<std::string>& args) {
    CommandOptions options;
    std::string bad;
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::cout << kCheckUsage;
        return 0;
    }
    if (!ParseCommandOptions(args, {"--json"}, options, bad) || !options.words.empty()) {
        std::cerr << "kdr: unexpected argument '" << (bad.empty() ? options.words[0] : bad) << "'\n"
                  << kCheckUsage;
        return 64;
    }
    const bool json = !options.flags.empty();
    Workspace ws;
    std::optional<std::string> error;
    std::vector<Problem> problems;
    if (options.engine && !fs::FolderExists(*options.engine)) {
        std::cerr << "kdr: " << *options.engine << " is not a folder\n";
        return 2;
    }
    try {
        if (!OpenEngineToRead(ws, options.engine)) {
            std::cerr << kNoEngineFolder;
            return 2;
        }
        try {
            ReloadAll(ws);
        } catch (const std::exception& e) {
            error = e.what();
        }
        problems = CheckInstallation(HealthInputOf(ws));
    } catch (const std::exception& e) {
        std::cerr << "kdr: " << e.what() << "\n";
        return 1;
    }
    if (error && !Explains(ws, problems, *error)) {
        std::cerr << "kdr: " << *error << "\n";
        return 1;
    }
    Translator translator;
    translator.SetLanguage(LanguageOfCode(ws.options.Language));
    if (json) {
        // "severity", "kind" and "message" stay English for scripts; "text" is the message in
        // the language of kdr.ini.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const Problem& p : problems) {
            list.push_back({{"file", Cp1252ToUtf8(p.file)},
                            {"line", p.line},
                            {"severity", SeverityName(p.severity)},
                            {"kind", KindName(p.kind)},
                            {"message", Cp1252ToUtf8(p.message)},
                            {"text", Cp1252ToUtf8(translator.ShownMessage(p.message))},
                            {"row", p.table == RowTable::None ? nlohmann::ordered_json(nullptr)
                                                              : RowJson(ws, p)}});
        }
        std::cout << list.dump(2) << "\n";
    } else {
        PrintText(problems, translator);
    }
    for (const Problem& p : problems) {
        if (p.severity != Severity::Note)
            return 3;
    }
    return 0;
}

}  // namespace kdr

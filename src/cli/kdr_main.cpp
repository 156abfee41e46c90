// kdr: the tool's start-up and save code without windows, for scripts and checks.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/workspace.h"
#include "archive/archive_stream.h"
#include "cli/add_command.h"
#include "cli/check_command.h"
#include "cli/dump.h"
#include "cli/portrait_command.h"
#include "cli/read_engine.h"
#include "cli/screen_command.h"
#include "cli/search_command.h"
#include "cli/set.h"
#include "engine/engine_paths.h"
#include "platform/fs.h"
#include "platform/silent_desktop.h"
#include "translation/translation.h"

namespace {

// Printed on standard output when help is asked for or no command is given, and on standard error
// after an unknown command or argument. The commands with their own parser have their own usage
// text.
constexpr const char* kUsage =
    "Usage: kdr COMMAND [--engine DIR]\n"
    "\n"
    "Runs the start-up of the tool in the current folder and never shows a dialog. The\n"
    "settings are the current folder's kdr.ini when there is one or the folder holds\n"
    "mugen.exe, else kdr.ini in the user's configuration folder ($XDG_CONFIG_HOME/kodrane,\n"
    "or ~/.config/kodrane), as for the window; the engine folder is kdr.ini's [Mugen] Path,\n"
    "else the current folder when it holds mugen.exe.\n"
    "\n"
    "Commands:\n"
    "  --translation-keys  list the keys of kdr.ini's [Translate] with their texts\n"
    "  dump     read every file and print the models as one JSON object\n"
    "  resave   read every file, then write them all back as the Save button does\n"
    "  set NAME=VALUE ...\n"
    "           read as resave does, set each field named by its place in the dump's JSON\n"
    "           (config.tbOptionsDifficulty=5, roster.chars.4.music=sound/a.mp3), then save;\n"
    "           a roster row's include takes X (includestage=1) or an empty value\n"
    "           (includestage=0); an unknown name or a value of the wrong kind exits 64\n"
    "           and writes nothing\n"
    "  check [--json]\n"
    "           list the installation's problems as the health check does (kdr check --help\n"
    "           gives its exit codes)\n"
    "  search chars|stages|packs [--all]\n"
    "           print as JSON the characters, stages or screenpacks on disk that no list\n"
    "           names yet (with --all, every one found)\n"
    "  add FILE... [--zipped] [--replace]\n"
    "           add characters and stages (a .def, a character's folder, or an archive:\n"
    "           .zip, .7z, .rar), then save (kdr add --help tells more)\n"
    "  portrait DEF [--big] --out FILE.png\n"
    "           write the small (or big) portrait of the character a roster row names\n"
    "  screen select|versus [--size WIDTHxHEIGHT] --out FILE.png [--p1 N --p2 M]\n"
    "           write the select or versus screen as the engine draws its first frame,\n"
    "           with the roster rows N and M under the cursors or as the two faces\n"
    "  --help   show this text\n"
    "  --version  print the version\n"
    "\n"
    "Options:\n"
    "  --engine DIR   use DIR as the engine folder instead of the one found\n"
    "\n"
    "Exit codes: 0 done, 1 an error ended the reading or the saving (its message is in the\n"
    "JSON's \"error\"; a save that would write nothing of what it holds, in a folder without\n"
    "data/ for example, is such an error), 2 no engine folder is known, 64 wrong usage.\n";

// Carries out dump and resave, which share the reading and the printed JSON and differ in the
// lock, the backups and the save. Returns the exit code: 0, 1 when an exception ended the work, or
// 2 without an engine folder.
int Run(const std::string& command, const std::optional<std::string>& engine) {
    kdr::Workspace ws;
    kdr::SilentDesktop desktop;
    std::optional<std::string> error;
    int code = 0;
    try {
        // A dump only reads: it writes neither kdr.ini nor a backup.
        const bool resave = command == "resave";
        // Both calls fill in the settings and the engine folder, but FindCommandEngine may store
        // the folder in kdr.ini, which a dump must not do.
        if (!(resave ? kdr::FindCommandEngine(ws, engine, desktop)
                     : kdr::OpenEngineToRead(ws, engine))) {
            // This return comes before the JSON is printed, so with exit code 2 standard output
            // stays empty and a script must look at the code first.
            std::cerr << kdr::kNoEngineFolder;
            return 2;
        }
        // A resave holds the engine folder from the reading to the end of the save: a save
        // that ran in between would be turned back by this one, whose models are older.
        kdr::fs::FolderLock lock;
        // The lock is declared outside this block so that it lives until the end of the try, past
        // SaveAll. The packs are read here only for a resave, after the lock is taken; for a dump
        // OpenEngineToRead has already read them.
        if (resave) {
            lock = kdr::LockEngineFolder(ws.state);
            kdr::ReadStartupPacks(ws);
        }
        kdr::ReloadAll(ws);
        if (resave) {
            // Comes after ReloadAll, which must succeed first, and before SaveAll, while the files
            // are still as they were read. An exception in the reading therefore leads to neither
            // backups nor a save.
            kdr::MakeEngineBackups(ws, ws.options.Backup);
            kdr::SaveAll(ws);
        }
    } catch (const std::exception& e) {
        // The error is kept instead of printed, because the JSON below carries it.
        error = e.what();
        code = 1;
    }
    // Runs after a failure too, so a script gets the message together with whatever was loaded.
    // After a resave it shows the models in memory; the files are not read again.
    std::cout << kdr::DumpWorkspace(ws, error).dump(2) << "\n";
    return code;
}

}  // namespace

// Picks the command by the first word. Those with their own parser get the words after it and
// their result is the exit code; dump and resave are parsed here and go to Run.
int main(int argc, char* argv[]) {
    // Called before the arguments are looked at, so every command starts after it.
    kdr::archive::PrepareProcess();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--translation-keys") {
        std::cout << kdr::TranslationKeyList();
        return 0;
    }
    // The test for no arguments comes first, as args[0] must not be read from an empty list. Both
    // cases print the same text, but a bare `kdr` counts as wrong usage and gives 64, while --help
    // gives 0.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kUsage;
        return args.empty() ? 64 : 0;
    }
    if (args[0] == "--version") {
        std::cout << "kdr " KDR_VERSION "\n";
        return 0;
    }
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "check")
        return kdr::RunCheckCommand(rest);
    if (command == "add")
        return kdr::RunAddCommand(rest);
    if (command == "search")
        return kdr::RunSearchCommand(rest);
    if (command == "set")
        return kdr::RunSet(std::vector<std::string>(args.begin() + 1, args.end()));
    if (command == "portrait")
        return kdr::cli::RunPortrait({args.begin() + 1, args.end()});
    if (command == "screen")
        return kdr::cli::RunScreen({args.begin() + 1, args.end()});
    // The command has to be the first word: `kdr --engine DIR dump` ends here with "unknown
    // command '--engine'".
    if (command != "dump" && command != "resave") {
        std::cerr << "kdr: unknown command '" << command << "'\n\n" << kUsage;
        return 64;
    }
    std::optional<std::string> engine;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // An --engine at the very end has no folder after it and falls to the refusal below. When
        // the option is given twice, the last folder counts.
        if (args[i] == "--engine" && i + 1 < args.size()) {
            engine = args[++i];
        } else {
            std::cerr << "kdr: unexpected argument '" << args[i] << "'\n\n" << kUsage;
            return 64;
        }
    }
    return Run(command, engine);
}

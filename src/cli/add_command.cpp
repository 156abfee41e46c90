/*
 * Runs "kdr add" in two phases. First each FILE goes through Prepare against a workspace that is
 * only read; a refused FILE is reported and dropped while the others go on. If some are left, a
 * second workspace is opened for writing, the engine folder is locked, archives are unpacked, and
 * the gathered rows are inserted, backed up and saved together. The JSON comes last, so rows on
 * standard output have been saved.
 */
#include "cli/add_command.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/dropped_files.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "archive/unpack.h"
#include "cli/read_engine.h"
#include "deffile/def_value.h"
#include "deffile/ini_file.h"
#include "engine/engine_paths.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/silent_desktop.h"
#include "platform/text.h"
#include "roster/archive_rows.h"
#include "roster/stage_table.h"

namespace kdr {

namespace {

constexpr const char* kAddUsage =
    "Usage: kdr add FILE... [--zipped] [--replace] [--engine DIR]\n"
    "\n"
    "Adds characters and stages to the roster, then saves as the Save button does. A FILE is\n"
    "a character's .def or its folder below chars/, a stage's .def below the engine folder, or\n"
    "an archive (.zip, .7z, .rar): its characters are unpacked into chars/<folder>/ and its\n"
    "stages into stages/ (a folder of several .def files adds the one named as the folder).\n"
    "\n"
    "  --zipped   copy a zip into chars/ to be read zipped instead of unpacking it\n"
    "  --replace  replace folders and files that are there already (else they refuse the add)\n"
    "\n"
    "Prints the added rows as JSON. Exit codes: 0 rows added, 1 nothing could be added (the\n"
    "reasons on standard error), 2 no engine folder is known, 64 wrong usage.\n";

bool EndsWithNoCase(const std::string& text, const char* end) {
    // The length is compared first because size() - e.size() would wrap around for a text shorter
    // than the ending.
    const std::string_view e(end);
    return text.size() >= e.size() && EqualsNoCase(std::string_view(text).substr(text.size() - e.size()), e);
}

// A .def below the engine folder: a character's (its [Files] names what the engine loads with
// it) below chars/, else a stage.
void AddDef(const Workspace& ws, const std::string& file, AddedRows& rows) {
    const std::string& mugen = ws.state.MugenPath;
    const IniDocument doc = IniFile(file).Load();
    // One of the two values is enough: a .def with a "sprite" but no "cns" is still a character.
    // With both empty it is taken for a stage, which may lie anywhere below the engine folder.
    const bool character = !DefValue(doc.ReadText("Files", "cns", "")).empty() ||
                           !DefValue(doc.ReadText("Files", "sprite", "")).empty();
    if (character) {
        if (!DefFileBelow(file, mugen + "chars\\"))
            throw Error(file + " is not in the engine's chars folder");
        const std::optional<CharRow> row = DroppedCharRow(mugen, file);
        if (!row)
            throw Error(file + " gives the character no name ([Info] name)");
        // Exactly one row is added, here or at the end for a stage; every other way out throws, so
        // a prepared .def is never without a row.
        rows.chars.push_back({row->def, row->name});
        return;
    }
    if (!DefFileBelow(file, mugen))
        throw Error(file + " is not in the engine folder");
    const StageRow stage = StageRowFor(mugen, file);
    rows.stages.push_back({stage.def, stage.name});
}

// One FILE checked before anything is written: the rows of a .def or a folder, or the plan of
// an archive, whose unpacking waits until every FILE is checked.
struct Prepared {
    // The FILE as it was typed, kept for the messages of the writing phase.
    std::string file;
    // Filled for a .def or a folder; stays empty for an archive, whose rows are known only once
    // AddFromArchive has run.
    AddedRows rows;
    // Set only for an archive, and only after all checks on it have passed.
    std::optional<ArchivePlan> plan;
};

// Throws Error to refuse the FILE, and the caller turns that into a message. The folder test comes
// before those on the ending, so a folder called "x.zip" is handled as a character's folder and
// not as an archive.
Prepared Prepare(const Workspace& ws, const std::string& given, bool zipped, bool replace) {
    Prepared out;
    out.file = given;
    const std::string file = fs::AbsolutePath(given);
    const std::string& mugen = ws.state.MugenPath;
    if (fs::FolderExists(file)) {
        // A character's folder: its .def of the folder's own name.
        std::string folder = file;
        // With its last separator left on, "chars/kfm/" would give an empty name, and the search
        // would be for a file called ".def".
        while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
            folder.pop_back();
        const std::size_t cut = folder.find_last_of("\\/");
        const std::string name = cut == std::string::npos ? folder : folder.substr(cut + 1);
        const std::string def = folder + fs::Separator() + name + ".def";
        if (!fs::FileExists(def))
            throw Error(file + " holds no " + name + ".def");
        if (!DefFileBelow(def, mugen + "chars\\"))
            throw Error(file + " is not in the engine's chars folder");
        const std::optional<CharRow> row = DroppedCharRow(mugen, def);
        if (!row)
            throw Error(def + " gives the character no name ([Info] name)");
        // The row gets the folder's path with the chars base cut off, not the path of the .def:
        // the folder's name already tells which .def is meant.
        out.rows.chars.push_back({CutBasePath(folder, mugen + "chars\\"), row->name});
        return out;
    }
    if (!fs::FileExists(file))
        throw Error(file + " does not exist");
    if (EndsWithNoCase(file, ".def")) {
        AddDef(ws, file, out.rows);
        return out;
    }
    if (!IsArchiveName(file))
        throw Error(file + " is no .def, folder or archive (.zip, .7z, .rar)");
    ArchivePlan plan = ReadArchivePlan(file);
    if (!plan.refused.empty())
        throw Error(plan.refused);
    const AddWay way = zipped ? AddWay::Zipped : AddWay::Unpack;
    // The way matters to the check: a zip kept zipped lands as one file in chars/, while an
    // unpacked one makes folders and stage files. Without --replace one existing target refuses
    // the whole archive, and only the first is named.
    const std::vector<std::string> existing = ExistingTargets(mugen, plan, way);
    if (!existing.empty() && !replace)
        throw Error(existing.front() + " exists already");
    // A plan may list .defs and have none picked. Refusing it here, before the writing phase,
    // keeps a run with nothing to add from touching the disk.
    bool any = false;
    for (const ArchiveDef& def : plan.defs)
        any = any || def.picked;
    if (!any)
        throw Error("no character or stage of the archive is picked: its folders hold several "
                    ".def files and none is named as its folder");
    // Moved last, since the checks above still read the plan.
    out.plan = std::move(plan);
    return out;
}

nlohmann::ordered_json RowsJson(const AddedRows& rows) {
    nlohmann::ordered_json out;
    // Both arrays are made up front so that the output has both keys even when one kind has no
    // rows.
    out["chars"] = nlohmann::ordered_json::array();
    out["stages"] = nlohmann::ordered_json::array();
    for (const AddedRow& row : rows.chars) {
        // An AddedRow is turned into a full CharRow first, which supplies the stage, order, music
        // and include columns.
        const CharRow c = AddedCharRow(row);
        // The JSON library makes an object of a list whose items are all pairs starting with a
        // string, so each row becomes one object; ordered_json keeps its keys in the order written
        // here.
        out["chars"].push_back({{"nome", Cp1252ToUtf8(c.name)},
                                {"stage", Cp1252ToUtf8(c.stage)},
                                {"order", Cp1252ToUtf8(c.order)},
                                {"def", Cp1252ToUtf8(c.def)},
                                {"music", Cp1252ToUtf8(c.music)},
                                {"include", Cp1252ToUtf8(c.include)}});
    }
    for (const AddedRow& row : rows.stages)
        out["stages"].push_back({{"nome", Cp1252ToUtf8(row.name)}, {"def", Cp1252ToUtf8(row.def)}});
    return out;
}

}  // namespace

int RunAddCommand(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    std::optional<std::string> engine;
    bool zipped = false, replace = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // As the last argument, "--engine" has no folder after it, fails this test and ends in the
        // unknown option branch with 64. When it is given twice, the later folder counts.
        if (args[i] == "--engine" && i + 1 < args.size()) {
            engine = args[++i];
        } else if (args[i] == "--zipped") {
            zipped = true;
        } else if (args[i] == "--replace") {
            replace = true;
        } else if (args[i] == "--help") {
            // Arguments are handled from left to right, so an unknown option before --help still
            // ends with 64.
            std::cout << kAddUsage;
            return 0;
        } else if (!args[i].empty() && args[i][0] == '-') {
            // Whatever starts with "-" is taken for an option. An empty argument is not, and goes
            // on to the list of files.
            std::cerr << "kdr add: unknown option '" << args[i] << "'\n\n" << kAddUsage;
            return 64;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.empty()) {
        std::cerr << "kdr add: no FILE given\n\n" << kAddUsage;
        return 64;
    }

    // Every FILE is checked first, on a reading that writes nothing: when none can be added,
    // nothing is written at all, not even kdr.ini.
    std::vector<Prepared> prepared;
    {
        // Lives only in this block, so the reading workspace is gone before the writing one is
        // made. What is kept of it is the prepared list, which holds its own copies.
        Workspace check;
        try {
            if (!OpenEngineToRead(check, engine)) {
                std::cerr << kNoEngineFolder;
                return 2;
            }
            // A roster that cannot be loaded stops the run here with 1, before a single FILE is
            // looked at.
            ReloadAll(check);
        } catch (const std::exception& e) {
            std::cerr << "kdr add: " << e.what() << "\n";
            return 1;
        }
        for (const std::string& file : files) {
            try {
                prepared.push_back(Prepare(check, file, zipped, replace));
            } catch (const Error& e) {
                std::cerr << "kdr add: " << file << ": " << e.what() << "\n";
            }
        }
    }
    // The reasons were printed as each FILE was refused, so nothing more is said.
    if (prepared.empty())
        return 1;

    Workspace ws;
    SilentDesktop desktop;
    AddedRows rows;
    try {
        if (!FindCommandEngine(ws, engine, desktop)) {
            std::cerr << kNoEngineFolder;
            return 2;
        }
        // Held to the end of the try block. It is taken before ReloadAll so that loading,
        // unpacking and saving all happen under one lock, and the roster saved is built on what
        // was read while holding it.
        const fs::FolderLock lock = LockEngineFolder(ws.state);
        ReadStartupPacks(ws);
        ReloadAll(ws);
        const bool backup = ws.options.Backup;
        for (const Prepared& p : prepared) {
            try {
                // For a .def or a folder these are the final rows; for an archive they are empty
                // and replaced by what AddFromArchive returns. They join the common list only
                // after it has succeeded, so an archive that fails with an Error leaves no rows
                // behind and the next FILE still gets its turn.
                AddedRows added = p.rows;
                if (p.plan)
                    added = AddFromArchive(ws.state.MugenPath, *p.plan,
                                           zipped ? AddWay::Zipped : AddWay::Unpack, replace);
                rows.chars.insert(rows.chars.end(), added.chars.begin(), added.chars.end());
                rows.stages.insert(rows.stages.end(), added.stages.begin(), added.stages.end());
            } catch (const Error& e) {
                std::cerr << "kdr add: " << p.file << ": " << e.what() << "\n";
            }
        }
        // Possible only when archives alone were prepared and none gave a row, as a .def or folder
        // brings its row along. The roster is then not saved.
        if (rows.chars.empty() && rows.stages.empty())
            return 1;
        InsertAddedRows(ws.roster, ws.view.LockSpaces, rows);
        // Comes before SaveAll so that the backups are made while the files still have their old
        // content.
        MakeEngineBackups(ws, backup);
        SaveAll(ws);
    } catch (const std::exception& e) {
        std::cerr << "kdr add: " << e.what() << "\n";
        return 1;
    }
    std::cout << RowsJson(rows).dump(2) << "\n";
    return 0;
}

}  // namespace kdr

/*
 * Checks a game folder for what would stop the engine or make it show something wrong, and returns
 * the findings as one sorted list. CheckInstallation drives it: CheckEngineChain follows mugen.cfg
 * to the motif and from there to the roster and fight files, then the rows are checked one by one
 * and the roster as a whole. The EngineChain carries grid size, line numbers and the rosterRead
 * flag from the first step to the later ones, so it has to be built first. Row checks leave the
 * file name empty for faults of the row itself; RowProblems::Place fills it in, drops repeats, and
 * SortProblems orders the result.
 */
#include "health/health_check.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "archive/zip_row.h"
#include "archive/zipped_char.h"
#include "config/mugen_cfg.h"
#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "deffile/numbers.h"
#include "engine/engine_files.h"
#include "health/def_lines.h"
#include "packs/screen_pack_list.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/random_read_file.h"
#include "platform/text.h"
#include "portrait/sprite_file.h"
#include "screen/screen_def.h"

namespace kdr {

namespace {

// The engine reads a motif's files from these keys of its [Files]; select and fight are
// checked on their own, as the engine cannot start without them.
constexpr std::array<const char*, 13> kSystemFileKeys = {
    "spr",   "snd",   "logo.storyboard", "intro.storyboard",
    "font1", "font2", "font3",           "font4",
    "font5", "font6", "font7",           "font8",
    "font9"};
// The keys looked for in the fight file's own [Files] section. CheckMotifFiles takes them as a
// pointer and a count, which lets this list and the system list differ in length.
constexpr std::array<const char*, 14> kFightFileNames = {
    "sff",   "snd",   "fightfx.sff", "fightfx.air", "common.snd", "font1", "font2",
    "font3", "font4", "font5",       "font6",       "font7",      "font8", "font9"};

// Leaves the table and row of the Problem unset: RowProblems::Place or the caller adds them where
// a roster row or a screenpack is concerned. An empty `file` means the fault lies in the row's own
// line, and a `line` of 0 means that no line is known.
Problem Make(Severity severity, ProblemKind kind, std::string file, std::size_t line,
             std::string message) {
    Problem p;
    p.file = std::move(file);
    p.line = line;
    p.severity = severity;
    p.kind = kind;
    p.message = std::move(message);
    return p;
}

// Names both spellings, the one asked for and the one on disk, relative to the engine folder as
// ShownPath gives them.
std::string CaseMessage(const std::string& mugenPath, const FoundFile& found) {
    return ShownPath(mugenPath, found.path) + " is found only as " +
           ShownPath(mugenPath, found.onDisk) + ", in another case";
}

// A found file that the disk names in another case is a warning wherever it is named.
void NoteCase(std::vector<Problem>& out, const std::string& mugenPath, const FoundFile& found,
              const std::string& file, std::size_t line) {
    // Any other result adds nothing, so callers can run this right after their test for a missing
    // file without an else.
    if (found.found == Found::OtherCase) {
        out.push_back(Make(Severity::Warning, ProblemKind::OtherCase, file, line,
                           CaseMessage(mugenPath, found)));
    }
}

// Gives 0 for a missing key, which problems use for "no line". For a repeated key it is the line
// of the first one, the same one ValueOf reads.
std::size_t LineOf(const std::vector<KeyLine>& keys, std::string_view key) {
    const KeyLine* found = FindKeyLine(keys, key);
    return found != nullptr ? found->line : 0;
}

// A missing key and a key with nothing after "=" both give an empty string; a caller that must
// tell them apart has LineOf, which is 0 only for the missing one.
std::string ValueOf(const std::vector<KeyLine>& keys, std::string_view key) {
    const KeyLine* found = FindKeyLine(keys, key);
    return found != nullptr ? found->value : std::string();
}

// The folders a motif's file is looked up in, for the message that it is in none of them.
std::string LookedIn(const std::string& mugenPath, const std::string& motifFolder) {
    // A motif in data/ itself must not have that folder told twice, and one in the engine folder
    // has no folder of its own to name. For another folder the text lists three places, for
    // example "data/blue, data/ and the engine folder" when the shown folder is data/blue.
    const std::string folder = ShownPath(mugenPath, motifFolder);
    if (SameFileKey(folder) == "data" || folder.empty())
        return folder.empty() ? "the engine folder" : "data/ and the engine folder";
    return folder + ", data/ and the engine folder";
}

// The files a motif's [Files] section names, looked up as the engine does.
void CheckMotifFiles(std::vector<Problem>& out, const std::string& mugenPath,
                     const std::string& motifFolder, const std::vector<KeyLine>& keys,
                     const char* const* names, std::size_t count, const std::string& file) {
    // Goes by the list of names, not by the lines of the file, so a key outside the list is passed
    // over and a repeated key is judged by its first line. A key that is missing or empty is no
    // problem here: the callers report the files the engine cannot do without.
    for (std::size_t i = 0; i < count; ++i) {
        const KeyLine* key = FindKeyLine(keys, names[i]);
        if (key == nullptr || key->value.empty())
            continue;
        const FoundFile found = FindMotifFile(mugenPath, motifFolder, key->value);
        if (!found.Exists()) {
            out.push_back(Make(Severity::Error, ProblemKind::MissingMotifFile, file, key->line,
                               std::string(names[i]) + " file " + key->value + " is missing from " +
                                   LookedIn(mugenPath, motifFolder)));
        }
        NoteCase(out, mugenPath, found, file, key->line);
    }
}

// Takes one optional sign and then at least one digit: "+5" and "007" pass, "-", "3.5" and "" do
// not. The length is not limited, so a passing text may still be too large for an int, and a
// caller that needs the value has to convert it separately.
bool IsWholeNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Relies on the order in which Severity declares its values: SortProblems takes the smallest rank
// as the worst, so reordering the enum changes the order of the report.
int SeverityRank(Severity severity) {
    return static_cast<int>(severity);
}

// "no portrait:" and why, for a sprite file whose portraits the select screen cannot show;
// empty when it can. Their headers are checked, and a picture decoded only where that is cheap
// (CheckPortraits), so that the check of every character stays near the cost of reading their
// files whatever size their pictures declare.
std::string PortraitProblem(const std::string& spriteFile) {
    // An empty result from CheckPortraits means the portraits can be shown and has to be passed on
    // empty, as the caller tests for that; the prefix goes only before a real reason.
    fs::RandomReadFile file;
    std::string error;
    if (!file.Open(spriteFile, error))
        return "no portrait: the sprite file " + spriteFile + " cannot be read: " + error;
    RandomReadSource source(file);
    const std::string problem = CheckPortraits(source);
    return problem.empty() ? problem : "no portrait: " + problem;
}

// A zipped character: its archive in chars/, the .def inside it and the files that .def
// names, looked up inside the archive as the engine does. Problems of the .def name it as
// "chars/x.zip:folder/x.def".
void CheckZippedChar(std::vector<Problem>& out, const std::string& mugenPath, const ZipRow& row) {
    // Three conditions are tested in turn, the archive exists, it can be read, it holds the .def,
    // and the first that fails ends the check because the later ones depend on it. These faults
    // carry an empty file name, so they land on the roster line; faults of files named inside the
    // .def carry the .def's name and line instead.
    const ZippedChar zipped = OpenZippedChar(mugenPath, row, true);
    const std::string archiveShown = ShownPath(mugenPath, zipped.archive.path);
    if (!zipped.archive.Exists()) {
        out.push_back(Make(Severity::Error, ProblemKind::MissingCharDef, {}, 0,
                           archiveShown + " is missing"));
        return;
    }
    NoteCase(out, mugenPath, zipped.archive, {}, 0);
    if (!zipped.error.empty()) {
        out.push_back(Make(Severity::Error, ProblemKind::UnreadableCharDef, {}, 0,
                           archiveShown + " cannot be read: " + zipped.error));
        return;
    }
    if (zipped.defEntry.empty()) {
        out.push_back(Make(Severity::Error, ProblemKind::MissingCharDef, {}, 0,
                           row.defName + " is missing in " + archiveShown));
        return;
    }
    const std::string defShown = ZipShown(row, zipped.defEntry);
    // The .def comes as bytes already taken from the archive, so its [Files] section goes through
    // the same line reader as a .def on disk and gives line numbers counted in that .def.
    const std::vector<KeyLine> files = SectionKeyLines(zipped.defBytes, "Files");
    for (const char* key : kCharFileKeys) {
        const KeyLine* entry = FindKeyLine(files, key);
        if (entry == nullptr || entry->value.empty())
            continue;
        // The result is the entry's name in the archive, or empty when no entry matches. Matching
        // starts from the .def's own entry, as the names in [Files] are relative to it.
        const std::string file = FindZipFile(zipped.names, zipped.defEntry, entry->value);
        if (file.empty()) {
            out.push_back(Make(
                Severity::Error, ProblemKind::MissingCharFile, defShown, entry->line,
                std::string(key) + " file " + entry->value + " is missing in " + archiveShown));
            continue;
        }
        // The key is a char pointer, so it is wrapped in a string_view to compare the letters; a
        // plain == with the literal would compare addresses.
        if (std::string_view(key) == "sprite") {
            // Read in the pass that listed the archive (a name ending in .sff), else now.
            std::string error;
            // Both arms of the choice must have the type optional<string>, hence the explicit
            // wrapping of the held bytes. `error` is filled only by the second arm and is used
            // only when that arm returns nothing.
            const auto held = zipped.sprites.find(file);
            const std::optional<std::string> bytes = held != zipped.sprites.end()
                                                         ? std::optional<std::string>(held->second)
                                                         : ReadZippedFile(zipped, file, error);
            std::string warning;
            if (!bytes) {
                warning = "no portrait: the sprite file " + file + " cannot be read: " + error;
            } else {
                // The source reads from `bytes`, which stays alive until the portraits have been
                // checked.
                MemorySource source(*bytes);
                warning = CheckPortraits(source);
                if (!warning.empty())
                    warning = "no portrait: " + warning;
            }
            // A sprite file without a usable portrait is a warning, where a missing one is an
            // error, and it is told at the line of the sprite key in the .def.
            if (!warning.empty()) {
                out.push_back(Make(Severity::Warning, ProblemKind::NoPortrait, defShown,
                                   entry->line, warning));
            }
        }
    }
}

}  // namespace

// The switch has no default, which lets a compiler warn when a new severity is not given a word
// here. The return after it covers a value outside the enum.
const char* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return "error";
        case Severity::Warning:
            return "warning";
        case Severity::Note:
            return "note";
    }
    return "error";
}

// Works like SeverityName: a new ProblemKind needs its own case, otherwise it falls through to the
// empty name at the end.
const char* KindName(ProblemKind kind) {
    switch (kind) {
        case ProblemKind::MissingConfig:
            return "missing-config";
        case ProblemKind::MissingMotif:
            return "missing-motif";
        case ProblemKind::MissingRoster:
            return "missing-roster";
        case ProblemKind::MissingFight:
            return "missing-fight";
        case ProblemKind::MissingCharDef:
            return "missing-char-def";
        case ProblemKind::UnreadableCharDef:
            return "unreadable-char-def";
        case ProblemKind::MissingCharFile:
            return "missing-char-file";
        case ProblemKind::MissingStage:
            return "missing-stage";
        case ProblemKind::MissingMotifFile:
            return "missing-motif-file";
        case ProblemKind::MissingMusic:
            return "missing-music";
        case ProblemKind::OtherCase:
            return "other-case";
        case ProblemKind::BadOrder:
            return "bad-order";
        case ProblemKind::BadMaxMatches:
            return "bad-maxmatches";
        case ProblemKind::BeyondGrid:
            return "beyond-grid";
        case ProblemKind::MissingPack:
            return "missing-pack";
        case ProblemKind::DuplicateChar:
            return "duplicate-char";
        case ProblemKind::UnlistedChars:
            return "unlisted-chars";
        case ProblemKind::NoPortrait:
            return "no-portrait";
        case ProblemKind::GridOffScreen:
            return "grid-off-screen";
        case ProblemKind::LooseNumber:
            return "loose-number";
    }
    return "";
}

std::string RowCharKey(const std::string& def) {
    std::string zip = ZipRowKey(def);
    return zip.empty() ? CharDefKey(def) : zip;
}

std::vector<Problem> CheckCharRow(const std::string& mugenPath, const CharRow& row) {
    std::vector<Problem> out;
    // A disabled row is a comment to the engine.
    if (row.disabled || IsRosterMarker(row.def))
        return out;
    const std::optional<ZipRow> zip = ParseZipRow(row.def);
    // A zipped row is not looked up on disk. It gets an empty FoundFile, which does not count as
    // missing because the zip branch below is tested first.
    const FoundFile def = zip ? FoundFile{} : FindCharDef(mugenPath, row.def);
    const std::string defShown = ShownPath(mugenPath, def.path);
    if (zip) {
        CheckZippedChar(out, mugenPath, *zip);
    } else if (!def.Exists()) {
        out.push_back(
            Make(Severity::Error, ProblemKind::MissingCharDef, {}, 0, defShown + " is missing"));
    } else {
        NoteCase(out, mugenPath, def, {}, 0);
        // The file can exist and still refuse to be read, so this gets a kind of its own, apart
        // from the missing .def.
        const std::optional<std::string> bytes = fs::TryReadFile(def.path);
        if (!bytes) {
            out.push_back(Make(Severity::Error, ProblemKind::UnreadableCharDef, {}, 0,
                               defShown + " cannot be read"));
        } else {
            const std::vector<KeyLine> files = SectionKeyLines(*bytes, "Files");
            // A folder found in another case is told once, at the .def: its files are looked
            // up in the folder as the disk names it.
            const std::string& base = def.found == Found::OtherCase ? def.onDisk : def.path;
            for (const char* key : kCharFileKeys) {
                const KeyLine* entry = FindKeyLine(files, key);
                if (entry == nullptr || entry->value.empty())
                    continue;
                // Files are searched for relative to the .def. Without the corrected `base`, a
                // folder written in another case would raise the same warning again for each file
                // below it.
                const FoundFile file = FindCharFile(base, entry->value);
                if (!file.Exists()) {
                    out.push_back(Make(Severity::Error, ProblemKind::MissingCharFile, defShown,
                                       entry->line,
                                       std::string(key) + " file " +
                                           ShownPath(mugenPath, file.path) + " is missing"));
                }
                NoteCase(out, mugenPath, file, defShown, entry->line);
                // A sprite file that is there but shows no portrait: the select screen shows an
                // empty cell for the character.
                if (file.Exists() && std::string_view(key) == "sprite") {
                    // Runs only for a sprite file that exists, so a missing one is told once, as a
                    // missing file, and not a second time as a missing portrait.
                    const std::string warning = PortraitProblem(file.path);
                    if (!warning.empty()) {
                        out.push_back(Make(Severity::Warning, ProblemKind::NoPortrait, defShown,
                                           entry->line, warning));
                    }
                }
            }
        }
    }
    // An empty stage and "random", in whatever case, name no file and are skipped. Another value
    // is looked up from the engine folder, not from the character's.
    const std::string_view stage = TrimView(row.stage);
    if (!stage.empty() && !EqualsNoCase(stage, "random")) {
        const FoundFile found = FindEngineFile(mugenPath, stage);
        if (!found.Exists()) {
            out.push_back(Make(Severity::Error, ProblemKind::MissingStage, {}, 0,
                               "stage " + ShownPath(mugenPath, found.path) + " is missing"));
        }
        NoteCase(out, mugenPath, found, {}, 0);
    }
    // Missing music is a warning where a missing stage is an error, and a blank column is left
    // alone.
    if (!TrimView(row.music).empty()) {
        const FoundFile found = FindEngineFile(mugenPath, row.music);
        if (!found.Exists()) {
            out.push_back(Make(Severity::Warning, ProblemKind::MissingMusic, {}, 0,
                               "music " + ShownPath(mugenPath, found.path) + " is missing"));
        }
        NoteCase(out, mugenPath, found, {}, 0);
    }
    const std::string order = DefTrim(row.order);
    if (!order.empty()) {
        // Anything but a sign and digits is turned away before the conversion, so "3.5" has no
        // number. The empty optional gives both arms the same type.
        const std::optional<int> number =
            IsWholeNumber(order) ? TryStrToInt(order) : std::optional<int>();
        // The test for no number must come first, as the comparisons read the value. "0" and "11"
        // are reported, "1", "10" and "+3" pass, and an empty column does not get this far.
        if (!number || *number < 1 || *number > 10) {
            out.push_back(Make(Severity::Warning, ProblemKind::BadOrder, {}, 0,
                               "order " + order + " is outside 1 to 10"));
        }
    }
    return out;
}

// A disabled or blank row gives an empty list. What is found carries no file name, so the result
// has to go through RowProblems::Place to get the roster's name and line.
std::vector<Problem> CheckStageRow(const std::string& mugenPath, const StageRow& row) {
    std::vector<Problem> out;
    if (row.disabled || TrimView(row.def).empty())
        return out;
    const FoundFile found = FindEngineFile(mugenPath, row.def);
    if (!found.Exists()) {
        out.push_back(Make(Severity::Error, ProblemKind::MissingStage, {}, 0,
                           "stage " + ShownPath(mugenPath, found.path) + " is missing"));
    }
    NoteCase(out, mugenPath, found, {}, 0);
    return out;
}

// Each link is found through the one before, so a missing mugen.cfg or motif returns early with
// what was gathered until then. The rest of the chain then keeps its defaults, and rosterRead in
// particular tells later steps that there is no roster to judge.
EngineChain CheckEngineChain(const HealthInput& input) {
    EngineChain chain;
    const std::string& m = input.mugenPath;
    std::vector<Problem>& out = chain.problems;

    // The screenpacks of kdr.ini are checked whatever else is missing.
    if (input.packs != nullptr) {
        const std::string settings = fs::TryReadFile(input.settingsPath).value_or(std::string());
        const std::vector<KeyLine> keys = SectionKeyLines(settings, "Screenpacks");
        const std::string shown = ShownPath(m, input.settingsPath);
        for (std::size_t i = 0; i < input.packs->rows.size(); ++i) {
            const std::string& path = input.packs->rows[i].path;
            if (TrimView(path).empty())
                continue;
            std::size_t line = 0;
            // A [Screenpacks] value is the name, then ";" and the path.
            for (const KeyLine& key : keys) {
                // The path stands in the part that DefValue leaves out, so it is taken from the
                // raw text. For `1 = Blue ;data/blue.def` the comment is ";data/blue.def" and
                // substr(1) gives the path. The test for empty has to come first, since substr(1)
                // on an empty string throws.
                const std::string comment = DefComment(key.raw);
                if (!comment.empty() && DefTrim(comment.substr(1)) == path) {
                    line = key.line;
                    break;
                }
            }
            const FoundFile found = FindEngineFile(m, path);
            // Collected apart so that both possible problems get the table and the row index in
            // one place before they join the others.
            std::vector<Problem> packProblems;
            if (!found.Exists()) {
                packProblems.push_back(
                    Make(Severity::Warning, ProblemKind::MissingPack, shown, line,
                         "screenpack " + ShownPath(m, found.path) + " is missing"));
            }
            NoteCase(packProblems, m, found, shown, line);
            for (Problem& p : packProblems) {
                p.table = RowTable::Packs;
                p.row = i;
                out.push_back(std::move(p));
            }
        }
    }

    const std::string cfgFile = "data/mugen.cfg";
    // The path is joined without a separator, so mugenPath must end with one; CheckUnlistedChars
    // joins "chars/" in the same way.
    const std::optional<std::string> cfgRead = fs::TryReadFile(m + cfgFile);
    // Only a file that is really absent ends the check. One that exists but cannot be read goes on
    // as empty text, which is possible because the motif's name comes from the input and not from
    // this text.
    if (!cfgRead && !fs::FileExists(m + cfgFile)) {
        // Without its configuration the engine does not start: nothing after it is looked at.
        out.push_back(Make(Severity::Error, ProblemKind::MissingConfig, cfgFile, 0,
                           cfgFile + " is missing"));
        return chain;
    }
    const std::string cfg = cfgRead.value_or(std::string());
    // Used only to place the motif's problems; it is 0 when [Options] has no such key.
    const std::size_t motifLine = LineOf(SectionKeyLines(cfg, "Options"), "motif");
    // A loose number comes with its section and key but no line, so the line is looked up in the
    // text again. For a value "60x" with the number 60 the message ends in "is read as 60, the
    // rest ignored"; without a number it says that the default applies.
    for (const LooseNumber& loose : LooseNumbers(IniDocument::Parse(cfg))) {
        const std::string told =
            "[" + loose.section + "] " + loose.key + ": '" + QuotedValue(loose.value) + "'";
        out.push_back(Make(Severity::Warning, ProblemKind::LooseNumber, cfgFile,
                           LineOf(SectionKeyLines(cfg, loose.section), loose.key),
                           loose.number ? told + " is read as " + std::to_string(*loose.number) +
                                              ", the rest ignored"
                                        : told + " holds no number: the engine takes its default"));
    }
    // DefValue is applied here too, so a comment or blanks after the path do not become part of
    // the file name. The default steps in only when nothing is left.
    std::string motif = DefValue(input.motifPath);
    if (motif.empty())
        motif = "data/system.def";  // the engine's own default
    const FoundFile system = FindEngineFile(m, motif);
    if (!system.Exists()) {
        out.push_back(Make(Severity::Error, ProblemKind::MissingMotif, cfgFile, motifLine,
                           "motif " + ShownPath(m, system.path) + " is missing"));
        return chain;
    }
    NoteCase(out, m, system, cfgFile, motifLine);

    const std::string systemShown = ShownPath(m, system.path);
    // The folder of the motif found here is the starting point for each later motif lookup,
    // including the files named by the fight file.
    const std::string motifFolder = FolderOf(system.path);
    // If the motif exists but cannot be read, its text counts as empty, and the check then reports
    // that [Files] names no select and no fight file.
    const std::string systemText = fs::TryReadFile(system.path).value_or(std::string());
    const std::vector<KeyLine> files = SectionKeyLines(systemText, "Files");
    CheckMotifFiles(out, m, motifFolder, files, kSystemFileKeys.data(), kSystemFileKeys.size(),
                    systemShown);

    // Both numbers must be present and positive. Otherwise gridCells and the grid's place keep
    // their defaults, and the checks that depend on them stay silent.
    const std::vector<KeyLine> grid = SectionKeyLines(systemText, "Select Info");
    const std::optional<int> rows = TryStrToInt(ValueOf(grid, "rows"));
    const std::optional<int> columns = TryStrToInt(ValueOf(grid, "columns"));
    chain.systemFile = systemShown;
    if (rows && columns && *rows > 0 && *columns > 0) {
        // Both factors are widened before the multiplication: 50000 by 50000 would overflow an
        // int, which is undefined behaviour.
        chain.gridCells = static_cast<std::size_t>(*rows) * static_cast<std::size_t>(*columns);
        // The grid's place as the engine reads it (numbers as far as they go, localcoord the
        // first one anywhere in the file).
        const screen::MotifScreens screens = screen::ReadMotifScreens(systemText);
        const screen::SelectScreen& select = screens.select;
        GridPlace& place = chain.grid;
        // CheckGridOnScreen gives up at once while this is false, so it is set only where the
        // fields below are filled too.
        place.known = true;
        place.posX = select.pos.x;
        place.posY = select.pos.y;
        place.cellWidth = select.cellSize.x;
        place.cellHeight = select.cellSize.y;
        place.spacingX = select.cellSpacing.x;
        place.spacingY = select.cellSpacing.y;
        place.columns = *columns;
        place.screenWidth = screens.localWidth;
        place.screenHeight = screens.localHeight;
        // These three are the values as the file writes them and serve only for the message; the
        // arithmetic uses the numbers above.
        place.size = ValueOf(grid, "cell.size");
        place.spacing = ValueOf(grid, "cell.spacing");
        place.pos = ValueOf(grid, "pos");
        // The problem points at cell.size, or at pos when there is no cell.size line; with neither
        // it stays 0.
        place.line = LineOf(grid, "cell.size");
        if (place.line == 0)
            place.line = LineOf(grid, "pos");
        // A motif with localcoord has its rows beyond the grid reported as notes.
        if (screens.hasLocalcoord)
            chain.beyondGridSeverity = Severity::Note;
    }

    // The roster and the fight file: without either the engine does not start.
    const auto named = [&](const char* key, ProblemKind kind) -> std::optional<FoundFile> {
        // Returns a file only when the key names one and it exists, so the callers below need no
        // further test. The two failures share a kind but differ in text, and the line is 0 when
        // the key itself is missing.
        const std::string value = ValueOf(files, key);
        const std::size_t line = LineOf(files, key);
        if (value.empty()) {
            out.push_back(Make(Severity::Error, kind, systemShown, line,
                               std::string("[Files] names no ") + key + " file"));
            return std::nullopt;
        }
        const FoundFile found = FindMotifFile(m, motifFolder, value);
        if (!found.Exists()) {
            out.push_back(Make(Severity::Error, kind, systemShown, line,
                               std::string(key) + " file " + value + " is missing from " +
                                   LookedIn(m, motifFolder)));
            return std::nullopt;
        }
        NoteCase(out, m, found, systemShown, line);
        return found;
    };
    if (const std::optional<FoundFile> roster = named("select", ProblemKind::MissingRoster)) {
        chain.rosterFile = ShownPath(m, roster->path);
        if (const std::optional<std::string> text = fs::TryReadFile(roster->path)) {
            // Without a roster model the line lists stay empty, yet the roster still counts as
            // read. Users of the lists therefore check the index before they take a line.
            RosterLines lines =
                input.roster != nullptr ? RosterRowLines(*text, *input.roster) : RosterLines{};
            chain.charLines = std::move(lines.chars);
            chain.stageLines = std::move(lines.stages);
            chain.arcadeLine = lines.arcade;
            chain.teamLine = lines.team;
            chain.rosterRead = true;
        } else {
            out.push_back(Make(Severity::Error, ProblemKind::MissingRoster, chain.rosterFile, 0,
                               chain.rosterFile + " cannot be read"));
        }
    }
    if (const std::optional<FoundFile> fight = named("fight", ProblemKind::MissingFight)) {
        const std::string fightText = fs::TryReadFile(fight->path).value_or(std::string());
        // The names in the fight file are looked up from the motif's folder, not from the folder
        // the fight file lies in.
        CheckMotifFiles(out, m, motifFolder, SectionKeyLines(fightText, "Files"),
                        kFightFileNames.data(), kFightFileNames.size(), ShownPath(m, fight->path));
    }
    return chain;
}

// Judges what a single row cannot show: its place in the grid, duplicates, and the max-matches
// lists. Needs a chain whose roster was read and returns nothing otherwise.
std::vector<Problem> CheckRosterAsWhole(const EngineChain& chain, const RosterModel& roster) {
    std::vector<Problem> out;
    if (!chain.rosterRead)
        return out;
    const auto lineOf = [](const std::vector<std::size_t>& lines, std::size_t i) {
        return i < lines.size() ? lines[i] : 0;
    };
    if (!CharTableEmpty(roster.chars)) {
        std::unordered_map<std::string, std::size_t> first;
        std::size_t cell = 0;  // of the select grid: disabled rows take none
        for (std::size_t i = 0; i < roster.chars.size(); ++i) {
            if (roster.chars[i].disabled)
                continue;
            const std::size_t line = lineOf(chain.charLines, i);
            // The counter goes up for each enabled row, and the old value is compared. With 2
            // cells and the rows A, a disabled one, B and C, the cells are 0, 1 and 2, so C is
            // reported as row 4. While gridCells is 0 the size is unknown and nothing is reported.
            if (chain.gridCells > 0 && cell++ >= chain.gridCells) {
                Problem p = Make(chain.beyondGridSeverity, ProblemKind::BeyondGrid,
                                 chain.rosterFile, line, BeyondGridMessage(chain, i));
                p.table = RowTable::Chars;
                p.row = i;
                out.push_back(std::move(p));
            }
            const std::string zipKey = ZipRowKey(roster.chars[i].def);
            std::string key = RowCharKey(roster.chars[i].def);
            // A row without a key names no character to compare, but it has already taken its cell
            // above, so this test must stay after the count.
            if (key.empty())
                continue;
            // emplace keeps the first row of a key, so with the same character in rows 2, 5 and 9
            // both later ones point back to row 2. `key` has been moved from and must not be read
            // after this.
            const auto [at, added] = first.emplace(std::move(key), i);
            if (!added) {
                // The message names the earlier row by its line, or by its position counted from 1
                // when the line is unknown.
                const std::size_t earlier = lineOf(chain.charLines, at->second);
                Problem p = Make(Severity::Note, ProblemKind::DuplicateChar, chain.rosterFile, line,
                                 (zipKey.empty() ? CharDefPath(roster.chars[i].def) : zipKey) +
                                     " is in the roster already" +
                                     (earlier > 0 ? " at line " + std::to_string(earlier)
                                                  : " at row " + std::to_string(at->second + 1)));
                p.table = RowTable::Chars;
                p.row = i;
                out.push_back(std::move(p));
            }
        }
    }
    if (!CharTableEmpty(roster.chars)) {
        // Counts the enabled rows in the same way as the cell counter above, so that both checks
        // agree on how many cells the roster takes.
        const std::size_t used = static_cast<std::size_t>(
            std::count_if(roster.chars.begin(), roster.chars.end(),
                          [](const CharRow& row) { return !row.disabled; }));
        if (std::optional<Problem> off = CheckGridOnScreen(chain, used))
            out.push_back(std::move(*off));
    }
    const auto maxMatches = [&](const std::array<std::string, 10>& entries, const char* key,
                                std::size_t line) {
        // Empty entries are allowed and skipped. Entries are counted from 1 in the message: an "x"
        // at index 1 gives "arcade.maxmatches entry 2 'x' is not a whole number".
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const std::string value = DefValue(entries[k]);
            if (!value.empty() && !IsWholeNumber(value)) {
                out.push_back(Make(Severity::Warning, ProblemKind::BadMaxMatches, chain.rosterFile,
                                   line,
                                   std::string(key) + " entry " + std::to_string(k + 1) + " '" +
                                       value + "' is not a whole number"));
            }
        }
    };
    maxMatches(roster.ArcadeMaxMatches, "arcade.maxmatches", chain.arcadeLine);
    maxMatches(roster.TeamMaxMatches, "team.maxmatches", chain.teamLine);
    return out;
}

// `row` is the index in the table, from 0, and is shown from 1.
std::string BeyondGridMessage(const EngineChain& chain, std::size_t row) {
    return "row " + std::to_string(row + 1) + " lies beyond the " +
           std::to_string(chain.gridCells) +
           " cells of the select grid: the engine never shows it nor lets it be picked";
}

// Lays out the used cells from left to right and top to bottom and gives one problem for the lot,
// with the number of cells that fall outside, instead of one for each cell.
std::optional<Problem> CheckGridOnScreen(const EngineChain& chain, std::size_t usedCells) {
    const GridPlace& g = chain.grid;
    // Rows past the end of the grid have no cell and are reported elsewhere, so they do not count
    // here.
    usedCells = std::min(usedCells, chain.gridCells);
    // The column count is a divisor below, so zero or less must not get through.
    if (!g.known || usedCells == 0 || g.columns <= 0)
        return std::nullopt;
    const std::size_t columns = static_cast<std::size_t>(g.columns);
    // A cell off the screen is one no pixel of which lands on it; one cut at an edge still
    // shows (screenpacks hide a row that way on purpose).
    const auto off = [](double from, double size, double screen) {
        // With a size of 25 on a screen 320 wide, a cell at 320 or at -25 is off, while one at 319
        // or at -24 still shows a pixel.
        return from >= screen || from + size <= 0;
    };
    std::size_t offCells = 0;
    for (std::size_t k = 0; k < usedCells; ++k) {
        // The remainder gives the column and the quotient the row. With 5 columns, cell 7 is
        // column 2 of row 1; at posX 10, width 27 and spacing 2 its x is 10 + 2 * 29 = 68.
        const double x = g.posX + static_cast<double>(k % columns) * (g.cellWidth + g.spacingX);
        const double y = g.posY + static_cast<double>(k / columns) * (g.cellHeight + g.spacingY);
        // Being outside in one direction is enough for the cell to be unseen.
        if (off(x, g.cellWidth, g.screenWidth) || off(y, g.cellHeight, g.screenHeight))
            ++offCells;
    }
    if (offCells == 0)
        return std::nullopt;
    const auto shown = [](const std::string& v) { return v.empty() ? std::string("(none)") : v; };
    return Make(Severity::Warning, ProblemKind::GridOffScreen, chain.systemFile, g.line,
                "cell.size = " + shown(g.size) + " and cell.spacing = " + shown(g.spacing) +
                    " (from pos = " + shown(g.pos) + ") put " + std::to_string(offCells) +
                    " of the " + std::to_string(usedCells) + " cells the roster fills off the " +
                    std::to_string(g.screenWidth) + "x" + std::to_string(g.screenHeight) +
                    " screen");
}

std::vector<Problem> CheckUnlistedChars(const std::string& mugenPath, const RosterModel& roster) {
    // The folders below chars/ that the rows name, by the first part of the path the engine
    // finds, and the archives in chars/ they name: the others are looked into as the automatic
    // search does. Listing only those keeps the note from costing a listing of every
    // character's folder or a second reading of every zipped character.
    std::unordered_set<std::string> named, namedArchives;
    for (const CharRow& row : roster.chars) {
        // A disabled row names its folder too: the automatic search would not offer it.
        if (const std::optional<ZipRow> zip = ParseZipRow(row.def)) {
            namedArchives.insert(ZipEntryKey(zip->archive));  // "chars/x.zip"
            continue;
        }
        const std::string key = CharDefKey(row.def);  // "chars/<folder>/..."
        // "chars/" is 6 letters long. For "chars/kfm/kfm.def" the next slash is at 9, so 3 letters
        // are taken, "kfm". Without a second slash the count becomes very large and substr takes
        // the rest of the key.
        if (key.size() > 6)
            named.insert(key.substr(6, key.find('/', 6) - 6));
    }
    // A candidate of the search has a name: displayname, else name.
    const auto hasName = [](const std::string& bytes) {
        // "erro" is the fallback for a missing key, so a file counts as soon as one of the two
        // keys gives something else. A name that is literally "erro" reads as missing.
        const IniDocument info = IniDocument::ParseSection(bytes, "Info");
        return DefTrim(DefValue(info.ReadText("Info", "displayname", "erro"))) != "erro" ||
               DefTrim(DefValue(info.ReadText("Info", "name", "erro"))) != "erro";
    };
    const std::string chars = mugenPath + "chars/";
    std::size_t n = 0;
    for (const std::string& folder : fs::ListFolders(chars, "*")) {
        // The folder is lowered before the lookup because the names in the set come from keys made
        // for comparison, not from the spelling on disk.
        if (named.count(AsciiLower(folder)) != 0)
            continue;
        // Looks at the .def files directly in the folder and counts files, not folders: two named
        // .def files in one folder add 2. A file that cannot be read is passed over.
        for (const std::string& file : fs::ListFiles(chars + folder, "*.def")) {
            const std::optional<std::string> bytes = fs::TryReadFile(chars + folder + "/" + file);
            if (bytes && hasName(*bytes))
                ++n;
        }
    }
    for (const std::string& archive : fs::ListFiles(chars, "*.zip")) {
        // Both sides go through ZipEntryKey with the "chars/" prefix, so that the name on disk and
        // the name in the row are compared in the same form.
        if (namedArchives.count(ZipEntryKey("chars/" + archive)) != 0)
            continue;
        for (const ZippedDef& def : ZippedCharDefs(chars, archive)) {
            if (hasName(def.bytes))
                ++n;
        }
    }
    if (n == 0)
        return {};
    return {Make(Severity::Note, ProblemKind::UnlistedChars, "chars", 0,
                 std::to_string(n) + (n == 1 ? " character file" : " character files") +
                     " in chars/ that no row names (kdr search chars lists them)")};
}

// Puts the steps in the order they depend on: the chain first, then the rows, then the checks of
// the whole roster, and the sorting last, once the list is complete.
std::vector<Problem> CheckInstallation(const HealthInput& input) {
    // Missing characters and names in another case would each list chars/ again.
    const fs::ListingCache listings;
    // The cache object is declared before this so that it lives through the whole check; only the
    // problems are moved out of the chain, and its other fields are still read below.
    EngineChain chain = CheckEngineChain(input);
    std::vector<Problem> problems = std::move(chain.problems);
    // Both are needed: the chain says whether the file could be read, the input brings the rows
    // parsed from it.
    if (chain.rosterRead && input.roster != nullptr) {
        const RosterModel& roster = *input.roster;
        // A character named by two rows has the faults of its own files told once.
        RowProblems rows(chain.rosterFile, problems);
        // Adds the row's line, or 0 when the list has none for it. `rows` appends to the same
        // `problems` vector that the later loops extend.
        const auto place = [&](std::vector<Problem> rowProblems, RowTable table, std::size_t i,
                               const std::vector<std::size_t>& lines) {
            rows.Place(std::move(rowProblems), table, i, i < lines.size() ? lines[i] : 0);
        };
        if (!CharTableEmpty(roster.chars)) {
            for (std::size_t i = 0; i < roster.chars.size(); ++i)
                place(CheckCharRow(input.mugenPath, roster.chars[i]), RowTable::Chars, i,
                      chain.charLines);
        }
        if (!StageTableEmpty(roster.stages)) {
            for (std::size_t i = 0; i < roster.stages.size(); ++i)
                place(CheckStageRow(input.mugenPath, roster.stages[i]), RowTable::Stages, i,
                      chain.stageLines);
        }
        for (Problem& p : CheckRosterAsWhole(chain, roster))
            problems.push_back(std::move(p));
        for (Problem& p : CheckUnlistedChars(input.mugenPath, roster))
            problems.push_back(std::move(p));
    }
    SortProblems(problems);
    return problems;
}

// An empty file name marks a fault of the row itself: it gets the roster's name and line and is
// kept even when another row has the same one. A fault inside a character's own file is known by
// file, line and message, and m_told remembers it from call to call, so a second row with the same
// character adds nothing and the problem stays with the first row.
void RowProblems::Place(std::vector<Problem> rowProblems, RowTable table, std::size_t row,
                        std::size_t line) {
    for (Problem& p : rowProblems) {
        if (p.file.empty()) {
            p.file = m_rosterFile;
            p.line = line;
        } else if (!m_told.insert(p.file + ":" + std::to_string(p.line) + ":" + p.message).second) {
            continue;
        }
        p.table = table;
        p.row = row;
        m_problems.push_back(std::move(p));
    }
}

// A file with one error comes before a file with nothing but warnings, and brings its own notes
// along, so the problems of one file stay together.
void SortProblems(std::vector<Problem>& problems) {
    // Files by their worst problem, then by name; inside a file by severity, then line.
    std::unordered_map<std::string, int> worst;
    for (const Problem& p : problems) {
        // The first problem of a file enters its rank, and later ones can only lower it towards
        // the worst.
        auto [it, added] = worst.emplace(p.file, SeverityRank(p.severity));
        if (!added)
            it->second = std::min(it->second, SeverityRank(p.severity));
    }
    // The sort is stable, so problems equal in file, severity and line stay in the order they were
    // found.
    std::stable_sort(problems.begin(), problems.end(), [&](const Problem& a, const Problem& b) {
        // Each file name was entered in the loop above, so these lookups add nothing to the map
        // while the sort is running.
        const int wa = worst[a.file], wb = worst[b.file];
        if (wa != wb)
            return wa < wb;
        if (a.file != b.file)
            return a.file < b.file;
        if (a.severity != b.severity)
            return SeverityRank(a.severity) < SeverityRank(b.severity);
        return a.line < b.line;
    });
}

}  // namespace kdr

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "roster/roster_model.h"

// The health check: what in an installation will make the engine stop or show less than
// meant, found by the engine's own rules for finding files (engine/engine_files.h), before the
// engine is started.
namespace kdr {

struct ScreenPackList;

enum class Severity { Error, Warning, Note };

enum class ProblemKind {
    MissingConfig,   // data/mugen.cfg itself
    MissingMotif,    // mugen.cfg's motif
    MissingRoster,   // system.def's select
    MissingFight,    // system.def's fight
    MissingCharDef,  // a roster character's .def
    UnreadableCharDef,
    MissingCharFile,   // a file a character's [Files] names
    MissingStage,      // a roster row's stage or an extra stage
    MissingMotifFile,  // a file the [Files] of system.def or fight.def names
    MissingMusic,
    OtherCase,      // found only because the disk names it in another case (not on Windows)
    BadOrder,       // an order outside 1 to 10
    BadMaxMatches,  // a max-matches entry that is not a whole number
    BeyondGrid,     // a roster row past the select grid's cells
    MissingPack,    // a screenpack of kdr.ini whose system.def is missing
    DuplicateChar,  // the same character file twice in the roster
    UnlistedChars,  // character files on disk that no row names
    NoPortrait,     // a character whose portraits its sprite file cannot show
    GridOffScreen,  // cells the roster fills that the grid's size or spacing puts off the screen
    LooseNumber,    // a number of mugen.cfg with more after it, or none, than the engine reads
};

// The table a problem's row lies in.
enum class RowTable { None, Chars, Stages, Packs };

struct Problem {
    std::string file;      // relative to the engine folder, "/" separators
    std::size_t line = 0;  // from 1; 0 when the problem has no line
    Severity severity = Severity::Error;
    ProblemKind kind = ProblemKind::MissingMotif;
    std::string message;
    RowTable table = RowTable::None;
    std::size_t row = 0;  // the row of `table`, from 0

    bool operator==(const Problem&) const = default;
};

const char* SeverityName(Severity severity);  // "error", "warning", "note"
const char* KindName(ProblemKind kind);       // "missing-char-def" ...

// What the check looks at: the engine folder, the chain of engine files as the readers found
// it, and the tables as the windows hold them (which may differ from the file until a save).
struct HealthInput {
    std::string mugenPath;
    std::string motifPath;     // raw [Options] motif of mugen.cfg
    std::string settingsPath;  // kdr.ini, whose [Screenpacks] names the packs
    const RosterModel* roster = nullptr;
    const ScreenPackList* packs = nullptr;
};

// The key by which two rows name the same character: CharDefKey, or for a zipped character
// ZipRowKey ("x.zip" and "X.ZIP:x.def" have one key); empty for a marker.
std::string RowCharKey(const std::string& def);

// What a roster row alone shows, from its own fields and the disk. The row's line in select.def
// is not filled in (the caller knows it); problems in a character's .def name that file.
std::vector<Problem> CheckCharRow(const std::string& mugenPath, const CharRow& row);
std::vector<Problem> CheckStageRow(const std::string& mugenPath, const StageRow& row);

// Where the select grid stands on the screen, in the motif's units, as system.def gives it.
struct GridPlace {
    bool known = false;
    double posX = 0, posY = 0, cellWidth = 0, cellHeight = 0, spacingX = 0, spacingY = 0;
    int columns = 1;
    int screenWidth = 320, screenHeight = 240;  // [Info] localcoord
    std::string size, spacing, pos;             // the keys' values as written
    std::size_t line = 0;                       // cell.size's line, else pos's, else the section's
};

// What the check found outside the rows and what it needs to place the rows' problems.
struct EngineChain {
    std::vector<Problem> problems;  // the engine files, the motif's [Files], the packs
    std::string rosterFile;         // select.def relative to the engine folder; empty if none
    std::size_t gridCells = 0;      // rows x columns of the select grid; 0 when not known
    // Rows past the grid: a motif with localcoord (1.x) hides them on purpose, so they are a
    // note there; for a 2001 motif they are a mistake.
    Severity beyondGridSeverity = Severity::Warning;
    std::string systemFile;  // system.def relative to the engine folder
    GridPlace grid;
    std::vector<std::size_t> charLines;  // select.def line of each character row, or 0
    std::vector<std::size_t> stageLines;
    std::size_t arcadeLine = 0, teamLine = 0;
    bool rosterRead = false;  // the roster file was found, so its rows are checked
};
EngineChain CheckEngineChain(const HealthInput& input);

// Problems of the whole roster that come from where a row stands or from other rows: rows past
// the grid, the same character twice, the max-matches entries.
std::vector<Problem> CheckRosterAsWhole(const EngineChain& chain, const RosterModel& roster);

// The warning for a grid whose cell size or spacing puts cells the roster fills (the first
// `usedCells` of the grid) wholly off the motif's screen: they can be picked but not seen.
// Nothing when every such cell shows, or the grid is not known.
std::optional<Problem> CheckGridOnScreen(const EngineChain& chain, std::size_t usedCells);

// The message of a roster row past the grid (row from 0).
std::string BeyondGridMessage(const EngineChain& chain, std::size_t row);

// The note of the character files in the folders of chars/ that no row names, counted as the
// automatic search lists them (a .def with a name); nothing when there are none. A second
// .def in a folder a row names is not counted (the search lists it).
std::vector<Problem> CheckUnlistedChars(const std::string& mugenPath, const RosterModel& roster);

// Every problem of the installation, errors first, then warnings, then notes, each group in
// the order of file and line.
std::vector<Problem> CheckInstallation(const HealthInput& input);

// Orders problems as CheckInstallation returns them.
void SortProblems(std::vector<Problem>& problems);

// Gathers the problems of the roster's rows into one list: a problem of a row's own line
// takes the roster file and the row's line; one of a file the row names is told once, however
// many rows name that file.
class RowProblems {
public:
    RowProblems(const std::string& rosterFile, std::vector<Problem>& problems)
        : m_rosterFile(rosterFile), m_problems(problems) {}
    void Place(std::vector<Problem> rowProblems, RowTable table, std::size_t row, std::size_t line);

private:
    const std::string& m_rosterFile;
    std::vector<Problem>& m_problems;
    std::unordered_set<std::string> m_told;
};

}  // namespace kdr

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Writes a large engine installation into a scratch folder, for the benchmarks and for tests
// that need more than the sample engine folder. The same options give the same bytes on every
// run and every platform: the generator draws from std::mt19937, whose sequence the language
// fixes, through its own range function (the standard distributions differ between libraries).
namespace kdr::bench {

struct EngineOptions {
    int chars = 1000;  // character folders; select.def gets as many rows
    std::uint32_t seed = 1;
    int stages = 300;
    int packs = 40;                           // data/pack1 ... data/pack<packs>
    std::size_t systemDefBytes = 300 * 1024;  // size of data/system.def, reached with comments
                                              // and background layers
    // The four "backup (...).txt" files beside the engine files, as a second start finds them.
    bool backups = true;
    // chars/<folder>/<folder>.sff with the two portraits: version 1 for every eighth character,
    // version 2 for the others, each of its seven codings in turn.
    bool portraits = true;
    // At 0 or more, an installation the health check has nothing to say about, then this many
    // problems of every kind planted (bench/health_planting.h); below 0 the files as generated.
    int broken = -1;
};

struct GeneratedChar {
    std::string folder;       // chars/<folder>/<folder>.def
    std::string name;         // [Info] name, without quotes
    std::string displayname;  // [Info] displayname, empty when the file has none
    bool extraInfo = false;   // has an [Extra Info] section
    bool listed = false;      // select.def names it at least once
};

// What was written, for callers that check what the tool reads back.
struct GeneratedEngine {
    std::string engineFolder;  // as MugenPath holds it: absolute, ending in the separator
    std::vector<GeneratedChar> chars;
    std::vector<std::string> stages;  // "stages/<name>.def"
    std::vector<std::string> stageNames;
    std::vector<std::string> packs;  // "data/pack<k>/system.def", in kdr.ini's order
    std::vector<std::string> packNames;
    int selectRows = 0;  // rows of [Characters] in data/select.def
};

// The four files that the start-up chain reads, relative to the engine folder, in the order the
// readers take them: data/mugen.cfg, data/system.def, data/select.def, data/fight.def.
const std::vector<std::string>& EngineFiles();

struct KeyRef {
    const char* section;
    const char* key;
};

// Every key that the system.def reader reads: 171 keys in thirteen sections, in file order.
const std::vector<KeyRef>& SystemDefKeys();
// Every key that the mugen.cfg reader reads: 59 settings, then the 44 input assignments.
const std::vector<KeyRef>& MugenCfgKeys();
// The fourteen display sections of fight.def.
const std::vector<std::string>& FightDisplaySections();

// Writes the installation into `folder` (created when missing; files already there are
// replaced). The folder is both the engine folder (it holds mugen.exe) and the start folder
// (it holds kdr.ini, whose [Mugen] Path names it).
GeneratedEngine GenerateEngine(const std::filesystem::path& folder, const EngineOptions& options);

}  // namespace kdr::bench

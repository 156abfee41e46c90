// kdr_genengine: writes a large engine installation for trying the tool out by hand, for the
// benchmarks and for crash tests.

#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "bench/engine_generator.h"

namespace {

// Goes to standard output with exit status 0 for --help, and to standard error with status 64
// after a bad command line. The defaults quoted here repeat those in EngineOptions, so a change
// there has to be made here too.
constexpr const char* kUsage =
    "Usage: kdr_genengine [--chars N] [--seed S] [--stages N] [--packs N] [--no-backups]\n"
    "                     [--no-portraits] [--broken N] OUTDIR\n"
    "\n"
    "Writes an engine installation into OUTDIR: N character folders (1000), a select.def with\n"
    "N rows, the stages (300), a system.def of about 300 KB, fight.def, mugen.cfg, the\n"
    "screenpacks data/pack1 ... (40), mugen.exe, the backups of the four engine files, and a\n"
    "kdr.ini whose [Mugen] Path is OUTDIR. The same options give the same bytes.\n"
    "With --broken N every file the health check looks for is written, then N problems of\n"
    "every kind are planted (kdr check lists them; --broken 0 leaves nothing to find).\n";

// Takes a whole decimal text of zero or more. strtol stops at the first character it can't use, so
// "12x" leaves end at 'x' and is refused. An empty text leaves end on the terminator, just as a
// full match does, which is why it has its own test.
std::optional<long> Number(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0)
        return std::nullopt;
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    kdr::bench::EngineOptions options;
    std::optional<std::string> out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i onto the option's value, so the loop doesn't take that value for OUTDIR
        // afterwards. With "--chars" as the last argument there is nothing to step to, and the
        // result is empty.
        const auto value = [&]() -> std::optional<long> {
            return i + 1 < argc ? Number(argv[++i]) : std::nullopt;
        };
        std::optional<long> n;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--no-backups") {
            options.backups = false;
            continue;
        } else if (arg == "--no-portraits") {
            options.portraits = false;
            continue;
        } else if (arg == "--chars" || arg == "--seed" || arg == "--stages" || arg == "--packs" ||
                   arg == "--broken") {
            n = value();
            if (!n) {
                std::cerr << "kdr_genengine: " << arg << " needs a whole number\n" << kUsage;
                return 64;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "kdr_genengine: unknown option " << arg << "\n" << kUsage;
            return 64;
        } else if (!out) {
            out = arg;
            continue;
        } else {
            std::cerr << kUsage;
            return 64;
        }
        // Only the five options with a number reach this point, with n set; the other branches
        // continue or return. The last else therefore means --packs, and a new numeric option
        // needs its own test before it.
        if (arg == "--chars")
            options.chars = static_cast<int>(*n);
        else if (arg == "--seed")
            options.seed = static_cast<std::uint32_t>(*n);
        else if (arg == "--stages")
            options.stages = static_cast<int>(*n);
        else if (arg == "--broken")
            options.broken = static_cast<int>(*n);
        else
            options.packs = static_cast<int>(*n);
    }
    if (!out) {
        std::cerr << kUsage;
        return 64;
    }
    try {
        const kdr::bench::GeneratedEngine engine = kdr::bench::GenerateEngine(*out, options);
        std::cout << "kdr_genengine: " << engine.chars.size() << " characters, "
                  << engine.stages.size() << " stages, " << engine.packs.size()
                  << " screenpacks in " << engine.engineFolder << "\n";
    } catch (const std::exception& e) {
        // A failure while generating ends with status 1, which lets a script tell it from the 64
        // of a wrong command line.
        std::cerr << "kdr_genengine: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

/*
 * Draws the select or versus screen into a PNG. The words are parsed first, then the whole
 * workspace is loaded, because the scene needs the roster. Roster rows given by --p1 and --p2 are
 * checked twice, against the roster and against the cells of the motif's grid, before BuildScene
 * and DrawScene make the picture. Problems in single items go to standard error and do not stop
 * the drawing.
 */
#include "cli/screen_command.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <optional>

#include "app/workspace.h"
#include "cli/read_engine.h"
#include "portrait/portrait_cache.h"
#include "screen/screen_scene.h"

namespace kdr::cli {

namespace {

constexpr const char* kUsage =
    "Usage: kdr screen select|versus [--size WIDTHxHEIGHT] --out FILE.png [--p1 N --p2 M]\n"
    "                  [--engine DIR]\n";

// Takes the text only when all of it is a number that fits a long: "12" gives 12, while "", "12a",
// " 12" and "+12" give nothing. A minus sign is accepted, so callers check the range themselves.
std::optional<long> Whole(const std::string& text) {
    long v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

// Returns 64 so that a caller can report and leave in one statement.
int Usage(const std::string& why) {
    std::cerr << "kdr: " << why << "\n" << kUsage;
    return 64;
}

}  // namespace

int RunScreen(const std::vector<std::string>& args) {
    std::optional<screen::ScreenKind> kind;
    std::optional<std::string> out, engine;
    std::optional<screen::Output> size;
    std::optional<long> rows[2];
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Only the first select or versus is taken as the screen; a second one falls through to
        // the refusal.
        if (!kind && (a == "select" || a == "versus")) {
            kind = a == "select" ? screen::ScreenKind::Select : screen::ScreenKind::Versus;
        } else if (a == "--out" && hasValue) {
            out = args[++i];
        } else if (a == "--engine" && hasValue) {
            engine = args[++i];
        } else if (a == "--size" && hasValue) {
            const std::string v = args[++i];
            const std::size_t x = v.find_first_of("xX");
            // For "640x480" the x is at 3, so the parts are "640" and "480". With "640x480x2" the
            // second part is "480x2", which Whole refuses, and a text without an x gives neither
            // number.
            const auto w = x == std::string::npos ? std::nullopt : Whole(v.substr(0, x));
            const auto h = x == std::string::npos ? std::nullopt : Whole(v.substr(x + 1));
            // The limits are tested on the long values, so the casts to int below cannot lose
            // anything.
            if (!w || !h || *w < 1 || *h < 1 || *w > 8192 || *h > 8192)
                return Usage("--size takes WIDTHxHEIGHT, each from 1 to 8192: '" + v + "'");
            size = screen::Output{static_cast<int>(*w), static_cast<int>(*h)};
        } else if ((a == "--p1" || a == "--p2") && hasValue) {
            const auto n = Whole(args[++i]);
            // ++i has already moved to the value, so args[i] in the message is the value while `a`
            // still names the option.
            if (!n || *n < 0)
                return Usage(a + " takes a roster row, 0 or more: '" + args[i] + "'");
            rows[a == "--p1" ? 0 : 1] = *n;
        } else {
            return Usage("unexpected argument '" + a + "'");
        }
    }
    if (!kind || !out)
        return Usage(!kind ? "which screen: select or versus" : "--out FILE.png is missing");

    Workspace ws;
    bool found = false;
    try {
        found = OpenEngineToRead(ws, engine);
        if (found)
            ReloadAll(ws);
    } catch (const std::exception& e) {
        std::cerr << "kdr: " << e.what() << "\n";
        return 1;
    }
    if (!found) {
        std::cerr << kNoEngineFolder;
        return 2;
    }

    // The source keeps plain pointers to the workspace and this cache, so these must outlive each
    // use of it; all are locals that last until the function returns.
    PortraitCache portraits;
    screen::ScreenResources resources;
    screen::SceneSource source;
    source.state = &ws.state;
    source.roster = &ws.roster;
    source.portraits = &portraits;
    screen::SceneRequest request;
    request.kind = *kind;
    // The rows can be checked only now that the roster is loaded, so a row past its end gives 64
    // after the reading. An option that was not given leaves its request row unset.
    for (int p = 0; p < 2; ++p) {
        if (!rows[p])
            continue;
        if (static_cast<std::size_t>(*rows[p]) >= ws.roster.chars.size())
            return Usage("--p" + std::to_string(p + 1) + " " + std::to_string(*rows[p]) +
                         ": the roster has " + std::to_string(ws.roster.chars.size()) + " rows");
        (p == 0 ? request.p1Row : request.p2Row) = static_cast<std::size_t>(*rows[p]);
    }
    screen::ScreenPicture picture;
    try {
        const screen::MotifScreens motif = screen::ReadSceneMotif(source);
        // --size wins; otherwise the size is worked out from the engine's state and the motif,
        // which is why the motif is read first.
        request.output = size ? *size : screen::GameOutput(ws.state, motif);
        const std::vector<screen::RosterCell> cells = screen::RosterCells(ws.roster);
        // Negative counts are raised to 0 before multiplying, else -2 rows by -3 columns would
        // pass as a grid of 6 cells.
        const long grid = static_cast<long>(std::max(motif.select.rows, 0)) *
                          std::max(motif.select.columns, 0);
        for (int p = 0; p < 2; ++p) {
            const auto row = p == 0 ? request.p1Row : request.p2Row;
            if (!row)
                continue;
            long k = 0;
            // Looks for the first cell that shows the wanted row. Both bounds are tested before
            // cells[k] is read. In a grid of 2 by 5 only cells 0 to 9 count, so a row that first
            // appears in cell 10 is reported as not on the grid.
            while (k < grid && k < static_cast<long>(cells.size()) &&
                   cells[static_cast<std::size_t>(k)].row != *row)
                ++k;
            if (k >= grid || k >= static_cast<long>(cells.size()))
                return Usage("--p" + std::to_string(p + 1) + " " + std::to_string(*row) +
                             ": that roster row fills no cell of the grid (disabled, without a "
                             "character, or past rows x columns)");
        }
        const screen::Scene scene = screen::BuildScene(source, resources, request);
        for (const std::string& problem : scene.problems)
            std::cerr << "kdr: " << problem << "\n";
        picture = screen::DrawScene(scene, *kind);
    } catch (const std::exception& e) {
        std::cerr << "kdr: " << e.what() << "\n";
        return 1;
    }
    for (const screen::DrawProblem& problem : picture.problems)
        std::cerr << "kdr: " << problem.item << ": " << problem.why << "\n";
    // The exit code depends on the writing alone: a picture with problems listed above still gives
    // 0.
    return WritePng(*out, picture.image);
}

}  // namespace kdr::cli

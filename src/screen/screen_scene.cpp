/*
 * Turns the motif, the roster and the portraits into one Scene and hands it to the drawing code.
 * BuildScene trims the resource cache, reads the motif, looks up its sprite files and fonts, maps
 * roster rows to grid cells, and then fills in names and pictures where the requested screen needs
 * them. Trouble with a sprite file or a font is gathered in the scene's problems and the build
 * goes on, while an unreadable motif ends it with an exception. The scene borrows sprites and
 * fonts from ScreenResources but shares ownership of the portrait images.
 */
#include "screen/screen_scene.h"

#include <algorithm>
#include <cctype>

#include "deffile/ini_document.h"
#include "engine/app_state.h"
#include "engine/engine_files.h"
#include "engine/engine_paths.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "roster/roster_model.h"
#include "screen/screen_files.h"

namespace kdr::screen {

namespace {

std::string Trimmed(std::string_view s) {
    // The cast matters: std::isspace is undefined for a negative char, which a byte above 0x7F can
    // be.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return std::string(s);
}

// Gives a picture that points at the portrait's image without owning it; the shared pointer pushed
// into `held` keeps the pixels alive after the caller's Portrait is gone. Without an image, only
// `problem` is set and nothing is held.
CharacterPicture PictureOf(const Portrait& p, std::vector<std::shared_ptr<const RgbaImage>>& held) {
    CharacterPicture picture;
    if (!p.image) {
        picture.problem = p.problem.empty() ? "the portrait is not loaded yet" : p.problem;
        return picture;
    }
    held.push_back(p.image);
    picture.image = p.image.get();
    picture.axisX = p.axisX;
    picture.axisY = p.axisY;
    // A portrait that gives no positive width for its coordinate space is taken as made for one
    // 320 wide.
    picture.localWidth = p.localWidth > 0 ? p.localWidth : 320;
    picture.spriteWidth = p.width;
    picture.spriteHeight = p.height;
    return picture;
}

}  // namespace

// Cell positions close up over skipped rows, so `row` is what leads back to the character table:
// with rows A, a disabled one and B, cell 0 has row 0 and cell 1 has row 2.
std::vector<RosterCell> RosterCells(const RosterModel& roster) {
    std::vector<RosterCell> cells;
    if (CharTableEmpty(roster.chars))
        return cells;
    cells.reserve(roster.chars.size());
    for (std::size_t i = 0; i < roster.chars.size(); ++i) {
        const CharRow& row = roster.chars[i];
        // The saved line of a disabled row is a comment, and a row without a character has no
        // name before its first ",": the engine passes over both.
        const std::string def = Trimmed(row.def);
        if (row.disabled || def.empty())
            continue;
        RosterCell cell;
        cell.row = i;
        cell.kind = EqualsNoCase(def, "randomselect") ? Cell::Kind::Random
                    : IsRosterMarker(def)             ? Cell::Kind::Empty
                                                      : Cell::Kind::Character;
        cells.push_back(cell);
    }
    return cells;
}

MotifScreens ReadSceneMotif(const SceneSource& source) {
    const std::string path = SystemDefPath(*source.state);
    const std::optional<std::string> bytes = fs::TryReadFile(path);
    if (!bytes)
        throw Error("the motif " + path + " cannot be read");
    if (!source.edits)
        return ReadMotifScreens(*bytes);
    // The edited document is serialized and parsed again, so edited and unedited motifs go through
    // the same ReadMotifScreens. The edits touch this copy only; nothing is written to the disk.
    IniDocument doc = IniDocument::Parse(*bytes);
    source.edits(doc);
    return ReadMotifScreens(doc.Serialize());
}

Output GameOutput(const AppState& state, const MotifScreens& motif) {
    Output out;
    out.width = motif.hasLocalcoord ? motif.localWidth : 320;
    out.height = motif.hasLocalcoord ? motif.localHeight : 240;
    if (const std::optional<std::string> cfg = fs::TryReadFile(MugenCfgPath(state.MugenPath))) {
        const IniDocument doc = IniDocument::ParseSection(*cfg, "Config");
        // Gives 0 for anything that is not a number from 1 to 8192. Digits are read up to the
        // first other character, so "640x" gives 640, while an absent key, "abc" and "9000" all
        // give 0.
        const auto number = [&](const char* key) {
            const std::string text = Trimmed(doc.ReadText("Config", key, ""));
            char* end = nullptr;
            const long v = std::strtol(text.c_str(), &end, 10);
            return end != text.c_str() && v > 0 && v <= 8192 ? static_cast<int>(v) : 0;
        };
        const int w = number("GameWidth"), h = number("GameHeight");
        // Width and height are taken as a pair: with GameWidth 1280 and no usable GameHeight, both
        // stay as the motif or the default set them, so the two sources are not mixed.
        if (w > 0 && h > 0) {
            out.width = w;
            out.height = h;
        }
    }
    return out;
}

Scene BuildScene(const SceneSource& source, ScreenResources& resources, const SceneRequest& request) {
    // Trimming has to come before the first look-up below, since it may let go of files that the
    // pointers stored in this scene would refer to.
    resources.Trim();
    Scene scene;
    scene.motif = ReadSceneMotif(source);
    scene.output = request.output;
    scene.title = request.title;
    const AppState& state = *source.state;
    const std::string motifFolder = FolderOf(SystemDefPath(state));
    const MotifScreens& m = scene.motif;

    // A blank name gives null, but a file with a problem still gives its lookup, and the problem
    // is noted beside it. The search before adding keeps one line when [Files] and the background
    // name the same unusable file.
    auto spritesOf = [&](const std::string& value, const char* key) -> SpriteLookup* {
        if (Trimmed(value).empty()) {
            scene.problems.push_back(std::string(key) + " names no sprite file");
            return nullptr;
        }
        const FoundFile found = FindScreenSprites(state.MugenPath, motifFolder, value);
        SpriteFileLookup& file = resources.Sprites(found.path);
        if (!file.Problem().empty() &&
            std::find(scene.problems.begin(), scene.problems.end(), file.Problem()) ==
                scene.problems.end())
            scene.problems.push_back(file.Problem());
        return &file;
    };
    scene.sprites = spritesOf(m.spr, "[Files] spr");
    // An absent background spr leaves layerSprites null without a problem; one that is present but
    // blank is reported by spritesOf.
    const std::optional<std::string>& layers =
        request.kind == ScreenKind::Select ? m.select.bgSpr : m.versus.bgSpr;
    if (layers)
        scene.layerSprites = spritesOf(*layers, request.kind == ScreenKind::Select
                                                    ? "[SelectBGdef] spr"
                                                    : "[VersusBGdef] spr");

    for (int i = 0; i < 10; ++i) {
        if (Trimmed(m.fonts[i]).empty())
            continue;
        const FoundFile found = FindScreenFont(state.MugenPath, motifFolder, m.fonts[i]);
        const FontResult& font = resources.Font(found.path);
        if (font.ok()) {
            // The address is that of the font held in the resource cache, not of a copy. The
            // cache's std::map does not move its entries when later slots add more fonts.
            scene.fonts.fonts[i] = &font.font;
        } else {
            scene.fonts.problems[i] = font.problem;
            scene.problems.push_back("font" + std::to_string(i) + ": " + font.problem);
        }
    }

    // The source's own function wins over the cache; with neither, the portrait carries only a
    // problem text, which PictureOf passes on. The roster is dereferenced unchecked here and in
    // nameOf: their rows come from rosterCells, which stays empty without a roster.
    auto portrait = [&](std::size_t row, PortraitSize size) {
        const std::string& def = (*source.roster).chars[row].def;
        if (source.portrait)
            return source.portrait(def, size);
        if (source.portraits)
            return source.portraits->Get(state.MugenPath, def, size);
        Portrait none;
        none.problem = "no portraits are given";
        return none;
    };
    auto nameOf = [&](std::size_t row) {
        const CharRow& r = (*source.roster).chars[row];
        return r.name.empty() ? r.def : r.name;
    };

    if (source.roster)
        scene.rosterCells = RosterCells(*source.roster);
    const SelectScreen& s = m.select;
    // Negative rows or columns count as zero, so they cannot multiply into a positive size.
    // `filled` is the number of cells that have both a place and an entry: a 2 × 5 grid has 10
    // places, so 7 entries fill 7 and 12 entries fill 10.
    const long gridCells = static_cast<long>(std::max(s.rows, 0)) * std::max(s.columns, 0);
    const long filled = std::min<long>(gridCells, static_cast<long>(scene.rosterCells.size()));
    // Finds the grid cell a roster row landed in. A disabled row, a row without a character and a
    // row past the grid's end have none, and the caller then falls back to the cursor's start
    // cell.
    auto cellOfRow = [&](std::optional<std::size_t> row) -> std::optional<int> {
        if (!row)
            return std::nullopt;
        for (long k = 0; k < filled; ++k)
            if (scene.rosterCells[static_cast<std::size_t>(k)].row == *row)
                return static_cast<int>(k);
        return std::nullopt;
    };
    // Adds a name and the asked portrait sizes to cell `k`. It may run twice on one cell, small
    // first and big later: the second run keeps the name already there unless its portrait brings
    // a display name. A random or empty cell gets its kind only.
    auto fill = [&](Cell& cell, long k, bool small, bool big) {
        const RosterCell& rc = scene.rosterCells[static_cast<std::size_t>(k)];
        cell.kind = rc.kind;
        if (rc.kind != Cell::Kind::Character)
            return;
        if (cell.name.empty())
            cell.name = nameOf(rc.row);
        auto take = [&](PortraitSize size, CharacterPicture& into) {
            const Portrait got = portrait(rc.row, size);
            if (!got.displayName.empty())
                cell.name = got.displayName;
            into = PictureOf(got, scene.held);
        };
        if (small)
            take(PortraitSize::Small, cell.portrait);
        if (big)
            take(PortraitSize::Big, cell.face);
    };

    const int start[2] = {StartCell(s, 0), StartCell(s, 1)};
    std::optional<int> chosen[2] = {cellOfRow(request.p1Row), cellOfRow(request.p2Row)};
    if (request.kind == ScreenKind::Select) {
        // Every filled cell gets its kind here, including those outside the picture, which the
        // portrait loop below passes over.
        scene.cells.resize(static_cast<std::size_t>(std::max<long>(filled, 0)));
        for (long k = 0; k < filled; ++k)
            scene.cells[static_cast<std::size_t>(k)].kind =
                scene.rosterCells[static_cast<std::size_t>(k)].kind;
        // Only the cells that reach the picture get their portraits: the cost follows what
        // is shown, never the grid's size.
        const CellRange range = VisibleCells(m, request.output);
        for (long r = range.rowFirst; r <= range.rowLast; ++r)
            for (long c = range.columnFirst; c <= range.columnLast; ++c) {
                // Cells are numbered row by row: with 5 columns, row 1 and column 2 give cell 7.
                // The check against `filled` skips the unfilled end of the last row.
                const long k = r * s.columns + c;
                if (k < filled)
                    fill(scene.cells[static_cast<std::size_t>(k)], k, true, false);
            }
        for (int p = 0; p < 2; ++p) {
            // The big face is loaded for the cursor's cell even when that cell lies outside the
            // visible range.
            const int k = chosen[p].value_or(start[p]);
            if (k < filled) {
                fill(scene.cells[static_cast<std::size_t>(k)], k, false, true);
            }
        }
        // These stay empty when the request named no row that has a cell, even though the face
        // above was then taken from the start cell.
        scene.p1Cell = chosen[0];
        scene.p2Cell = chosen[1];
    } else {
        // The versus screen shows the characters under the cursors; where a cursor starts on
        // no character, the roster's first (P1) and next (P2) characters stand in.
        std::vector<long> characters;
        for (long k = 0; k < filled && characters.size() < 2; ++k)
            if (scene.rosterCells[static_cast<std::size_t>(k)].kind == Cell::Kind::Character)
                characters.push_back(k);
        Cell* out[2] = {&scene.versusP1, &scene.versusP2};
        for (int p = 0; p < 2; ++p) {
            long k = chosen[p].value_or(start[p]);
            // Only a start cell is replaced. A requested row that is a random or empty cell is
            // kept and gives a picture without a portrait.
            if (!chosen[p] && (k >= filled || scene.rosterCells[static_cast<std::size_t>(k)].kind !=
                                                  Cell::Kind::Character)) {
                // With cells random, A, empty, B the list is {1, 3}, so P1 falls back to cell 1
                // and P2 to cell 3. With a single character both get it, and with none -1 leaves
                // the versus cell at its defaults.
                k = characters.empty() ? -1
                                       : characters[std::min<std::size_t>(p, characters.size() - 1)];
            }
            if (k >= 0 && k < filled)
                fill(*out[p], k, false, true);
        }
    }
    return scene;
}

// The input holds the addresses of this scene's own motif and fonts, so the scene must not be
// moved or destroyed while the input is in use. Versus() does the same.
SelectInput Scene::Select() const {
    SelectInput in;
    in.motif = &motif;
    in.sprites = sprites;
    in.layerSprites = layerSprites;
    in.fonts = &fonts;
    in.cells = cells;
    in.p1Cell = p1Cell;
    in.p2Cell = p2Cell;
    in.title = title;
    in.output = output;
    return in;
}

VersusInput Scene::Versus() const {
    VersusInput in;
    in.motif = &motif;
    in.sprites = sprites;
    in.layerSprites = layerSprites;
    in.fonts = &fonts;
    in.p1 = versusP1;
    in.p2 = versusP2;
    in.output = output;
    return in;
}

// `kind` has to be the one the scene was built for: BuildScene fills `cells` for Select and
// versusP1 and versusP2 for Versus, and leaves the other set at its defaults.
ScreenPicture DrawScene(const Scene& scene, ScreenKind kind) {
    return kind == ScreenKind::Select ? DrawSelectScreen(scene.Select())
                                      : DrawVersusScreen(scene.Versus());
}

}  // namespace kdr::screen

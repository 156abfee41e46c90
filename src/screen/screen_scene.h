#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "portrait/portrait_cache.h"
#include "screen/screen_render.h"
#include "screen/screen_resources.h"

// The select and versus screens of the installation as the tool holds it now: the active
// motif's system.def with the unsaved edits of the motif window, the roster as the engine will
// read the saved select.def, the characters' portraits, and the screenpack's sprites and fonts.
namespace kdr {
class IniDocument;
struct AppState;
struct RosterModel;
}  // namespace kdr

namespace kdr::screen {

// Where a character's picture comes from: by default the portrait cache's Get (which reads a
// missing one at once); a window that loads portraits off its thread gives its own (the cache's
// Peek, asking for what is missing), and a portrait not there yet is drawn as its cell's
// background only.
using PortraitSource = std::function<Portrait(const std::string& def, PortraitSize size)>;

struct SceneSource {
    const AppState* state = nullptr;
    // Applies the unsaved edits to an in-memory copy of the motif's system.def, for instance
    // `[&](IniDocument& doc) { WriteSystemDefKeys(doc, ws.motif); }`; none draws the file as it is.
    std::function<void(IniDocument&)> edits;
    const RosterModel* roster = nullptr;
    PortraitCache* portraits = nullptr;  // used when `portrait` is not given
    PortraitSource portrait;
};

enum class ScreenKind { Select, Versus };

struct SceneRequest {
    ScreenKind kind = ScreenKind::Select;
    Output output;
    // The roster rows (indexes into the character table) the cursors are on, for the faces,
    // the names and the versus screen; default: the cells the cursors start on (versus: the
    // first character of the roster where that cell holds none).
    std::optional<std::size_t> p1Row, p2Row;
    std::string title = "Arcade";
};

// One cell of the grid as the engine reads the saved select.def, and the roster row it comes
// from.
struct RosterCell {
    Cell::Kind kind = Cell::Kind::Empty;
    std::size_t row = 0;
};

// The cells of the grid in order: every row that the written file holds as an entry of
// [Characters] (a disabled row is a comment there and takes no cell, nor does a row without a
// character), randomselect a random cell, a space marker or a character that cannot be loaded
// an empty one. Entries past rows × columns are kept; they are not drawn.
std::vector<RosterCell> RosterCells(const RosterModel& roster);

// The scene: what DrawSelectScreen or DrawVersusScreen is given, and everything it points to.
// Keep it alive while its input is drawn. It points into the ScreenResources it was built
// with, and stays valid until the next BuildScene with them (which may let files go, or read
// a changed one afresh): draw a scene before building the next.
struct Scene {
    MotifScreens motif;
    ScreenFonts fonts;
    SpriteLookup* sprites = nullptr;  // [Files] spr
    // The background layers' own file ([SelectBGdef] or [VersusBGdef] spr), when named.
    SpriteLookup* layerSprites = nullptr;
    std::vector<Cell> cells;  // one per grid cell the roster fills, in order
    std::vector<RosterCell> rosterCells;
    std::optional<int> p1Cell, p2Cell;  // select: the cursors' cells
    Cell versusP1, versusP2;
    std::string title;
    Output output;
    // Why a file of the screens could not be used (a sprite file, a font), once each; the
    // drawing lists what it framed in its place beside these.
    std::vector<std::string> problems;
    // The portraits the cells point to.
    std::vector<std::shared_ptr<const RgbaImage>> held;

    SelectInput Select() const;
    VersusInput Versus() const;
};

// Builds the scene. Reads system.def (with the edits applied); the
// sprite files and fonts come through `resources`, the portraits of the cells on screen and of
// the cursors' characters through the source's portraits. Throws kdr::Error when system.def
// cannot be read.
Scene BuildScene(const SceneSource& source, ScreenResources& resources,
                 const SceneRequest& request);

// Draws the scene as it was requested.
ScreenPicture DrawScene(const Scene& scene, ScreenKind kind);

// The size the game draws at: mugen.cfg [Config] GameWidth × GameHeight when it gives them,
// else the motif's localcoord when it has one, else 320 × 240.
Output GameOutput(const AppState& state, const MotifScreens& motif);

// The motif's screens as the scene reads them (system.def with the edits applied), without
// anything else; throws kdr::Error when system.def cannot be read.
MotifScreens ReadSceneMotif(const SceneSource& source);

}  // namespace kdr::screen

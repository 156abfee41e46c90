#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "portrait/rgba_image.h"
#include "screen/canvas.h"
#include "screen/fnt_font.h"
#include "screen/screen_def.h"

// The first frame of the select and versus screens, drawn as the engine draws them: in the
// motif's localcoord units, scaled to the output by the ratio of the widths (a 16:9 motif on a
// 4:3 picture covers its top; a 4:3 motif on a 16:9 picture is cut at the bottom, or, fitted,
// stands in the middle with bars at its sides). What cannot be drawn is drawn as a frame and
// listed with its reason; it never stops the picture.
namespace kdr::screen {

// A sprite of the screenpack's sprite file, as a paletted picture with its own palette.
struct ScreenSprite {
    Paletted picture;
    Palette palette{};
    // A sprite of its own colours (a PNG of 24 or 32 bits): drawn in place of the indexes.
    std::optional<RgbaImage> rgba;
};

// Where the screens take the screenpack's sprites from (its system.sff, or a background's own
// file): the sprite, or null with the reason in `problem`.
class SpriteLookup {
public:
    virtual ~SpriteLookup() = default;
    virtual const ScreenSprite* Find(SpriteRef sprite, std::string& problem) = 0;
};

// A character's portrait, decoded, with its axis and the width of the character's localcoord
// (its portraits are scaled by the motif's width over it).
struct CharacterPicture {
    const RgbaImage* image = nullptr;
    int axisX = 0, axisY = 0;
    int localWidth = 320;
    std::string problem;  // why there is no image, when there is none
    // The sprite's own size, when `image` is a reduced copy of it (0: the image's size).
    int spriteWidth = 0, spriteHeight = 0;
};

// What one cell of the grid holds, in the roster's order.
struct Cell {
    enum class Kind { Empty, Random, Character } kind = Kind::Empty;
    CharacterPicture portrait;  // 9000,0
    CharacterPicture face;      // 9000,1, for the big faces and the versus screen
    std::string name;           // displayname, else name
};

struct ScreenFonts {
    std::array<const Font*, 10> fonts{};  // [Files] font0 .. font9; null when not drawable
    std::array<std::string, 10> problems;  // why not
};

// Something drawn in its place as a frame, and why.
struct DrawProblem {
    std::string item;  // "cell.bg.spr", "p1.face", "p1.name.font", "SelectBG 1" ...
    std::string why;
    Rect area;  // output pixels; empty when the place is unknown
};

struct Output {
    int width = 320, height = 240;
    // The 1.1 rule SystemFit=1: a motif of another aspect is shrunk to fit, in the middle.
    bool fit = false;
};

struct SelectInput {
    const MotifScreens* motif = nullptr;
    SpriteLookup* sprites = nullptr;
    // The [SelectBG] layers' sprites: the file of [SelectBGdef] spr when it names one (null:
    // `sprites`).
    SpriteLookup* layerSprites = nullptr;
    const ScreenFonts* fonts = nullptr;
    std::vector<Cell> cells;  // the roster's rows in order; rows past the grid are not drawn
    // The cells under the two cursors, for the cursors, the big faces and the names (default:
    // the motif's start cells).
    std::optional<int> p1Cell, p2Cell;
    std::string title = "Arcade";
    Output output;
};

struct VersusInput {
    const MotifScreens* motif = nullptr;
    SpriteLookup* sprites = nullptr;
    SpriteLookup* layerSprites = nullptr;  // [VersusBGdef] spr's file (null: `sprites`)
    const ScreenFonts* fonts = nullptr;
    Cell p1, p2;
    Output output;
};

struct ScreenPicture {
    RgbaImage image;
    std::vector<DrawProblem> problems;
    double scale = 1;              // output pixels to a unit
    double offsetX = 0, offsetY = 0;  // where unit (0, 0) lands, in output pixels
};

// The scale and the place of the motif's units on the output (see the top of this file).
void PlaceUnits(const MotifScreens& motif, const Output& output, double& scale, double& offsetX,
                double& offsetY);

// The rows and columns of the grid whose cells (with what stands out of them by up to two
// cells) reach the output: the only cells a drawing looks at.
struct CellRange {
    long rowFirst = 0, rowLast = -1, columnFirst = 0, columnLast = -1;
};
CellRange VisibleCells(const MotifScreens& motif, const Output& output);

// The cell a cursor starts on: `pN.cursor.startcell`, the first cell when it lies outside the
// grid.
int StartCell(const SelectScreen& select, int player);

ScreenPicture DrawSelectScreen(const SelectInput& input);
ScreenPicture DrawVersusScreen(const VersusInput& input);

}  // namespace kdr::screen

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "motif/motif_model.h"
#include "motif/preview_fields.h"
#include "platform/codepage.h"
#include "roster/own_name.h"
#include "roster/roster_model.h"

namespace kdr {

// The schematic select and versus screens of the preview: a 320 by 240 screen drawn at zoom 1
// or 2 as an ordered list of boxes, and the drag step that turns a mouse movement over the
// picture into new preview field values. The mouse recognises a box by the exact colour of the
// pixel under it, so every box has its own fill and text colours.

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

namespace preview_colour {
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Gray{128, 128, 128};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb Aqua{0, 255, 255};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb LightRed{255, 183, 183};
inline constexpr Rgb Green{0, 128, 0};
inline constexpr Rgb LightGreen{0, 221, 0};
inline constexpr Rgb Navy{0, 0, 128};
inline constexpr Rgb LightBlue{128, 128, 255};
inline constexpr Rgb Maroon{128, 0, 0};
inline constexpr Rgb NameRed{255, 128, 128};
// A cell's label that is the character's own name, not one the roster gives it.
inline constexpr Rgb DimWhite{192, 192, 192};
}  // namespace preview_colour

// One drawing step, in picture pixels. A box covers left <= x < right, top <= y < bottom.
struct PreviewBox {
    enum class Shape {
        Rectangle,  // filled with `fill`, one-pixel outline inside it in `pen`
        TextBox,    // filled with `fill`, `label` from (textX, textY) in `pen`, clipped to the box
        Frame,      // one-pixel outline in `pen`
        Line,       // from (left, top) to (right, bottom) in `pen`
    };
    Shape shape = Shape::Rectangle;
    int left = 0, top = 0, right = 0, bottom = 0;
    Rgb fill;
    Rgb pen;
    std::string label;  // code-page bytes
    CodePage labelPage = CodePage::Windows1252;
    // The label is the preview's own word for a field ("Titulo", "P1 Nome"), shown in the
    // language of the interface; a cell's label is a character's name or folder and stays.
    bool ownLabel = false;
    std::string font;  // "Arial" or "Arial Narrow"
    int fontSize = 0;  // points
    int textX = 0, textY = 0;

    bool operator==(const PreviewBox&) const = default;
};

// Where the motif's units land on the picture: unit (x, y) is picture pixel
// (offsetX + x·scale, offsetY + y·scale). The picture is 320·zoom by 240·zoom pixels; a motif
// with localcoord is placed on it by the engine's rule for a 4:3 screen, the ratio of the
// widths, so a 16:9 motif covers its top. The schematic's fixed sizes (a portrait box of 120 by
// 140, a name box 100 wide) are for a screen 320 units wide and grow with the localcoord's
// width, as a 320-unit character's pictures grow on the engine's screen.
struct PreviewSpace {
    PreviewSpace() = default;
    // The 320 by 240 screen of a motif without localcoord at zoom 1 or 2.
    PreviewSpace(int zoom) : zoom(zoom), scale(zoom), width(320 * zoom), height(240 * zoom) {}
    // A motif of localcoord w by h at zoom 1 or 2.
    static PreviewSpace For(int zoom, int localWidth, int localHeight);

    int zoom = 1;
    int localWidth = 320, localHeight = 240;
    double scale = 1, offsetX = 0, offsetY = 0;
    int width = 320, height = 240;  // the picture's drawn part, in pixels

    // The picture pixel of a unit, and the units of a picture pixel.
    int X(double unitX) const;
    int Y(double unitY) const;
    // The factor of the schematic's fixed sizes: localcoord width over 320.
    double Grow() const { return localWidth / 320.0; }

    bool operator==(const PreviewSpace&) const = default;
};

struct PreviewOptions {
    bool showNames = true;   // ckShowNomes
    bool showSpaces = true;  // ckShowEspacos
    bool folders = false;    // ckPasta: cells labelled by folder, not by name
    // The code page of the roster's texts (select.def's).
    CodePage rosterPage = CodePage::Windows1252;
    // The name a cell shows for a row, as the roster's grid shows it: the roster's own name, or
    // the character's (`own`, drawn dimmed). Unset: the row's name in the roster's code page.
    std::function<ShownName(const CharRow&)> cellName = {};
};

// The select screen from the grid, portrait, title and name fields and the character table,
// appended to `out` in drawing order, the black screen first. Only the cells that reach the
// picture are laid out, so the work follows what is shown, never the grid's size. A field that is
// not a whole number throws its key's error (PreviewNumber, `file` naming system.def) with what was
// laid out before it kept in `out`; an empty field reads as its missing key.
void LayoutSelect(const MotifModel& model, const CharTable& chars, const PreviewOptions& options,
                  const PreviewSpace& space, std::vector<PreviewBox>& out,
                  const std::string& file = {});
// The versus screen from the versus fields, labels always shown.
void LayoutVersus(const MotifModel& model, const PreviewSpace& space, std::vector<PreviewBox>& out,
                  const std::string& file = {});

// The cells of a grid of `count` rows (or columns) from `pos` in steps of `step` units, `size`
// units each, that reach the picture's pixels from `from` to `to` (units): first and last,
// first > last when none. A step of 0 or less piles the cells up: the last one, on top, is
// the one shown.
void VisibleCells(double pos, double step, double size, int count, double from, double to,
                  long& first, long& last);
// The character table's rows that take the grid's cells, in order (a disabled row is a
// comment of the file, no cell).
std::vector<std::size_t> CellRows(const CharTable& chars);

enum class PreviewMode { None, Select, Versus };

// The preview's state for the whole run.
struct PreviewState {
    bool open = false;
    PreviewMode mode = PreviewMode::None;
    int zoom = 1;
    // "", "icon", "p1", "p2", "title", "p1name" or "p2name"
    std::string dragged;
    double dx = 0, dy = 0;
    // The boxes drawn over the engine's picture.
    bool boxes = true;
    // How the picture under the mouse was drawn; nothing: the 320 by 240 screen at the zoom.
    std::optional<PreviewSpace> drawn;

    PreviewSpace Space() const { return drawn ? *drawn : PreviewSpace(zoom); }
};

// One mouse movement with the left button held at picture pixel (x, y) whose colour is
// `pixel`. Without a drag in progress, the colour picks the box to drag (none for black or a
// colour of no box) and the offsets keep the grabbed point under the mouse; during a drag the
// result is the dragged item's two fields, x before y, in whole units of the motif (the picture
// as `state.Space()` placed them: one pixel at zoom 2 on a 1280-unit screen is two units). The
// player 2 name of the select screen is measured from the right edge.
std::vector<PreviewAssignment> MouseSelect(PreviewState& state, const MotifModel& model, Rgb pixel,
                                           int x, int y, const std::string& file = {});
std::vector<PreviewAssignment> MouseVersus(PreviewState& state, const MotifModel& model, Rgb pixel,
                                           int x, int y, const std::string& file = {});

}  // namespace kdr

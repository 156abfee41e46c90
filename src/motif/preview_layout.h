#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "motif/motif_model.h"
#include "motif/preview_fields.h"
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
    // The label is the preview's own word for a field ("Titulo", "P1 Nome"), shown in the
    // language of the interface; a cell's label is a character's name or folder and stays.
    bool ownLabel = false;
    std::string font;   // "Arial" or "Arial Narrow"
    int fontSize = 0;   // points
    int textX = 0, textY = 0;

    bool operator==(const PreviewBox&) const = default;
};

struct PreviewOptions {
    bool showNames = true;   // ckShowNomes
    bool showSpaces = true;  // ckShowEspacos
    bool folders = false;    // ckPasta: cells labelled by folder, not by name
};

// The select screen from the grid, portrait, title and name fields and the character table,
// appended to `out` in drawing order, the black screen first. A field that is not a whole
// number throws its key's error (PreviewNumber, `file` naming system.def) with what was laid out
// before it kept in `out`; an empty field reads as its missing key.
void LayoutSelect(const MotifModel& model, const CharTable& chars, const PreviewOptions& options,
                  int zoom, std::vector<PreviewBox>& out, const std::string& file = {});
// The versus screen from the versus fields, labels always shown.
void LayoutVersus(const MotifModel& model, int zoom, std::vector<PreviewBox>& out,
                  const std::string& file = {});

enum class PreviewMode { None, Select, Versus };

// The preview's state for the whole run.
struct PreviewState {
    bool open = false;
    PreviewMode mode = PreviewMode::None;
    int zoom = 1;
    // "", "icon", "p1", "p2", "title", "p1name" or "p2name"
    std::string dragged;
    int dx = 0, dy = 0;
};

// One mouse movement with the left button held at picture pixel (x, y) whose colour is
// `pixel`. Without a drag in progress, the colour picks the box to drag (none for black or a
// colour of no box) and the offsets keep the grabbed point under the mouse; during a drag the
// result is the dragged item's two fields, x before y, in whole preview units. The player 2
// name of the select screen is measured from the right edge.
std::vector<PreviewAssignment> MouseSelect(PreviewState& state, const MotifModel& model, Rgb pixel,
                                           int x, int y, const std::string& file = {});
std::vector<PreviewAssignment> MouseVersus(PreviewState& state, const MotifModel& model, Rgb pixel,
                                           int x, int y, const std::string& file = {});

}  // namespace kdr

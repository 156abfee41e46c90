#pragma once

#include <string>
#include <vector>

#include "motif/motif_model.h"
#include "motif/preview_layout.h"
#include "portrait/portrait.h"
#include "roster/roster_model.h"

namespace kdr {

// Where the preview draws the characters' portraits over its boxes, in picture pixels. The
// picture's top left corner is at (x, y); a flipped one (facing -1) is mirrored and ends at x,
// as the engine turns a sprite round its axis. The scales apply to the sprite's own size
// (Portrait.width and height), which a large portrait's kept picture may be smaller than.
struct PortraitDraw {
    std::size_t row = 0;  // the character table row it shows
    PortraitSize size = PortraitSize::Small;
    int x = 0, y = 0;
    double scaleX = 1, scaleY = 1;  // picture pixels per sprite pixel, the zoom included
    bool flip = false;

    bool operator==(const PortraitDraw&) const = default;
};

// The select screen: each cell that holds a character (not a random cell, a space or an empty
// row) gets its small portrait at the cell's corner plus portrait.offset, scaled by
// portrait.scale, in the roster's order over rows × columns; then the big portraits of the
// first two characters as the two faces, at the faces' positions and scales, each turned by
// its facing (player 1 faces right unless it says -1, player 2 left unless it says 1). Only
// the cells that reach the picture get theirs. The faces are taken as a 320-unit character's,
// grown by the motif's width as the engine grows them. Reads the grid fields as the box layout
// does and throws as it does.
std::vector<PortraitDraw> LayoutSelectPortraits(const MotifModel& model, const CharTable& chars,
                                                const PreviewSpace& space);
// The versus screen: the big portraits of the first two characters at p1.pos and p2.pos, with
// their scales and facings.
std::vector<PortraitDraw> LayoutVersusPortraits(const MotifModel& model, const CharTable& chars,
                                                const PreviewSpace& space);

// Whether a row names a character whose portrait the preview shows (not a random cell, a space,
// an empty row or a disabled row, which the engine does not read).
bool ShowsPortrait(const CharRow& row);

}  // namespace kdr

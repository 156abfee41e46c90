#pragma once

#include <functional>
#include <string>
#include <vector>

#include "motif/preview_layout.h"
#include "portrait/rgba_image.h"

namespace kdr {

// Something of the engine's picture that could not be drawn, where it stands (picture pixels,
// corners included; empty when its place is not known) and why.
struct PreviewProblem {
    std::string item;  // "cell.bg.spr", "p1.face", "p1.name.font", "SelectBG 1" ...
    std::string why;
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;

    bool Placed() const { return x2 >= x1 && y2 >= y1; }
};

// The screen as the engine draws it, for the preview: the motif's localcoord, and, when it
// could be drawn, its first frame at the picture's size with the place of its units on it.
struct EnginePicture {
    int localWidth = 320, localHeight = 240;
    RgbaImage image;  // empty when the screen could not be drawn at all
    double scale = 1, offsetX = 0, offsetY = 0;
    std::vector<PreviewProblem> problems;
    std::string failure;  // why there is no image, when there is none
};

// Draws one screen of the active motif, as the models hold it now, at width by height pixels.
using EngineScreens = std::function<EnginePicture(PreviewMode mode, int width, int height)>;

// Where the preview's boxes stand on a picture: the engine picture's own placing of the units
// when it has an image, else the motif's localcoord on the 320 by 240 picture at the zoom.
PreviewSpace SpaceOf(const EnginePicture& picture, int zoom);

}  // namespace kdr

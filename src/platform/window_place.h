#pragma once

#include <vector>

namespace kdr {

// A rectangle of the desktop in pixels: a screen's usable area, or a window's.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
};

// How far a window manager's frame reaches out of a window's inner area; `top` holds the
// title bar.
struct FrameExtents {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct ScreenPoint {
    int x = 0, y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// The screen that holds the largest part of `area`, the first screen when none holds any.
// `screens` is not empty.
const ScreenRect& NearestScreen(const ScreenRect& area, const std::vector<ScreenRect>& screens);

// Where a window's inner area goes so that its title bar can be grabbed with the mouse. The
// place stays as it is while one screen holds the bar's whole height and at least `grip`
// pixels of its width (all of it when narrower); otherwise the window moves the shortest way
// into the nearest screen until it does. Without a frame the bar is the window's top row.
// No screen: the place stays.
ScreenPoint ReachablePlace(const ScreenRect& inner, const FrameExtents& frame,
                           const std::vector<ScreenRect>& screens, int grip = 64);

// Where a window's inner area goes so that the whole window, frame included, lies inside the
// nearest screen; a window larger than the screen keeps its top left corner on it. No screen:
// the place stays.
ScreenPoint PlaceInside(const ScreenRect& inner, const FrameExtents& frame,
                        const std::vector<ScreenRect>& screens);

// Where a window's inner area goes so that the window, frame included, stands beside `anchor`
// (another window's outer area) on the anchor's screen: right of it where it fits there, else
// left of it, its top level with the anchor's top as far as the screen allows. Where neither
// side has the room, it lies inside the screen as near the anchor's right edge as it can.
ScreenPoint PlaceBeside(const ScreenRect& anchor, const ScreenRect& inner,
                        const FrameExtents& frame, const std::vector<ScreenRect>& screens);

// Where a saved window goes: wholly inside the nearest screen (PlaceInside) when it fits there,
// else where its title bar can be grabbed (ReachablePlace), so that a window larger than the
// screen keeps the place the user gave it.
ScreenPoint PlaceOnScreen(const ScreenRect& inner, const FrameExtents& frame,
                          const std::vector<ScreenRect>& screens);

}  // namespace kdr

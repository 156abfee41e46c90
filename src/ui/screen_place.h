#pragma once

#include <vector>

#include "platform/window_place.h"

class QWidget;

namespace kdr {

// The usable area of every screen, the primary screen first.
std::vector<ScreenRect> AvailableScreens();

// The frame the window manager gives `window` (none without a window manager). Before the
// window is shown the frame is not known yet; then borders of a few pixels and a title bar of the
// style's height are assumed, so that a place worked out at the showing already leaves room for
// them.
FrameExtents FrameOf(const QWidget& window);

// The inner area of a top-level window in screen coordinates.
ScreenRect InnerOf(const QWidget& window);

}  // namespace kdr

/*
 * Works out where a window goes on a desktop of one or more screens by plain rectangle arithmetic.
 * The placing functions grow the window's inner area by its frame, pick a screen by shared area,
 * shift the outer rectangle against that screen's edges, and add the frame's left and top again,
 * so that what they return is an inner position. With no screens they return the given position
 * first, because NearestScreen needs at least one.
 */
#include "platform/window_place.h"

#include <algorithm>

namespace kdr {

namespace {

// 0 when the ranges are apart or only touch; 0..100 and 80..200 share 20. The wide result lets
// NearestScreen multiply two of them without overflowing an int.
long long Overlap(int a0, int a1, int b0, int b1) {
    return std::max(0, std::min(a1, b1) - std::max(a0, b0));
}

ScreenRect FrameOf(const ScreenRect& inner, const FrameExtents& frame) {
    return {inner.x - frame.left, inner.y - frame.top, inner.width + frame.left + frame.right,
            inner.height + frame.top + frame.bottom};
}

// `at` moved the least so that [at, at + size) starts at `low` at the earliest and ends at
// `high` at the latest; when it cannot fit, it starts at `low`.
int Within(int at, int size, int low, int high) {
    // `low` is applied last so that it wins: for size 120 in 0..100 the min gives -20 and the max
    // brings it back to 0.
    return std::max(low, std::min(at, high - size));
}

}  // namespace

const ScreenRect& NearestScreen(const ScreenRect& area, const std::vector<ScreenRect>& screens) {
    const ScreenRect* best = &screens.front();
    long long bestArea = 0;
    for (const ScreenRect& s : screens) {
        const long long shared = Overlap(area.x, area.Right(), s.x, s.Right()) *
                                 Overlap(area.y, area.Bottom(), s.y, s.Bottom());
        // Strictly larger, so of two screens that share equally the earlier in the list wins.
        if (shared > bestArea) {
            bestArea = shared;
            best = &s;
        }
    }
    return *best;
}

ScreenPoint ReachablePlace(const ScreenRect& inner, const FrameExtents& frame,
                           const std::vector<ScreenRect>& screens, int grip) {
    if (screens.empty())
        return {inner.x, inner.y};
    const ScreenRect outer = FrameOf(inner, frame);
    const ScreenRect bar{outer.x, outer.y, outer.width, std::max(frame.top, 1)};
    const int need = std::min(grip, bar.width);
    for (const ScreenRect& s : screens) {
        if (bar.y >= s.y && bar.Bottom() <= s.Bottom() &&
            Overlap(bar.x, bar.Right(), s.x, s.Right()) >= need)
            return {inner.x, inner.y};
    }
    // Chosen by the whole window, not by the bar alone. With a screen 0..1920, a bar 300 wide and
    // `need` 64, x is then held within -236..1856.
    const ScreenRect& s = NearestScreen(outer, screens);
    // The bar may hang out sideways as long as `need` pixels of it stay on the screen.
    const int x = std::max(s.x + need - bar.width, std::min(bar.x, s.Right() - need));
    const int y = Within(bar.y, bar.height, s.y, s.Bottom());
    return {x + frame.left, y + frame.top};
}

ScreenPoint PlaceInside(const ScreenRect& inner, const FrameExtents& frame,
                        const std::vector<ScreenRect>& screens) {
    if (screens.empty())
        return {inner.x, inner.y};
    const ScreenRect outer = FrameOf(inner, frame);
    const ScreenRect& s = NearestScreen(outer, screens);
    return {Within(outer.x, outer.width, s.x, s.Right()) + frame.left,
            Within(outer.y, outer.height, s.y, s.Bottom()) + frame.top};
}

ScreenPoint PlaceOnScreen(const ScreenRect& inner, const FrameExtents& frame,
                          const std::vector<ScreenRect>& screens) {
    if (screens.empty())
        return {inner.x, inner.y};
    const ScreenRect outer = FrameOf(inner, frame);
    const ScreenRect& s = NearestScreen(outer, screens);
    // Only the sizes are compared, since PlaceInside can move the window; being too large in one
    // direction is enough for ReachablePlace.
    if (outer.width <= s.width && outer.height <= s.height)
        return PlaceInside(inner, frame, screens);
    return ReachablePlace(inner, frame, screens);
}

ScreenPoint PlaceBeside(const ScreenRect& anchor, const ScreenRect& inner,
                        const FrameExtents& frame, const std::vector<ScreenRect>& screens) {
    if (screens.empty())
        return {inner.x, inner.y};
    const ScreenRect outer = FrameOf(inner, frame);
    const ScreenRect& s = NearestScreen(anchor, screens);
    const int y = Within(anchor.y, outer.height, s.y, s.Bottom());
    int x = anchor.Right();
    // On a screen 0..1920 with the anchor at 1000..1600, a window 400 wide would end at 2000, so
    // it goes left, to x = 600.
    if (x + outer.width > s.Right()) {
        x = anchor.x - outer.width;
        if (x < s.x)
            x = Within(anchor.Right(), outer.width, s.x, s.Right());
    }
    return {x + frame.left, y + frame.top};
}

}  // namespace kdr

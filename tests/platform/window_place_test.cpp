/*
 * Checks the functions that choose a window's place, with tables of inner rectangles and expected
 * inner corners. Rectangles are left, top, width and height without the frame; only PlaceBeside's
 * anchor has its edges used as they stand. Since results are inner corners too, a frame flush with
 * the first screen's top left corner gives {1, 20}, not {0, 0}.
 */
#include "platform/window_place.h"

#include <gtest/gtest.h>

namespace kdr {
namespace {

// The frame adds 2 pixels to a width and 21 to a height: 802 x 575 inside is 804 x 596 outside.
const FrameExtents kFrame{1, 20, 1, 1};  // a window manager's frame with a 20-pixel title bar
const std::vector<ScreenRect> kOneScreen = {{0, 0, 1280, 800}};
// Two screens side by side, the right one lower and smaller.
const std::vector<ScreenRect> kTwoScreens = {{0, 0, 1280, 800}, {1280, 200, 1024, 600}};

// Sideways 64 pixels of the frame must stay on a screen, vertically the whole bar. Off the right
// side the frame starts at 1280 - 64 = 1216, so the inner left is 1217. An empty screen list
// leaves the place as it is.
TEST(WindowPlace, ReachablePlace_KeepsAGrabbableTitleBarAndBringsBackALostOne) {
    const struct {
        const char* what;
        ScreenRect inner;
        std::vector<ScreenRect> screens;
        ScreenPoint place;
    } cases[] = {
        {"bar on the screen", {100, 150, 802, 575}, kOneScreen, {100, 150}},
        {"bar at the very top", {-1, 20, 802, 575}, kOneScreen, {-1, 20}},
        {"bar partly off the left, 64 pixels left", {-737, 20, 802, 575}, kOneScreen, {-737, 20}},
        {"first start at -2, -2: bar above the screen", {-2, -2, 802, 575}, kOneScreen, {-2, 20}},
        {"bar one pixel too high", {300, 19, 802, 575}, kOneScreen, {300, 20}},
        {"crept far above", {-21, -400, 802, 575}, kOneScreen, {-21, 20}},
        {"below the screen", {50, 900, 802, 575}, kOneScreen, {50, 800}},
        {"off the right side", {1500, 100, 802, 575}, kOneScreen, {1280 - 64 + 1, 100}},
        {"off the left side", {-900, 100, 802, 575}, kOneScreen, {-804 + 64 + 1, 100}},
        {"on the second screen", {1400, 300, 802, 575}, kTwoScreens, {1400, 300}},
        {"above the second, lower screen", {1400, 100, 802, 575}, kTwoScreens, {1400, 220}},
        {"no screen known", {-50, -50, 802, 575}, {}, {-50, -50}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReachablePlace(c.inner, kFrame, c.screens), c.place) << c.what;

    // Without a frame the window's top row is what must stay on a screen.
    EXPECT_EQ(ReachablePlace({15, 25, 802, 575}, {}, kOneScreen), (ScreenPoint{15, 25}));
    EXPECT_EQ(ReachablePlace({-2, -2, 802, 575}, {}, kOneScreen), (ScreenPoint{-2, 0}));
}

// The limits count the frame: the zoomed window's inner left is 1280 - 640 - 1 = 639 and its inner
// top 800 - 480 - 1 = 319. A window too large for the screen keeps its top left corner in view.
TEST(WindowPlace, PlaceInside_PutsTheWholeFrameOnTheNearestScreen) {
    const struct {
        const char* what;
        ScreenRect inner;
        std::vector<ScreenRect> screens;
        ScreenPoint place;
    } cases[] = {
        {"inside already", {500, 300, 640, 480}, kOneScreen, {500, 300}},
        {"zoomed past the bottom and the right",
         {900, 560, 640, 480},
         kOneScreen,
         {1280 - 641, 800 - 481}},
        {"above and left", {-30, -5, 320, 240}, kOneScreen, {1, 20}},
        {"mostly on the second screen", {1900, 700, 320, 240}, kTwoScreens, {1900, 800 - 241}},
        {"larger than the screen", {100, 100, 1400, 900}, kOneScreen, {1, 20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceInside(c.inner, kFrame, c.screens), c.place) << c.what;
}

// A saved place partly off the screen comes back whole; a window larger than the screen only
// keeps its title bar within reach.
TEST(WindowPlace, PlaceOnScreen_WholeWhereItFitsElseTheTitleBarWithinReach) {
    const struct {
        const char* what;
        ScreenRect inner;
        ScreenPoint place;
    } cases[] = {
        {"inside already", {500, 300, 640, 480}, {500, 300}},
        {"80 pixels of the title bar in the corner", {1200, 780, 802, 575}, {1280 - 803, 800 - 576}},
        {"at the first start's corner", {-2, -2, 802, 575}, {1, 20}},
        {"wider than the screen", {15, 25, 1400, 500}, {15, 25}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceOnScreen(c.inner, kFrame, kOneScreen), c.place) << c.what;
}

// A tool window beside the main window covers none of its fields while the screen has room.
TEST(WindowPlace, PlaceBeside_RightElseLeftElseAsNearAsTheScreenAllows) {
    const ScreenRect preview{0, 0, 320, 240};
    const ScreenRect zoomed{0, 0, 640, 480};
    // In the second row a frame on the right would end at 1200 + 322 = 1522, past 1280, so it ends
    // at the anchor's left edge instead. In the last row neither side has room on the anchor's
    // screen, so the frame ends at that screen's right edge, 2304, over the anchor.
    const struct {
        const char* what;
        ScreenRect anchor;
        ScreenRect inner;
        ScreenPoint place;
    } cases[] = {
        {"right of it", {0, 0, 804, 600}, preview, {804 + 1, 20}},
        {"left of it, no room on the right", {700, 100, 500, 600}, preview, {700 - 322 + 1, 120}},
        {"no room on either side", {200, 300, 804, 600}, zoomed, {1280 - 642 + 1, 800 - 501 + 20}},
        {"kept on the anchor's screen", {1300, 250, 900, 500}, preview, {1280 + 1024 - 322 + 1, 270}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceBeside(c.anchor, c.inner, kFrame, kTwoScreens), c.place) << c.what;
}

}  // namespace
}  // namespace kdr

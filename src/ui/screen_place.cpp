/*
 * Turns Qt's screens and windows into the plain rectangles and frame widths of the platform types,
 * asking the native window for its frame once it is visible.
 */
#include "ui/screen_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace kdr {

namespace {

ScreenRect ToScreenRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

std::vector<ScreenRect> AvailableScreens() {
    std::vector<ScreenRect> screens;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screens.push_back(ToScreenRect(primary->availableGeometry()));
    // The primary screen is already in front, so it is skipped here; without any screen the list
    // stays empty.
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens.push_back(ToScreenRect(screen->availableGeometry()));
    }
    return screens;
}

FrameExtents FrameOf(const QWidget& window) {
    // The window system's own answer: QWidget::frameGeometry() may lag behind it.
    if (const QWindow* handle = window.windowHandle(); handle != nullptr && handle->isVisible()) {
        const QMargins frame = handle->frameMargins();
        return {frame.left(), frame.top(), frame.right(), frame.bottom()};
    }
    // With a title bar of 24 pixels the estimate is 4 left, 28 top, 4 right and 4 bottom.
    constexpr int kBorder = 4;
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {kBorder, title + kBorder, kBorder, kBorder};
}

ScreenRect InnerOf(const QWidget& window) {
    return ToScreenRect(window.geometry());
}

}  // namespace kdr

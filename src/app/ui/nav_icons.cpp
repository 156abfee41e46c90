/*
 * Paints small navigation icons with QPainter calls, so no image files are loaded. NavIcon
 * prepares a transparent square pixmap and a painter without outlines, then hands that painter to
 * the one drawing function its argument selects. Each drawing function sets its own brushes and
 * relies on the pen being off at the start.
 */
#include "app/ui/nav_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kdr {

namespace {

// The drawing functions use fixed coordinates laid out for this size, so changing it alone would
// crop the pictures or leave a margin, not scale them.
constexpr int kSize = 32;

void DrawCharacters(QPainter& p) {
    p.setBrush(QColor(0xE8, 0xB0, 0x4A));
    p.drawEllipse(QRectF(11, 3, 10, 10));
    QPainterPath body;
    body.moveTo(5, 29);
    // Both control points lie at y 15, but the curve only rises to (29 + 3*15 + 3*15 + 29) / 8 =
    // 18.5, which leaves a gap under the circle ending at y 13.
    body.cubicTo(5, 15, 27, 15, 27, 29);
    body.closeSubpath();
    p.setBrush(QColor(0xC0, 0x30, 0x30));
    p.drawPath(body);
}

void DrawStages(QPainter& p) {
    p.setBrush(QColor(0xF0, 0xC0, 0x30));
    p.drawEllipse(QRectF(20, 4, 8, 8));
    p.setBrush(QColor(0x50, 0x90, 0x50));
    p.drawPolygon(QPolygonF({QPointF(2, 28), QPointF(12, 10), QPointF(22, 28)}));
    p.setBrush(QColor(0x3A, 0x70, 0x3A));
    // Painted second, so it covers the first triangle where their bases overlap, from x 13 to 22.
    p.drawPolygon(QPolygonF({QPointF(13, 28), QPointF(21, 15), QPointF(30, 28)}));
}

void DrawConfig(QPainter& p) {
    p.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(4, 8 + i * 8), QPointF(28, 8 + i * 8));
    // Without this the knobs would get the thick grey outline of the lines.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x90, 0xE0));
    const double knobs[] = {10, 22, 15};
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(knobs[i], 8 + i * 8), 3.5, 3.5);
}

void DrawSystem(QPainter& p) {
    p.setBrush(QColor(0x30, 0x40, 0x70));
    p.drawRoundedRect(QRectF(2, 4, 28, 22), 3, 3);
    p.setBrush(QColor(0x90, 0xB0, 0xE0));
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c)
            p.drawRect(QRectF(5 + c * 6.2, 8 + r * 7, 4.5, 5));
    }
    p.setBrush(QColor(0xC8, 0xC8, 0xC8));
    p.drawRect(QRectF(12, 26, 8, 3));
}

void DrawFight(QPainter& p) {
    p.setBrush(QColor(0x60, 0x60, 0x60));
    p.drawRect(QRectF(2, 8, 12, 5));
    p.drawRect(QRectF(18, 8, 12, 5));
    p.setBrush(QColor(0xE0, 0xC0, 0x20));
    // The yellow parts go over the grey bars and start at their inner ends, so grey stays visible
    // only outside: 2 units on the left, 5 on the right.
    p.drawRect(QRectF(4, 8, 10, 5));
    p.drawRect(QRectF(18, 8, 7, 5));
    p.setBrush(QColor(0xE0, 0x40, 0x30));
    p.drawEllipse(QRectF(12, 16, 8, 8));
}

void DrawScreenpacks(QPainter& p) {
    const QColor colours[] = {QColor(0x70, 0x40, 0x90), QColor(0x90, 0x50, 0xB0),
                              QColor(0xB0, 0x70, 0xD0)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colours[i]);
        // Each sheet covers part of the one before; the last ends at x 29 and y 27, still inside
        // the pixmap.
        p.drawRoundedRect(QRectF(3 + i * 4, 3 + i * 5, 18, 14), 2, 2);
    }
}

void DrawOptions(QPainter& p) {
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 4, 4);
    p.setPen(QPen(QColor(0x20, 0xA0, 0x40), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(9, 16), QPointF(14, 22), QPointF(23, 10)}));
}

}  // namespace

QIcon NavIcon(NavPicture picture) {
    QPixmap pixmap(kSize, kSize);
    // A new pixmap has undefined contents, so it must be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    switch (picture) {
        case NavPicture::Characters:
            DrawCharacters(p);
            break;
        case NavPicture::Stages:
            DrawStages(p);
            break;
        case NavPicture::Config:
            DrawConfig(p);
            break;
        case NavPicture::System:
            DrawSystem(p);
            break;
        case NavPicture::Fight:
            DrawFight(p);
            break;
        case NavPicture::Screenpacks:
            DrawScreenpacks(p);
            break;
        case NavPicture::Options:
            DrawOptions(p);
            break;
    }
    return QIcon(pixmap);
}

}  // namespace kdr

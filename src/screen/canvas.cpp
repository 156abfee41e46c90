/*
 * Paints paletted pictures, RGBA pictures and filled rectangles into one RGBA image. Both Draw
 * overloads check their picture's size and leave the geometry to DrawScaled, which works out the
 * visible box and calls back with a canvas pixel and the picture pixel for it; the callback picks
 * the colour and Put blends it in. Put checks no bounds, so DrawScaled and Fill cut their boxes to
 * the canvas first. The canvas itself stays opaque: its alpha is 255 from the constructor on.
 */
#include "screen/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kdr::screen {

// Rectangles that do not meet give crossed corners, which Empty recognises: columns 0 to 4 and 6
// to 9 give x1 = 6, x2 = 4.
Rect Rect::Intersect(const Rect& other) const {
    return {std::max(x1, other.x1), std::max(y1, other.y1), std::min(x2, other.x2),
            std::min(y2, other.y2)};
}

// Negative sizes count as 0 and give an empty image, on which nothing is drawn.
Canvas::Canvas(int width, int height, std::array<std::uint8_t, 3> clear) {
    m_image.width = std::max(width, 0);
    m_image.height = std::max(height, 0);
    m_image.pixels.resize(static_cast<std::size_t>(m_image.width) * m_image.height * 4);
    for (std::size_t i = 0; i < m_image.pixels.size(); i += 4) {
        m_image.pixels[i] = clear[0];
        m_image.pixels[i + 1] = clear[1];
        m_image.pixels[i + 2] = clear[2];
        m_image.pixels[i + 3] = 255;
    }
}

// The pixel must lie on the canvas. The two alphas count only for AddAlpha.
void Canvas::Put(int x, int y, const std::uint8_t* rgb, Blend blend, int alphaSource,
                 int alphaDest) {
    std::uint8_t* d = &m_image.pixels[(static_cast<std::size_t>(y) * m_image.width + x) * 4];
    if (blend == Blend::Normal) {
        d[0] = rgb[0];
        d[1] = rgb[1];
        d[2] = rgb[2];
        d[3] = 255;
        return;
    }
    for (int c = 0; c < 3; ++c) {
        // Worked out as int, so that sums above 255 and differences below 0 reach the clamp
        // instead of wrapping: Sub of 200 from 50 gives -150 and is stored as 0.
        int v = rgb[c];
        switch (blend) {
        case Blend::Normal: break;
        case Blend::Add: v = d[c] + rgb[c]; break;
        case Blend::Add1: v = rgb[c] + d[c] / 2; break;
        case Blend::Sub: v = d[c] - rgb[c]; break;
        // Weights are out of 256: 200 over 100 at 128 and 128 gives 38400 / 256 = 150.
        case Blend::AddAlpha: v = (rgb[c] * alphaSource + d[c] * alphaDest) / 256; break;
        }
        d[c] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
    }
    d[3] = 255;
}

// Every output pixel whose centre lies in the picture's box takes the picture pixel under that
// centre, so a scale of 2 doubles each pixel and a scale of 0.5 keeps every second one.
template <class Source>
void Canvas::DrawScaled(int width, int height, double left, double top, const DrawStyle& style,
                        const Source& source) {
    // Keeps the divisions by the scale valid; mirroring is asked for by the flip flags, not by a
    // negative scale.
    if (width <= 0 || height <= 0 || style.scaleX <= 0 || style.scaleY <= 0)
        return;
    const double right = left + width * style.scaleX, bottom = top + height * style.scaleY;
    // The first pixel is the one whose centre is at or past the left edge, the last the one whose
    // centre is before the right. Five columns at scale 0.5 from 0 end at 2.5, which gives pixels
    // 0 and 1, showing picture columns 1 and 3.
    Rect box{static_cast<int>(std::ceil(left - 0.5)), static_cast<int>(std::ceil(top - 0.5)),
             static_cast<int>(std::ceil(right - 0.5)) - 1,
             static_cast<int>(std::ceil(bottom - 0.5)) - 1};
    // Cutting the box does not shift the picture, since the source pixels below are counted from
    // left and top, not from the box.
    box = box.Intersect({0, 0, m_image.width - 1, m_image.height - 1});
    if (style.clip)
        box = box.Intersect(*style.clip);
    if (box.Empty())
        return;
    // The picture column under each output column is the same on every line: worked out once.
    std::vector<int> columns(static_cast<std::size_t>(box.x2 - box.x1 + 1));
    for (int x = box.x1; x <= box.x2; ++x) {
        int sx = static_cast<int>(std::floor((x + 0.5 - left) / style.scaleX));
        // Rounding in the division could land just outside the picture at its edges.
        sx = std::clamp(sx, 0, width - 1);
        columns[static_cast<std::size_t>(x - box.x1)] = style.flipX ? width - 1 - sx : sx;
    }
    for (int y = box.y1; y <= box.y2; ++y) {
        int sy = static_cast<int>(std::floor((y + 0.5 - top) / style.scaleY));
        sy = std::clamp(sy, 0, height - 1);
        if (style.flipY)
            sy = height - 1 - sy;
        for (int x = box.x1; x <= box.x2; ++x)
            source(x, y, columns[static_cast<std::size_t>(x - box.x1)], sy);
    }
}

void Canvas::Draw(const Paletted& picture, const Palette& palette, double left, double top,
                  const DrawStyle& style) {
    // Too few indexes for the stated size: nothing is drawn, as the callback reads without a
    // check.
    if (picture.indexes.size() < static_cast<std::size_t>(picture.width) * picture.height)
        return;
    DrawScaled(picture.width, picture.height, left, top, style, [&](int x, int y, int sx, int sy) {
        const std::uint8_t index =
            picture.indexes[static_cast<std::size_t>(sy) * picture.width + sx];
        if (index == 0 && style.maskZero)
            return;
        Put(x, y, &palette[index * 3], style.blend, style.alphaSource, style.alphaDest);
    });
}

void Canvas::Draw(const RgbaImage& picture, double left, double top, const DrawStyle& style) {
    if (picture.pixels.size() < static_cast<std::size_t>(picture.width) * picture.height * 4)
        return;
    DrawScaled(picture.width, picture.height, left, top, style, [&](int x, int y, int sx, int sy) {
        const std::uint8_t* s =
            &picture.pixels[(static_cast<std::size_t>(sy) * picture.width + sx) * 4];
        // Fully clear pixels leave the canvas as it is; maskZero and colour 0 play no part here.
        if (s[3] == 0)
            return;
        if (s[3] == 255) {
            Put(x, y, s, style.blend, style.alphaSource, style.alphaDest);
            return;
        }
        // A half-clear pixel is mixed by its own alpha, and the style's blend and alphas are
        // ignored. The weights always add up to 256: alpha 128 gives 128 and 128.
        Put(x, y, s, Blend::AddAlpha, s[3] * 256 / 255, 256 - s[3] * 256 / 255);
    });
}

void Canvas::Fill(const Rect& rect, std::array<std::uint8_t, 3> colour, int alpha) {
    const Rect box = rect.Intersect({0, 0, m_image.width - 1, m_image.height - 1});
    // Turns 0..255 into 0..256, so that 255 becomes a full 256 and is written without mixing.
    const int a = std::clamp(alpha, 0, 255) * 256 / 255;
    for (int y = box.y1; y <= box.y2; ++y)
        for (int x = box.x1; x <= box.x2; ++x)
            Put(x, y, colour.data(), a >= 256 ? Blend::Normal : Blend::AddAlpha, a, 256 - a);
}

// The corners are painted twice, which does not show because the colour is opaque.
void Canvas::Frame(const Rect& rect, std::array<std::uint8_t, 3> colour) {
    Fill({rect.x1, rect.y1, rect.x2, rect.y1}, colour);
    Fill({rect.x1, rect.y2, rect.x2, rect.y2}, colour);
    Fill({rect.x1, rect.y1, rect.x1, rect.y2}, colour);
    Fill({rect.x2, rect.y1, rect.x2, rect.y2}, colour);
}

}  // namespace kdr::screen

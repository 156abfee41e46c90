#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "portrait/rgba_image.h"

// The picture a screen is drawn into, and the one way a paletted picture (a sprite of the
// screenpack, a glyph of a font) or a decoded RGBA picture (a character's portrait) lands on
// it. Pixel art is scaled nearest-neighbour, as the engine scales it.
namespace kdr::screen {

// A rectangle of output pixels, corners included.
struct Rect {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;

    bool Empty() const { return x2 < x1 || y2 < y1; }
    Rect Intersect(const Rect& other) const;
};

// A picture of palette indexes with the point that lands on a drawing position (its axis).
struct Paletted {
    int width = 0;
    int height = 0;
    int axisX = 0;
    int axisY = 0;
    std::vector<std::uint8_t> indexes;  // row by row from the top
};

using Palette = std::array<std::uint8_t, 768>;  // 256 × red, green, blue

// How a layer's colours meet what is already drawn (the `trans` of a background layer).
enum class Blend { Normal, Add, Add1, Sub, AddAlpha };

struct DrawStyle {
    double scaleX = 1;
    double scaleY = 1;
    bool flipX = false;
    bool flipY = false;
    // Colour 0 is left out (cells, cursors, portraits, glyphs, masked layers).
    bool maskZero = true;
    Blend blend = Blend::Normal;
    int alphaSource = 256;  // addalpha's s,d out of 256
    int alphaDest = 0;
    std::optional<Rect> clip;  // output pixels
};

class Canvas {
public:
    Canvas(int width, int height, std::array<std::uint8_t, 3> clear = {0, 0, 0});

    int Width() const { return m_image.width; }
    int Height() const { return m_image.height; }
    const RgbaImage& Image() const { return m_image; }
    RgbaImage TakeImage() { return std::move(m_image); }

    // Draws `picture` with its top-left corner at output pixel (left, top), `style.scale`
    // output pixels to one picture pixel. A flipped picture is mirrored inside the same box.
    void Draw(const Paletted& picture, const Palette& palette, double left, double top,
              const DrawStyle& style);
    // The same for a decoded picture, whose alpha decides what is drawn.
    void Draw(const RgbaImage& picture, double left, double top, const DrawStyle& style);
    // Fills a rectangle with a colour, at the given opacity out of 255.
    void Fill(const Rect& rect, std::array<std::uint8_t, 3> colour, int alpha = 255);
    // Draws the frame of a rectangle, one pixel wide.
    void Frame(const Rect& rect, std::array<std::uint8_t, 3> colour);

private:
    template <class Source>
    void DrawScaled(int width, int height, double left, double top, const DrawStyle& style,
                    const Source& source);
    void Put(int x, int y, const std::uint8_t* rgb, Blend blend, int alphaSource,
             int alphaDest);

    RgbaImage m_image;
};

}  // namespace kdr::screen

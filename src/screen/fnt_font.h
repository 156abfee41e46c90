#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/canvas.h"

// The engine's bitmap fonts. Version 1 is one `.fnt` file: a header, a PCX strip holding every
// glyph side by side, and an INI text whose [Def] gives the sizes and whose [Map] says where in
// the strip each character's glyph is. Version 2 (a `.def` beside a sprite file) gives the same
// glyphs as sprites; both end up as a `Font`.
namespace kdr::screen {

struct Font {
    int spaceWidth = 0;  // [Def] Size = w,h: the advance of a space and of a missing glyph
    int height = 0;      // the height of the glyph box, which text placement stands on
    int spacingX = 0;    // [Def] Spacing: pixels after every glyph but the last
    int spacingY = 0;
    int offsetX = 0;  // [Def] Offset, added to the pen
    int offsetY = 0;
    // One picture per byte of text (absent: the character is drawn as a space).
    std::array<std::optional<Paletted>, 256> glyphs;
    // The colour banks that the second number of a `font = n,bank,align` triple picks.
    std::vector<Palette> banks;

    const Palette& Bank(int bank) const;
};

struct FontResult {
    Font font;
    std::string problem;  // empty when the font could be read

    bool ok() const { return problem.empty(); }
};

// Reads a version 1 `.fnt` file from its bytes. Every offset and length is checked against the
// bytes given; a damaged file gives a problem, never a read outside it.
FontResult ReadFntV1(std::string_view bytes);

// A version 2 font: its `.def` ([FNT v2] fntversion = 2,00, [Def] Type, Size, Spacing, Offset,
// File) and, for a bitmap font, the sprite file that `File` names.
struct FontDefV2 {
    bool trueType = false;
    std::string file;  // as written, relative to the `.def`'s folder
    Font metrics;      // sizes only, no glyphs
};
FontDefV2 ReadFontDefV2(std::string_view text);

// Where a version 2 font takes its glyphs from: sprite 0,n of its sprite file is the glyph of
// character n, palette 0,b its bank b.
class FontSprites {
public:
    virtual ~FontSprites() = default;
    virtual std::optional<Paletted> Glyph(int code, Palette& palette) = 0;
    virtual std::optional<Palette> PaletteOf(int group, int number) = 0;
};

// The glyphs (characters 32 to 126) and banks of a bitmap version 2 font. A TrueType font is
// not drawn: it gives a problem that says so.
FontResult BuildFontV2(const FontDefV2& def, FontSprites& sprites);

// The [Def] keys and [Map] lines of a font's INI text, into `font` (the glyph pictures are cut
// from `strip`, the PCX picture of a version 1 font).
void ReadFontText(std::string_view text, const Paletted& strip, Font& font);

// Text alignment of a font triple's third number.
enum class Align { Right = -1, Centre = 0, Left = 1 };

// The width of `text` in units: the glyphs' widths and the spacing between them.
int TextWidth(const Font& font, std::string_view text);

// Draws `text` as the engine places it: `x` is where left-aligned text starts, centred text
// centres and right-aligned text ends (that column included), `y` the bottom row of the glyph
// box, both in units; `scale` output pixels to a unit. A pen position with a fraction (centred
// text of odd width) is rounded down.
void DrawText(Canvas& canvas, const Font& font, std::string_view text, double x, double y,
              int bank, Align align, double scale, const std::optional<Rect>& clip = {});

}  // namespace kdr::screen

/*
 * Reads the engine's bitmap fonts in two formats into a Font of glyphs, palette banks and
 * spacings, and measures and draws text with it. For version 1, ReadFntV1 takes a picture strip
 * and a text out of one file, ReadFontText cuts the glyphs from the strip as the text says, and
 * V1Banks derives the palettes. For version 2, ReadFontDefV2 reads the settings, and BuildFontV2
 * adds glyphs and palettes asked from a FontSprites. Trouble is reported as a text in FontResult's
 * problem. DrawText places its glyphs with the same advances that TextWidth adds up.
 */
#include "screen/fnt_font.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/text.h"
#include "portrait/sprite_codecs.h"

namespace kdr::screen {

namespace {

// Four bytes, lowest first: 80 02 00 00 (hex) is 640. The caller makes sure that they exist. The
// top byte is made unsigned before the shift, as an int would run into its sign bit from 128 on.
std::uint32_t Le32(std::string_view b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

// Returns a view into the same text, nothing is copied. The casts matter because isspace is
// undefined for negative chars, which bytes above 127 can be.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// "w,h" as two whole numbers; a missing or unreadable second one keeps its old value.
void ReadPair(std::string_view value, int& first, int& second) {
    // strtol needs a terminating zero, which a view does not promise.
    const std::string text(value);
    const char* at = text.c_str();
    char* end = nullptr;
    const long a = std::strtol(at, &end, 10);
    // An unreadable first number leaves both values as they were.
    if (end == at)
        return;
    // The limits keep later sums of widths and offsets far from the range of int.
    first = static_cast<int>(std::clamp(a, -100000L, 100000L));
    at = end;
    while (*at == ' ' || *at == '\t')
        ++at;
    // "8" sets only the first value; "8 , 12" sets both, as blanks are skipped on either side of
    // the comma.
    if (*at != ',')
        return;
    ++at;
    const long b = std::strtol(at, &end, 10);
    if (end != at)
        second = static_cast<int>(std::clamp(b, -100000L, 100000L));
}

// The words are views into the line and never empty, so callers may read a word's first character
// unchecked.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at])))
            ++at;
        if (at > start)
            out.push_back(line.substr(start, at - start));
    }
    return out;
}

// The character a [Map] token names: its first byte, or `0xHH` for bytes such as ";" and "["
// that cannot stand there themselves.
int MapCharacter(std::string_view token) {
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        const std::string hex(token.substr(2));
        char* end = nullptr;
        const long v = std::strtol(hex.c_str(), &end, 16);
        // 0x3B gives 59, the semicolon. If the rest is no hex number up to 255, the word counts as
        // plain text and names its first character, "0".
        if (*end == '\0' && v >= 0 && v <= 255)
            return static_cast<int>(v);
    }
    return static_cast<unsigned char>(token[0]);
}

// Accepts a word only if all of it is a number from 0 to 100000; "12a" gives nothing, and the
// caller then uses its default.
std::optional<int> Number(std::string_view token) {
    const std::string text(token);
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || v < 0 || v > 100000)
        return std::nullopt;
    return static_cast<int>(v);
}

// Copies the given columns of the strip over its full height into a glyph with its axis at 0, 0. A
// negative width gives an empty glyph.
Paletted Cut(const Paletted& strip, int start, int width) {
    Paletted glyph;
    glyph.width = std::max(width, 0);
    glyph.height = strip.height;
    // Starts as colour 0, which is not drawn when masked. From a strip 100 wide, 8 columns from 96
    // on get four copied and four clear ones.
    glyph.indexes.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            const int sx = start + x;  // columns past the strip's edge stay clear
            if (sx >= 0 && sx < strip.width)
                glyph.indexes[static_cast<std::size_t>(y) * glyph.width + x] =
                    strip.indexes[static_cast<std::size_t>(y) * strip.width + sx];
        }
    return glyph;
}

// A version 1 font's banks: c colours a bank (Colors rounded up to a multiple of 16); bank b
// puts the c colours ending c·b below the palette's top into the palette's top c entries.
std::vector<Palette> V1Banks(const Palette& palette, int colors) {
    // 20 colours round up to 32 and give 255 / 32 = 7 banks; 255 would round up to 256, is held at
    // 255 and gives a single bank.
    const int c = std::clamp((std::max(colors, 1) + 15) / 16 * 16, 16, 255);
    const int count = std::max(255 / c, 1);
    // Each bank starts as the whole palette, so entries below the top c stay the same in all of
    // them.
    std::vector<Palette> banks(count, palette);
    for (int b = 0; b < count; ++b)
        for (int i = 0; i < c; ++i) {
            // With c = 16, bank 1 copies entries 224..239 to 240..255, and bank 0 copies the top
            // 16 onto themselves. The source is the untouched palette, so no bank depends on
            // another.
            const int to = 256 - c + i, from = 256 - c * (b + 1) + i;
            if (from < 0)
                continue;
            std::copy_n(&palette[from * 3], 3, &banks[b][to * 3]);
        }
    return banks;
}

}  // namespace

// A bank number out of range falls back to bank 0, and a font without banks gives an all-zero
// palette. That one is static, so the returned reference stays valid.
const Palette& Font::Bank(int bank) const {
    static const Palette none{};
    if (banks.empty())
        return none;
    return bank >= 0 && bank < static_cast<int>(banks.size()) ? banks[bank] : banks[0];
}

// Goes through the lines once, in order, keeping the current section. A [Map] line without a width
// takes spaceWidth as it is at that moment, so [Def] has to come before [Map] for its Size to
// count.
void ReadFontText(std::string_view text, const Paletted& strip, Font& font) {
    enum class Section { None, Def, Map } section = Section::None;
    int nextStart = 0;
    bool sized = false;
    std::vector<std::string_view> lines;
    // The <= lets the text's end yield one last, possibly empty line, after which at passes the
    // size and the loop stops. A CR LF pair gives an extra empty line, skipped below.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    for (std::string_view raw : lines) {
        std::string_view line = Trim(raw);
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            // Without a closing bracket the rest of the line is the name.
            const std::string_view name =
                Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            section = EqualsNoCase(name, "Def")   ? Section::Def
                      : EqualsNoCase(name, "Map") ? Section::Map
                                                  : Section::None;
            continue;
        }
        if (section == Section::Def) {
            // In [Def] a semicolon ends the line anywhere; in [Map] it starts a comment only at
            // the start of a later word.
            line = Trim(line.substr(0, line.find(';')));
            const std::size_t eq = line.find('=');
            if (eq == std::string_view::npos)
                continue;
            const std::string_view key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
            if (EqualsNoCase(key, "Size")) {
                ReadPair(value, font.spaceWidth, font.height);
                sized = true;
            } else if (EqualsNoCase(key, "Spacing")) {
                ReadPair(value, font.spacingX, font.spacingY);
            } else if (EqualsNoCase(key, "Offset")) {
                ReadPair(value, font.offsetX, font.offsetY);
            }
        } else if (section == Section::Map) {
            std::vector<std::string_view> tokens = Tokens(line);
            // There is a first word, since the trimmed line is not empty.
            const int character = MapCharacter(tokens[0]);
            std::optional<int> start, width;
            if (tokens.size() > 1 && tokens[1][0] != ';')
                start = Number(tokens[1]);
            // A width is only read after a readable start, because the columns are positional.
            if (start && tokens.size() > 2 && tokens[2][0] != ';')
                width = Number(tokens[2]);
            // A glyph without a start follows the one before. With spaceWidth 8, "A 0 7" and then
            // "B" give B the columns from 7 on, 8 wide, and the next would start at 15.
            const int s = start.value_or(nextStart);
            const int w = width.value_or(font.spaceWidth);
            // A character listed twice keeps its last entry.
            font.glyphs[character] = Cut(strip, s, w);
            nextStart = s + w;
        }
    }
    // Without a Size line the font is as tall as its strip.
    if (!sized)
        font.height = strip.height;
}

// Checks the header, then the ranges, then the picture, and only then reads the text, since the
// glyphs are cut from the decoded strip. The first failure ends the reading with its reason.
FontResult ReadFntV1(std::string_view bytes) {
    FontResult result;
    auto fail = [&](const char* why) {
        result.problem = why;
        return result;
    };
    // The length 12 is given so that the zero byte belongs to the comparison. The 64 bytes also
    // cover the four numbers read next, which end at byte 32.
    if (bytes.size() < 64 || bytes.substr(0, 12) != std::string_view("ElecbyteFnt\0", 12))
        return fail("not a font file of the engine (version 1)");
    const std::uint64_t pcxAt = Le32(bytes, 16), pcxSize = Le32(bytes, 20),
                        textAt = Le32(bytes, 24), textSize = Le32(bytes, 28);
    // The start is checked first, so the subtraction cannot wrap. In a file of 1000 bytes, a block
    // of 200 at 900 is refused because only 100 are left.
    if (pcxAt > bytes.size() || pcxSize > bytes.size() - pcxAt || textAt > bytes.size() ||
        textSize > bytes.size() - textAt)
        return fail("the font file is cut short");
    // The strip's palette is the block's last 768 bytes, after a 12 that marks it.
    if (pcxSize < 128 + 769)
        return fail("the font's picture has no palette");
    const std::string_view pcx = bytes.substr(pcxAt, pcxSize);
    Paletted strip;
    std::string error;
    const auto* data = reinterpret_cast<const std::uint8_t*>(pcx.data());
    // The decoder gets the block without its last 768 bytes, the palette, which is copied
    // separately below.
    if (!sprite::DecodePcx(std::span(data, pcx.size() - 768), strip.width, strip.height,
                           strip.indexes, error))
        return fail("the font's picture cannot be read");
    Palette palette{};
    std::copy_n(data + pcx.size() - 768, 768, palette.begin());

    Font& font = result.font;
    const std::string_view text = bytes.substr(textAt, textSize);
    ReadFontText(text, strip, font);
    // The text is searched a second time, as ReadFontText passes over Colors. Without a readable
    // value 255 stays, which gives one bank. The first Colors line counts, whatever its section.
    int colors = 255;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = Trim(text.substr(at, end - at));
        line = Trim(line.substr(0, line.find(';')));
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos && EqualsNoCase(Trim(line.substr(0, eq)), "Colors")) {
            int unused = 0;
            ReadPair(Trim(line.substr(eq + 1)), colors, unused);
            break;
        }
        at = end + 1;
    }
    font.banks = V1Banks(palette, colors);
    return result;
}

// Collects the [Def] settings and leaves loading the named file to the caller. Unknown keys are
// passed over, and a repeated key keeps its last readable value.
FontDefV2 ReadFontDefV2(std::string_view text) {
    FontDefV2 def;
    bool inDef = false;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = Trim(text.substr(at, end - at));
        // Moved on before the checks below, as each continue would otherwise read the same line
        // forever.
        at = end + 1;
        line = Trim(line.substr(0, line.find(';')));
        if (line.empty())
            continue;
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            inDef = EqualsNoCase(
                Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1)),
                "Def");
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inDef || eq == std::string_view::npos)
            continue;
        const std::string_view key = Trim(line.substr(0, eq));
        std::string_view value = Trim(line.substr(eq + 1));
        // The size check keeps a lone quote mark from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (EqualsNoCase(key, "Type"))
            def.trueType = EqualsNoCase(value, "truetype");
        else if (EqualsNoCase(key, "File"))
            def.file = std::string(value);
        else if (EqualsNoCase(key, "Size"))
            ReadPair(value, def.metrics.spaceWidth, def.metrics.height);
        else if (EqualsNoCase(key, "Spacing"))
            ReadPair(value, def.metrics.spacingX, def.metrics.spacingY);
        else if (EqualsNoCase(key, "Offset"))
            ReadPair(value, def.metrics.offsetX, def.metrics.offsetY);
    }
    return def;
}

FontResult BuildFontV2(const FontDefV2& def, FontSprites& sprites) {
    FontResult result;
    if (def.trueType) {
        result.problem = "TrueType fonts are not drawn";
        return result;
    }
    Font& font = result.font;
    // The metrics are a Font themselves and replace the whole font, so this has to come before
    // glyphs and banks are added.
    font = def.metrics;
    std::optional<Palette> first;
    // Printable ASCII only; characters without a glyph advance by spaceWidth when drawn.
    for (int code = 32; code <= 126; ++code) {
        Palette own{};
        if (std::optional<Paletted> glyph = sprites.Glyph(code, own)) {
            font.glyphs[code] = std::move(*glyph);
            // Keeps the palette of the lowest code that has a glyph, as the stand-by for absent
            // banks.
            if (!first)
                first = own;
        }
    }
    // Bank b is palette 0,b; a bank the file lacks shows the first glyph's own palette.
    const Palette fallback = first.value_or(Palette{});
    std::vector<std::optional<Palette>> found;
    // Stops at two absent banks in a row, but not before bank 8. With banks 0 to 3 present, 4 to 7
    // are still asked for, and the search ends at 8.
    for (int b = 0; b < 256; ++b) {
        found.push_back(sprites.PaletteOf(0, b));
        if (!found.back() && b >= 8 && !found[b - 1])
            break;  // banks are numbered from 0 without long gaps
    }
    // Drops only the absent banks at the end; those in between are filled with the fallback, so
    // that a bank's number stays its index.
    while (!found.empty() && !found.back())
        found.pop_back();
    for (const auto& palette : found)
        font.banks.push_back(palette.value_or(fallback));
    // Guarantees one bank, so Font::Bank has an entry to fall back on.
    if (font.banks.empty())
        font.banks.push_back(fallback);
    // The metrics and banks are still returned along with the problem.
    if (!first)
        result.problem = "the font's sprite file has no glyphs";
    return result;
}

// Width in unscaled font pixels, with the spacing between characters but not after the last:
// widths 7 and 8 with spacing 1 give 16.
int TextWidth(const Font& font, std::string_view text) {
    int width = 0;
    for (const char ch : text) {
        const auto& glyph = font.glyphs[static_cast<unsigned char>(ch)];
        width += glyph ? glyph->width : font.spaceWidth;
    }
    // For an empty text size() - 1 would wrap around.
    if (!text.empty())
        width += font.spacingX * static_cast<int>(text.size() - 1);
    return width;
}

// Positions are worked out in unscaled pixels and multiplied by scale only when drawing, so x and
// y are unscaled too, while clip is in output pixels.
void DrawText(Canvas& canvas, const Font& font, std::string_view text, double x, double y,
              int bank, Align align, double scale, const std::optional<Rect>& clip) {
    const int width = TextWidth(font, text);
    double pen = x + font.offsetX;
    // With x = 100 and a width of 16, centred text starts at 92; right-aligned text starts at 85,
    // so that its last column falls on 100.
    if (align == Align::Centre)
        pen -= width / 2.0;
    else if (align == Align::Right)
        pen -= width - 1;
    // An odd width halves to a fraction; rounding down before scaling puts the glyphs on whole
    // font pixels.
    pen = std::floor(pen);
    // y is the bottom row: at y = 50 with height 8 and no offset, the rows run from 43 to 50.
    const double top = y + font.offsetY - font.height + 1;
    const Palette& palette = font.Bank(bank);
    // The defaults keep colour 0 undrawn, so what lies behind the letters stays visible.
    DrawStyle style;
    style.scaleX = style.scaleY = scale;
    style.clip = clip;
    for (const char ch : text) {
        const auto& glyph = font.glyphs[static_cast<unsigned char>(ch)];
        if (glyph) {
            // The axis is in glyph pixels and is therefore subtracted before scaling.
            canvas.Draw(*glyph, palette, (pen - glyph->axisX) * scale, (top - glyph->axisY) * scale,
                        style);
            pen += glyph->width + font.spacingX;
        } else {
            pen += font.spaceWidth + font.spacingX;
        }
    }
}

}  // namespace kdr::screen

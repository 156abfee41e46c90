/*
 * Paints its pictures as palette indexes in memory and packs them into complete sprite and font
 * files. Small painters each return a Picture. SystemSprites gathers those under one shared
 * palette for sprite_writer::WriteSffV1, while PixelFont lays the glyph table out as a strip, with
 * a text map of it, for font_writer::WriteFntV1. The painters and the palette code are tied
 * together only by index numbers, so a range changed in one must change in the other.
 * SampleArtFiles calls both builders and pairs each result with a relative path; nothing is
 * written to disk here.
 */
#include "bench/screenpack_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "bench/font_writer.h"
#include "bench/sprite_writer.h"

namespace kdr::screenpack_art {

namespace {

using sprite_writer::Palette;
using sprite_writer::Picture;

// 5 × 7 glyphs, one text of 35 cells each ('#' drawn), in the order of kGlyphOrder.
constexpr std::string_view kGlyphOrder = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,:!?-'()/%+&";

// The glyphs proper: each row of five cells, seven rows a glyph.
constexpr const char* kFont[] = {
    // A        B        C        D        E        F        G
    ".###.", "####.", ".###.", "####.", "#####", "#####", ".###.",
    "#...#", "#...#", "#...#", "#...#", "#....", "#....", "#...#",
    "#...#", "#...#", "#....", "#...#", "#....", "#....", "#....",
    "#####", "####.", "#....", "#...#", "####.", "####.", "#.###",
    "#...#", "#...#", "#....", "#...#", "#....", "#....", "#...#",
    "#...#", "#...#", "#...#", "#...#", "#....", "#....", "#...#",
    "#...#", "####.", ".###.", "####.", "#####", "#....", ".###.",
    // H        I        J        K        L        M        N
    "#...#", ".###.", "..###", "#...#", "#....", "#...#", "#...#",
    "#...#", "..#..", "...#.", "#..#.", "#....", "##.##", "##..#",
    "#...#", "..#..", "...#.", "#.#..", "#....", "#.#.#", "#.#.#",
    "#####", "..#..", "...#.", "##...", "#....", "#.#.#", "#..##",
    "#...#", "..#..", "...#.", "#.#..", "#....", "#...#", "#...#",
    "#...#", "..#..", "#..#.", "#..#.", "#....", "#...#", "#...#",
    "#...#", ".###.", ".##..", "#...#", "#####", "#...#", "#...#",
    // O        P        Q        R        S        T        U
    ".###.", "####.", ".###.", "####.", ".####", "#####", "#...#",
    "#...#", "#...#", "#...#", "#...#", "#....", "..#..", "#...#",
    "#...#", "#...#", "#...#", "#...#", "#....", "..#..", "#...#",
    "#...#", "####.", "#...#", "####.", ".###.", "..#..", "#...#",
    "#...#", "#....", "#.#.#", "#.#..", "....#", "..#..", "#...#",
    "#...#", "#....", "#..#.", "#..#.", "....#", "..#..", "#...#",
    ".###.", "#....", ".##.#", "#...#", "####.", "..#..", ".###.",
    // V        W        X        Y        Z        0        1
    "#...#", "#...#", "#...#", "#...#", "#####", ".###.", "..#..",
    "#...#", "#...#", "#...#", "#...#", "....#", "#...#", ".##..",
    "#...#", "#...#", ".#.#.", ".#.#.", "...#.", "#..##", "..#..",
    "#...#", "#.#.#", "..#..", "..#..", "..#..", "#.#.#", "..#..",
    "#...#", "#.#.#", ".#.#.", "..#..", ".#...", "##..#", "..#..",
    ".#.#.", "##.##", "#...#", "..#..", "#....", "#...#", "..#..",
    "..#..", "#...#", "#...#", "..#..", "#####", ".###.", ".###.",
    // 2        3        4        5        6        7        8
    ".###.", ".###.", "...#.", "#####", ".###.", "#####", ".###.",
    "#...#", "#...#", "..##.", "#....", "#....", "....#", "#...#",
    "....#", "....#", ".#.#.", "####.", "#....", "...#.", "#...#",
    "...#.", "..##.", "#..#.", "....#", "####.", "..#..", ".###.",
    "..#..", "....#", "#####", "....#", "#...#", ".#...", "#...#",
    ".#...", "#...#", "...#.", "#...#", "#...#", ".#...", "#...#",
    "#####", ".###.", "...#.", ".###.", ".###.", ".#...", ".###.",
    // 9        .        ,        :        !        ?        -
    ".###.", ".....", ".....", ".....", "..#..", ".###.", ".....",
    "#...#", ".....", ".....", "..#..", "..#..", "#...#", ".....",
    "#...#", ".....", ".....", ".....", "..#..", "....#", ".....",
    ".####", ".....", ".....", ".....", "..#..", "...#.", ".###.",
    "....#", ".....", ".....", ".....", "..#..", "..#..", ".....",
    "....#", ".....", "..#..", "..#..", ".....", ".....", ".....",
    ".###.", "..#..", ".#...", ".....", "..#..", "..#..", ".....",
    // '        (        )        /        %        +        &
    "..#..", "...#.", ".#...", "....#", "##..#", ".....", ".##..",
    "..#..", "..#..", "..#..", "...#.", "##.#.", "..#..", "#..#.",
    ".....", ".#...", "...#.", "...#.", "...#.", "..#..", ".##..",
    ".....", ".#...", "...#.", "..#..", "..#..", "#####", ".#...",
    ".....", ".#...", "...#.", ".#...", ".#...", "..#..", "#.#.#",
    ".....", "..#..", "..#..", ".#...", "#.##.", "..#..", "#..#.",
    ".....", "...#.", ".#...", "#....", "#..##", ".....", ".##.#",
};
// The 49 glyphs fill seven blocks of seven. A line of the table runs across a whole block, so two
// rows of the same glyph lie kPerBlock strings apart.
constexpr int kPerBlock = 7;  // glyphs side by side in a block of kFont

// Takes x in 0..4 and y in 0..6 and does no range check. For '?', glyph 40, block and column are
// both 5, so its top row is kFont[(35 + 0) * 7 + 5], entry 250.
bool GlyphCell(std::size_t glyph, int x, int y) {
    const std::size_t block = glyph / kPerBlock, column = glyph % kPerBlock;
    return kFont[(block * 7 + y) * kPerBlock + column][x] == '#';
}

// Each entry is an index from 0 to 255 and then its red, green and blue. Indexes not listed stay
// black because p starts zeroed; SystemSprites fills its colour ramps in afterwards.
Palette Colours(std::initializer_list<std::array<int, 4>> entries) {
    Palette p{};
    for (const auto& [index, r, g, b] : entries) {
        p[index * 3] = static_cast<std::uint8_t>(r);
        p[index * 3 + 1] = static_cast<std::uint8_t>(g);
        p[index * 3 + 2] = static_cast<std::uint8_t>(b);
    }
    return p;
}

// Index 0 is the background that Cursor leaves inside its ring and RandomIcon leaves outside its
// disc.
Picture Blank(int w, int h) {
    return {w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, 0)};
}

// Cells outside the picture are dropped silently, so a painter may run over an edge without
// touching memory beyond the vector.
void Set(Picture& p, int x, int y, std::uint8_t index) {
    if (x >= 0 && y >= 0 && x < p.width && y < p.height)
        p.indexes[static_cast<std::size_t>(y) * p.width + x] = index;
}

// A framed square: an outer edge, an inner edge, a fill that darkens downwards.
Picture Frame(int size, std::uint8_t edge, std::uint8_t inner, std::uint8_t fillTop) {
    Picture p = Blank(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The distance to the nearest side: 0 on the outermost ring, 1 on the ring inside it.
            const int d = std::min({x, y, size - 1 - x, size - 1 - y});
            // The term y * 4 / size runs from 0 to 3, so the fill takes four consecutive indexes.
            // With size 27 and fillTop 8, row 2 gives 8 and row 24 gives 8 + 96 / 27 = 11.
            Set(p, x, y, d == 0 ? edge : d == 1 ? inner : static_cast<std::uint8_t>(fillTop + y * 4 / size));
        }
    return p;
}

// A cursor: a frame two pixels thick with corners cut, hollow inside.
Picture Cursor(int size, std::uint8_t colour, std::uint8_t shade) {
    Picture p = Blank(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int d = std::min({x, y, size - 1 - x, size - 1 - y});
            // True in the four 2 × 2 corner blocks; at size 29 these are the crossings of columns
            // and rows 0, 1, 27 and 28.
            const bool corner = (x < 2 || x > size - 3) && (y < 2 || y > size - 3);
            if (d < 2 && !corner)
                Set(p, x, y, d == 0 ? colour : shade);
        }
    return p;
}

// The random icon: a question mark of the pixel font, three times as large, on a disc.
Picture RandomIcon(int size, std::uint8_t disc, std::uint8_t mark) {
    Picture p = Blank(size, size);
    // For size 25 the centre is 12.0 and the radius below is 11.5, which keeps the disc inside the
    // picture.
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(x - c, y - c) <= size / 2.0 - 1)
                Set(p, x, y, disc);
    // The '?' has to stay in kGlyphOrder: without it find returns npos, and GlyphCell would index
    // far outside kFont.
    const std::size_t q = kGlyphOrder.find('?');
    // At size 25 the mark is 15 × 21 and starts at (5, 2). Dividing x and y by scale in the loop
    // turns each glyph cell into a 3 × 3 block.
    const int scale = 3, left = (size - 5 * scale) / 2, top = (size - 7 * scale) / 2;
    for (int y = 0; y < 7 * scale; ++y)
        for (int x = 0; x < 5 * scale; ++x)
            if (GlyphCell(q, x / scale, y / scale))
                Set(p, left + x, top + y, mark);
    return p;
}

// A backdrop of 320 × 240: a sky that darkens upwards, and waves.
Picture Backdrop(int look) {
    Picture p = Blank(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            // The two sines together move the water line by at most 4.2 rows around row 150. The
            // look shifts the phase of the slower one only, so the two looks get different waves.
            const double wave = std::sin(x / 17.0 + look) * 3 + std::sin(x / 5.0) * 1.2;
            // One index for every 15 rows: row 0 gives 32 and row 239 would give 47, so the sky
            // cannot run into the sea's indexes.
            std::uint8_t index = static_cast<std::uint8_t>(32 + y * 16 / 240);
            // Depth adds 0 to 5 and the stripes add 1, so the highest index is 48 + 1 + 5 = 54. A
            // crest just above row 150 makes the dividend negative, but -24 / 90 truncates to 0,
            // so the index never drops below 48. The x / 9 term makes the stripes slant.
            if (y > 150 + wave)
                index = static_cast<std::uint8_t>(48 + ((y + x / 9) % 11 < 2 ? 1 : 0) + (y - 150) * 6 / 90);
            Set(p, x, y, index);
        }
    return p;
}

}  // namespace

// Any non-zero look selects the night colours, while Backdrop uses the number itself as a phase.
// The palette is finished first, then 14 sprites are queued in file order.
std::string SystemSprites(int look) {
    // Indexes: 1..7 the frames and cursors, 8..11 the cell fill, 32..47 the sky, 48..55 the sea.
    const bool night = look != 0;
    Palette pal = Colours({
        {1, night ? 150 : 196, night ? 120 : 160, night ? 210 : 80},   // brass or lilac edge
        {2, 20, 24, 40},                                               // inner edge
        {3, 255, 240, 80},                                             // P1 cursor
        {4, 160, 120, 20},
        {5, 90, 200, 255},                                             // P2 cursor
        {6, 20, 90, 160},
        {7, 250, 250, 250},                                            // the random mark
    });
    // Frame adds 0 to 3 to a fillTop of 8, so these four entries are the whole cell fill.
    for (int i = 0; i < 4; ++i) {
        pal[(8 + i) * 3] = static_cast<std::uint8_t>((night ? 40 : 20) + i * 6);
        pal[(8 + i) * 3 + 1] = static_cast<std::uint8_t>((night ? 20 : 40) + i * 6);
        pal[(8 + i) * 3 + 2] = static_cast<std::uint8_t>((night ? 60 : 70) + i * 8);
    }
    // Brightness rises with i, and so towards the horizon. The largest value is 90 + 15 * 9 = 225;
    // a steeper ramp must still end by 255, or the cast wraps.
    for (int i = 0; i < 16; ++i) {
        pal[(32 + i) * 3] = static_cast<std::uint8_t>(night ? 10 + i * 3 : 20 + i * 8);
        pal[(32 + i) * 3 + 1] = static_cast<std::uint8_t>(night ? 5 + i * 2 : 40 + i * 8);
        pal[(32 + i) * 3 + 2] = static_cast<std::uint8_t>(night ? 40 + i * 5 : 90 + i * 9);
    }
    // By day each channel falls with depth, and the lowest ends at 30 - 7 * 3 = 9, so no value
    // turns negative before the cast.
    for (int i = 0; i < 8; ++i) {
        pal[(48 + i) * 3] = static_cast<std::uint8_t>(night ? 20 - i * 2 : 30 - i * 3);
        pal[(48 + i) * 3 + 1] = static_cast<std::uint8_t>(night ? 20 + i * 2 : 70 - i * 5);
        pal[(48 + i) * 3 + 2] = static_cast<std::uint8_t>(night ? 70 - i * 5 : 120 - i * 8);
    }
    // Has to follow the loop, which also writes entry 49.
    pal[49 * 3] = pal[49 * 3 + 1] = pal[49 * 3 + 2] = night ? 120 : 200;  // foam

    std::vector<sprite_writer::V1Sprite> sprites;
    // Each sprite is handed pal as it stands at the call, so the palette must be complete before
    // the first add. WriteSffV1 leaves it out where paletteBefore is set, unless storesPalette
    // says otherwise.
    auto add = [&](int group, int image, Picture picture, bool ownPalette) {
        sprite_writer::V1Sprite s;
        s.group = group;
        s.image = image;
        s.picture = std::move(picture);
        // The engine's own system.sff shares one palette: only the first sprite carries it.
        s.paletteBefore = !ownPalette;
        s.palette = pal;
        sprites.push_back(std::move(s));
    };
    // The sprite with its own palette has to come first, as the ones after it refer back to a
    // palette already read.
    add(5, 0, Backdrop(look), true);
    add(100, 0, Backdrop(look), false);
    add(150, 0, Frame(27, 1, 2, 8), false);
    add(151, 0, RandomIcon(25, 6, 7), false);
    // Group 160 has a bright edge and a dim inner ring, 161 is dim throughout, and 170 and 171
    // repeat that with entries 5 and 6. At 29 pixels the cursors are two larger than the cell
    // frame of group 150.
    add(160, 0, Cursor(29, 3, 4), false);
    add(161, 0, Cursor(29, 4, 4), false);
    add(170, 0, Cursor(29, 5, 6), false);
    add(171, 0, Cursor(29, 6, 6), false);
    add(180, 0, Frame(20, 1, 2, 8), false);
    // In a 5 × 5 frame only cell (2, 2) counts as fill, and 2 * 4 / 5 adds 1, so the centre here
    // takes index 4.
    add(181, 0, Frame(5, 3, 3, 3), false);
    add(182, 0, Frame(5, 2, 2, 2), false);
    add(190, 0, Frame(20, 1, 2, 8), false);
    add(191, 0, Frame(5, 5, 5, 5), false);
    add(192, 0, Frame(5, 2, 2, 2), false);
    return sprite_writer::WriteSffV1(sprites);
}

// The strip, the Size line and the map are all worked out from glyphW and advance, so a change to
// either reaches all three.
std::string PixelFont(int colours, bool wide) {
    const int scale = wide ? 2 : 1;
    // One empty column follows each glyph. The narrow font steps by 6, for a strip of 6 * 49 = 294
    // columns; the wide one steps by 11, for 539. The eighth row is the blank one above the
    // glyphs, which are drawn from y + 1.
    const int glyphW = 5 * scale, advance = glyphW + 1, height = 8;
    const int count = static_cast<int>(kGlyphOrder.size());
    Picture strip = Blank(advance * count, height);
    // The glyphs use the palette's top `colours` entries, brightest at the top row, so that a
    // bank of the font colours them.
    const int c = std::max(1, std::min(colours, 255));
    // With 16 colours, row y gets 255 - 2 * y, from 255 at the top to 243 at the bottom. Dividing
    // x by scale draws each column twice in the wide font.
    for (int g = 0; g < count; ++g)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < glyphW; ++x)
                if (GlyphCell(static_cast<std::size_t>(g), x / scale, y))
                    Set(strip, g * advance + x, y + 1,
                        static_cast<std::uint8_t>(255 - std::min(c - 1, y * c / 8)));
    Palette pal{};
    // Bank b of a 16-colour font is the block ending 16·b below the top: white, red, green,
    // blue, cyan, yellow, magenta, orange, then greys.
    const std::array<std::array<int, 3>, 8> tints = {{{255, 255, 255}, {255, 90, 80}, {100, 240, 110},
                                                      {110, 150, 255}, {90, 230, 240}, {255, 230, 70},
                                                      {240, 100, 230}, {255, 160, 60}}};
    // Rounds up to a multiple of 16: 16 stays 16, 17 becomes 32, and 255 becomes 256, which leaves
    // room for a single bank.
    const int block = (c + 15) / 16 * 16;
    for (int b = 0; block * (b + 1) <= 256; ++b) {
        // Held at the last of the eight tints, so in a 16-colour font banks 7 to 15 share it.
        const auto tint = tints[std::min<std::size_t>(static_cast<std::size_t>(b), tints.size() - 1)];
        for (int i = 0; i < block; ++i) {
            const int index = 256 - block * (b + 1) + i;
            // Climbs from 150 at the bottom of a bank to 255 at its top. Index 243 of bank 0 has i
            // = 3 and a light of 150 + 315 / 15 = 171.
            const int light = 150 + 105 * i / std::max(block - 1, 1);
            for (int k = 0; k < 3; ++k)
                pal[index * 3 + k] = static_cast<std::uint8_t>(tint[k] * light / 255);
        }
    }
    // Colors states the clamped c, not the caller's number, so that it agrees with the indexes
    // drawn above.
    std::string text = "[Def]\r\nType = Variable\r\nSize = " + std::to_string(glyphW) + "," +
                       std::to_string(height) + "\r\nSpacing = 1,0\r\nColors = " +
                       std::to_string(c) + "\r\nOffset = 0,0\r\n\r\n[Map]\r\n";
    for (int g = 0; g < count; ++g) {
        const char ch = kGlyphOrder[static_cast<std::size_t>(g)];
        const std::string start = std::to_string(g * advance), width = std::to_string(glyphW);
        text += (ch == ';' || ch == '[' ? "0x" : std::string(1, ch)) + " " + start + " " + width + "\r\n";
        // The small letter points at the capital's columns, so no second glyph is drawn: in the
        // narrow font both 'B' and 'b' map to column 6, width 5.
        if (ch >= 'A' && ch <= 'Z')
            text += std::string(1, static_cast<char>(ch - 'A' + 'a')) + " " + start + " " + width + "\r\n";
    }
    return font_writer::WriteFntV1(strip, pal, text);
}

}  // namespace kdr::screenpack_art

#include "bench/sample_art.h"

namespace kdr::screenpack_art {

// Builds 18 files afresh on each call, as pairs of path and contents. The fonts differ only in the
// wide flag, so the 14 narrow ones hold identical bytes under separate names, as do the two title
// fonts.
std::vector<std::pair<std::string, std::string>> SampleArtFiles() {
    std::vector<std::pair<std::string, std::string>> files = {
        {"data/system.sff", SystemSprites(0)},
        {"data/nightfall/system.sff", SystemSprites(1)},
    };
    for (const char* name : {"hl-combo", "hl-credits", "hl-digits", "hl-menu", "hl-name", "hl-round",
                             "hl-small", "hl-stage", "hl-team", "hl-win", "nf-digits", "nf-menu",
                             "nf-name", "nf-small"})
        files.emplace_back(std::string("font/") + name + ".fnt", PixelFont(16, false));
    for (const char* name : {"hl-title", "nf-title"})
        files.emplace_back(std::string("font/") + name + ".fnt", PixelFont(16, true));
    return files;
}

}  // namespace kdr::screenpack_art

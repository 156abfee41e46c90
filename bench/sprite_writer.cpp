/*
 * Encodes indexed pictures as PCX, RLE8, RLE5, LZ5 or PNG and packs them with palettes into
 * version 1 and version 2 sprite files, returned as byte strings. WriteSffV1 chains each sprite's
 * header and data in turn, while WriteSffV2 collects nodes and data in separate blocks and fills
 * in the header's offsets once the sizes are known. DrawFace and FacePalette share one numbering
 * of colours, which PortraitSpriteFile relies on when it joins them. V2ByHand, V2Node and
 * V2PaletteNode go round the encoders and set header and node fields to whatever the caller asks.
 */
#include "bench/sprite_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace kdr::sprite_writer {

namespace {

// Only the low eight bits are kept, which is why the wider writers can pass a shifted value
// without masking it.
void Put8(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
}
void Put16(std::string& s, unsigned v) {
    Put8(s, v);
    Put8(s, v >> 8);
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
// High byte first, as PNG and zlib need; the sprite files' own numbers go through Put16 and Put32,
// low byte first.
void PutBe32(std::string& s, std::uint32_t v) {
    Put8(s, v >> 24);
    Put8(s, v >> 16);
    Put8(s, v >> 8);
    Put8(s, v);
}
// Overwrites in place, so the four bytes must already exist. Header sizes the string to 512 before
// the writers call this.
void Set32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string Header(int major) {
    std::string h("ElecbyteSpr", 11);
    // Fields that a writer doesn't set read as 0, and the appended data begins at byte 512, the
    // offset the writers record.
    h.resize(512, '\0');
    h[12] = 0;
    h[13] = 1;
    h[14] = 0;
    // The four version bytes run from the lowest part to the highest, so the major number comes
    // last.
    h[15] = static_cast<char>(major);
    return h;
}

// Checked access: a picture with fewer indexes than asked for throws std::out_of_range.
std::uint8_t At(const Picture& p, std::size_t i) {
    return p.indexes.at(i);
}

// Counts equal indexes from i on, at least 1 and at most `most`. Needs i < end; `most` is the
// longest run the caller's packet can express.
std::size_t RunAt(const Picture& p, std::size_t i, std::size_t end, std::size_t most) {
    std::size_t n = 1;
    while (i + n < end && n < most && At(p, i + n) == At(p, i))
        ++n;
    return n;
}

// --- PNG without compression: stored deflate blocks --------------------------------------

std::uint32_t Crc32(const std::string& bytes) {
    // Built once, on the first call, and only read afterwards.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // The bracket 0u - (c & 1u) is all ones when the low bit is set and 0 otherwise, so
            // the polynomial is applied without a branch.
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void Chunk(std::string& png, const char* type, const std::string& body) {
    // The length counts the body alone, while the checksum below covers the type and the body. The
    // type must have four characters, as that many are read.
    PutBe32(png, static_cast<std::uint32_t>(body.size()));
    const std::string typed = std::string(type, 4) + body;
    png += typed;
    PutBe32(png, Crc32(typed));
}

// Wraps the bytes in a zlib stream without compressing them, so that no deflate library is needed;
// the cost is five bytes a block.
std::string ZlibStored(const std::string& raw) {
    std::string z("\x78\x01", 2);
    std::size_t at = 0;
    // The test comes last so that empty input still gives one block, of length 0 and marked final.
    // For 70000 bytes the blocks hold 65535 and 4465, and only the second is marked final.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        Put8(z, at + n == raw.size() ? 1 : 0);
        Put16(z, static_cast<unsigned>(n));
        // A stored block repeats its length with the bits inverted, and inflaters reject it if the
        // two disagree.
        Put16(z, static_cast<unsigned>(~n & 0xFFFF));
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    // Adler-32 of the raw bytes, not of the blocks. Both sums stay below 65521, so each fits its
    // 16-bit half.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBe32(z, b << 16 | a);
    return z;
}

}  // namespace

// Writes the 128-byte header and the packed lines but no palette; WriteSffV1 appends that when the
// sprite stores one.
std::string EncodePcx(const Picture& p) {
    const int bytesPerLine = p.width + (p.width & 1);  // even, as the format's writers keep it
    std::string s(128, '\0');
    s[0] = 0x0A;
    s[1] = 5;
    s[2] = 1;
    s[3] = 8;
    auto set16 = [&s](int at, int v) {
        s[at] = static_cast<char>(v & 0xFF);
        s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    // The header holds the last column and row, not the size: a width of 25 is written as 24.
    set16(8, p.width - 1);
    set16(10, p.height - 1);
    s[65] = 1;
    set16(66, bytesPerLine);
    for (int y = 0; y < p.height; ++y) {
        std::vector<std::uint8_t> line(
            p.indexes.begin() + static_cast<std::size_t>(y) * p.width,
            p.indexes.begin() + static_cast<std::size_t>(y + 1) * p.width);
        // Odd lines get one padding index 0, so a 25-pixel line is packed as 26 bytes, matching
        // bytesPerLine in the header.
        line.resize(bytesPerLine, 0);
        // Each line is packed by itself, so no run crosses into the next. A run stops at 63
        // because its count has six bits.
        for (std::size_t i = 0; i < line.size();) {
            std::size_t n = 1;
            while (i + n < line.size() && n < 63 && line[i + n] == line[i])
                ++n;
            // A byte with both top bits set reads as a count, so a single pixel of such an index
            // needs a count of its own: 0xC5 becomes C1 C5.
            if (n > 1 || line[i] >= 0xC0)
                Put8(s, 0xC0 | static_cast<unsigned>(n));
            Put8(s, line[i]);
            i += n;
        }
    }
    return s;
}

// Unlike the PCX lines, runs here may go on from one picture line into the next. An empty picture
// gives an empty string.
std::string EncodeRle8(const Picture& p) {
    std::string s;
    const std::size_t end = p.indexes.size();
    for (std::size_t i = 0; i < end;) {
        const std::size_t n = RunAt(p, i, end, 63);
        // Top bits 01 mark a count, so single pixels with index 64 to 127 need one too: 0x45
        // becomes 41 45. Other single pixels are written bare.
        if (n > 1 || (At(p, i) & 0xC0) == 0x40)
            Put8(s, 0x40 | static_cast<unsigned>(n));
        Put8(s, At(p, i));
        i += n;
    }
    return s;
}

// A packet is a long run of up to 256 followed by short runs. Three pixels of index 1 and then two
// of index 0 become 02 81 01 20: length less one, colour flag with one short run, the colour, and
// (2 - 1) << 5 | 0.
std::string EncodeRle5(const Picture& p) {
    std::string s;
    const std::size_t end = p.indexes.size();
    for (std::size_t i = 0; i < end;) {
        const std::size_t run = RunAt(p, i, end, 256);
        const std::uint8_t index = At(p, i);
        i += run;
        // Short runs of small indexes follow the long run in the same packet.
        std::string shorts;
        // A short run has five bits for the index and three for the length less one, hence the
        // limits of 32 and 8. The count shares its byte with the colour flag, hence 127. An index
        // of 32 or more starts a new packet.
        while (i < end && shorts.size() < 127 && At(p, i) < 32) {
            const std::size_t n = RunAt(p, i, end, 8);
            Put8(shorts, static_cast<unsigned>((n - 1) << 5 | At(p, i)));
            i += n;
        }
        Put8(s, static_cast<unsigned>(run - 1));
        // The top bit says that a colour byte follows; a long run of index 0 leaves that byte out.
        Put8(s, (index != 0 ? 0x80u : 0u) | static_cast<unsigned>(shorts.size()));
        if (index != 0)
            Put8(s, index);
        s += shorts;
    }
    return s;
}

// Writes groups of up to eight packets behind a control byte whose bits, from the lowest, are 1
// for a copy and 0 for a run of one colour. At each position the longer of the best copy and the
// plain run wins, with ties going to the copy.
std::string EncodeLz5(const Picture& p) {
    const std::size_t end = p.indexes.size();
    // A run packet keeps its top three bits for the length, which leaves five for the index.
    for (std::uint8_t v : p.indexes)
        if (v >= 32)
            throw std::invalid_argument("LZ5 pictures use indexes below 32");
    std::string out, packets;
    unsigned control = 0;
    int inGroup = 0;
    int shortCopies = 0;  // the top bits of the first three are 0, so the fourth reaches 1..4
    // The control byte is known only when its group is complete, so packets wait here until then.
    // shortCopies is deliberately left alone, as the cycle of four runs on across groups.
    auto flush = [&] {
        Put8(out, control);
        out += packets;
        packets.clear();
        control = 0;
        inGroup = 0;
    };
    for (std::size_t i = 0; i < end;) {
        // The copies look back a short way and to the lines above, where pictures repeat.
        std::size_t bestLength = 0, bestOffset = 0;
        // An offset may not reach back past the first pixel, nor past 1024, the most that the ten
        // bits of a long copy can hold.
        auto tryOffset = [&](std::size_t off) {
            if (off == 0 || off > std::min<std::size_t>(i, 1024))
                return;
            std::size_t n = 0;
            // The source may overlap the pixels being copied: offset 1 with length 6 repeats the
            // previous pixel six times. The cap of 258 is the longest long copy, 255 + 3.
            while (i + n < end && n < 258 && p.indexes[i + n] == p.indexes[i + n - off])
                ++n;
            // Strictly longer, so among equal matches the first one tried stays.
            if (n > bestLength) {
                bestLength = n;
                bestOffset = off;
            }
        };
        for (std::size_t off = 1; off <= 32; ++off)
            tryOffset(off);
        // A negative d wraps as an unsigned number, and the addition brings it back. In a very
        // narrow picture the sum may be 0 or wrap to a huge value, both of which tryOffset
        // refuses.
        for (std::size_t line = 1; line <= 4; ++line)
            for (int d = -2; d <= 2; ++d)
                tryOffset(line * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(d));
        const std::size_t run = RunAt(p, i, end, 263);
        bool copied = false;
        if (bestLength >= 2 && bestLength >= run) {
            const std::size_t shortLength = std::min<std::size_t>(bestLength, 64);
            // The short form has six bits for the length and one byte for the offset, so matches
            // over 64 pixels or over 256 back go to the long form. Every fourth short copy has no
            // offset byte and reaches back only 4.
            if (bestOffset <= 256 && (shortCopies < 3 || bestOffset <= 4) &&
                (shortLength == bestLength || bestLength < 3 || bestOffset > 1024)) {
                // The fourth copy carries its offset in its own top two bits. Length 6 at offset
                // 25 is 05 18 as one of the first three, while length 6 at offset 3 is the single
                // byte 85 as the fourth.
                const unsigned top = shortCopies == 3 ? static_cast<unsigned>(bestOffset - 1) : 0;
                Put8(packets, top << 6 | static_cast<unsigned>(shortLength - 1));
                if (++shortCopies == 4)
                    shortCopies = 0;
                else
                    Put8(packets, static_cast<unsigned>(bestOffset - 1));
                control |= 1u << inGroup;
                i += shortLength;
                copied = true;
            } else if (bestLength >= 3) {
                // The low six bits of the first byte stay 0, which tells this form from a short
                // copy, whose length less one is at least 1 there. Offset 300 with length 70
                // becomes 40 2B 43.
                const unsigned off = static_cast<unsigned>(bestOffset - 1);
                Put8(packets, (off >> 8) << 6);
                Put8(packets, off & 0xFF);
                Put8(packets, static_cast<unsigned>(bestLength - 3));
                control |= 1u << inGroup;
                i += bestLength;
                copied = true;
            }
        }
        // Also reached when a match of two pixels fits neither copy form. Its control bit stays 0.
        if (!copied) {
            const std::uint8_t index = p.indexes[i];
            // Below 8 the length sits in the top three bits: three pixels of index 5 are 65. From
            // 8 on those bits are 0 and a second byte holds the length less 8: ten pixels are 05
            // 02. That byte gives the limit of 263.
            if (run >= 8) {
                Put8(packets, index);
                Put8(packets, static_cast<unsigned>(run - 8));
                i += run;
            } else {
                Put8(packets, static_cast<unsigned>(run) << 5 | index);
                i += run;
            }
        }
        if (++inGroup == 8)
            flush();
    }
    // The last group may hold fewer than eight packets; its spare control bits stay 0.
    if (inGroup > 0)
        flush();
    return out;
}

// Any format other than kPng8 and kPng24 is written with four channels. Only kPng8 stores indexes
// and a palette chunk; the others look each pixel up in the palette.
std::string EncodePng(const Picture& p, const Palette& palette, int format) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    const int colourType = format == kPng8 ? 3 : format == kPng24 ? 2 : 6;
    const int channels = format == kPng8 ? 1 : format == kPng24 ? 3 : 4;
    std::string ihdr;
    PutBe32(ihdr, static_cast<std::uint32_t>(p.width));
    PutBe32(ihdr, static_cast<std::uint32_t>(p.height));
    Put8(ihdr, 8);
    Put8(ihdr, static_cast<unsigned>(colourType));
    Put8(ihdr, 0);
    Put8(ihdr, 0);
    Put8(ihdr, 0);
    Chunk(png, "IHDR", ihdr);
    if (format == kPng8)
        Chunk(png, "PLTE", std::string(palette.begin(), palette.end()));
    std::string raw;
    for (int y = 0; y < p.height; ++y) {
        // Alternate the line filters so a reader must undo more than one of them.
        const unsigned filter = channels == 1 ? static_cast<unsigned>(y % 3) : 0;
        Put8(raw, filter);
        for (int x = 0; x < p.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * p.width + x;
            const std::uint8_t v = p.indexes[i];
            if (channels == 1) {
                const unsigned left = x > 0 ? p.indexes[i - 1] : 0;
                const unsigned up = y > 0 ? p.indexes[i - p.width] : 0;
                // Filter 1 stores the difference from the left pixel and filter 2 from the one
                // above, modulo 256: index 3 after a left pixel of 5 is stored as FE. Neighbours
                // outside the picture count as 0.
                const unsigned predictor = filter == 1 ? left : filter == 2 ? up : 0;
                Put8(raw, (v - predictor) & 0xFF);
                continue;
            }
            // Index 0 becomes transparent black in four-channel pictures; with three channels it
            // keeps its palette colour.
            const bool clear = channels == 4 && v == 0;
            for (int c = 0; c < 3; ++c)
                Put8(raw, clear ? 0 : palette[v * 3 + c]);
            if (channels == 4)
                Put8(raw, clear ? 0 : 255);
        }
    }
    Chunk(png, "IDAT", ZlibStored(raw));
    Chunk(png, "IEND", "");
    return png;
}

// Every pixel is decided by tests in painting order, a later match replacing an earlier one:
// backdrop, clear corners, head, hair, eyes, mouth. The colours are the indexes 0 to 9 that
// FacePalette fills.
Picture DrawFace(int width, int height, int look) {
    Picture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
    const double cx = width / 2.0, cy = height * 0.55;
    const double rx = width * 0.34, ry = height * 0.36;
    const int hairStyle = look % 3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            const double d = u * u + v * v;
            std::uint8_t c = static_cast<std::uint8_t>(5 + (y * 4) / height);  // backdrop bands
            // Two triangles in the top corners. At width 25 the limit is 4, so row 0 loses four
            // pixels on each side.
            const bool corner = (x + y < width / 6) || (width - 1 - x + y < width / 6);
            if (corner)
                c = 0;
            // Here d is 1 on the ellipse of the head, so the outline is the band just outside it.
            if (d <= 1.0)
                c = 1;  // skin
            else if (d <= 1.25)
                c = 2;  // outline
            // The hairline as a share of the head's half height above its centre: style 1 comes
            // down lowest and style 2 stays highest.
            const double top = cy - ry * (hairStyle == 0 ? 0.35 : hairStyle == 1 ? 0.1 : 0.55);
            if (d <= 1.25 && y + 0.5 < top)
                c = 3;  // hair
            if (hairStyle == 1 && d > 1.25 && d < 2.0 && y + 0.5 < cy)
                c = 3;  // long hair beside the head
            // The constant 0.6 keeps the eyes visible in small pictures: the radius is 1.85 at
            // width 25 and 6.6 at width 120.
            const double ey = cy - ry * 0.15, ex = rx * 0.42, er = width * 0.05 + 0.6;
            if ((x + 0.5 - (cx - ex)) * (x + 0.5 - (cx - ex)) + (y + 0.5 - ey) * (y + 0.5 - ey) <
                    er * er ||
                (x + 0.5 - (cx + ex)) * (x + 0.5 - (cx + ex)) + (y + 0.5 - ey) * (y + 0.5 - ey) <
                    er * er)
                c = 4;  // eyes
            const double my = cy + ry * 0.45;
            if (std::abs(y + 0.5 - my) < height * 0.025 + 0.5 && std::abs(x + 0.5 - cx) < rx * 0.4)
                c = 9;  // mouth
            p.indexes[static_cast<std::size_t>(y) * width + x] = c;
        }
    return p;
}

// The look must not be negative, since a negative remainder would index before the tables.
Palette FacePalette(int look) {
    Palette pal{};
    auto set = [&pal](int i, int r, int g, int b) {
        pal[i * 3] = static_cast<std::uint8_t>(r);
        pal[i * 3 + 1] = static_cast<std::uint8_t>(g);
        pal[i * 3 + 2] = static_cast<std::uint8_t>(b);
    };
    static const int hair[][3] = {{40, 30, 20}, {200, 60, 40}, {230, 200, 90}, {60, 60, 160}};
    static const int back[][3] = {{30, 90, 160}, {120, 40, 120}, {30, 120, 60}, {150, 110, 30}};
    // Looks 0 to 15 give sixteen different pairs of hair and backdrop, because look / 4 shifts the
    // backdrop against the hair. Look 1 gives h = 1, b = 1; look 5 gives h = 1, b = 2.
    const int h = look % 4, b = (look / 4 + look) % 4;
    set(0, 255, 0, 255);  // never shown: index 0 is clear
    set(1, 240, 200, 160);
    set(2, 60, 40, 30);
    set(3, hair[h][0], hair[h][1], hair[h][2]);
    set(4, 20, 20, 30);
    // Four steps to match the four backdrop bands of DrawFace. The brightest channel reaches 160 +
    // 60 = 220, so nothing wraps.
    for (int i = 0; i < 4; ++i)
        set(5 + i, back[b][0] + i * 20, back[b][1] + i * 20, back[b][2] + i * 20);
    set(9, 170, 40, 50);
    return pal;
}

// Makes a 25 × 25 and a 120 × 140 portrait, images 0 and 1 of group 9000, and a third sprite
// linked to the second. A negative format selects a version 1 file; otherwise it is the version 2
// format for all three.
std::string PortraitSpriteFile(int look, int format) {
    const Picture small = DrawFace(25, 25, look), big = DrawFace(120, 140, look);
    if (format < 0) {
        std::vector<V1Sprite> sprites(3);
        sprites[0].group = sprites[1].group = 9000;
        sprites[1].image = 1;
        sprites[0].picture = small;
        sprites[0].palette = FacePalette(look);
        sprites[1].picture = big;
        // Sprites 1 and 2 use the palette that sprite 0 stores, so sprite 0 must stay first.
        sprites[1].paletteBefore = true;
        sprites[2].link = 1;
        sprites[2].paletteBefore = true;
        return WriteSffV1(sprites);
    }
    std::vector<V2Sprite> sprites(3);
    sprites[0].group = sprites[1].group = 9000;
    sprites[1].image = 1;
    sprites[0].picture = small;
    sprites[1].picture = big;
    sprites[0].format = sprites[1].format = sprites[2].format = format;
    // The link stores no pixels, but WriteSffV2 takes the node's width and height from the
    // picture, so it is needed here as well.
    sprites[2].picture = big;
    sprites[2].link = 1;
    std::vector<V2Palette> palettes(1);
    palettes[0].colours = FacePalette(look);
    // Enough for the indexes 0 to 9 of DrawFace, and the full range that LZ5 allows.
    palettes[0].count = 32;
    return WriteSffV2(sprites, palettes);
}

// Each sprite is a 32-byte header followed by its data, chained by absolute offsets that start at
// 512.
std::string WriteSffV1(const std::vector<V1Sprite>& sprites) {
    std::string file = Header(1);
    Set32(file, 16, 1);
    Set32(file, 20, static_cast<std::uint32_t>(sprites.size()));
    Set32(file, 24, 512);
    Set32(file, 28, 32);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const V1Sprite& s = sprites[i];
        std::string data;
        // A linked sprite has a length of 0 and names the sprite it shares by its position in the
        // list.
        if (!s.link) {
            data = EncodePcx(s.picture);
            // Left unset, storesPalette follows the flag: a palette is stored exactly when the
            // sprite doesn't use the one before. A caller may set it to make the flag and the
            // stored bytes disagree.
            if (s.storesPalette.value_or(!s.paletteBefore)) {
                Put8(data, 0x0C);
                data.append(s.palette.begin(), s.palette.end());
            }
        }
        const std::size_t at = file.size();
        // Worked out before the header is appended, so 32 must equal the bytes written below, the
        // 13 zeros included. The last sprite gets 0, which ends the chain.
        const std::size_t next = i + 1 < sprites.size() ? at + 32 + data.size() : 0;
        Put32(file, static_cast<std::uint32_t>(next));
        Put32(file, static_cast<std::uint32_t>(data.size()));
        Put16(file, static_cast<std::uint16_t>(s.axisX));
        Put16(file, static_cast<std::uint16_t>(s.axisY));
        Put16(file, static_cast<unsigned>(s.group));
        Put16(file, static_cast<unsigned>(s.image));
        Put16(file, static_cast<unsigned>(s.link.value_or(0)));
        Put8(file, s.paletteBefore ? 1 : 0);
        file.append(13, '\0');
        file += data;
    }
    return file;
}

// Node offsets count from the start of their data block, not of the file, so nodes can be written
// before the block positions are known. Palettes go into ldata ahead of any sprite data.
std::string WriteSffV2(const std::vector<V2Sprite>& sprites,
                       const std::vector<V2Palette>& palettes) {
    std::string ldata, tdata, spriteNodes, paletteNodes;
    for (const V2Palette& pal : palettes) {
        const std::size_t offset = ldata.size();
        std::size_t length = 0;
        if (!pal.link) {
            // Four bytes a colour, the fourth 0, so 32 colours take 128 bytes.
            for (int c = 0; c < pal.count; ++c) {
                ldata.append(pal.colours.begin() + c * 3, pal.colours.begin() + c * 3 + 3);
                Put8(ldata, 0);
            }
            length = ldata.size() - offset;
        }
        Put16(paletteNodes, static_cast<std::uint16_t>(pal.group));
        // Without an item number a palette takes its position in the vector. The loop must go on
        // binding by reference, as the subtraction needs the element's own address.
        Put16(paletteNodes, static_cast<std::uint16_t>(
                                pal.item.value_or(static_cast<int>(&pal - palettes.data()))));
        Put16(paletteNodes, static_cast<unsigned>(pal.count));
        Put16(paletteNodes, static_cast<unsigned>(pal.link.value_or(0)));
        Put32(paletteNodes, static_cast<std::uint32_t>(pal.link ? 0 : offset));
        Put32(paletteNodes, static_cast<std::uint32_t>(length));
    }
    for (const V2Sprite& s : sprites) {
        std::string coded;
        // Ready-made bytes take the place of the encoder, whatever the format says; a link still
        // stores nothing.
        if (s.coded) {
            coded = *s.coded;
        } else if (!s.link) {
            switch (s.format) {
                case kRaw:
                    coded.assign(s.picture.indexes.begin(), s.picture.indexes.end());
                    break;
                case kRle8:
                    coded = EncodeRle8(s.picture);
                    break;
                case kRle5:
                    coded = EncodeRle5(s.picture);
                    break;
                case kLz5:
                    coded = EncodeLz5(s.picture);
                    break;
                default:
                    // The palette is needed for the PNG formats only, and at() throws if its index
                    // has no entry in palettes.
                    coded = EncodePng(s.picture, palettes.at(s.palette).colours, s.format);
                    break;
            }
        }
        std::string& block = s.inTdata ? tdata : ldata;
        const std::size_t offset = block.size();
        std::size_t length = 0;
        if (!s.link) {
            // Each data block opens with the unpacked size in pixels, and length includes those
            // four bytes: a raw 2 × 2 picture has length 8.
            Put32(block, static_cast<std::uint32_t>(s.picture.indexes.size()));
            block += coded;
            length = block.size() - offset;
        }
        Put16(spriteNodes, static_cast<unsigned>(s.group));
        Put16(spriteNodes, static_cast<unsigned>(s.image));
        Put16(spriteNodes, static_cast<unsigned>(s.picture.width));
        Put16(spriteNodes, static_cast<unsigned>(s.picture.height));
        Put16(spriteNodes, static_cast<std::uint16_t>(s.axisX));
        Put16(spriteNodes, static_cast<std::uint16_t>(s.axisY));
        Put16(spriteNodes, static_cast<unsigned>(s.link.value_or(0)));
        Put8(spriteNodes, static_cast<unsigned>(s.format));
        Put8(spriteNodes, s.format == kRle5 ? 5 : s.format >= kPng24 ? 32 : 8);
        Put32(spriteNodes, static_cast<std::uint32_t>(s.link ? 0 : offset));
        Put32(spriteNodes, static_cast<std::uint32_t>(length));
        Put16(spriteNodes, static_cast<unsigned>(s.palette));
        Put16(spriteNodes, s.inTdata ? 1 : 0);
    }
    std::string file = Header(2);
    // The positions follow from the order of the blocks: 512, then 28 bytes a sprite node, 16 a
    // palette node, ldata and tdata. The return statement has to join them in the same order.
    const std::size_t spritesAt = file.size();
    const std::size_t palettesAt = spritesAt + spriteNodes.size();
    const std::size_t ldataAt = palettesAt + paletteNodes.size();
    const std::size_t tdataAt = ldataAt + ldata.size();
    Set32(file, 36, static_cast<std::uint32_t>(spritesAt));
    Set32(file, 40, static_cast<std::uint32_t>(sprites.size()));
    Set32(file, 44, static_cast<std::uint32_t>(palettesAt));
    Set32(file, 48, static_cast<std::uint32_t>(palettes.size()));
    Set32(file, 52, static_cast<std::uint32_t>(ldataAt));
    Set32(file, 56, static_cast<std::uint32_t>(ldata.size()));
    Set32(file, 60, static_cast<std::uint32_t>(tdataAt));
    Set32(file, 64, static_cast<std::uint32_t>(tdata.size()));
    return file + spriteNodes + paletteNodes + ldata + tdata;
}

// Two 2 × 2 pictures in which every pixel has index 1, as images 0 and 1 of group 9000, sharing a
// single default palette.
std::string TinyPortraitFile() {
    std::vector<V2Sprite> sprites(2);
    for (std::size_t image = 0; image < sprites.size(); ++image) {
        sprites[image].group = 9000;
        sprites[image].image = static_cast<int>(image);
        sprites[image].picture = {2, 2, {1, 1, 1, 1}};
    }
    return WriteSffV2(sprites, std::vector<V2Palette>(1));
}

namespace {

void Set16At(std::string& f, std::size_t at, unsigned v) {
    f[at] = static_cast<char>(v & 0xFF);
    f[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
// Takes 64 bits and stores the low 32, so V2ByHand can pass its wide counts and differences
// straight in.
void Set32At(std::string& f, std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 4; ++i)
        f[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

// The counts and the size go into the header as given and aren't compared with the nodes or with
// the length of the result, so a file may declare more than it holds.
std::string V2ByHand(const std::vector<std::string>& nodes, std::uint64_t spriteCount,
                     const std::vector<std::string>& paletteNodes, std::uint64_t paletteCount,
                     std::uint64_t size) {
    // An empty file is just the header, which supplies the signature and the version bytes.
    std::string f = WriteSffV2({}, {}).substr(0, 512);
    std::string list;
    for (const std::string& n : nodes)
        list += n;
    const std::size_t palettesAt = 512 + list.size();
    std::string palettes;
    for (const std::string& n : paletteNodes)
        palettes += n;
    // The data block is placed where the returned string ends. One sprite node and one palette
    // node give 512 + 28 + 16 + 1024 = 1580, both the offset and the real length.
    const std::size_t ldata = palettesAt + palettes.size() + 1024;
    Set32At(f, 36, 512);
    Set32At(f, 40, spriteCount);
    Set32At(f, 44, palettesAt);
    Set32At(f, 48, paletteCount);
    Set32At(f, 52, ldata);
    // A size below ldata wraps round to a very large length instead of failing.
    Set32At(f, 56, size - ldata);
    Set32At(f, 60, ldata);
    Set32At(f, 64, size - ldata);
    return f + list + palettes + std::string(1024, '\0');
}

// Uses the 28-byte node layout of WriteSffV2. The axis, colour depth, data offset and flags stay
// 0, so the length counts from the start of ldata.
std::string V2Node(int group, int image, int w, int h, int link, int format, std::uint32_t length,
                   int palette) {
    std::string n(28, '\0');
    Set16At(n, 0, static_cast<unsigned>(group));
    Set16At(n, 2, static_cast<unsigned>(image));
    Set16At(n, 4, static_cast<unsigned>(w));
    Set16At(n, 6, static_cast<unsigned>(h));
    Set16At(n, 12, static_cast<unsigned>(link));
    n[14] = static_cast<char>(format);
    Set32At(n, 20, length);
    Set16At(n, 24, static_cast<unsigned>(palette));
    return n;
}

// The 16-byte palette node, always with 256 colours; group, item and offset stay 0, and the length
// is the caller's whether or not it fits that count.
std::string V2PaletteNode(int link, std::uint32_t length) {
    std::string n(16, '\0');
    Set16At(n, 4, 256);
    Set16At(n, 6, static_cast<unsigned>(link));
    Set32At(n, 12, length);
    return n;
}

}  // namespace kdr::sprite_writer

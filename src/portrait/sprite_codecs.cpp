/*
 * Turns the coded pixels of a sprite into palette indexes, and indexes into RGBA colours. The
 * decoders share one scheme: `at` is the next input byte, `n` the pixels written so far, and each
 * run or copy is checked against what is left of both before it is carried out. No state is kept
 * between calls. On failure the output may be partly filled, so callers must go by the returned
 * bool.
 */
#include "portrait/sprite_codecs.h"

#include <algorithm>

namespace kdr::sprite {

namespace {

// Low byte first: 0x3F 0x01 gives 63 + 256 = 319. The caller makes sure that both bytes exist.
int Le16(Bytes d, std::size_t at) {
    return d[at] | (d[at + 1] << 8);
}

bool Fail(std::string& error, const char* why) {
    error = why;
    return false;
}

}  // namespace

bool PcxSize(Bytes data, int& width, int& height, int& bytesPerLine, std::string& error) {
    if (data.size() < 128)
        return Fail(error, "the PCX header is cut short");
    if (data[0] != 0x0A || data[2] != 1 || data[3] != 8 || data[65] != 1)
        return Fail(error, "the picture is not an 8-bit run-length PCX of one plane");
    const int xmin = Le16(data, 4), ymin = Le16(data, 6), xmax = Le16(data, 8),
              ymax = Le16(data, 10);
    bytesPerLine = Le16(data, 66);
    if (xmax < xmin || ymax < ymin)
        return Fail(error, "the PCX picture has no pixels");
    // The corners are inclusive: 0 to 119 is 120 pixels. Both sizes are set before the limit is
    // tested, so a caller can still name the size of a picture refused as too large.
    width = xmax - xmin + 1;
    height = ymax - ymin + 1;
    if (width > kMaxSide || height > kMaxSide) {
        error = "the picture is " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels, larger than " + std::to_string(kMaxSide) + "x" +
                std::to_string(kMaxSide);
        return false;
    }
    // Lines may be longer than the picture, such as 26 bytes for a width of 25; DecodePcx drops
    // the extra bytes.
    if (bytesPerLine < width)
        return Fail(error, "the PCX lines are shorter than the picture is wide");
    // With this bound and kMaxSide, the line buffer in DecodePcx stays within 8192 x 4096 bytes,
    // 32 MiB.
    if (bytesPerLine > 2 * kMaxSide)
        return Fail(error, "the PCX lines are longer than any picture the engine shows");
    return true;
}

bool DecodePcx(Bytes data, int& width, int& height, Indexes& out, std::string& error,
               std::size_t* linesEnd) {
    int bytesPerLine = 0;
    // Success also means at least 128 bytes of data, so the subtraction of the header's size below
    // cannot wrap.
    if (!PcxSize(data, width, height, bytesPerLine, error))
        return false;
    // Two bytes code at most 63 pixels: a picture larger than its data can hold is refused
    // before anything is made for it.
    if (static_cast<std::size_t>(bytesPerLine) * height > (data.size() - 128) * 32)
        return Fail(error, "the PCX picture ends before its last line");

    // Runs may carry on from one line into the next; only the end of the picture stops them.
    const std::size_t total = static_cast<std::size_t>(bytesPerLine) * height;
    std::vector<std::uint8_t> lines(total);
    std::size_t at = 128, n = 0;
    while (n < total) {
        if (at >= data.size())
            return Fail(error, "the PCX picture ends before its last line");
        const std::uint8_t b = data[at++];
        // The low six bits count the repeats of the next byte: 0xC5 0x07 is five pixels of 7. An
        // index of 0xC0 or more cannot stand alone and needs a run of one, as in 0xC1 0xC8.
        if (b >= 0xC0) {
            if (at >= data.size())
                return Fail(error, "the PCX picture ends inside a run");
            const std::size_t count = b & 0x3F;
            if (count > total - n)
                return Fail(error, "a PCX run goes past the end of the picture");
            std::fill_n(lines.begin() + n, count, data[at++]);
            n += count;
        } else {
            lines[n++] = b;
        }
    }
    // Set on success only; ReadV1 looks there for a palette stored right after the lines.
    if (linesEnd)
        *linesEnd = at;
    out.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(lines.begin() + static_cast<std::size_t>(y) * bytesPerLine, width,
                    out.begin() + static_cast<std::size_t>(y) * width);
    return true;
}

bool DecodeRle8(Bytes data, std::size_t pixels, Indexes& out, std::string& error) {
    out.assign(pixels, 0);
    std::size_t at = 0, n = 0;
    while (n < pixels) {
        if (at >= data.size())
            return Fail(error, "the RLE8 data ends before the picture is complete");
        const std::uint8_t b = data[at++];
        // Only 0x40 to 0x7F start a run: 0x45 0x09 is five pixels of 9, while 0x85 is a single
        // pixel of index 0x85.
        if ((b & 0xC0) == 0x40) {
            if (at >= data.size())
                return Fail(error, "the RLE8 data ends inside a run");
            const std::size_t count = b & 0x3F;
            if (count > pixels - n)
                return Fail(error, "an RLE8 run goes past the end of the picture");
            std::fill_n(out.begin() + n, count, data[at++]);
            n += count;
        } else {
            out[n++] = b;
        }
    }
    return true;
}

// A packet is a run length less one, a head byte, perhaps a colour, then short runs. The bytes 04
// 82 07 23 41 give five pixels of 7, as the head's top bit announces a colour byte, then for its
// low bits' count of 2: two pixels of 3 and three of 1.
bool DecodeRle5(Bytes data, std::size_t pixels, Indexes& out, std::string& error) {
    out.assign(pixels, 0);
    std::size_t at = 0, n = 0;
    while (n < pixels) {
        // `at` never passes the end of the data, so the difference cannot wrap.
        if (data.size() - at < 2)
            return Fail(error, "the RLE5 data ends before the picture is complete");
        const std::size_t runLength = data[at] + std::size_t{1};
        const std::uint8_t head = data[at + 1];
        at += 2;
        std::uint8_t index = 0;
        if (head & 0x80) {
            if (at >= data.size())
                return Fail(error, "the RLE5 data ends inside a packet");
            index = data[at++];
        }
        if (runLength > pixels - n)
            return Fail(error, "an RLE5 run goes past the end of the picture");
        std::fill_n(out.begin() + n, runLength, index);
        n += runLength;
        for (int k = head & 0x7F; k > 0; --k) {
            if (at >= data.size())
                return Fail(error, "the RLE5 data ends inside a packet");
            const std::uint8_t b = data[at++];
            const std::size_t count = (b >> 5) + std::size_t{1};
            // Each short run is at least one pixel, so a packet that still has runs left once the
            // picture is full is refused.
            if (count > pixels - n)
                return Fail(error, "an RLE5 run goes past the end of the picture");
            std::fill_n(out.begin() + n, count, static_cast<std::uint8_t>(b & 0x1F));
            n += count;
        }
    }
    return true;
}

// A control byte describes up to eight packets, lowest bit first: a clear bit is a run of one
// colour, a set bit a copy of pixels already written. Bits left over when the picture is full are
// ignored.
bool DecodeLz5(Bytes data, std::size_t pixels, Indexes& out, std::string& error) {
    out.assign(pixels, 0);
    std::size_t at = 0, n = 0;
    unsigned saved = 0;  // the top bits of the short copies since the last fourth one
    int shortCopies = 0;
    auto next = [&](std::uint8_t& b) {
        if (at >= data.size())
            return false;
        b = data[at++];
        return true;
    };
    while (n < pixels) {
        std::uint8_t control;
        if (!next(control))
            return Fail(error, "the LZ5 data ends before the picture is complete");
        for (int bit = 0; bit < 8 && n < pixels; ++bit) {
            std::uint8_t b;
            if (!next(b))
                return Fail(error, "the LZ5 data ends before the picture is complete");
            if ((control & (1u << bit)) == 0) {
                std::size_t count;
                // A length of zero in the top three bits means that the next byte holds it, less
                // 8: 0x65 is three pixels of colour 5, and 0x05 0x0A is eighteen.
                if ((b & 0xE0) == 0) {
                    std::uint8_t c;
                    if (!next(c))
                        return Fail(error, "the LZ5 data ends inside a run");
                    count = c + std::size_t{8};
                } else {
                    count = b >> 5;
                }
                if (count > pixels - n)
                    return Fail(error, "an LZ5 run goes past the end of the picture");
                std::fill_n(out.begin() + n, count, static_cast<std::uint8_t>(b & 0x1F));
                n += count;
                continue;
            }
            std::size_t offset, length;
            if (b & 0x3F) {
                length = (b & 0x3F) + std::size_t{1};
                // Each short copy leaves its top two bits here, and the fourth takes its offset
                // from the eight collected instead of from a byte of its own: 01, 00, 10, 11 make
                // 75, an offset of 76. Runs and long copies in between do not disturb the count.
                saved = ((saved << 2) | (b >> 6)) & 0xFF;
                if (++shortCopies == 4) {
                    offset = saved + std::size_t{1};
                    saved = 0;
                    shortCopies = 0;
                } else {
                    std::uint8_t c;
                    if (!next(c))
                        return Fail(error, "the LZ5 data ends inside a copy");
                    offset = c + std::size_t{1};
                }
            } else {
                std::uint8_t lo, len;
                if (!next(lo) || !next(len))
                    return Fail(error, "the LZ5 data ends inside a copy");
                // The top two bits extend the offset to 1024 at most: 0x40 with a low byte of 0x10
                // gives 256 + 16 + 1 = 273.
                offset = (static_cast<std::size_t>(b >> 6) << 8 | lo) + 1;
                length = len + std::size_t{3};
            }
            // An offset is at least 1, so a copy before the first pixel is refused here too.
            if (offset > n)
                return Fail(error, "an LZ5 copy reaches back before the start of the picture");
            if (length > pixels - n)
                return Fail(error, "an LZ5 copy goes past the end of the picture");
            // The copy may overlap what it writes: byte by byte repeats the pattern.
            for (std::size_t k = 0; k < length; ++k, ++n)
                out[n] = out[n - offset];
        }
    }
    return true;
}

bool PaletteFromAct(Bytes act, Palette& out) {
    if (act.size() < out.size())
        return false;
    // Whole colours are reversed, not their bytes: bytes 765 to 767 of the file become colour 0,
    // still red, green, blue. Bytes after the first 768 are ignored.
    for (std::size_t colour = 0; colour < 256; ++colour)
        std::copy_n(act.begin() + (255 - colour) * 3, 3, out.begin() + colour * 3);
    return true;
}

RgbaImage ApplyPalette(int width, int height, const Indexes& indexes, const Palette& palette) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    // New bytes are zero, which is what leaves index 0 clear in the loop below. The size follows
    // `indexes`, so the caller must pass width x height of them.
    image.pixels.resize(indexes.size() * 4);
    std::uint8_t* p = image.pixels.data();
    for (const std::uint8_t i : indexes) {
        // Index 0 is the transparent colour: a clear pixel, whatever colour the palette holds.
        if (i != 0) {
            p[0] = palette[i * 3];
            p[1] = palette[i * 3 + 1];
            p[2] = palette[i * 3 + 2];
            p[3] = 255;
        }
        p += 4;
    }
    return image;
}

}  // namespace kdr::sprite

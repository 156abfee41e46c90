#include "portrait/sprite_file.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_set>
#include <vector>

#include "portrait/png_codec.h"
#include "portrait/sprite_codecs.h"

namespace kdr {

namespace {

using sprite::Bytes;
using sprite::Indexes;
using sprite::Palette;

constexpr char kSignature[12] = {'E', 'l', 'e', 'c', 'b', 'y', 't', 'e', 'S', 'p', 'r', '\0'};
// A linked sprite names the sprite it reuses, and a version 2 sprite its palette, by a 16-bit
// index: no file can use more sprites than that, whatever its header declares.
constexpr std::uint64_t kMaxSprites = 65536;

std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
// Each byte is widened before its shift: p[3] << 24 as an int could run into the sign bit.
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

// ok() takes an empty problem for success, so `why` must say something; a bare {} is success
// without a picture.
SpriteResult Problem(std::string why) {
    SpriteResult r;
    r.problem = std::move(why);
    return r;
}

SpriteResult Located(int width, int height) {
    SpriteResult r;
    r.image.width = width;
    r.image.height = height;
    return r;
}

std::string SpriteName(int group, int image) {
    return std::to_string(group) + "," + std::to_string(image);
}

std::string TooLarge(int width, int height, int maxSide) {
    return "the sprite is " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels, larger than the " + std::to_string(maxSide) + "x" + std::to_string(maxSide) +
           " the engine shows";
}

// Checks the range before `out` is sized, so a damaged length cannot ask for more memory than the
// file has bytes. The offset is compared first, which keeps the subtraction from wrapping.
bool ReadBlock(ByteSource& file, std::uint64_t offset, std::uint64_t length,
               std::vector<std::uint8_t>& out) {
    if (offset > file.Size() || length > file.Size() - offset)
        return false;
    out.resize(static_cast<std::size_t>(length));
    return file.Read(offset, out.data(), out.size());
}

// Small pieces of the file read through a window of its bytes: a walk over thousands of
// sprite headers is then a few reads of the disk. The window reaches back a little before the
// piece asked for, where the sprite before a header keeps its palette.
class Window {
public:
    explicit Window(ByteSource& file) : m_file(file) {}

    bool Read(std::uint64_t offset, void* out, std::size_t n) {
        const std::uint64_t size = m_file.Size();
        if (offset > size || n > size - offset)
            return false;
        if (n > kBytes - kBack)
            return m_file.Read(offset, out, n);
        if (offset < m_at || offset - m_at > m_bytes.size() ||
            n > m_bytes.size() - (offset - m_at)) {
            m_at = offset > kBack ? offset - kBack : 0;
            m_bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kBytes, size - m_at)));
            if (!m_file.Read(m_at, m_bytes.data(), m_bytes.size())) {
                m_bytes.clear();
                return false;
            }
        }
        if (n != 0)
            std::memcpy(out, m_bytes.data() + (offset - m_at), n);
        return true;
    }

private:
    static constexpr std::uint64_t kBytes = 8192;
    static constexpr std::uint64_t kBack = 2048;
    ByteSource& m_file;
    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_at = 0;
};

// --- Version 1 --------------------------------------------------------------------------

constexpr std::uint32_t kPcxHeader = 128;
constexpr std::uint32_t kPcxPalette = 769;  // 0x0C, then 256 colours

struct V1Sprite {
    // Its data runs up to the next sprite's header, or to the end of the file for the last one:
    // the lengths the headers give are often wrong in real files.
    std::uint64_t dataAt = 0;
    std::uint64_t dataEnd = 0;
    bool linked = false;  // a data length of 0
    std::uint16_t link = 0;
    bool paletteBefore = false;
    int axisX = 0, axisY = 0;
    // Where the palette stored at the end of its data stands (768 bytes), when one is; on a
    // sprite flagged to use the one before, it is the engine's screens that draw it so.
    std::optional<std::uint64_t> palette;
    // The palette last met in the file before it.
    std::optional<std::uint64_t> before;
};

// The headers of a version 1 file, walked one at a time: at most as many as the header says
// (and a link can name), never past the end of the file, each place once.
class V1List {
public:
    V1List(ByteSource& file, const std::uint8_t* header)
        : m_window(file),
          m_size(file.Size()),
          m_left(std::min<std::uint64_t>(Le32(header + 20), kMaxSprites)),
          m_at(Le32(header + 24)) {}

    // The next sprite, appended to sprites; false at the end of the list, or with `problem` set
    // when the list is damaged.
    bool Next(std::string& problem) {
        // In almost every real file the last "next" offset is the file's size, not 0.
        if (m_done || m_left == 0 || m_at >= m_size)
            return false;
        --m_left;
        if (!m_seen.insert(m_at).second) {
            problem = "the sprite list loops back on itself";
            return false;
        }
        std::uint8_t h[32];
        if (!m_window.Read(m_at, h, sizeof h)) {
            problem = "a sprite header lies outside the file";
            return false;
        }
        V1Sprite s;
        s.dataAt = m_at + 32;
        const std::uint32_t next = Le32(h);
        const std::uint32_t length = Le32(h + 4);
        if (next >= s.dataAt && next < m_size)
            s.dataEnd = next;
        else if (next == 0 || next >= m_size)
            s.dataEnd = m_size;
        else
            s.dataEnd = s.dataAt + std::min<std::uint64_t>(length, m_size - s.dataAt);
        s.linked = length == 0;
        s.link = Le16(h + 16);
        s.paletteBefore = h[18] == 1;
        s.axisX = static_cast<std::int16_t>(Le16(h + 8));
        s.axisY = static_cast<std::int16_t>(Le16(h + 10));
        s.before = m_last;
        if (!s.linked) {
            s.palette = StoredPalette(s);
            if (s.palette && !s.paletteBefore) {
                m_last = s.palette;
                if (!m_first)
                    m_first = s.palette;
            }
        }
        group = Le16(h + 12);
        image = Le16(h + 14);
        sprites.push_back(s);
        if (next == 0)
            m_done = true;
        m_at = next;
        return true;
    }

    Window& window() { return m_window; }
    std::optional<std::uint64_t> firstPalette() const { return m_first; }

    std::vector<V1Sprite> sprites;
    int group = 0, image = 0;  // of the sprite read last

private:
    // A palette at the end of the sprite's data: its last 769 bytes, or, where the palette is
    // followed by a copy of itself, the 769 bytes before that copy.
    std::optional<std::uint64_t> StoredPalette(const V1Sprite& s) {
        const std::uint64_t length = s.dataEnd - s.dataAt;
        std::uint8_t mark = 0;
        if (length >= kPcxHeader + kPcxPalette && m_window.Read(s.dataEnd - kPcxPalette, &mark, 1) &&
            mark == 0x0C)
            return s.dataEnd - (kPcxPalette - 1);
        const std::uint64_t twice = kPcxPalette + 768;
        std::uint8_t two[kPcxPalette + 768];
        if (length >= kPcxHeader + twice && m_window.Read(s.dataEnd - twice, two, twice) &&
            two[0] == 0x0C && std::memcmp(two + 1, two + kPcxPalette, 768) == 0)
            return s.dataEnd - twice + 1;
        return std::nullopt;
    }

    Window m_window;
    std::uint64_t m_size;
    std::uint64_t m_left;
    std::uint64_t m_at;
    bool m_done = false;
    std::unordered_set<std::uint64_t> m_seen;
    std::optional<std::uint64_t> m_last, m_first;
};

SpriteResult ReadV1(ByteSource& file, const std::uint8_t* header, int group, int image,
                    bool decode, const PaletteFallback& fallback, int maxSide) {
    V1List list(file, header);
    std::string problem;
    std::optional<std::size_t> target;
    while (list.Next(problem)) {
        if (list.group == group && list.image == image) {
            target = list.sprites.size() - 1;
            break;
        }
    }
    if (!problem.empty())
        return Problem(problem);
    if (!target)
        return Problem("the file has no sprite " + SpriteName(group, image));

    const std::size_t t = *target;
    std::size_t source = t;
    while (list.sprites[source].linked) {
        const std::size_t link = list.sprites[source].link;
        if (link >= source)
            return Problem("a linked sprite names a sprite that does not come before it");
        source = link;
    }
    const V1Sprite picture = list.sprites[source];
    std::uint8_t pcx[kPcxHeader];
    if (picture.dataEnd - picture.dataAt < kPcxHeader ||
        !file.Read(picture.dataAt, pcx, sizeof pcx))
        return Problem("the sprite's PCX header is cut short");
    int width = 0, height = 0, bytesPerLine = 0;
    if (!sprite::PcxSize(Bytes(pcx, sizeof pcx), width, height, bytesPerLine, problem) &&
        width <= maxSide && height <= maxSide)
        return Problem(problem);
    if (width > maxSide || height > maxSide)
        return Problem(TooLarge(width, height, maxSide));
    if (!decode)
        return Located(width, height);

    // Two bytes code at least one pixel; a palette may follow the coded lines.
    const std::uint64_t most =
        kPcxHeader + 2 * static_cast<std::uint64_t>(bytesPerLine) * height + kPcxPalette;
    std::vector<std::uint8_t> data;
    if (!ReadBlock(file, picture.dataAt, std::min(picture.dataEnd - picture.dataAt, most), data))
        return Problem("a sprite's data goes past the end of the file");
    Indexes indexes;
    std::size_t linesEnd = 0;
    if (!sprite::DecodePcx(data, width, height, indexes, problem, &linesEnd))
        return Problem(problem);

    // A linked sprite takes the picture, and with it the palette, of the sprite it names,
    // unless its own flag asks for the palette of the sprite before it.
    const V1Sprite& owner = list.sprites[t].paletteBefore ? list.sprites[t] : picture;
    std::optional<std::uint64_t> paletteAt = owner.paletteBefore ? owner.before : owner.palette;
    Palette palette;
    bool found = false;
    if (paletteAt) {
        found = list.window().Read(*paletteAt, palette.data(), palette.size());
    } else if (linesEnd < data.size() && data.size() - linesEnd >= kPcxPalette &&
               data[linesEnd] == 0x0C) {
        // Real files flag sprites with a palette as using the one before, on the very first
        // sprite too, and store palettes followed by a copy of themselves: the palette stored
        // right after the coded lines.
        std::memcpy(palette.data(), &data[linesEnd + 1], palette.size());
        found = true;
    } else {
        // Else the file's first palette, which may come after the sprite.
        while (!list.firstPalette() && list.Next(problem)) {
        }
        if (const auto first = list.firstPalette())
            found = list.window().Read(*first, palette.data(), palette.size());
        if (!found && fallback) {
            if (const std::optional<Palette> own = fallback()) {
                palette = *own;
                found = true;
            }
        }
    }
    if (!found)
        return Problem("the sprite has no palette");
    SpriteResult r;
    r.image = sprite::ApplyPalette(width, height, indexes, palette);
    r.axisX = list.sprites[t].axisX;
    r.axisY = list.sprites[t].axisY;
    return r;
}

// --- Version 2 --------------------------------------------------------------------------

struct V2Header {
    // Held in 64 bits so that counts times record sizes, and positions plus lengths, cannot
    // overflow.
    std::uint64_t spritesAt, spriteCount, palettesAt, paletteCount;
    std::uint64_t ldataAt, ldataLength, tdataAt, tdataLength;
};

struct V2Node {
    int group, image, width, height, axisX, axisY, link, format, palette, flags;
    std::uint32_t dataOffset, dataLength;
};

V2Node ParseNode(const std::uint8_t* n) {
    V2Node node;
    node.group = Le16(n);
    node.image = Le16(n + 2);
    node.width = Le16(n + 4);
    node.height = Le16(n + 6);
    node.axisX = static_cast<std::int16_t>(Le16(n + 8));
    node.axisY = static_cast<std::int16_t>(Le16(n + 10));
    node.link = Le16(n + 12);
    node.format = n[14];
    node.dataOffset = Le32(n + 16);
    node.dataLength = Le32(n + 20);
    node.palette = Le16(n + 24);
    node.flags = Le16(n + 26);
    return node;
}

// `index` comes by value, so ReadV2 can pass source.link together with source, which is
// overwritten. On failure `node` keeps its old content.
bool ReadNode(ByteSource& file, const V2Header& h, std::uint64_t index, V2Node& node) {
    std::uint8_t n[28];
    if (index >= h.spriteCount || !file.Read(h.spritesAt + index * 28, n, sizeof n))
        return false;
    node = ParseNode(n);
    return true;
}

std::optional<std::string> ReadV2Palette(ByteSource& file, const V2Header& h, int index,
                                         Palette& palette) {
    std::uint8_t n[16];
    std::vector<bool> seen(static_cast<std::size_t>(std::min(h.paletteCount, kMaxSprites)));
    while (true) {
        if (static_cast<std::uint64_t>(index) >= seen.size())
            return std::string("the sprite names a palette the file does not have");
        if (seen[static_cast<std::size_t>(index)])
            return std::string("linked palettes form a loop");
        seen[static_cast<std::size_t>(index)] = true;
        if (!file.Read(h.palettesAt + static_cast<std::uint64_t>(index) * 16, n, sizeof n))
            return std::string("a palette header lies outside the file");
        if (Le32(n + 12) != 0)
            break;
        index = Le16(n + 6);  // a linked palette: the colours are those of the palette it names
    }
    const std::uint64_t colours = std::min<std::uint64_t>({Le16(n + 4), Le32(n + 12) / 4, 256});
    const std::uint64_t offset = Le32(n + 8);
    if (offset > h.ldataLength || colours * 4 > h.ldataLength - offset)
        return std::string("a palette lies outside the file's data");
    std::vector<std::uint8_t> bytes;
    if (!ReadBlock(file, h.ldataAt + offset, colours * 4, bytes))
        return std::string("a palette lies outside the file");
    palette.fill(0);
    for (std::uint64_t c = 0; c < colours; ++c)
        std::memcpy(&palette[c * 3], &bytes[c * 4], 3);
    return std::nullopt;
}

// The most bytes of a sprite's data, its 4-byte decoded length included, that its coding can
// use for its size: every byte of a run-length or LZ5 coding adds pixels (a pixel takes at
// most two bytes in RLE8, three in RLE5 and LZ5), and a PNG picture's compressed data is at most
// a little longer than its pixels of eight bytes (a colour of four 16-bit channels) and a
// filter byte a line, whatever else it carries. Data longer than that is never read.
std::uint64_t MostData(int format, std::uint64_t width, std::uint64_t height) {
    const std::uint64_t pixels = width * height;
    switch (format) {
        case 0:
            return 4 + pixels;
        case 2:
            return 4 + 2 * pixels;
        case 3:
        case 4:
            return 4 + 3 * pixels;
        default: {
            const std::uint64_t raw = (width * 8 + 1) * height;
            return 4 + raw + raw / 64 + (std::uint64_t{1} << 20);
        }
    }
}

SpriteResult ReadV2(ByteSource& file, const std::uint8_t* header, int group, int image,
                    bool decode, int maxSide) {
    V2Header h{Le32(header + 36), Le32(header + 40), Le32(header + 44), Le32(header + 48),
               Le32(header + 52), Le32(header + 56), Le32(header + 60), Le32(header + 64)};
    const std::uint64_t size = file.Size();
    auto inside = [size](std::uint64_t at, std::uint64_t length) {
        return at <= size && length <= size - at;
    };
    if (!inside(h.spritesAt, h.spriteCount * 28))
        return Problem("the sprite list lies outside the file");
    if (!inside(h.palettesAt, h.paletteCount * 16))
        return Problem("the palette list lies outside the file");
    if (!inside(h.ldataAt, h.ldataLength) || !inside(h.tdataAt, h.tdataLength))
        return Problem("a data block lies outside the file");

    // The list is read in pieces, so a large file's nodes after the portraits stay unread.
    constexpr std::uint64_t kChunk = 256;
    const std::uint64_t scanned = std::min(h.spriteCount, kMaxSprites);
    std::vector<std::uint8_t> chunk;
    std::optional<std::uint64_t> target;
    V2Node node{};
    for (std::uint64_t first = 0; first < scanned && !target; first += kChunk) {
        const std::uint64_t n = std::min(kChunk, scanned - first);
        if (!ReadBlock(file, h.spritesAt + first * 28, n * 28, chunk))
            return Problem("the sprite list lies outside the file");
        for (std::uint64_t i = 0; i < n; ++i) {
            const V2Node candidate = ParseNode(&chunk[i * 28]);
            if (candidate.group == group && candidate.image == image) {
                target = first + i;
                node = candidate;
                break;
            }
        }
    }
    if (!target) {
        return Problem("the file has no sprite " + SpriteName(group, image) +
                       (h.spriteCount > kMaxSprites ? " among its first 65536" : ""));
    }

    // A linked sprite shows the picture of the sprite it names, in its own palette.
    const int paletteIndex = node.palette;
    V2Node source = node;
    std::vector<bool> seen(static_cast<std::size_t>(scanned));
    seen[static_cast<std::size_t>(*target)] = true;
    while (source.dataLength == 0) {
        const auto link = static_cast<std::size_t>(source.link);
        if (link >= seen.size() || !ReadNode(file, h, link, source))
            return Problem("a linked sprite names a sprite the file does not have");
        if (seen[link])
            return Problem("linked sprites form a loop");
        seen[link] = true;
    }
    const int w = source.width, hgt = source.height;
    if (w == 0 || hgt == 0)
        return Problem("the sprite has no pixels");
    if (w > maxSide || hgt > maxSide || w > sprite::kMaxSide || hgt > sprite::kMaxSide)
        return Problem(TooLarge(w, hgt, std::min(maxSide, sprite::kMaxSide)));

    const bool inTdata = (source.flags & 1) != 0;
    const std::uint64_t blockAt = inTdata ? h.tdataAt : h.ldataAt;
    const std::uint64_t blockLength = inTdata ? h.tdataLength : h.ldataLength;
    if (source.dataOffset > blockLength || source.dataLength > blockLength - source.dataOffset)
        return Problem("a sprite's data lies outside the file's data block");
    const std::size_t pixels = static_cast<std::size_t>(w) * hgt;
    // Raw data is found without its 4-byte length (the engine's own small font file).
    const bool bareRaw = source.format == 0 && source.dataLength == pixels;
    if (source.dataLength < 4 && !bareRaw)
        return Problem("a sprite's data is cut short");
    const bool isPng = source.format >= 10 && source.format <= 12;
    if (!(source.format == 0 || (source.format >= 2 && source.format <= 4) || isPng))
        return Problem("the sprite's format " + std::to_string(source.format) + " is not known");
    // No coding makes more than 256 pixels of a byte: a sprite larger than its data can hold is
    // refused before anything is made for it.
    if (source.format >= 2 && source.format <= 4 &&
        pixels > (std::uint64_t{source.dataLength} - 4) * 256)
        return Problem("a sprite's data is too short for its size");
    const std::uint64_t dataAt = blockAt + source.dataOffset;
    if (isPng) {
        // The picture's own header says its size before anything is made for it.
        std::uint8_t start[28];
        int pw = 0, ph = 0;
        if (source.dataLength < sizeof start || !file.Read(dataAt, start, sizeof start) ||
            !png::HasSignature(Bytes(start + 4, 8)))
            return Problem("the sprite's PNG picture has no PNG signature");
        if (!png::HeaderSize(Bytes(start + 4, 24), pw, ph) || pw != w || ph != hgt)
            return Problem("the sprite's PNG picture is not of the sprite's size");
    }
    if (!decode)
        return Located(w, hgt);
    std::vector<std::uint8_t> data;
    const std::uint64_t length =
        std::min<std::uint64_t>(source.dataLength, MostData(source.format, w, hgt));
    if (!ReadBlock(file, dataAt, length, data))
        return Problem("a sprite's data lies outside the file");
    const Bytes coded = bareRaw ? Bytes(data) : Bytes(data).subspan(4);  // after the length

    std::string error;
    Indexes indexes;
    SpriteResult r;
    r.axisX = node.axisX;  // a linked sprite keeps its own axis
    r.axisY = node.axisY;
    switch (source.format) {
        case 0:
            if (coded.size() < pixels)
                return Problem("the raw sprite holds fewer pixels than its size");
            indexes.assign(coded.begin(), coded.begin() + pixels);
            break;
        case 2:
            if (!sprite::DecodeRle8(coded, pixels, indexes, error))
                return Problem(error);
            break;
        case 3:
            if (!sprite::DecodeRle5(coded, pixels, indexes, error))
                return Problem(error);
            break;
        case 4:
            if (!sprite::DecodeLz5(coded, pixels, indexes, error))
                return Problem(error);
            break;
        default: {
            int pw = 0, ph = 0;
            std::string paletted;
            const bool indexed =
                source.format == 10 && png::DecodeIndexes(coded, pw, ph, indexes, paletted);
            if (!indexed) {
                if (!png::DecodeRgba(coded, r.image, error))
                    return Problem(error);
                pw = r.image.width;
                ph = r.image.height;
            }
            if (pw != w || ph != hgt)
                return Problem("the sprite's PNG picture is not of the sprite's size");
            if (!indexed)
                return r;
            break;
        }
    }
    Palette palette;
    if (auto problem = ReadV2Palette(file, h, paletteIndex, palette))
        return Problem(*problem);
    r.image = sprite::ApplyPalette(w, hgt, indexes, palette);
    return r;
}

SpriteResult ReadSpriteFrom(ByteSource& file, int group, int image, bool decode,
                            const PaletteFallback& fallback, int maxSide) {
    std::uint8_t header[68];
    if (!file.Read(0, header, 16))
        return Problem("the file is too short to be a sprite file");
    if (std::memcmp(header, kSignature, sizeof kSignature) != 0)
        return Problem("the file is not a sprite file");
    switch (header[15]) {
        case 1:
            if (!file.Read(0, header, 33))
                return Problem("the sprite file's header is cut short");
            return ReadV1(file, header, group, image, decode, fallback, maxSide);
        case 2:
            if (!file.Read(0, header, sizeof header))
                return Problem("the sprite file's header is cut short");
            return ReadV2(file, header, group, image, decode, maxSide);
        default:
            return Problem("the sprite file's version " + std::to_string(header[15]) +
                           " is not known");
    }
}

}  // namespace

SpriteResult ReadSprite(ByteSource& file, int group, int image, const PaletteFallback& fallback,
                        int maxSide) {
    return ReadSpriteFrom(file, group, image, true, fallback, maxSide);
}

SpriteResult LocateSprite(ByteSource& file, int group, int image, int maxSide) {
    return ReadSpriteFrom(file, group, image, false, {}, maxSide);
}

std::string CheckPortraits(ByteSource& file) {
    for (const int image : {kSmallPortraitImage, kBigPortraitImage}) {
        SpriteResult r = LocateSprite(file, kPortraitGroup, image, kPortraitMaxSide);
        if (r.ok() && image == kSmallPortraitImage && r.image.width <= kCheckedSide &&
            r.image.height <= kCheckedSide)
            r = ReadSprite(file, kPortraitGroup, image, {}, kPortraitMaxSide);
        if (!r.ok())
            return r.problem;
    }
    return {};
}

// --- The index of a whole file -----------------------------------------------------------

namespace {

PalettedSprite Fault(std::string why) {
    PalettedSprite s;
    s.problem = std::move(why);
    return s;
}

// A version 1 file's list through V1List, with the palettes the engine draws a screenpack's
// sprites in: a flagged sprite in the palette of the last sprite before it that had data (the
// first sprite's flag is ignored), a linked sprite in its target's.
void IndexV1(ByteSource& file, const std::uint8_t* header, SpriteIndex& index) {
    V1List list(file, header);
    std::optional<std::uint64_t> last, first;
    while (list.Next(index.problem)) {
        const V1Sprite& s = list.sprites.back();
        const auto number = static_cast<std::uint32_t>(index.sprites.size());
        SpriteIndexEntry e;
        e.group = list.group;
        e.image = list.image;
        e.axisX = s.axisX;
        e.axisY = s.axisY;
        e.dataAt = s.dataAt;
        e.dataEnd = s.dataEnd;
        e.linked = s.linked;
        e.source = number;
        if (s.linked) {
            if (s.link < number) {
                e.source = index.sprites[s.link].source;
                e.paletteAt = index.sprites[s.link].paletteAt;
            } else {
                e.dataEnd = e.dataAt;  // names no sprite before it: it shows nothing
            }
        } else {
            const bool flagged = s.paletteBefore && number > 0;
            e.paletteAt = flagged ? last : s.palette;
            if (!e.paletteAt)
                e.paletteAt = last;  // a sprite that stores no palette of its own
            last = e.paletteAt;
            if (!first)
                first = e.paletteAt;
        }
        index.byNumber.emplace(std::make_pair(e.group, e.image), number);
        index.sprites.push_back(e);
    }
    // Sprites before the first palette of the file are drawn in it.
    for (SpriteIndexEntry& e : index.sprites)
        if (!e.paletteAt)
            e.paletteAt = first;
}

void IndexV2(ByteSource& file, const std::uint8_t* header, SpriteIndex& index) {
    const std::uint64_t spritesAt = Le32(header + 36), spriteCount = Le32(header + 40),
                        palettesAt = Le32(header + 44), paletteCount = Le32(header + 48);
    index.ldataAt = Le32(header + 52);
    index.ldataLength = Le32(header + 56);
    index.tdataAt = Le32(header + 60);
    index.tdataLength = Le32(header + 64);
    const std::uint64_t size = file.Size();
    auto inside = [size](std::uint64_t at, std::uint64_t length) {
        return at <= size && length <= size - at;
    };
    if (!inside(index.ldataAt, index.ldataLength) || !inside(index.tdataAt, index.tdataLength)) {
        index.problem = "a data block lies outside the file";
        return;
    }
    const std::uint64_t palettes = std::min(paletteCount, kMaxSprites);
    if (!inside(palettesAt, palettes * 16)) {
        index.problem = "the palette list lies outside the file";
        return;
    }
    std::vector<std::uint8_t> nodes;
    if (!ReadBlock(file, palettesAt, palettes * 16, nodes)) {
        index.problem = "the palette list lies outside the file";
        return;
    }
    index.palettes.resize(static_cast<std::size_t>(palettes));
    {
        // A linked palette has the colours of the palette it names; a loop, or a link out of the
        // list, has none. Each chain is followed once, whatever its length: every palette it passes
        // learns where it ends.
        const std::size_t paletteCountRead = index.palettes.size();
        constexpr std::size_t kNotYet = static_cast<std::size_t>(-1), kNoColours = kNotYet - 1;
        std::vector<std::size_t> owner(paletteCountRead, kNotYet);
        std::vector<char> onPath(paletteCountRead, 0);
        std::vector<std::size_t> chain;
        for (std::size_t i = 0; i < paletteCountRead; ++i) {
            std::size_t at = i, found = kNoColours;
            chain.clear();
            while (at < paletteCountRead) {
                if (owner[at] != kNotYet) {
                    found = owner[at];
                    break;
                }
                if (onPath[at])
                    break;  // a loop
                onPath[at] = 1;
                chain.push_back(at);
                if (Le32(&nodes[at * 16] + 12) != 0) {
                    found = at;
                    break;
                }
                at = Le16(&nodes[at * 16] + 6);
            }
            for (const std::size_t p : chain) {
                owner[p] = found;
                onPath[p] = 0;
            }
        }
        for (std::size_t i = 0; i < paletteCountRead; ++i) {
            const std::uint8_t* node = &nodes[i * 16];
            SpriteIndex::Palette& p = index.palettes[i];
            p.group = static_cast<std::int16_t>(Le16(node));
            p.item = static_cast<std::int16_t>(Le16(node + 2));
            index.paletteByNumber.emplace(std::make_pair(p.group, p.item),
                                          static_cast<std::uint32_t>(i));
            if (owner[i] >= paletteCountRead)
                continue;
            const std::uint8_t* o = &nodes[owner[i] * 16];
            const std::uint64_t colours =
                std::min<std::uint64_t>({Le16(o + 4), Le32(o + 12) / 4, 256});
            const std::uint64_t offset = Le32(o + 8);
            if (offset <= index.ldataLength && colours * 4 <= index.ldataLength - offset) {
                p.colours = colours;
                p.at = index.ldataAt + offset;
            }
        }
    }
    const std::uint64_t count = std::min(spriteCount, kMaxSprites);
    if (!inside(spritesAt, count * 28) || !ReadBlock(file, spritesAt, count * 28, nodes)) {
        index.problem = "the sprite list lies outside the file";
        return;
    }
    index.sprites.resize(static_cast<std::size_t>(count));
    std::vector<std::uint16_t> links(index.sprites.size());
    for (std::size_t i = 0; i < index.sprites.size(); ++i) {
        const V2Node node = ParseNode(&nodes[i * 28]);
        SpriteIndexEntry& e = index.sprites[i];
        e.group = node.group;
        e.image = node.image;
        e.width = node.width;
        e.height = node.height;
        e.axisX = node.axisX;
        e.axisY = node.axisY;
        links[i] = static_cast<std::uint16_t>(node.link);
        e.format = node.format;
        const std::uint32_t offset = node.dataOffset, length = node.dataLength;
        e.palette = node.palette;
        const bool inTdata = (node.flags & 1) != 0;
        const std::uint64_t blockAt = inTdata ? index.tdataAt : index.ldataAt;
        const std::uint64_t blockLength = inTdata ? index.tdataLength : index.ldataLength;
        e.linked = length == 0;
        e.source = static_cast<std::uint32_t>(i);
        if (offset <= blockLength && length <= blockLength - offset) {
            e.dataAt = blockAt + offset;
            e.dataEnd = e.dataAt + length;
        }
        index.byNumber.emplace(std::make_pair(e.group, e.image), static_cast<std::uint32_t>(i));
    }
    // A linked sprite shows the picture of the sprite it names, in its own palette. Each chain
    // of links is walked once: what a walk finds is kept for every sprite on it.
    constexpr std::uint32_t kUnknown = UINT32_MAX, kWalking = UINT32_MAX - 1;
    std::vector<std::uint32_t> found(index.sprites.size(), kUnknown);
    std::vector<std::size_t> path;
    for (std::size_t i = 0; i < index.sprites.size(); ++i) {
        path.clear();
        std::size_t at = i;
        std::uint32_t source = kUnknown;
        while (true) {
            if (at >= index.sprites.size() || found[at] == kWalking)
                break;  // names no sprite, or a loop: it shows nothing
            if (found[at] != kUnknown) {
                source = found[at];
                break;
            }
            if (!index.sprites[at].linked) {
                source = static_cast<std::uint32_t>(at);
                break;
            }
            found[at] = kWalking;
            path.push_back(at);
            at = links[at];
        }
        const std::uint32_t result = source == kUnknown ? static_cast<std::uint32_t>(i) : source;
        for (const std::size_t p : path) {
            found[p] = source == kUnknown ? static_cast<std::uint32_t>(p) : result;
            index.sprites[p].source = found[p];
        }
        if (path.empty() && found[i] == kUnknown)
            found[i] = static_cast<std::uint32_t>(i);
    }
}

}  // namespace

const SpriteIndexEntry* SpriteIndex::Find(int group, int image) const {
    const auto it = byNumber.find({group, image});
    return it == byNumber.end() ? nullptr : &sprites[it->second];
}

std::size_t SpriteIndex::Bytes() const {
    return sizeof(*this) + sprites.size() * (sizeof(SpriteIndexEntry) + 48) +
           palettes.size() * (sizeof(Palette) + 48) + problem.size();
}

SpriteIndex ReadSpriteIndex(ByteSource& file) {
    SpriteIndex index;
    std::uint8_t header[68];
    if (!file.Read(0, header, 16)) {
        index.problem = "the file is too short to be a sprite file";
    } else if (std::memcmp(header, kSignature, sizeof kSignature) != 0) {
        index.problem = "the file is not a sprite file";
    } else if (header[15] == 1) {
        index.version = 1;
        if (!file.Read(0, header, 33))
            index.problem = "the sprite file's header is cut short";
        else
            IndexV1(file, header, index);
    } else if (header[15] == 2) {
        index.version = 2;
        if (!file.Read(0, header, sizeof header))
            index.problem = "the sprite file's header is cut short";
        else
            IndexV2(file, header, index);
    } else {
        index.problem = "the sprite file's version " + std::to_string(header[15]) + " is not known";
    }
    return index;
}

std::optional<sprite::Palette> ReadIndexedPalette(ByteSource& file, const SpriteIndex& index,
                                                  int group, int item) {
    const auto it = index.paletteByNumber.find({group, item});
    if (it == index.paletteByNumber.end())
        return std::nullopt;
    const SpriteIndex::Palette& p = index.palettes[it->second];
    std::vector<std::uint8_t> bytes;
    if (!p.at || !ReadBlock(file, *p.at, p.colours * 4, bytes))
        return std::nullopt;
    Palette palette{};
    for (std::uint64_t c = 0; c < p.colours; ++c)
        std::memcpy(&palette[c * 3], &bytes[c * 4], 3);
    return palette;
}

PalettedSprite ReadIndexedSprite(ByteSource& file, const SpriteIndex& index, int group, int image,
                                 int maxSide) {
    const SpriteIndexEntry* e = index.Find(group, image);
    if (!e)
        return Fault("the file has no sprite " + SpriteName(group, image));
    const SpriteIndexEntry& src = index.sprites[e->source];
    PalettedSprite out;
    out.axisX = e->axisX;
    out.axisY = e->axisY;
    if (src.linked)
        return Fault("a linked sprite names a sprite the file does not have");
    std::string error;
    if (index.version == 1) {
        std::uint8_t pcx[kPcxHeader];
        if (src.dataEnd - src.dataAt < kPcxHeader || !file.Read(src.dataAt, pcx, sizeof pcx))
            return Fault("the sprite's PCX header is cut short");
        int w = 0, h = 0, bytesPerLine = 0;
        if (!sprite::PcxSize(Bytes(pcx, sizeof pcx), w, h, bytesPerLine, error))
            return Fault(error);
        if (w > maxSide || h > maxSide)
            return Fault(TooLarge(w, h, maxSide));
        // Two bytes code at least one pixel; a palette may follow the coded lines.
        const std::uint64_t most =
            kPcxHeader + 2 * static_cast<std::uint64_t>(bytesPerLine) * h + kPcxPalette;
        std::vector<std::uint8_t> data;
        if (!ReadBlock(file, src.dataAt, std::min(src.dataEnd - src.dataAt, most), data))
            return Fault("a sprite's data goes past the end of the file");
        if (!sprite::DecodePcx(data, out.width, out.height, out.indexes, error))
            return Fault(error);
        if (!e->paletteAt || !file.Read(*e->paletteAt, out.palette.data(), out.palette.size()))
            return Fault("the sprite has no palette");
        return out;
    }
    const int w = src.width, h = src.height;
    if (w == 0 || h == 0)
        return Fault("the sprite has no pixels");
    if (w > maxSide || h > maxSide || w > sprite::kMaxSide || h > sprite::kMaxSide)
        return Fault(TooLarge(w, h, std::min(maxSide, sprite::kMaxSide)));
    if (src.dataEnd <= src.dataAt && !(src.format == 0))
        return Fault("a sprite's data lies outside the file's data block");
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    const std::uint64_t length = src.dataEnd - src.dataAt;
    const bool bareRaw = src.format == 0 && length == pixels;
    if (length < 4 && !bareRaw)
        return Fault("a sprite's data is cut short");
    if (src.format >= 2 && src.format <= 4 && pixels > (length - 4) * 256)
        return Fault("a sprite's data is too short for its size");
    std::vector<std::uint8_t> data;
    if (!ReadBlock(file, src.dataAt, std::min(length, MostData(src.format, w, h)), data))
        return Fault("a sprite's data lies outside the file");
    const Bytes coded = bareRaw ? Bytes(data) : Bytes(data).subspan(4);
    out.width = w;
    out.height = h;
    switch (src.format) {
        case 0:
            if (coded.size() < pixels)
                return Fault("the raw sprite holds fewer pixels than its size");
            out.indexes.assign(coded.begin(), coded.begin() + pixels);
            break;
        case 2:
            if (!sprite::DecodeRle8(coded, pixels, out.indexes, error))
                return Fault(error);
            break;
        case 3:
            if (!sprite::DecodeRle5(coded, pixels, out.indexes, error))
                return Fault(error);
            break;
        case 4:
            if (!sprite::DecodeLz5(coded, pixels, out.indexes, error))
                return Fault(error);
            break;
        case 10:
        case 11:
        case 12: {
            int pw = 0, ph = 0;
            if (!png::HasSignature(coded))
                return Fault("the sprite's PNG picture has no PNG signature");
            if (coded.size() < 24 || !png::HeaderSize(coded.first(24), pw, ph) || pw != w ||
                ph != h)
                return Fault("the sprite's PNG picture is not of the sprite's size");
            std::string paletted;
            if (src.format == 10 && png::DecodeIndexes(coded, pw, ph, out.indexes, paletted)) {
                if (pw != w || ph != h)
                    return Fault("the sprite's PNG picture is not of the sprite's size");
                break;
            }
            RgbaImage rgba;
            if (!png::DecodeRgba(coded, rgba, error))
                return Fault(error);
            if (rgba.width != w || rgba.height != h)
                return Fault("the sprite's PNG picture is not of the sprite's size");
            out.rgba = std::move(rgba);
            return out;
        }
        default:
            return Fault("the sprite's format " + std::to_string(src.format) + " is not known");
    }
    const std::size_t p = static_cast<std::size_t>(e->palette);
    std::vector<std::uint8_t> bytes;
    if (p >= index.palettes.size() || !index.palettes[p].at ||
        !ReadBlock(file, *index.palettes[p].at, index.palettes[p].colours * 4, bytes))
        return Fault("the sprite names a palette the file does not have");
    for (std::uint64_t c = 0; c < index.palettes[p].colours; ++c)
        std::memcpy(&out.palette[c * 3], &bytes[c * 4], 3);
    return out;
}

}  // namespace kdr

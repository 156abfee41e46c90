/*
 * Finds one sprite by its group and image numbers and turns it into RGBA pixels. ReadSpriteFrom
 * checks the signature, picks the reader by the version byte and hands it the header. Each reader
 * looks for the first matching entry, follows links to the entry that owns the data, and stops
 * there when `decode` is false. Otherwise it reads that data, has it decoded and colours the
 * indexes with the sprite's palette, unless a PNG brings its own colours. Every failure comes back
 * as a problem text, and an empty one means success.
 */
#include "portrait/sprite_file.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "portrait/png_codec.h"
#include "portrait/sprite_codecs.h"

namespace kdr {

namespace {

using sprite::Bytes;
using sprite::Indexes;
using sprite::Palette;

// The closing zero byte is part of the signature, so the comparison covers twelve bytes.
constexpr char kSignature[12] = {'E', 'l', 'e', 'c', 'b', 'y', 't', 'e', 'S', 'p', 'r', '\0'};
// Larger sprites are refused before anything is allocated for them.
constexpr int kMaxSide = png::kMaxSide;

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

std::string SpriteName(int group, int image) {
    return std::to_string(group) + "," + std::to_string(image);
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

// --- Version 1 --------------------------------------------------------------------------

struct V1Sprite {
    std::uint64_t dataAt = 0;
    std::uint32_t length = 0;  // 0: linked
    // An index into the sprite list, counted from 0, followed when `length` is 0.
    std::uint16_t link = 0;
    bool paletteBefore = false;
    // Where the palette last met in the file stands once this sprite is read (its 256 triples,
    // after the 0x0C marker), if any.
    std::optional<std::uint64_t> lastPalette;
};

constexpr std::uint32_t kPcxHeader = 128;
// The 0x0C marker and 768 colour bytes, at the very end of a sprite's data.
constexpr std::uint32_t kPcxPalette = 769;

// The headers form a chain, each holding the position of the next. The walk keeps every header it
// passes, since links and shared palettes refer back to earlier sprites.
SpriteResult ReadV1(ByteSource& file, const std::uint8_t* header, int group, int image,
                    bool decode) {
    const std::uint32_t count = Le32(header + 20);
    std::uint64_t at = Le32(header + 24);
    std::vector<V1Sprite> sprites;
    std::optional<std::size_t> target;
    // No file can hold more headers than fit in it: a list that loops back ends there.
    const std::uint64_t most = std::min<std::uint64_t>(count, file.Size() / 32);
    for (std::uint64_t i = 0; i < most; ++i) {
        std::uint8_t h[32];
        if (!file.Read(at, h, sizeof h))
            return Problem("a sprite header lies outside the file");
        V1Sprite s;
        s.dataAt = at + 32;
        s.length = Le32(h + 4);
        s.link = Le16(h + 16);
        s.paletteBefore = h[18] == 1;
        // The header read above has succeeded, so dataAt is no further than the file's end and the
        // subtraction does not wrap.
        if (s.length > file.Size() - s.dataAt)
            return Problem("a sprite's data goes past the end of the file");
        // Points past the marker: data at 1000 of length 2000 has its marker at 2231 and its
        // colours from 2232. A sprite without a palette of its own hands on the position of the
        // sprite before it. Whether the marker is really there is checked when the palette is
        // read.
        if (s.length >= kPcxHeader + kPcxPalette && !s.paletteBefore)
            s.lastPalette = s.dataAt + s.length - (kPcxPalette - 1);
        else if (!sprites.empty())
            s.lastPalette = sprites.back().lastPalette;
        sprites.push_back(s);
        if (Le16(h + 12) == group && Le16(h + 14) == image) {
            target = sprites.size() - 1;
            break;
        }
        const std::uint32_t next = Le32(h);
        if (next == 0)
            break;
        at = next;
    }
    if (!target)
        return Problem("the file has no sprite " + SpriteName(group, image));

    auto before = [&](std::size_t i) -> std::optional<std::uint64_t> {
        return i == 0 ? std::nullopt : sprites[i - 1].lastPalette;
    };
    const std::size_t t = *target;
    std::size_t source = t;
    // Each link must name an earlier sprite, so the index falls with every step and the walk ends
    // even when links form a circle.
    for (std::size_t steps = 0; sprites[source].length == 0; ++steps) {
        const std::size_t link = sprites[source].link;
        if (link >= source || steps > sprites.size())
            return Problem("a linked sprite names a sprite that does not come before it");
        source = link;
    }
    // LocateSprite ends here, so it does not report a missing palette or a damaged picture.
    if (!decode)
        return {};
    // A linked sprite takes the picture, and with it the palette, of the sprite it names,
    // unless its own flag asks for the palette of the sprite before it.
    std::optional<std::uint64_t> paletteAt;
    // If sprite 5 links to sprite 2, it takes the palette sprite 2 uses; with its own flag set, it
    // takes the one in force after sprite 4.
    const std::size_t owner = sprites[t].paletteBefore ? t : source;
    if (sprites[owner].paletteBefore)
        paletteAt = before(owner);
    else if (sprites[owner].length >= kPcxHeader + kPcxPalette)
        paletteAt = sprites[owner].lastPalette;
    else
        paletteAt = before(owner);
    if (!paletteAt)
        return Problem("the sprite has no palette");

    std::uint8_t paletteBytes[kPcxPalette];
    // The read starts one byte early to take in the marker.
    if (!file.Read(*paletteAt - 1, paletteBytes, sizeof paletteBytes) || paletteBytes[0] != 0x0C)
        return Problem("the sprite's palette is damaged");
    Palette palette;
    std::memcpy(palette.data(), paletteBytes + 1, palette.size());

    std::vector<std::uint8_t> data;
    // The block may include the palette at its end; DecodePcx stops once the picture is full and
    // leaves that alone.
    if (!ReadBlock(file, sprites[source].dataAt, sprites[source].length, data))
        return Problem("a sprite's data goes past the end of the file");
    int width = 0, height = 0;
    Indexes indexes;
    std::string error;
    if (!sprite::DecodePcx(data, width, height, indexes, error))
        return Problem(error);
    SpriteResult r;
    r.image = sprite::ApplyPalette(width, height, indexes, palette);
    return r;
}

// --- Version 2 --------------------------------------------------------------------------

struct V2Header {
    // Held in 64 bits so that counts times record sizes, and positions plus lengths, cannot
    // overflow.
    std::uint64_t spritesAt, spriteCount, palettesAt, paletteCount;
    std::uint64_t ldataAt, ldataLength, tdataAt, tdataLength;
};

// One 28-byte entry of the sprite list. Its data offset counts from the start of the block that
// bit 0 of `flags` picks, not from the start of the file.
struct V2Node {
    int group, image, width, height, link, format, palette, flags;
    std::uint32_t dataOffset, dataLength;
};

V2Node ParseNode(const std::uint8_t* n) {
    V2Node node;
    node.group = Le16(n);
    node.image = Le16(n + 2);
    node.width = Le16(n + 4);
    node.height = Le16(n + 6);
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

// Returns nothing on success and the reason on failure. A palette entry without data names
// another, earlier or later, so the step count is what ends a circle of links.
std::optional<std::string> ReadV2Palette(ByteSource& file, const V2Header& h, int index,
                                         Palette& palette) {
    std::uint8_t n[16];
    for (std::uint64_t steps = 0;; ++steps) {
        if (static_cast<std::uint64_t>(index) >= h.paletteCount || steps > h.paletteCount)
            return std::string("the sprite names a palette the file does not have");
        if (!file.Read(h.palettesAt + static_cast<std::uint64_t>(index) * 16, n, sizeof n))
            return std::string("a palette header lies outside the file");
        if (Le32(n + 12) != 0)
            break;
        index = Le16(n + 6);  // a linked palette: the colours are those of the palette it names
    }
    // The least of the declared count, what the data holds at four bytes a colour, and 256: 256
    // declared with 128 bytes of data gives 32.
    const std::uint64_t colours = std::min<std::uint64_t>({Le16(n + 4), Le32(n + 12) / 4, 256});
    const std::uint64_t offset = Le32(n + 8);
    if (offset > h.ldataLength || colours * 4 > h.ldataLength - offset)
        return std::string("a palette lies outside the file's data");
    std::vector<std::uint8_t> bytes;
    if (!ReadBlock(file, h.ldataAt + offset, colours * 4, bytes))
        return std::string("a palette lies outside the file");
    // The caller's array comes uninitialised; colours the file does not give stay black.
    palette.fill(0);
    // The fourth byte of each colour is dropped, as ApplyPalette takes transparency from index 0
    // alone.
    for (std::uint64_t c = 0; c < colours; ++c)
        std::memcpy(&palette[c * 3], &bytes[c * 4], 3);
    return std::nullopt;
}

SpriteResult ReadV2(ByteSource& file, const std::uint8_t* header, int group, int image,
                    bool decode) {
    // The values must follow the order of V2Header's fields.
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
    std::vector<std::uint8_t> chunk;
    std::optional<std::uint64_t> target;
    V2Node node{};
    // A list of 600 sprites is read as 256, 256 and 88, unless a match ends the loop sooner.
    for (std::uint64_t first = 0; first < h.spriteCount && !target; first += kChunk) {
        const std::uint64_t n = std::min(kChunk, h.spriteCount - first);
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
    if (!target)
        return Problem("the file has no sprite " + SpriteName(group, image));

    // A linked sprite shows the picture of the sprite it names, in its own palette.
    const int paletteIndex = node.palette;
    V2Node source = node;
    // Links may point forwards here, unlike in version 1, so a step limit stops a circle instead
    // of the order of the sprites.
    for (std::uint64_t steps = 0; source.dataLength == 0; ++steps) {
        if (steps > h.spriteCount || !ReadNode(file, h, source.link, source))
            return Problem("a linked sprite names a sprite the file does not have");
    }
    const int w = source.width, hgt = source.height;
    if (w == 0 || hgt == 0)
        return Problem("the sprite has no pixels");
    if (w > kMaxSide || hgt > kMaxSide)
        return Problem("the sprite is too large");

    // Size, format and flags are those of the sprite that owns the data; the palette index alone
    // stays that of the sprite asked for.
    const bool inTdata = (source.flags & 1) != 0;
    const std::uint64_t blockAt = inTdata ? h.tdataAt : h.ldataAt;
    const std::uint64_t blockLength = inTdata ? h.tdataLength : h.ldataLength;
    if (source.dataOffset > blockLength || source.dataLength > blockLength - source.dataOffset)
        return Problem("a sprite's data lies outside the file's data block");
    if (source.dataLength < 4)
        return Problem("a sprite's data is cut short");
    // LocateSprite ends here, so it does not report an unknown format or a damaged palette.
    if (!decode)
        return {};
    std::vector<std::uint8_t> data;
    if (!ReadBlock(file, blockAt + source.dataOffset, source.dataLength, data))
        return Problem("a sprite's data lies outside the file");
    // The stored length is not used: the number of pixels comes from the sprite's width and
    // height.
    const Bytes coded = Bytes(data).subspan(4);  // after the decoded length
    const std::size_t pixels = static_cast<std::size_t>(w) * hgt;
    // No coding makes more than 256 pixels of a byte: a sprite larger than its data can hold is
    // refused before anything is made for it.
    if (source.format >= 2 && source.format <= 4 && pixels > coded.size() * 256)
        return Problem("a sprite's data is too short for its size");

    std::string error;
    Indexes indexes;
    SpriteResult r;
    switch (source.format) {
        case 0:
            if (coded.size() < pixels)
                return Problem("the raw sprite holds fewer pixels than its size");
            // Bytes beyond the picture are left out, so `indexes` has exactly the size
            // ApplyPalette expects.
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
        case 10:
        case 11:
        case 12: {
            if (!png::HasSignature(coded))
                return Problem("the sprite's PNG picture has no PNG signature");
            int pw = 0, ph = 0;
            std::string paletted;
            // A format 10 picture is tried as indexes first, to be coloured by the file's palette.
            // If that fails, the reason in `paletted` is dropped and the PNG is decoded with its
            // own colours, as formats 11 and 12 are.
            const bool indexed =
                source.format == 10 && png::DecodeIndexes(coded, pw, ph, indexes, paletted);
            if (!indexed) {
                if (!png::DecodeRgba(coded, r.image, error))
                    return Problem(error);
                pw = r.image.width;
                ph = r.image.height;
            }
            // Indexes are coloured below with w and hgt, so a PNG of another size would give an
            // image whose pixels do not match its sides.
            if (pw != w || ph != hgt)
                return Problem("the sprite's PNG picture is not of the sprite's size");
            // An RGBA picture is finished here; the sprite's palette is not even read for it.
            if (!indexed)
                return r;
            break;
        }
        default:
            return Problem("the sprite's format " + std::to_string(source.format) +
                           " is not known");
    }
    Palette palette;
    if (auto problem = ReadV2Palette(file, h, paletteIndex, palette))
        return Problem(*problem);
    r.image = sprite::ApplyPalette(w, hgt, indexes, palette);
    return r;
}

// The first 16 bytes hold the signature and the version, so a foreign file is told apart from a
// cut one before the longer header is asked for: 33 bytes for version 1, 68 for version 2.
SpriteResult ReadSpriteFrom(ByteSource& file, int group, int image, bool decode) {
    std::uint8_t header[68];
    if (!file.Read(0, header, 16))
        return Problem("the file is too short to be a sprite file");
    if (std::memcmp(header, kSignature, sizeof kSignature) != 0)
        return Problem("the file is not a sprite file");
    switch (header[15]) {
        case 1:
            if (!file.Read(0, header, 33))
                return Problem("the sprite file's header is cut short");
            return ReadV1(file, header, group, image, decode);
        case 2:
            if (!file.Read(0, header, sizeof header))
                return Problem("the sprite file's header is cut short");
            return ReadV2(file, header, group, image, decode);
        default:
            return Problem("the sprite file's version " + std::to_string(header[15]) +
                           " is not known");
    }
}

}  // namespace

SpriteResult ReadSprite(ByteSource& file, int group, int image) {
    return ReadSpriteFrom(file, group, image, true);
}

SpriteResult LocateSprite(ByteSource& file, int group, int image) {
    return ReadSpriteFrom(file, group, image, false);
}

}  // namespace kdr

/*
 * Turns PNG bytes into palette indexes or RGBA pixels, and RGBA pixels back into PNG bytes.
 * DecodeIndexes walks the chunks itself, has stb inflate the joined data and undoes the line
 * filters, which keeps the raw indexes; DecodeRgba checks the chunk layout and leaves the decoding
 * to stb. Both test the signature first, which also guarantees the 8 bytes after which their chunk
 * walks start. A failure gives false with the reason in `error`.
 */
#include "portrait/png_codec.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace kdr::png {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Most significant byte first, as PNG stores its numbers: 00 00 01 02 gives 258. Four bytes must
// be readable at `p`. Each shifted byte is widened first, so that a high one is not shifted into
// an int's sign bit.
std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Returns false so that a decoder can set the reason and leave in one statement.
bool Fail(std::string& error, const char* why) {
    error = why;
    return false;
}

// The predictor of PNG filter 4: whichever of left, above and above left is nearest to a + b - c.
// Ties go to a, then b, an order the format fixes. For a = 10, b = 20, c = 12 the estimate is 18,
// the distances are 8, 2 and 6, and b is taken.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

}  // namespace

bool HasSignature(sprite::Bytes data) {
    return data.size() >= 8 && std::memcmp(data.data(), kSignature, 8) == 0;
}

bool HeaderSize(sprite::Bytes data, int& width, int& height) {
    // 24 bytes reach to the end of the height: signature 8, chunk length 4, type 4, width 4,
    // height 4. A zero size is not refused here, and the outputs stay untouched on false.
    if (!HasSignature(data) || data.size() < 24 || std::memcmp(&data[12], "IHDR", 4) != 0)
        return false;
    const std::uint32_t w = Be32(&data[16]), h = Be32(&data[20]);
    if (w > INT32_MAX || h > INT32_MAX)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool DecodeIndexes(sprite::Bytes data, int& width, int& height, sprite::Indexes& out,
                   std::string& error) {
    if (!HasSignature(data))
        return Fail(error, "the sprite is not a PNG picture");
    std::string idat;
    bool header = false;
    std::size_t at = 8;
    while (true) {
        // 12 bytes are the smallest chunk: length, type and checksum around an empty body. The
        // subtraction cannot wrap, because `at` starts within the data and the length check below
        // keeps the next `at` within it too.
        if (data.size() - at < 12)
            return Fail(error, "the PNG picture is cut short");
        const std::uint32_t length = Be32(&data[at]);
        const std::uint8_t* type = &data[at + 4];
        if (length > data.size() - at - 12)
            return Fail(error, "a PNG chunk goes past the end of the sprite");
        const std::uint8_t* body = &data[at + 8];
        // Chunks other than these three are stepped over, the picture's own palette among them.
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (length < 13)
                return Fail(error, "the PNG header is cut short");
            const std::uint32_t w = Be32(body), h = Be32(body + 4);
            // Bit depth 8, colour type 3 (paletted), no interlacing: one byte is then one pixel,
            // which the filter code below relies on.
            if (body[8] != 8 || body[9] != 3 || body[12] != 0)
                return Fail(error, "the PNG picture is not paletted with 8 bits a pixel");
            // Compared while still unsigned, so that a huge value is refused before it could turn
            // negative as an int.
            if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
                return Fail(error, "the PNG picture is empty or too large");
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            header = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The data chunks are pieces of one zlib stream, which can only be inflated once they
            // are joined.
            idat.append(reinterpret_cast<const char*>(body), length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += 12 + std::size_t{length};
    }
    if (!header)
        return Fail(error, "the PNG picture has no header");

    // Each line is a filter byte followed by its pixels.
    const std::size_t stride = static_cast<std::size_t>(width) + 1;
    std::string raw(stride * height, '\0');
    // The count must match exactly: a 4 by 3 picture needs 3 lines of 5 bytes, 15 in all. A failed
    // inflation gives -1 and is refused by the same comparison.
    const int got = stbi_zlib_decode_buffer(raw.data(), static_cast<int>(raw.size()), idat.data(),
                                            static_cast<int>(idat.size()));
    if (got != static_cast<int>(raw.size()))
        return Fail(error, "the PNG picture's data does not hold its pixels");

    out.assign(static_cast<std::size_t>(width) * height, 0);
    // Rows go from the top and pixels from the left, because each prediction uses pixels already
    // restored in `out`.
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const std::uint8_t*>(raw.data()) + y * stride;
        std::uint8_t* row = out.data() + static_cast<std::size_t>(y) * width;
        const std::uint8_t* up = y > 0 ? row - width : nullptr;
        const std::uint8_t filter = line[0];
        for (int x = 0; x < width; ++x) {
            // Left, above and above left; neighbours outside the picture count as 0.
            const int a = x > 0 ? row[x - 1] : 0;
            const int b = up ? up[x] : 0;
            const int c = up && x > 0 ? up[x - 1] : 0;
            int predictor;
            switch (filter) {
                case 0:
                    predictor = 0;
                    break;
                case 1:
                    predictor = a;
                    break;
                case 2:
                    predictor = b;
                    break;
                case 3:
                    predictor = (a + b) / 2;
                    break;
                case 4:
                    predictor = Paeth(a, b, c);
                    break;
                default:
                    return Fail(error, "a PNG line has an unknown filter");
            }
            // The sum wraps at 256, as PNG filters require: a stored 250 with predictor 10 gives
            // 4. The 1 skips the filter byte.
            row[x] = static_cast<std::uint8_t>(line[1 + x] + predictor);
        }
    }
    return true;
}

bool DecodeRgba(sprite::Bytes data, RgbaImage& out, std::string& error) {
    if (!HasSignature(data))
        return Fail(error, "the sprite is not a PNG picture");
    // stb takes the length as an int.
    if (data.size() > static_cast<std::size_t>(INT32_MAX))
        return Fail(error, "the PNG picture is too large");
    // The decoder copies each data chunk into a buffer it makes at the first one: an empty
    // first chunk would have it copy nothing from nowhere. Empty data chunks hold nothing, so
    // the picture goes to it without them (copied only when it has some: the copy of a large
    // picture's data is the largest piece of memory its decoding takes).
    bool emptyData = false;
    for (std::size_t at = 8;;) {
        // Every chunk is whole up to the picture's end (IEND); bytes after it are not read.
        if (data.size() - at < 12)
            return Fail(error, "the PNG picture is cut short");
        const std::uint32_t length = Be32(&data[at]);
        // A chunk that claims more bytes than the picture holds is cut short: the decoder would
        // make room for the claimed size first.
        if (length > data.size() - at - 12)
            return Fail(error, "the PNG picture is cut short");
        emptyData = emptyData || (length == 0 && std::memcmp(&data[at + 4], "IDAT", 4) == 0);
        if (std::memcmp(&data[at + 4], "IEND", 4) == 0)
            break;
        at += 12 + static_cast<std::size_t>(length);
    }
    std::vector<std::uint8_t> cleaned;
    if (emptyData) {
        cleaned.assign(data.begin(), data.begin() + 8);
        // This walk needs no bounds checks of its own: the loop above has already followed the
        // same chunks to IEND.
        for (std::size_t at = 8;;) {
            const std::uint32_t length = Be32(&data[at]);
            const std::size_t whole = 12 + static_cast<std::size_t>(length);
            if (!(length == 0 && std::memcmp(&data[at + 4], "IDAT", 4) == 0))
                cleaned.insert(cleaned.end(), data.begin() + at, data.begin() + at + whole);
            if (std::memcmp(&data[at + 4], "IEND", 4) == 0)
                break;
            at += whole;
        }
    }
    // May be a view of `cleaned`, which therefore has to live until the decoding is done.
    const sprite::Bytes picture = emptyData ? sprite::Bytes(cleaned) : data;
    int w = 0, h = 0, channels = 0;
    // The 4 asks for RGBA whatever channels the file has; the pointer's deleter releases stb's
    // buffer on every return.
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(picture.data(), static_cast<int>(picture.size()), &w, &h, &channels,
                              4),
        &stbi_image_free);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        error = std::string("the PNG picture cannot be decoded") + (reason ? ": " : "") +
                (reason ? reason : "");
        return false;
    }
    out.width = w;
    out.height = h;
    // The width is widened before multiplying, so that the byte count is not computed in int.
    out.pixels.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(w) * h * 4);
    return true;
}

std::string EncodeRgba(const RgbaImage& image) {
    std::string file;
    // stb hands the encoded bytes to the callback, which appends them to `file`; the string stays
    // empty when encoding fails. The last argument is the row length in bytes: rows are packed
    // without gaps, so `pixels` must hold width * height * 4 bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &file, image.width, image.height, 4, image.pixels.data(), image.width * 4);
    return file;
}

}  // namespace kdr::png

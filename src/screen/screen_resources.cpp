/*
 * Keeps opened sprite files and built fonts in memory by path, and loads one again when its stamp
 * on disk changes. Sprites hands out a SpriteFileLookup, which holds the open file and its index
 * and decodes a sprite when first asked; Font builds on Sprites when a font takes its glyphs from
 * a sprite file. Failures are kept like successes. Both raise one shared clock, by which Trim
 * drops the least recently used entries. A reload or Trim ends the life of what was handed out
 * before, so borrowed pointers must not be kept across them.
 */
#include "screen/screen_resources.h"

#include <algorithm>

#include "engine/engine_files.h"
#include "platform/fs.h"
#include "portrait/byte_source.h"

namespace kdr::screen {

namespace {

// An estimate for Trim, made of glyph indexes and palettes; empty glyph slots add nothing.
std::size_t FontBytes(const Font& font) {
    std::size_t bytes = sizeof(Font) + font.banks.size() * sizeof(Palette);
    for (const auto& glyph : font.glyphs)
        if (glyph)
            bytes += glyph->indexes.size();
    return bytes;
}

std::size_t SpriteBytes(const ScreenSprite& s) {
    return sizeof(ScreenSprite) + s.picture.indexes.size() + (s.rgba ? s.rgba->pixels.size() : 0);
}

}  // namespace

// The result points into this lookup's cache and lasts no longer than the lookup. `problem` is
// written only when null is returned.
const ScreenSprite* SpriteFileLookup::Find(SpriteRef ref, std::string& problem) {
    const auto key = std::make_pair(ref.group, ref.image);
    auto it = m_sprites.find(key);
    // A failure is stored too, so a bad sprite is read once and later calls repeat its reason.
    if (it == m_sprites.end()) {
        Decoded d;
        if (!m_problem.empty()) {
            d.problem = m_problem;
        } else {
            std::optional<PalettedSprite> s = Read(ref.group, ref.image);
            if (!s->ok()) {
                d.problem = m_path + ": " + s->problem;
            } else {
                ScreenSprite sprite;
                sprite.picture = {s->width, s->height, s->axisX, s->axisY, std::move(s->indexes)};
                sprite.palette = s->palette;
                // The size is taken from the colour image because the Painter places a sprite by
                // `picture`; the axis stays that of the sprite.
                if (s->rgba) {
                    sprite.picture.width = s->rgba->width;
                    sprite.picture.height = s->rgba->height;
                    sprite.rgba = std::move(s->rgba);
                }
                // Counted before the move below, which empties the buffers being measured.
                m_decodedBytes += SpriteBytes(sprite);
                d.sprite = std::move(sprite);
            }
        }
        it = m_sprites.emplace(key, std::move(d)).first;
    }
    if (!it->second.sprite) {
        problem = it->second.problem;
        return nullptr;
    }
    return &*it->second.sprite;
}

// Reads from the file on each call and caches nothing; Find adds the cache. A file that cannot be
// used comes back as a sprite with its problem set, not as nullopt.
std::optional<PalettedSprite> SpriteFileLookup::Read(int group, int image) {
    PalettedSprite fault;
    if (!m_problem.empty() || !m_file) {
        fault.problem = m_problem.empty() ? "the file cannot be read" : m_problem;
        return fault;
    }
    if (m_reads)
        ++*m_reads;
    RandomReadSource bytes(*m_file);
    return ReadIndexedSprite(bytes, m_index, group, image);
}

std::optional<Palette> SpriteFileLookup::ReadPalette(int group, int item) {
    if (!m_problem.empty() || !m_file)
        return std::nullopt;
    RandomReadSource bytes(*m_file);
    return ReadIndexedPalette(bytes, m_index, group, item);
}

// Each cached entry, a failed one included, adds a flat 96 bytes to the decoded pixels.
std::size_t SpriteFileLookup::Bytes() const {
    return sizeof(*this) + m_path.size() + m_index.Bytes() + m_decodedBytes +
           m_sprites.size() * 96;
}

SpriteFileLookup& ScreenResources::Sprites(const std::string& path) {
    m_fileUsed[path] = ++m_clock;
    auto& slot = m_files[path];
    std::filesystem::path native = slot ? slot->m_native : std::filesystem::path();
    const std::optional<fs::FileStamp> stamp = fs::StampAt(path, native);
    // Two empty stamps are equal as well, so a missing file stays cached as missing until it
    // appears.
    if (slot && slot->m_stamp == stamp)
        return *slot;
    auto lookup = std::make_unique<SpriteFileLookup>();
    lookup->m_path = path;
    lookup->m_native = native;
    lookup->m_stamp = stamp;
    lookup->m_reads = &m_reads;
    if (!stamp) {
        lookup->m_problem = "the sprite file " + path + " does not exist";
    } else {
        lookup->m_file = std::make_unique<fs::RandomReadFile>();
        std::string error;
        ++m_reads;
        if (!lookup->m_file->Open(path, error)) {
            lookup->m_problem = "the sprite file " + path + " cannot be read: " + error;
            lookup->m_file.reset();
        } else {
            RandomReadSource bytes(*lookup->m_file);
            // A version of 0 makes the whole file unusable. With any other version the index's
            // problem is not copied to the lookup, so sprites can still be asked for.
            lookup->m_index = ReadSpriteIndex(bytes);
            // A list damaged part of the way still gives the sprites before the damage.
            if (lookup->m_index.version == 0)
                lookup->m_problem = path + ": " + lookup->m_index.problem;
        }
    }
    // Destroys the former lookup with its open file and decoded sprites, so pointers got from its
    // Find end here.
    slot = std::move(lookup);
    return *slot;
}

const FontResult& ScreenResources::Font(const std::string& path) {
    FontEntry& entry = m_fonts[path];
    entry.used = ++m_clock;
    const std::optional<fs::FileStamp> stamp = fs::StampAt(path, entry.native);
    // A new entry has an empty stamp, just like a missing file. The stored problem shows that the
    // path was really tried before, so a first call does not return a blank font.
    bool same = entry.stamp == stamp && (entry.stamp || !entry.font.problem.empty());
    if (same && !entry.spritePath.empty()) {
        // A font with its glyphs in a sprite file is stale when either file changes, so the second
        // stamp is compared too.
        same = fs::StampOfNative(fs::NativePath(entry.spritePath)) == entry.spriteStamp;
    }
    if (same)
        return entry.font;
    entry.stamp = stamp;
    entry.spritePath.clear();
    entry.spriteStamp.reset();
    entry.font = FontResult{};
    if (!stamp) {
        entry.font.problem = "the font " + path + " does not exist";
        return entry.font;
    }
    ++m_reads;
    const std::optional<std::string> bytes = fs::TryReadFile(path);
    if (!bytes) {
        entry.font.problem = "the font " + path + " cannot be read";
        return entry.font;
    }
    // This signature marks the binary form; anything else is parsed as a text definition that
    // names a sprite file.
    if (bytes->starts_with(std::string_view("ElecbyteFnt", 11))) {
        entry.font = ReadFntV1(*bytes);
    } else {
        const FontDefV2 def = ReadFontDefV2(*bytes);
        if (def.trueType) {
            entry.font.problem = "TrueType fonts are not drawn";
        } else if (def.file.empty()) {
            entry.font.problem = "the font names no sprite file";
        } else {
            const FoundFile sprites = FindFile(FolderOf(path) + def.file);
            entry.spritePath = sprites.path;
            // Taken before the sprites are read, so a change made meanwhile shows up as a
            // different stamp on the next call.
            entry.spriteStamp = fs::StampOfNative(fs::NativePath(sprites.path));
            SpriteFileLookup& file = Sprites(sprites.path);
            if (!file.Problem().empty()) {
                entry.font.problem = file.Problem();
            } else {
                // Lets BuildFontV2 fetch glyphs without knowing the file: a character code is the
                // image number in group 0. It borrows the lookup only for the build below.
                struct Glyphs : FontSprites {
                    SpriteFileLookup& file;
                    explicit Glyphs(SpriteFileLookup& f) : file(f) {}
                    std::optional<Paletted> Glyph(int code, Palette& palette) override {
                        if (!file.Index().Find(0, code))
                            return std::nullopt;
                        std::optional<PalettedSprite> s = file.Read(0, code);
                        // A glyph has to be indexes with a palette, so one with its own colours is
                        // treated as absent.
                        if (!s || !s->ok() || s->rgba)
                            return std::nullopt;
                        palette = s->palette;
                        return Paletted{s->width, s->height, s->axisX, s->axisY,
                                        std::move(s->indexes)};
                    }
                    std::optional<Palette> PaletteOf(int group, int number) override {
                        return file.ReadPalette(group, number);
                    }
                } glyphs(file);
                entry.font = BuildFontV2(def, glyphs);
            }
        }
    }
    // Adds the font's path to reasons from the parsers and the sprite file; the early returns
    // above already name it.
    if (!entry.font.ok())
        entry.font.problem = path + ": " + entry.font.problem;
    entry.bytes = FontBytes(entry.font.font);
    return entry.font;
}

std::size_t ScreenResources::BytesHeld() const {
    std::size_t bytes = 0;
    for (const auto& [path, file] : m_files)
        bytes += file->Bytes();
    for (const auto& [path, font] : m_fonts)
        bytes += font.bytes + path.size();
    return bytes;
}

// Works down to the limit even if that means dropping the entry used last, so call it only when no
// sprite or font is still borrowed.
void ScreenResources::Trim() {
    while (BytesHeld() > m_limit) {
        // The file or font looked at longest ago goes first.
        std::string oldestFile, oldestFont;
        std::uint64_t fileAt = UINT64_MAX, fontAt = UINT64_MAX;
        for (const auto& [path, file] : m_files)
            if (m_fileUsed[path] < fileAt) {
                fileAt = m_fileUsed[path];
                oldestFile = path;
            }
        for (const auto& [path, font] : m_fonts)
            if (font.used < fontAt) {
                fontAt = font.used;
                oldestFont = path;
            }
        if (fileAt == UINT64_MAX && fontAt == UINT64_MAX)
            break;
        // An empty map leaves its mark at UINT64_MAX, so the other side is chosen. With a file
        // last used at 3 and a font at 5, the file goes first.
        if (fileAt <= fontAt) {
            m_files.erase(oldestFile);
            m_fileUsed.erase(oldestFile);
        } else {
            m_fonts.erase(oldestFont);
        }
    }
}

}  // namespace kdr::screen

#pragma once

#include <cstddef>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/random_read_file.h"
#include "portrait/sprite_file.h"
#include "screen/fnt_font.h"
#include "screen/screen_render.h"

// What the screens read from the disk, kept between drawings: each sprite file's index and the
// sprites decoded out of it, and each font. Every file is kept with its size and time, looked at
// again when a scene is built: a changed file is read again, and a redraw of an unchanged
// screenpack (a drag, a keystroke in a layout field) reads nothing.
namespace kdr::screen {

// The sprites of one sprite file, each decoded when it is first drawn.
class SpriteFileLookup : public SpriteLookup {
public:
    const ScreenSprite* Find(SpriteRef sprite, std::string& problem) override;

    const std::string& Path() const { return m_path; }
    // Why the file cannot be drawn from at all (missing, unreadable, not a sprite file); empty
    // when it can.
    const std::string& Problem() const { return m_problem; }
    const SpriteIndex& Index() const { return m_index; }
    std::size_t Bytes() const;
    // A sprite of the file as the font reader takes glyphs: the picture and its palette.
    std::optional<PalettedSprite> Read(int group, int image);
    std::optional<Palette> ReadPalette(int group, int item);

private:
    friend class ScreenResources;
    std::string m_path;
    std::filesystem::path m_native;
    std::optional<fs::FileStamp> m_stamp;
    std::string m_problem;
    SpriteIndex m_index;
    std::unique_ptr<fs::RandomReadFile> m_file;
    struct Decoded {
        std::optional<ScreenSprite> sprite;
        std::string problem;
    };
    std::map<std::pair<int, int>, Decoded> m_sprites;
    std::size_t m_decodedBytes = 0;
    std::size_t* m_reads = nullptr;
};

class ScreenResources {
public:
    // The cached layers' sprites and the fonts' glyphs stay under this, beside the portrait
    // cache.
    static constexpr std::size_t kDefaultLimit = std::size_t{64} << 20;

    explicit ScreenResources(std::size_t limitBytes = kDefaultLimit) : m_limit(limitBytes) {}

    // The sprite file at the engine path `path`: read (its index) when it was not, or when its
    // size or time changed since.
    SpriteFileLookup& Sprites(const std::string& path);
    // The font at `path`: a version 1 `.fnt`, or a version 2 `.def` with the sprite file it
    // names beside it. Read again when either file changed.
    const FontResult& Font(const std::string& path);

    // Drops what is past the limit, the files looked at longest ago first; called between
    // drawings, never during one, so that what a drawing holds stays valid.
    void Trim();
    std::size_t BytesHeld() const;
    // How many times a file was read (an index, a sprite, a font): a redraw adds none.
    std::size_t Reads() const { return m_reads; }

private:
    struct FontEntry {
        std::filesystem::path native;
        std::optional<fs::FileStamp> stamp;
        std::string spritePath;  // a version 2 font's sprite file
        std::optional<fs::FileStamp> spriteStamp;
        FontResult font;
        std::size_t bytes = 0;
        std::uint64_t used = 0;
    };
    std::size_t m_limit;
    std::map<std::string, std::unique_ptr<SpriteFileLookup>> m_files;
    std::map<std::string, std::uint64_t> m_fileUsed;
    std::map<std::string, FontEntry> m_fonts;
    std::uint64_t m_clock = 0;
    std::size_t m_reads = 0;
};

}  // namespace kdr::screen

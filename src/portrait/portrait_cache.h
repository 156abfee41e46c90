#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/random_read_file.h"
#include "portrait/portrait.h"

namespace kdr {

// A decoded portrait, shared by whoever shows it; `image` is null when there is none.
// `width` and `height` are the sprite's own size, at which the engine draws it; `image` is that
// picture, or, for one larger than any window shows a portrait of its kind (ShownSide), the
// picture reduced to fit that by the nearest-pixel rule.
struct Portrait {
    std::shared_ptr<const RgbaImage> image;
    std::string problem;
    int width = 0;
    int height = 0;
    // The sprite's axis, and what the character's .def says of it: the width of its
    // [Info] localcoord (320 when it has none), by which the screens scale its pictures, and
    // its [Info] displayname (else name).
    int axisX = 0, axisY = 0;
    int localWidth = 320;
    std::string displayName;

    bool ok() const { return image != nullptr; }
};

// The largest side a portrait is kept at: the grid shows small portraits at its rows' height
// and the preview in its cells (drawn at the sprite's size times the cell scale, in a picture of
// 640 x 480 at most); the big ones show in the add dialog's frame and as the preview's faces.
inline int ShownSide(PortraitSize size) {
    return size == PortraitSize::Big ? 512 : 128;
}

// Decoded portraits kept by file, size and modification time: a second look costs no reading
// and no decoding, a changed .def or sprite file is read again. The pictures held stay under
// a bound in bytes; the ones looked at longest ago go first. A portrait that cannot be shown is
// kept with its reason outside that bound, so no file is decoded twice to fail twice. Safe to
// use from several threads.
class PortraitCache {
public:
    static constexpr std::size_t kDefaultLimit = std::size_t{64} << 20;

    explicit PortraitCache(std::size_t limitBytes = kDefaultLimit) : m_limit(limitBytes) {}

    // The character's portrait: the .def's and the sprite file's stamps are looked at, and the
    // portrait is decoded only when they differ from the ones it was decoded from.
    Portrait Get(const std::string& mugenPath, const std::string& def, PortraitSize size);

    // What Get gave last for this character, without looking at the disk; nothing when it was
    // never read or has gone out of the cache. `checked`, when given, tells whether its files
    // were looked at since the last Revalidate.
    std::optional<Portrait> Peek(const std::string& mugenPath, const std::string& def,
                                 PortraitSize size, bool* checked = nullptr) const;

    // From now on every portrait counts as unchecked until Get looks at its files again (after
    // a reload, or when a window opens, files may have changed on disk). Nothing is dropped.
    void Revalidate();

    std::size_t BytesHeld() const;
    void Clear();

private:
    // A missing file has no stamp: its problem is kept too, until the file comes.
    struct DefEntry {
        std::filesystem::path native;  // where the file was found, for the next look
        std::optional<fs::FileStamp> stamp;
        CharSprite sprite;
        std::uint64_t checked = 0;  // the round of Revalidate it was last looked at in
    };
    struct ImageEntry {
        std::filesystem::path native;
        std::optional<fs::FileStamp> stamp;
        std::uint64_t checked = 0;
        Portrait portrait;
        std::size_t bytes = 0;
        std::list<std::string>::iterator use;  // of a picture; m_uses.end() for a problem
    };
    static std::string ImageKey(const std::string& spriteFile, PortraitSize size);
    Portrait GetImage(const CharSprite& sprite, PortraitSize size);
    void Store(const std::string& key, const std::filesystem::path& native,
               const std::optional<fs::FileStamp>& stamp, const Portrait& portrait);

    std::size_t m_limit;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, DefEntry> m_defs;
    std::unordered_map<std::string, ImageEntry> m_images;
    std::list<std::string> m_uses;  // most recent first
    std::size_t m_bytes = 0;
    std::uint64_t m_round = 1;
};

}  // namespace kdr

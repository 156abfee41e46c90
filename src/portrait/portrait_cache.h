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

// Decoded portraits kept by file, size and modification time: a second look costs no reading
// and no decoding, a changed .def or sprite file is read again. The pictures held stay under
// a bound in bytes; the ones looked at longest ago go first. Safe to use from several threads.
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
        std::list<std::string>::iterator use;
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

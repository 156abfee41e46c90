/*
 * Hands out character portraits from a two-step lookup: a roster row leads to its .def's entry in
 * m_defs, and that entry's sprite file to a decoded picture in m_images. At each step the file's
 * current stamp is compared with the stored one, and the .def or picture is read again only when
 * they differ. One mutex guards both maps, the use list and the byte count; Get and GetImage
 * release it around the file work and look the entry up again afterwards. Peek follows the same
 * keys without touching the disk.
 */
#include "portrait/portrait_cache.h"

#include <algorithm>
#include <cstring>

#include "archive/zip_row.h"
#include "deffile/ini_document.h"
#include "engine/engine_files.h"
#include "platform/fs.h"

namespace kdr {

namespace {

// What an entry costs besides its pixels: the key, the problem text, the bookkeeping.
constexpr std::size_t kEntryOverhead = 256;

// The picture reduced by the nearest-pixel rule to fit `side` a side, as the windows draw it.
RgbaImage Reduced(const RgbaImage& image, int side) {
    // The tighter side decides, so the proportions hold: 1024x512 with a side of 512 gives 0.5 and
    // a picture of 512x256.
    const double scale =
        std::min(static_cast<double>(side) / image.width, static_cast<double>(side) / image.height);
    RgbaImage out;
    // A very thin picture would round down to nothing: 1024x1 at 0.5 gives a height of 0, kept at
    // 1.
    out.width = std::max(1, static_cast<int>(image.width * scale));
    out.height = std::max(1, static_cast<int>(image.height * scale));
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    std::uint8_t* to = out.pixels.data();
    for (int y = 0; y < out.height; ++y) {
        // Integer division keeps the source row inside the picture: from 256 rows to 128, the last
        // row, 127, reads row 254.
        const std::size_t fromY = static_cast<std::size_t>(y) * image.height / out.height;
        for (int x = 0; x < out.width; ++x, to += 4) {
            const std::size_t fromX = static_cast<std::size_t>(x) * image.width / out.width;
            std::memcpy(to, &image.pixels[(fromY * image.width + fromX) * 4], 4);
        }
    }
    return out;
}

Portrait FromResult(SpriteResult&& r, PortraitSize size) {
    Portrait p;
    if (!r.ok()) {
        p.problem = std::move(r.problem);
        return p;
    }
    // The sprite's own size is noted before the picture is reduced or moved away: a small portrait
    // of 256x128 keeps these numbers while its pixels become 128x64.
    p.width = r.image.width;
    p.height = r.image.height;
    p.axisX = r.axisX;
    p.axisY = r.axisY;
    const int side = ShownSide(size);
    p.image = std::make_shared<const RgbaImage>(r.image.width > side || r.image.height > side
                                                    ? Reduced(r.image, side)
                                                    : std::move(r.image));
    return p;
}

Portrait Decode(const CharSprite& sprite, PortraitSize size) {
    // A version 1 file without a palette takes the character's pal1, beside the .def or inside
    // the character's archive.
    return FromResult(ReadCharSprite(sprite, kPortraitGroup, PortraitImage(size), kPortraitMaxSide),
                      size);
}

Portrait Missing(std::string problem) {
    Portrait p;
    p.problem = std::move(problem);
    return p;
}

// The file whose stamp keys a character's entry, and the entry's key: for a zipped character
// the archive, the .def's name after a ":".
struct DefKey {
    std::string stampFile;
    std::string key;
};
// Rows that name different .defs in one archive share its stamp but have separate keys, so a
// changed archive makes each of them be read again.
DefKey DefKeyOf(const std::string& mugenPath, const std::string& def) {
    if (const std::optional<ZipRow> zip = ParseZipRow(def)) {
        const std::string archive = mugenPath + zip->archive;
        return {archive, archive + ":" + zip->defName};
    }
    const std::string file = mugenPath + CharDefPath(def);
    return {file, file};
}

// The file whose stamp keys a sprite's pictures, and their key's file part.
const std::string& SpriteStampFile(const CharSprite& sprite) {
    return sprite.archive.empty() ? sprite.spriteFile : sprite.archive;
}
std::string SpriteKeyFile(const CharSprite& sprite) {
    return sprite.archive.empty() ? sprite.spriteFile : sprite.archive + ":" + sprite.spriteFile;
}

}  // namespace

// The prefix keeps the two sizes of one sprite file apart: the big portrait of "a.sff" has the key
// "1|a.sff", the small one "0|a.sff".
std::string PortraitCache::ImageKey(const std::string& spriteFile, PortraitSize size) {
    return (size == PortraitSize::Big ? "1|" : "0|") + spriteFile;
}

Portrait PortraitCache::Get(const std::string& mugenPath, const std::string& def,
                            PortraitSize size) {
    if (IsRosterMarker(def))
        return Missing("the row names no character");
    const DefKey keyOfDef = DefKeyOf(mugenPath, def);
    const std::string& defFile = keyOfDef.key;
    std::filesystem::path defNative;
    {
        // The path is copied out so that the stamp can be taken without holding up other threads
        // on the disk.
        std::lock_guard lock(m_mutex);
        if (auto it = m_defs.find(defFile); it != m_defs.end())
            defNative = it->second.native;
    }
    const std::optional<fs::FileStamp> defStamp = fs::StampAt(keyOfDef.stampFile, defNative);
    CharSprite sprite;
    bool known = false;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_defs.find(defFile);
        // Two absent stamps are equal as well: a file that is still missing keeps its stored
        // problem.
        if (it != m_defs.end() && it->second.stamp == defStamp) {
            sprite = it->second.sprite;
            it->second.checked = m_round;
            known = true;
        }
    }
    if (!known) {
        if (defStamp) {
            sprite = FindCharSprite(mugenPath, def);
        } else {
            sprite.defFile = keyOfDef.stampFile;
            sprite.problem = "the character's file " + keyOfDef.stampFile + " does not exist";
        }
        std::lock_guard lock(m_mutex);
        // The stamp was taken before the .def was read, so a later change to the file shows as a
        // difference at the next Get. A sprite with a problem is stored too.
        m_defs[defFile] = DefEntry{defNative, defStamp, sprite, m_round};
    }
    if (!sprite.problem.empty())
        return Missing(sprite.problem);
    Portrait got = GetImage(sprite, size);
    // Characters can share a sprite file and so a picture entry; what belongs to the .def is
    // therefore set on the returned copy, not kept with the picture.
    got.localWidth = sprite.localWidth;
    got.displayName = sprite.displayName;
    return got;
}

Portrait PortraitCache::GetImage(const CharSprite& sprite, PortraitSize size) {
    const std::string key = ImageKey(SpriteKeyFile(sprite), size);
    std::filesystem::path spriteNative;
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_images.find(key); it != m_images.end())
            spriteNative = it->second.native;
    }
    const std::optional<fs::FileStamp> spriteStamp = fs::StampAt(SpriteStampFile(sprite), spriteNative);
    {
        std::lock_guard lock(m_mutex);
        auto it = m_images.find(key);
        if (it != m_images.end() && it->second.stamp == spriteStamp) {
            it->second.checked = m_round;
            // Splicing moves the list node itself, so the iterator held in `use` stays valid.
            // Problems have no node to move.
            if (it->second.use != m_uses.end())
                m_uses.splice(m_uses.begin(), m_uses, it->second.use);
            return it->second.portrait;
        }
    }
    // Decoded without the lock held: other threads go on meanwhile.
    Portrait portrait = spriteStamp
                            ? Decode(sprite, size)
                            : Missing("the sprite file " + sprite.spriteFile + " does not exist");
    std::lock_guard lock(m_mutex);
    // Store takes no lock of its own: the caller must hold m_mutex.
    Store(key, spriteNative, spriteStamp, portrait);
    return portrait;
}

void PortraitCache::Store(const std::string& key, const std::filesystem::path& native,
                          const std::optional<fs::FileStamp>& stamp, const Portrait& portrait) {
    // The old entry goes first, so a picture decoded again, or by two threads at once, is counted
    // once. m_bytes must stay the sum of `bytes` over the keys in m_uses.
    auto old = m_images.find(key);
    if (old != m_images.end()) {
        if (old->second.use != m_uses.end()) {
            m_bytes -= old->second.bytes;
            m_uses.erase(old->second.use);
        }
        m_images.erase(old);
    }
    // A reason is a few hundred bytes: it stays, so that the file is not read again for it.
    if (!portrait.image) {
        m_images[key] = ImageEntry{native, stamp, m_round, portrait, 0, m_uses.end()};
        return;
    }
    // A 128x128 picture counts as 65536 bytes of pixels plus 256 and the key's length.
    const std::size_t bytes = kEntryOverhead + key.size() + portrait.image->pixels.size();
    // A picture over the whole limit is not kept, and pushes no others out; GetImage still returns
    // it.
    if (bytes > m_limit)
        return;
    // With every picture gone m_bytes is 0, and `bytes` alone fits, so the loop ends with room
    // enough. Pixels that a window still shares live on after their entry is dropped.
    while (m_bytes + bytes > m_limit && !m_uses.empty()) {
        auto last = m_images.find(m_uses.back());
        m_bytes -= last->second.bytes;
        m_images.erase(last);
        m_uses.pop_back();
    }
    // The key enters the list first, so that begin() below is this entry's own place.
    m_uses.push_front(key);
    m_images[key] = ImageEntry{native, stamp, m_round, portrait, bytes, m_uses.begin()};
    m_bytes += bytes;
}

// Looking here does not move the picture up in the use order, so Peek alone does not save it from
// being dropped.
std::optional<Portrait> PortraitCache::Peek(const std::string& mugenPath, const std::string& def,
                                            PortraitSize size, bool* checked) const {
    if (checked)
        *checked = true;
    if (IsRosterMarker(def))
        return Missing("the row names no character");
    const std::string defFile = DefKeyOf(mugenPath, def).key;
    std::lock_guard lock(m_mutex);
    auto d = m_defs.find(defFile);
    if (d == m_defs.end())
        return std::nullopt;
    if (checked)
        *checked = d->second.checked == m_round;
    if (!d->second.sprite.problem.empty())
        return Missing(d->second.sprite.problem);
    auto it = m_images.find(ImageKey(SpriteKeyFile(d->second.sprite), size));
    if (it == m_images.end())
        return std::nullopt;
    // Both files must have been looked at in this round; a fresh .def does not vouch for its
    // sprite file.
    if (checked)
        *checked = *checked && it->second.checked == m_round;
    Portrait got = it->second.portrait;
    got.localWidth = d->second.sprite.localWidth;
    got.displayName = d->second.sprite.displayName;
    return got;
}

void PortraitCache::Revalidate() {
    std::lock_guard lock(m_mutex);
    // Entries marked with an older round now count as unchecked: one looked at in round 1 stays so
    // in round 2 until Get writes 2 into it.
    ++m_round;
}

std::size_t PortraitCache::BytesHeld() const {
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

void PortraitCache::Clear() {
    std::lock_guard lock(m_mutex);
    // The maps, the list and the count are emptied together, since the picture entries hold
    // iterators into m_uses.
    m_defs.clear();
    m_images.clear();
    m_uses.clear();
    m_bytes = 0;
}

}  // namespace kdr

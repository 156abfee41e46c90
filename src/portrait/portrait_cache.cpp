#include "portrait/portrait_cache.h"

#include "engine/engine_files.h"
#include "platform/fs.h"

namespace kdr {

namespace {

// What an entry costs besides its pixels: the key, the problem text, the bookkeeping.
constexpr std::size_t kEntryOverhead = 256;

Portrait FromResult(SpriteResult&& r) {
    Portrait p;
    if (r.ok())
        p.image = std::make_shared<const RgbaImage>(std::move(r.image));
    else
        p.problem = std::move(r.problem);
    return p;
}

Portrait Missing(std::string problem) {
    Portrait p;
    p.problem = std::move(problem);
    return p;
}

// The stamp of the file at `path`, looked at first where it was found the last time (`native`,
// when known), which saves the look-up of its names without regard to case; `native` becomes
// where it is now.
std::optional<fs::FileStamp> Look(const std::string& path, std::filesystem::path& native) {
    if (!native.empty()) {
        if (auto stamp = fs::StampOfNative(native))
            return stamp;
    }
    native = fs::NativePath(path);
    return fs::StampOfNative(native);
}

}  // namespace

std::string PortraitCache::ImageKey(const std::string& spriteFile, PortraitSize size) {
    return (size == PortraitSize::Big ? "1|" : "0|") + spriteFile;
}

Portrait PortraitCache::Get(const std::string& mugenPath, const std::string& def,
                            PortraitSize size) {
    if (IsRosterMarker(def))
        return Missing("the row names no character");
    const std::string defFile = mugenPath + CharDefPath(def);
    std::filesystem::path defNative;
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_defs.find(defFile); it != m_defs.end())
            defNative = it->second.native;
    }
    const std::optional<fs::FileStamp> defStamp = Look(defFile, defNative);
    CharSprite sprite;
    bool known = false;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_defs.find(defFile);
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
            sprite.defFile = defFile;
            sprite.problem = "the character's file " + defFile + " does not exist";
        }
        std::lock_guard lock(m_mutex);
        m_defs[defFile] = DefEntry{defNative, defStamp, sprite, m_round};
    }
    if (!sprite.problem.empty())
        return Missing(sprite.problem);
    Portrait got = GetImage(sprite, size);
    got.localWidth = sprite.localWidth;
    got.displayName = sprite.displayName;
    return got;
}

Portrait PortraitCache::GetImage(const CharSprite& sprite, PortraitSize size) {
    const std::string key = ImageKey(sprite.spriteFile, size);
    std::filesystem::path spriteNative;
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_images.find(key); it != m_images.end())
            spriteNative = it->second.native;
    }
    const std::optional<fs::FileStamp> spriteStamp = Look(sprite.spriteFile, spriteNative);
    {
        std::lock_guard lock(m_mutex);
        auto it = m_images.find(key);
        if (it != m_images.end() && it->second.stamp == spriteStamp) {
            it->second.checked = m_round;
            m_uses.splice(m_uses.begin(), m_uses, it->second.use);
            return it->second.portrait;
        }
    }
    // Decoded without the lock held: other threads go on meanwhile.
    Portrait portrait =
        spriteStamp
            ? FromResult(ReadSpriteFile(sprite.spriteFile, kPortraitGroup, PortraitImage(size)))
            : Missing("the sprite file " + sprite.spriteFile + " does not exist");
    std::lock_guard lock(m_mutex);
    Store(key, spriteNative, spriteStamp, portrait);
    return portrait;
}

void PortraitCache::Store(const std::string& key, const std::filesystem::path& native,
                          const std::optional<fs::FileStamp>& stamp, const Portrait& portrait) {
    auto old = m_images.find(key);
    if (old != m_images.end()) {
        m_bytes -= old->second.bytes;
        m_uses.erase(old->second.use);
        m_images.erase(old);
    }
    const std::size_t bytes = kEntryOverhead + key.size() + portrait.problem.size() +
                              (portrait.image ? portrait.image->pixels.size() : 0);
    if (bytes > m_limit)
        return;
    while (m_bytes + bytes > m_limit && !m_uses.empty()) {
        auto last = m_images.find(m_uses.back());
        m_bytes -= last->second.bytes;
        m_images.erase(last);
        m_uses.pop_back();
    }
    m_uses.push_front(key);
    m_images[key] = ImageEntry{native, stamp, m_round, portrait, bytes, m_uses.begin()};
    m_bytes += bytes;
}

std::optional<Portrait> PortraitCache::Peek(const std::string& mugenPath, const std::string& def,
                                            PortraitSize size, bool* checked) const {
    if (checked)
        *checked = true;
    if (IsRosterMarker(def))
        return Missing("the row names no character");
    const std::string defFile = mugenPath + CharDefPath(def);
    std::lock_guard lock(m_mutex);
    auto d = m_defs.find(defFile);
    if (d == m_defs.end())
        return std::nullopt;
    if (checked)
        *checked = d->second.checked == m_round;
    if (!d->second.sprite.problem.empty())
        return Missing(d->second.sprite.problem);
    auto it = m_images.find(ImageKey(d->second.sprite.spriteFile, size));
    if (it == m_images.end())
        return std::nullopt;
    if (checked)
        *checked = *checked && it->second.checked == m_round;
    Portrait got = it->second.portrait;
    got.localWidth = d->second.sprite.localWidth;
    got.displayName = d->second.sprite.displayName;
    return got;
}

void PortraitCache::Revalidate() {
    std::lock_guard lock(m_mutex);
    ++m_round;
}

std::size_t PortraitCache::BytesHeld() const {
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

void PortraitCache::Clear() {
    std::lock_guard lock(m_mutex);
    m_defs.clear();
    m_images.clear();
    m_uses.clear();
    m_bytes = 0;
}

}  // namespace kdr

#include "portrait/portrait.h"

#include "deffile/ini_file.h"
#include "engine/engine_files.h"
#include "platform/random_read_file.h"

namespace kdr {

namespace {

class FileSource : public ByteSource {
public:
    explicit FileSource(fs::RandomReadFile& file) : m_file(file) {}
    std::uint64_t Size() const override { return m_file.Size(); }
    bool Read(std::uint64_t offset, void* out, std::size_t n) override {
        return m_file.Read(offset, out, n);
    }

private:
    fs::RandomReadFile& m_file;
};

}  // namespace

CharSprite FindCharSprite(const std::string& mugenPath, const std::string& def) {
    CharSprite found;
    if (IsRosterMarker(def)) {
        found.problem = "the row names no character";
        return found;
    }
    const FoundFile defFile = FindCharDef(mugenPath, def);
    found.defFile = defFile.path;
    if (!defFile.Exists()) {
        found.problem = "the character's file " + defFile.path + " does not exist";
        return found;
    }
    const std::string sprite = CharFileValue(IniFile(defFile.path).Load(), "sprite");
    if (sprite.empty()) {
        found.problem = "the character's file names no sprite file";
        return found;
    }
    found.spriteFile = FindCharFile(defFile.path, sprite).path;
    return found;
}

SpriteResult ReadSpriteFile(const std::string& path, int group, int image) {
    fs::RandomReadFile file;
    std::string error;
    if (!file.Open(path, error)) {
        SpriteResult r;
        r.problem = "the sprite file " + path + " cannot be read: " + error;
        return r;
    }
    FileSource source(file);
    return ReadSprite(source, group, image);
}

SpriteResult ReadPortrait(const std::string& mugenPath, const std::string& def, PortraitSize size) {
    const CharSprite sprite = FindCharSprite(mugenPath, def);
    if (!sprite.problem.empty()) {
        SpriteResult r;
        r.problem = sprite.problem;
        return r;
    }
    return ReadSpriteFile(sprite.spriteFile, kPortraitGroup, PortraitImage(size));
}

std::string SpriteFilePortraitWarning(const std::string& spriteFile) {
    fs::RandomReadFile file;
    std::string error;
    if (!file.Open(spriteFile, error))
        return "no portrait: the sprite file " + spriteFile + " cannot be read: " + error;
    FileSource source(file);
    // The small portrait is decoded; the big one, forty times its size, only found with its
    // data inside the file, so that a check of every character stays near the cost of
    // reading their files.
    SpriteResult r = ReadSprite(source, kPortraitGroup, kSmallPortraitImage);
    if (r.ok())
        r = LocateSprite(source, kPortraitGroup, kBigPortraitImage);
    return r.ok() ? std::string() : "no portrait: " + r.problem;
}

std::string PortraitWarning(const std::string& mugenPath, const std::string& def) {
    if (IsRosterMarker(def))
        return {};
    for (PortraitSize size : {PortraitSize::Small, PortraitSize::Big}) {
        const SpriteResult r = ReadPortrait(mugenPath, def, size);
        if (!r.ok())
            return "no portrait: " + r.problem;
    }
    return {};
}

}  // namespace kdr

#include "portrait/portrait.h"

#include "deffile/def_value.h"
#include "deffile/ini_file.h"
#include "platform/fs.h"
#include "platform/random_read_file.h"
#include "roster/extra_info.h"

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

std::string FolderOf(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace

CharSprite FindCharSprite(const std::string& mugenPath, const std::string& def) {
    CharSprite found;
    found.defFile = CharDefFile(mugenPath, def);
    if (!fs::FileExists(found.defFile)) {
        found.problem = "the character's file " + found.defFile + " does not exist";
        return found;
    }
    const std::string sprite =
        DefTrim(DefValue(IniFile(found.defFile).ReadText("Files", "sprite", "")));
    if (sprite.empty()) {
        found.problem = "the character's file names no sprite file";
        return found;
    }
    found.spriteFile = FolderOf(found.defFile) + sprite;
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

}  // namespace kdr

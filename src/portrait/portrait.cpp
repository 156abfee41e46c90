/*
 * Finds the sprite file behind a roster row and reads a picture out of it, or says in words why it
 * cannot. FindCharSprite resolves the .def on disk or inside an archive and records the result in
 * a CharSprite, whose non-empty `archive` marks the zipped case that the palette, picture and
 * warning functions branch on. A failed search leaves its reason in `problem`; ReadPortrait and
 * PortraitWarning test it before going on, while ReadCharSprite does not look at it, so other
 * callers have to.
 */
#include "portrait/portrait.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive/zip_row.h"
#include "archive/zipped_char.h"
#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "deffile/ini_file.h"
#include "engine/engine_files.h"
#include "platform/fs.h"
#include "platform/random_read_file.h"
#include "portrait/byte_source.h"

namespace kdr {

namespace {

// A file read as RandomReadSource reads it, with its start read at once: the headers and the
// sprite list of a sprite file lie at its start, so finding a portrait takes one read of the disk.
class FileStartSource : public ByteSource {
public:
    // The file must already be open and must outlive this object. A file shorter than the buffer
    // is held whole; if the first read fails the buffer is emptied, and later reads go to the file
    // itself.
    explicit FileStartSource(fs::RandomReadFile& file) : m_file(file) {
        m_start.resize(static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), kStart)));
        if (!m_file.Read(0, m_start.data(), m_start.size()))
            m_start.clear();
    }
    std::uint64_t Size() const override { return m_file.Size(); }
    bool Read(std::uint64_t offset, void* out, std::size_t n) override {
        // Only a piece wholly inside the buffer is served from it: 100 bytes at 16300 end at
        // 16400, past 16384, so the whole piece comes from the file. Testing the offset first
        // keeps the subtraction from wrapping.
        if (offset <= m_start.size() && n <= m_start.size() - offset) {
            if (n != 0)
                std::memcpy(out, m_start.data() + offset, n);
            return true;
        }
        return m_file.Read(offset, out, n);
    }

private:
    static constexpr std::uint64_t kStart = 16 * 1024;
    fs::RandomReadFile& m_file;
    std::vector<std::uint8_t> m_start;
};

// The [Info] facts of the .def the screens draw with.
void TakeInfo(const IniDocument& doc, CharSprite& found) {
    // An empty displayname counts as a missing one and gives way to name.
    found.displayName = DefValue(doc.ReadText("Info", "displayname", ""));
    if (found.displayName.empty())
        found.displayName = DefValue(doc.ReadText("Info", "name", ""));
    const std::string localcoord = DefValue(doc.ReadText("Info", "localcoord", ""));
    // strtol stops at the first character that is not part of the number, so "1280,720" gives
    // 1280. Text without a number gives 0, and then, as for a value out of range, `localWidth`
    // keeps what it had.
    if (const long w = std::strtol(localcoord.c_str(), nullptr, 10); w > 0 && w <= 100000)
        found.localWidth = static_cast<int>(w);
}

// The archive of a zipped character as FindCharSprite found it on disk.
ZippedChar ZippedOnDisk(const std::string& archive) {
    // Only the path and the found state are filled in; the entry names and the .def's bytes are
    // left as constructed, so this value suits reading an entry by its known name, not searching
    // for one.
    ZippedChar zipped;
    zipped.archive.path = archive;
    zipped.archive.found = Found::Exact;
    return zipped;
}

}  // namespace

// On return an empty `problem` means that a sprite file is named. For a zipped character it is
// also known to be in the archive; for one on disk that shows only when the file is opened.
CharSprite FindCharSprite(const std::string& mugenPath, const std::string& def) {
    CharSprite found;
    if (IsRosterMarker(def)) {
        found.problem = "the row names no character";
        return found;
    }
    if (const std::optional<ZipRow> zip = ParseZipRow(def)) {
        const ZippedChar zipped = OpenZippedChar(mugenPath, *zip);
        // The tests go from the outside in: the archive exists, it can be read, it holds the .def.
        // `archive` is set only after all three, so an earlier failure leaves it empty.
        if (!zipped.archive.Exists()) {
            found.problem = "the character's archive " + zipped.archive.path + " does not exist";
        } else if (!zipped.error.empty()) {
            found.problem = "the character's archive " + zipped.archive.path +
                            " cannot be read: " + zipped.error;
        } else if (zipped.defEntry.empty()) {
            found.problem = zip->defName + " is missing in " + zipped.archive.path;
        } else {
            found.archive = zipped.ArchiveOnDisk();
            found.defFile = zipped.defEntry;
            const IniDocument doc = IniDocument::ParseText(zipped.defBytes);
            TakeInfo(doc, found);
            const std::string sprite = CharFileValue(doc, "sprite");
            // Both names are looked up among the archive's entries, starting from the .def's own
            // entry. A missing palette is no problem here: `paletteFile` stays empty and
            // CharPalette later returns nothing.
            found.spriteFile = FindZipFile(zipped.names, zipped.defEntry, sprite);
            found.paletteFile =
                FindZipFile(zipped.names, zipped.defEntry, CharFileValue(doc, "pal1"));
            if (sprite.empty())
                found.problem = "the character's file names no sprite file";
            else if (found.spriteFile.empty())
                found.problem = "the sprite file " + sprite + " is missing in " + found.archive;
        }
        return found;
    }
    const FoundFile defFile = FindCharDef(mugenPath, def);
    // Recorded before the test, so the caller gets the path even when the file does not exist.
    found.defFile = defFile.path;
    if (!defFile.Exists()) {
        found.problem = "the character's file " + defFile.path + " does not exist";
        return found;
    }
    const IniDocument doc = IniFile(defFile.path).Load();
    TakeInfo(doc, found);
    const std::string sprite = CharFileValue(doc, "sprite");
    if (sprite.empty()) {
        found.problem = "the character's file names no sprite file";
        return found;
    }
    // Whether this file exists is not checked here; opening it reports that.
    found.spriteFile = FindCharFile(defFile.path, sprite).path;
    return found;
}

// For a .def on disk. Whatever fails, from the .def to the palette's conversion, gives nothing and
// no reason, since a palette is only a fallback.
std::optional<sprite::Palette> CharPalette(const std::string& defFile) {
    const std::optional<std::string> def = fs::TryReadFile(defFile);
    if (!def)
        return std::nullopt;
    const std::string pal1 = CharFileValue(IniDocument::ParseText(*def), "pal1");
    if (pal1.empty())
        return std::nullopt;
    // Its first 768 bytes, whatever size the file claims.
    fs::RandomReadFile act;
    std::string error;
    std::uint8_t bytes[768];
    sprite::Palette palette;
    // Read wants exactly 768 bytes, so a shorter file fails and the rest of a longer one is
    // ignored.
    if (!act.Open(FindCharFile(defFile, pal1).path, error) || !act.Read(0, bytes, sizeof bytes) ||
        !sprite::PaletteFromAct(sprite::Bytes(bytes, sizeof bytes), palette))
        return std::nullopt;
    return palette;
}

std::optional<sprite::Palette> CharPalette(const CharSprite& sprite) {
    if (sprite.archive.empty())
        return CharPalette(sprite.defFile);
    if (sprite.paletteFile.empty())
        return std::nullopt;
    std::string error;
    const std::optional<std::string> act =
        ReadZippedFile(ZippedOnDisk(sprite.archive), sprite.paletteFile, error);
    // Its first 768 bytes, whatever size the file claims.
    sprite::Palette palette;
    // The size is tested before the view is made, because the view spans 768 bytes regardless of
    // how many were read.
    if (!act || act->size() < 768 ||
        !sprite::PaletteFromAct(
            sprite::Bytes(reinterpret_cast<const std::uint8_t*>(act->data()), 768), palette))
        return std::nullopt;
    return palette;
}

// Passes neither a fallback palette nor a size limit, unlike ReadCharSprite, as no character is
// known here.
SpriteResult ReadSpriteFile(const std::string& path, int group, int image) {
    fs::RandomReadFile file;
    std::string error;
    if (!file.Open(path, error)) {
        SpriteResult r;
        r.problem = "the sprite file " + path + " cannot be read: " + error;
        return r;
    }
    RandomReadSource source(file);
    return ReadSprite(source, group, image);
}

SpriteResult ReadCharSprite(const CharSprite& sprite, int group, int image, int maxSide) {
    // Handed over as a function, so the palette is looked for only if ReadSprite calls it. It
    // refers to `sprite` and must not be kept beyond this call.
    const PaletteFallback pal1 = [&] { return CharPalette(sprite); };
    if (sprite.archive.empty()) {
        fs::RandomReadFile file;
        std::string error;
        if (!file.Open(sprite.spriteFile, error)) {
            SpriteResult r;
            r.problem = "the sprite file " + sprite.spriteFile + " cannot be read: " + error;
            return r;
        }
        RandomReadSource source(file);
        return ReadSprite(source, group, image, pal1, maxSide);
    }
    std::string error;
    // The entry is unpacked whole into `bytes`, which must outlive `source`: MemorySource holds
    // only a view of it.
    const std::optional<std::string> bytes =
        ReadZippedFile(ZippedOnDisk(sprite.archive), sprite.spriteFile, error);
    if (!bytes) {
        SpriteResult r;
        r.problem = "the sprite file " + sprite.spriteFile + " cannot be read: " + error;
        return r;
    }
    MemorySource source(*bytes);
    return ReadSprite(source, group, image, pal1, maxSide);
}

SpriteResult ReadPortrait(const std::string& mugenPath, const std::string& def, PortraitSize size) {
    const CharSprite sprite = FindCharSprite(mugenPath, def);
    // The search's reason is passed on unchanged, and nothing is opened.
    if (!sprite.problem.empty()) {
        SpriteResult r;
        r.problem = sprite.problem;
        return r;
    }
    // As the windows read it: within the size the engine shows, a version 1 file without a
    // palette taking the character's pal1.
    return ReadCharSprite(sprite, kPortraitGroup, PortraitImage(size), kPortraitMaxSide);
}

std::string PortraitWarning(const std::string& mugenPath, const std::string& def) {
    // Tested before the search, which would report a marker row as a problem; here such a row
    // simply gets no warning. An empty result means there is nothing to warn of.
    if (IsRosterMarker(def))
        return {};
    const CharSprite sprite = FindCharSprite(mugenPath, def);
    if (!sprite.problem.empty())
        return "no portrait: " + sprite.problem;
    // The zipped entry is in memory as a whole, so it needs no buffered start as the file on disk
    // does below.
    if (!sprite.archive.empty()) {
        std::string error;
        const std::optional<std::string> bytes =
            ReadZippedFile(ZippedOnDisk(sprite.archive), sprite.spriteFile, error);
        if (!bytes)
            return "no portrait: the sprite file " + sprite.spriteFile +
                   " cannot be read: " + error;
        MemorySource source(*bytes);
        const std::string problem = CheckPortraits(source);
        return problem.empty() ? std::string() : "no portrait: " + problem;
    }
    fs::RandomReadFile file;
    std::string error;
    if (!file.Open(sprite.spriteFile, error))
        return "no portrait: the sprite file " + sprite.spriteFile + " cannot be read: " + error;
    // Made only after Open succeeded, because its constructor reads at once. CheckPortraits gives
    // an empty text when it finds nothing wrong, and the prefix is then left out too.
    FileStartSource source(file);
    const std::string problem = CheckPortraits(source);
    return problem.empty() ? std::string() : "no portrait: " + problem;
}

}  // namespace kdr

#pragma once

#include <optional>
#include <string>

#include "portrait/sprite_file.h"

namespace kdr {

// The small portrait (sprite 9000,0) shows on the select screen's cells; the big one (9000,1)
// on the versus screen and the select screen's faces.
enum class PortraitSize { Small, Big };

inline int PortraitImage(PortraitSize size) {
    return size == PortraitSize::Big ? kBigPortraitImage : kSmallPortraitImage;
}

// The sprite file of a character, as the engine finds it from a roster row's def: the
// character's .def file, then its [Files] sprite relative to that file's folder. `problem`
// says why there is none.
// For a zipped character (a row "x.zip" or "x.zip:y.def"), `archive` is the archive on disk
// and `defFile`, `spriteFile` and `paletteFile` (its pal1, empty when it names none the archive
// holds) are entries inside it.
struct CharSprite {
    std::string defFile;
    std::string spriteFile;
    std::string problem;
    std::string archive;
    std::string paletteFile;
    // [Info] localcoord's width (320 when absent) and displayname (else name) of the .def.
    int localWidth = 320;
    std::string displayName;
};
CharSprite FindCharSprite(const std::string& mugenPath, const std::string& def);

// The character's first palette file (its .def's pal1), for a version 1 sprite file that holds
// no palette; nothing when there is none or it cannot be read.
std::optional<sprite::Palette> CharPalette(const std::string& defFile);
// The same for the character, on disk or inside its archive.
std::optional<sprite::Palette> CharPalette(const CharSprite& sprite);

// One sprite of a sprite file on disk (ReadSprite over the file's bytes, read piece by piece).
SpriteResult ReadSpriteFile(const std::string& path, int group, int image);
// One sprite of the character's sprite file, on disk or inside its archive; a version 1 file
// without a palette takes the character's pal1.
SpriteResult ReadCharSprite(const CharSprite& sprite, int group, int image,
                            int maxSide = sprite::kMaxSide);

// The character's portrait, read afresh; a problem when it cannot be shown.
SpriteResult ReadPortrait(const std::string& mugenPath, const std::string& def, PortraitSize size);

// The health check's warning for a character whose portraits cannot be shown: "no portrait:"
// and the reason, for the small portrait first, then the big one; empty when both show (and
// for a row that names no character).
std::string PortraitWarning(const std::string& mugenPath, const std::string& def);

}  // namespace kdr

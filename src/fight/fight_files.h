#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kdr {

// A value of a display section changed in the value dialog, waiting for Save: the value alone,
// without the comment and the blanks of its line, which stay as the file has them.
struct FightSectionValue {
    std::string section;
    std::string key;
    std::string value;

    bool operator==(const FightSectionValue&) const = default;
};

// The fourteen file references of the [Files] section of fight.def, as the fight window's
// fields show them: the values, without the comments that stood behind them in the file; and
// the display-section values edited since the file was read. A file field is named after its
// key in camel case (fightfx.sff is fightfxSff; font1 to font9 are `fonts`); the window's
// control names ("edFightSff") stay in kFightFileKeys, for kdr.
struct FightFiles {
    static constexpr std::size_t kCount = 14;

    std::string sff;
    std::string snd;
    std::string fightfxSff;
    std::string fightfxAir;
    std::string commonSnd;
    std::array<std::string, 9> fonts;
    // In the order they were first edited; one entry per key of a section.
    std::vector<FightSectionValue> sectionValues;

    // The field of row `i` of kFightFileKeys.
    std::string& Field(std::size_t i);
    const std::string& Field(std::size_t i) const;

    bool operator==(const FightFiles&) const = default;
};

// One [Files] key with the window field that holds it and the caption of the field's label.
struct FightFileKey {
    const char* key;
    const char* field;
    const char* caption;
};

// In the order the reader reads them and the writer writes them.
inline constexpr std::array<FightFileKey, FightFiles::kCount> kFightFileKeys = {{
    {"sff", "edFightSff", "Sprites"},
    {"snd", "edFightSnd", "Sounds"},
    {"fightfx.sff", "edFightFXSff", "fightfx.sff"},
    {"fightfx.air", "edFightFXAir", "fightfx.air"},
    {"common.snd", "edFightCommonSnd", "common.snd"},
    {"font1", "edFightFont1", "Font 1"},
    {"font2", "edFightFont2", "Font 2"},
    {"font3", "edFightFont3", "Font 3"},
    {"font4", "edFightFont4", "Font 4"},
    {"font5", "edFightFont5", "Font 5"},
    {"font6", "edFightFont6", "Font 6"},
    {"font7", "edFightFont7", "Font 7"},
    {"font8", "edFightFont8", "Font 8"},
    {"font9", "edFightFont9", "Font 9"},
}};

// The first row of kFightFileKeys that is a font.
inline constexpr std::size_t kFirstFightFont = 5;

}  // namespace kdr

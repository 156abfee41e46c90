#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the select and versus screens of a screenpack are made of, read from its system.def as
// the engine reads it: section and key names without regard to case, ";" starting a comment
// anywhere, quotes stripped, the first occurrence of a key in a section winning, and numbers
// read as far as they go ("90,170 ;pos" is 90 and 170). A background section name that comes
// twice is two layers, so sections are kept in file order, not merged.
namespace kdr::screen {

// One section of a definition file: its name as written, its keys (lower case) with their
// values, and its other lines (an animation's elements), comments cut off.
struct DefSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
    std::vector<std::string> lines;

    const std::string* Find(std::string_view key) const;
};

std::vector<DefSection> ReadDefSections(std::string_view text);

// The numbers of a comma list, each read as far as it goes; a field without a leading number is
// absent.
std::vector<std::optional<double>> ReadNumbers(std::string_view value);

struct Point {
    double x = 0, y = 0;
};

struct SpriteRef {
    int group = -1, image = -1;
    bool Valid() const { return group >= 0 && image >= 0; }
};

// `font = number, bank, align`: the font of [Files] fontN (absent or -1: no text), its colour
// bank, and 1 left, 0 centred, -1 right.
struct FontRef {
    int font = -1;
    int bank = 0;
    int align = 0;
};

// One element of an animation: the first is all a still shows.
struct AnimFrame {
    SpriteRef sprite;
    Point offset;
    bool flipX = false, flipY = false;
    std::string trans;  // "", "A", "A1", "S", "AS256D128", ...
};

enum class LayerType { Normal, Anim, Parallax };

// A `[SelectBG name]` or `[VersusBG name]` layer.
struct BgLayer {
    std::string name;
    LayerType type = LayerType::Normal;
    SpriteRef sprite;
    int action = -1;
    Point start;
    std::array<int, 2> tile{0, 0};
    Point tileSpacing;
    std::optional<std::array<int, 4>> window;  // x1, y1, x2, y2 in units, corners included
    std::string trans;                          // none, add, add1, sub, addalpha (lower case)
    std::array<int, 2> alpha{256, 0};
    bool mask = false;
    int layerNo = 0;
    Point velocity;
    Point scaleStart{1, 1};
    std::array<double, 3> sinX{0, 0, 0}, sinY{0, 0, 0};  // amplitude, period, phase
};

struct PlayerSelect {
    std::array<int, 2> cursorStartCell{0, 0};  // row, column
    SpriteRef cursorActive;
    int cursorActiveAnim = -1;
    SpriteRef face{9000, 1};
    Point faceOffset;
    Point faceScale{1, 1};
    int faceFacing = 1;
    std::optional<std::array<int, 4>> faceWindow;
    Point nameOffset;
    FontRef nameFont;
};

struct SelectScreen {
    int rows = 1, columns = 1;
    Point pos;
    Point cellSize;
    Point cellSpacing;  // one number for both axes; "x,y" also read
    SpriteRef cellBg;
    int cellBgAnim = -1;
    SpriteRef cellRandom;
    int cellRandomAnim = -1;
    bool showEmptyBoxes = false;
    Point portraitOffset;
    Point portraitScale{1, 1};
    SpriteRef portrait{9000, 0};
    Point titleOffset;
    FontRef titleFont;
    Point stagePos;
    FontRef stageFont;
    PlayerSelect p[2];
    std::vector<BgLayer> bg;
    std::optional<std::string> bgSpr;  // [SelectBGdef] spr
    std::array<int, 3> clearColour{0, 0, 0};
};

struct PlayerVersus {
    SpriteRef sprite{9000, 1};
    Point pos;  // `pN.pos` (the 2001 name) and `pN.offset` (1.x) add up
    int facing = 1;
    Point scale{1, 1};
    std::optional<std::array<int, 4>> window;
    Point namePos;
    FontRef nameFont;
};

struct VersusScreen {
    PlayerVersus p[2];
    std::vector<BgLayer> bg;
    std::optional<std::string> bgSpr;
    std::array<int, 3> clearColour{0, 0, 0};
};

struct MotifScreens {
    int localWidth = 320, localHeight = 240;  // [Info] localcoord
    bool hasLocalcoord = false;
    std::string spr;                       // [Files] spr, as written
    std::array<std::string, 10> fonts{};   // [Files] font0 .. font9 (font0 is rarely used)
    SelectScreen select;
    VersusScreen versus;
    // [Begin Action n]: the first element of each.
    std::map<int, AnimFrame> actions;
};

MotifScreens ReadMotifScreens(std::string_view systemDef);

// The top-left corner of grid cell (row, column), in units: pos + (column·(w+s), row·(h+s)).
Point CellCorner(const SelectScreen& select, int row, int column);

// How many units of the motif one pixel of a game `gameWidth` wide is: the ratio of the widths
// (a motif's localcoord height takes no part).
double UnitScale(const MotifScreens& motif, int gameWidth);

}  // namespace kdr::screen

/*
 * Turns the text of a system.def into a `MotifScreens`. `ReadDefSections` first splits the text
 * into sections in file order. `ReadMotifScreens` then looks up single sections by name for the
 * screens' keys, and walks the whole list once more for background layers and animations. Field
 * values pass through `Keys`, which writes into structs that already hold their defaults, so an
 * absent key usually costs nothing. Numbers go through `LeadingNumber`, whose range limit makes
 * the later casts to int well defined.
 */
#include "screen/screen_def.h"

#include <algorithm>
#include <cstdlib>

#include "deffile/def_value.h"
#include "platform/text.h"

namespace kdr::screen {

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case or it can't match.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && AsciiLower(text.substr(0, prefix.size())) == prefix;
}

// Reads as much of the field as forms a number: "170 px" gives 170, "px" gives nothing. The copy
// into a string is needed because `strtod` wants a terminated buffer, which a view doesn't
// promise.
std::optional<double> LeadingNumber(std::string_view field) {
    const std::string text(TrimView(field));
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // `v != v` is true only for NaN, which `strtod` accepts as text. The limits also drop infinity
    // and keep each value within what an int can hold.
    if (end == text.c_str() || v != v || v > 1e7 || v < -1e7)
        return std::nullopt;
    return v;
}

// The fallback covers both a list that is too short and a field without a number: in "90,,5" index
// 1 falls back, and so does index 3.
double Num(const std::vector<std::optional<double>>& n, std::size_t i, double fallback) {
    return i < n.size() && n[i] ? *n[i] : fallback;
}

// The cast drops the fraction towards zero: 2.9 becomes 2 and -2.9 becomes -2.
int Int(const std::vector<std::optional<double>>& n, std::size_t i, int fallback) {
    return static_cast<int>(Num(n, i, fallback));
}

// A section's keys, read into the fields the screens use. Each reader leaves a field as it is
// when its key is absent.
struct Keys {
    const DefSection& section;

    const std::string* Get(std::string_view key) const { return section.Find(key); }
    std::vector<std::optional<double>> Numbers(std::string_view key) const {
        const std::string* v = Get(key);
        return v ? ReadNumbers(*v) : std::vector<std::optional<double>>{};
    }
    void Int1(std::string_view key, int& out) const {
        const auto n = Numbers(key);
        out = Int(n, 0, out);
    }
    void Pair(std::string_view key, Point& out) const {
        const auto n = Numbers(key);
        out.x = Num(n, 0, out.x);
        out.y = Num(n, 1, out.y);
    }
    void IntPair(std::string_view key, std::array<int, 2>& out) const {
        const auto n = Numbers(key);
        out[0] = Int(n, 0, out[0]);
        out[1] = Int(n, 1, out[1]);
    }
    // A key that is present replaces the whole default, even where a number is lacking: "5" gives
    // 5,-1, which `Valid` rejects. The early return is what keeps a default such as 9000,1 when
    // the key is absent.
    void Sprite(std::string_view key, SpriteRef& out) const {
        if (!Get(key))
            return;
        const auto n = Numbers(key);
        out.group = Int(n, 0, -1);
        out.image = Int(n, 1, -1);
    }
    // With the key present, missing numbers become no font, bank 0 and centred, so "3" reads as
    // 3,0,0. An alignment outside -1 to 1 is clamped, since the three meanings are all there are.
    void Font(std::string_view key, FontRef& out) const {
        if (!Get(key))
            return;
        const auto n = Numbers(key);
        out.font = Int(n, 0, -1);
        out.bank = Int(n, 1, 0);
        out.align = std::clamp(Int(n, 2, 0), -1, 1);
    }
    // A window needs all four corners; with fewer, `out` stays as it was instead of becoming a
    // partly filled rectangle.
    void Window(std::string_view key, std::optional<std::array<int, 4>>& out) const {
        const auto n = Numbers(key);
        if (n.size() >= 4 && n[0] && n[1] && n[2] && n[3])
            out = std::array<int, 4>{Int(n, 0, 0), Int(n, 1, 0), Int(n, 2, 0), Int(n, 3, 0)};
    }
    void Flag(std::string_view key, bool& out) const {
        const auto n = Numbers(key);
        if (!n.empty() && n[0])
            out = *n[0] != 0;
    }
    // Each component falls back by itself and is then clamped: "300,-5" over 0,0,0 gives 255,0,0.
    void Colour(std::string_view key, std::array<int, 3>& out) const {
        const auto n = Numbers(key);
        for (int i = 0; i < 3; ++i)
            out[i] = std::clamp(Int(n, i, out[i]), 0, 255);
    }
};

// `prefix` serves only for its length, to cut the layer's own name out of the section name. The
// caller must have matched it already, because `substr` throws when the start lies past the end.
BgLayer ReadLayer(const DefSection& section, std::string_view prefix) {
    BgLayer layer;
    layer.name = TrimView(std::string_view(section.name).substr(prefix.size()));
    const Keys k{section};
    if (const std::string* type = k.Get("type")) {
        const std::string t = AsciiLower(*type);
        layer.type = t == "anim" ? LayerType::Anim
                     : t == "parallax" ? LayerType::Parallax
                                       : LayerType::Normal;
    }
    k.Sprite("spriteno", layer.sprite);
    k.Int1("actionno", layer.action);
    k.Pair("start", layer.start);
    k.IntPair("tile", layer.tile);
    k.Pair("tilespacing", layer.tileSpacing);
    k.Window("window", layer.window);
    if (const std::string* trans = k.Get("trans"))
        layer.trans = AsciiLower(*trans);
    k.IntPair("alpha", layer.alpha);
    k.Flag("mask", layer.mask);
    k.Int1("layerno", layer.layerNo);
    k.Pair("velocity", layer.velocity);
    k.Pair("scalestart", layer.scaleStart);
    // Unlike the `Keys` readers, missing numbers here are set to 0, which equals the field's
    // default.
    for (auto [key, out] : {std::pair{"sin.x", &layer.sinX}, {"sin.y", &layer.sinY}}) {
        const auto n = k.Numbers(key);
        for (int i = 0; i < 3; ++i)
            (*out)[i] = Num(n, i, 0);
    }
    return layer;
}

// `p` carries its dot, as in "p1.", so the keys become "p1.face.spr" and so on.
void ReadPlayerSelect(const Keys& k, const std::string& p, PlayerSelect& out) {
    k.IntPair(p + "cursor.startcell", out.cursorStartCell);
    k.Sprite(p + "cursor.active.spr", out.cursorActive);
    k.Int1(p + "cursor.active.anim", out.cursorActiveAnim);
    k.Sprite(p + "face.spr", out.face);
    k.Pair(p + "face.offset", out.faceOffset);
    k.Pair(p + "face.scale", out.faceScale);
    k.Int1(p + "face.facing", out.faceFacing);
    k.Window(p + "face.window", out.faceWindow);
    k.Pair(p + "name.offset", out.nameOffset);
    k.Font(p + "name.font", out.nameFont);
}

void ReadPlayerVersus(const Keys& k, const std::string& p, PlayerVersus& out) {
    k.Sprite(p + "spr", out.sprite);
    // Both points start at 0,0, so either key may be absent: a pos of 20,30 with an offset of
    // 5,-10 gives 25,20, and the pos alone gives 20,30.
    Point pos, offset;
    k.Pair(p + "pos", pos);
    k.Pair(p + "offset", offset);
    out.pos = {pos.x + offset.x, pos.y + offset.y};
    k.Int1(p + "facing", out.facing);
    k.Pair(p + "scale", out.scale);
    k.Window(p + "window", out.window);
    Point namePos, nameOffset;
    k.Pair(p + "name.pos", namePos);
    k.Pair(p + "name.offset", nameOffset);
    out.namePos = {namePos.x + nameOffset.x, namePos.y + nameOffset.y};
    k.Font(p + "name.font", out.nameFont);
}

// Takes the first line that starts with two numbers and stops there. For "0,1, 5,-3, 7, H, A" the
// sprite is 0,1, the offset 5,-3, `flipX` is set and `trans` is "A"; the fifth field is not read.
// If no line qualifies, the frame keeps its invalid sprite -1,-1.
AnimFrame ReadFirstFrame(const DefSection& section) {
    AnimFrame frame;
    for (const std::string& line : section.lines) {
        const std::string lower = AsciiLower(TrimView(line));
        if (lower.empty() || StartsWith(lower, "clsn") || StartsWith(lower, "loopstart") ||
            StartsWith(lower, "interpolate"))
            continue;
        std::vector<std::string> fields;
        std::size_t at = 0;
        // Splits at commas and keeps empty fields, so that later fields hold their positions.
        while (true) {
            const std::size_t comma = line.find(',', at);
            fields.emplace_back(TrimView(std::string_view(line).substr(
                at, comma == std::string::npos ? std::string::npos : comma - at)));
            if (comma == std::string::npos)
                break;
            at = comma + 1;
        }
        if (fields.size() < 2 || !LeadingNumber(fields[0]) || !LeadingNumber(fields[1]))
            continue;
        frame.sprite = {static_cast<int>(*LeadingNumber(fields[0])),
                        static_cast<int>(*LeadingNumber(fields[1]))};
        if (fields.size() > 2)
            frame.offset.x = LeadingNumber(fields[2]).value_or(0);
        if (fields.size() > 3)
            frame.offset.y = LeadingNumber(fields[3]).value_or(0);
        if (fields.size() > 5) {
            const std::string flip = AsciiLower(fields[5]);
            frame.flipX = flip.find('h') != std::string::npos;
            frame.flipY = flip.find('v') != std::string::npos;
        }
        if (fields.size() > 6)
            frame.trans = fields[6];
        break;
    }
    return frame;
}

}  // namespace

// Stored names are already lower case, so only the wanted key is lowered. The pointer leads into
// `keys` and lasts only until that vector changes.
const std::string* DefSection::Find(std::string_view key) const {
    const std::string wanted = AsciiLower(key);
    for (const auto& [name, value] : keys)
        if (name == wanted)
            return &value;
    return nullptr;
}

std::vector<DefSection> ReadDefSections(std::string_view text) {
    std::vector<DefSection> sections;
    std::size_t at = 0;
    // A byte-order mark before the first line is not part of it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        at = 3;
    // A last line without a line end is still read: `end` becomes the text's size, and `at` then
    // steps past it, which ends the loop. A "\r\n" pair gives an empty line in between, which is
    // skipped.
    while (at <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        line = TrimView(line.substr(0, line.find(';')));
        if (line.empty())
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            DefSection section;
            // Without a closing bracket the rest of the line is the name. For "[Info]" `close` is
            // 5, so 4 characters are taken after the bracket.
            section.name = TrimView(line.substr(1, close == std::string_view::npos
                                                       ? std::string_view::npos
                                                       : close - 1));
            sections.push_back(std::move(section));
            continue;
        }
        // Lines before the first section header belong to nothing and are dropped.
        if (sections.empty())
            continue;
        DefSection& section = sections.back();
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            section.lines.emplace_back(line);
            continue;
        }
        const std::string key = AsciiLower(TrimView(line.substr(0, eq)));
        if (section.Find(key))
            continue;  // the first occurrence of a key wins
        section.keys.emplace_back(key, DefValue(line.substr(eq + 1)));
    }
    return sections;
}

// The result has one entry more than the value has commas, so an empty value gives one absent
// entry, not an empty list. Callers therefore test the entry as well as the size.
std::vector<std::optional<double>> ReadNumbers(std::string_view value) {
    std::vector<std::optional<double>> out;
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = value.find(',', at);
        out.push_back(LeadingNumber(value.substr(at, comma == std::string_view::npos
                                                         ? std::string_view::npos
                                                         : comma - at)));
        if (comma == std::string_view::npos)
            break;
        at = comma + 1;
    }
    return out;
}

MotifScreens ReadMotifScreens(std::string_view systemDef) {
    MotifScreens m;
    const std::vector<DefSection> sections = ReadDefSections(systemDef);
    // The first section of each name gives the screens' keys, as for any key of the file.
    auto first = [&](std::string_view name) -> const DefSection* {
        const std::string wanted = AsciiLower(name);
        for (const DefSection& s : sections)
            if (AsciiLower(s.name) == wanted)
                return &s;
        return nullptr;
    };
    if (const DefSection* info = first("Info")) {
        const auto n = Keys{*info}.Numbers("localcoord");
        // Both sizes must be present and positive; otherwise the default pair stays and
        // `hasLocalcoord` remains false.
        if (n.size() >= 2 && n[0] && n[1] && *n[0] > 0 && *n[1] > 0) {
            m.localWidth = static_cast<int>(*n[0]);
            m.localHeight = static_cast<int>(*n[1]);
            m.hasLocalcoord = true;
        }
    }
    if (const DefSection* files = first("Files")) {
        if (const std::string* spr = files->Find("spr"))
            m.spr = *spr;
        for (int i = 0; i < 10; ++i)
            if (const std::string* font = files->Find("font" + std::to_string(i)))
                m.fonts[i] = *font;
    }
    if (const DefSection* s = first("Select Info")) {
        const Keys k{*s};
        SelectScreen& sel = m.select;
        k.Int1("rows", sel.rows);
        k.Int1("columns", sel.columns);
        k.Pair("pos", sel.pos);
        k.Pair("cell.size", sel.cellSize);
        const auto spacing = k.Numbers("cell.spacing");
        sel.cellSpacing.x = Num(spacing, 0, 0);
        // One number serves both axes: "2" gives 2,2, while "2,5" gives 2,5.
        sel.cellSpacing.y = Num(spacing, 1, sel.cellSpacing.x);
        k.Sprite("cell.bg.spr", sel.cellBg);
        k.Int1("cell.bg.anim", sel.cellBgAnim);
        k.Sprite("cell.random.spr", sel.cellRandom);
        k.Int1("cell.random.anim", sel.cellRandomAnim);
        k.Flag("showemptyboxes", sel.showEmptyBoxes);
        k.Pair("portrait.offset", sel.portraitOffset);
        k.Pair("portrait.scale", sel.portraitScale);
        k.Sprite("portrait.spr", sel.portrait);
        k.Pair("title.offset", sel.titleOffset);
        k.Font("title.font", sel.titleFont);
        k.Pair("stage.pos", sel.stagePos);
        k.Font("stage.active.font", sel.stageFont);
        ReadPlayerSelect(k, "p1.", sel.p[0]);
        ReadPlayerSelect(k, "p2.", sel.p[1]);
    }
    if (const DefSection* s = first("VS Screen")) {
        const Keys k{*s};
        ReadPlayerVersus(k, "p1.", m.versus.p[0]);
        ReadPlayerVersus(k, "p2.", m.versus.p[1]);
    }
    // This pass keeps file order, so layers are stored in the order they are written. The "bgdef"
    // names must be tested first, since "selectbgdef" also starts with "selectbg" and would become
    // a layer.
    for (const DefSection& s : sections) {
        const std::string lower = AsciiLower(s.name);
        if (lower == "selectbgdef" || lower == "versusbgdef") {
            const Keys k{s};
            auto& bgSpr = lower == "selectbgdef" ? m.select.bgSpr : m.versus.bgSpr;
            auto& clear = lower == "selectbgdef" ? m.select.clearColour : m.versus.clearColour;
            if (const std::string* spr = s.Find("spr"); spr && !spr->empty())
                bgSpr = *spr;
            k.Colour("bgclearcolor", clear);
        } else if (StartsWith(lower, "selectbg")) {
            m.select.bg.push_back(ReadLayer(s, "SelectBG"));
        } else if (StartsWith(lower, "versusbg") && lower != "versusbgdef") {
            m.versus.bg.push_back(ReadLayer(s, "VersusBG"));
        } else if (StartsWith(lower, "begin action")) {
            // 12 is the length of "begin action", so "Begin Action 200" leaves " 200". When a
            // number comes twice, the first section is kept.
            const auto n = ReadNumbers(std::string_view(s.name).substr(12));
            if (!n.empty() && n[0] && m.actions.count(static_cast<int>(*n[0])) == 0)
                m.actions[static_cast<int>(*n[0])] = ReadFirstFrame(s);
        }
    }
    return m;
}

// With pos 90,170, cells of 27 by 27 and spacing 2, row 1, column 3 lies at 90 + 3·29 = 177 and
// 170 + 29 = 199.
Point CellCorner(const SelectScreen& select, int row, int column) {
    return {select.pos.x + column * (select.cellSize.x + select.cellSpacing.x),
            select.pos.y + row * (select.cellSize.y + select.cellSpacing.y)};
}

// The cast keeps the fraction: 400 over 320 gives 1.25. A width that isn't positive gives 1.0 and
// avoids dividing by zero.
double UnitScale(const MotifScreens& motif, int gameWidth) {
    return motif.localWidth > 0 ? static_cast<double>(gameWidth) / motif.localWidth : 1.0;
}

}  // namespace kdr::screen

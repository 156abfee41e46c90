/*
 * Paints one still image from a parsed motif, back to front, on a canvas owned by a Painter.
 * PlaceUnits fixes scale and offset once; positions then stay in motif units until Px and Py turn
 * them into pixels at the draw call. Each screen paints its layers numbered 0, then its own
 * pictures and names, then its layers numbered 1, so the order of calls decides what covers what.
 * Failures gather in the Painter's list while painting goes on. Finish moves image and list out,
 * so it has to be the last call on a Painter.
 */
#include "screen/screen_render.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/text.h"

namespace kdr::screen {

namespace {

// Copies of an endless tile beyond this are not drawn: no real layer needs them, and a period
// of a fraction of a pixel must not cost the window its time.
constexpr long kMostTiles = 4096;
// What could not be drawn is framed in this colour.
constexpr std::array<std::uint8_t, 3> kFallbackPen{255, 0, 255};

// The two alpha arguments go in holding the layer's values and change only for the "as…d…" form;
// the other modes leave them alone. Matching is by lower-case text, and an unknown or empty word
// gives Normal.
Blend BlendOf(const std::string& trans, int& alphaSource, int& alphaDest) {
    if (trans == "add" || trans == "a")
        return Blend::Add;
    if (trans == "add1" || trans == "a1")
        return Blend::Add1;
    if (trans == "sub" || trans == "s")
        return Blend::Sub;
    if (trans == "addalpha" || (trans.size() > 2 && trans[0] == 'a' && trans[1] == 's')) {
        // "AS256D128" in an animation element: source and destination out of 256.
        if (trans[0] == 'a' && trans[1] == 's') {
            // For "as256d128" the 'd' is at index 5: atoi reads from index 2 and stops at the
            // letter, giving 256, and the part after it gives 128. Without a 'd' the destination
            // is 0.
            const std::size_t d = trans.find('d');
            alphaSource = std::atoi(trans.c_str() + 2);
            alphaDest = d == std::string::npos ? 0 : std::atoi(trans.c_str() + d + 1);
        }
        return Blend::AddAlpha;
    }
    return Blend::Normal;
}

std::string SpriteName(SpriteRef s) {
    return std::to_string(s.group) + "," + std::to_string(s.image);
}

// Holds the state of one drawing. It keeps a reference to the motif, which must outlive it.
class Painter {
public:
    Painter(const MotifScreens& motif, const Output& output, std::array<int, 3> clear)
        : m_motif(motif),
          m_fit(output.fit),
          m_canvas(output.width, output.height,
                   {static_cast<std::uint8_t>(clear[0]), static_cast<std::uint8_t>(clear[1]),
                    static_cast<std::uint8_t>(clear[2])}) {
        // Every conversion between units and pixels reads these three members, so they are set
        // before anything is drawn.
        PlaceUnits(motif, output, m_scale, m_offsetX, m_offsetY);
        // A motif laid out without localcoord is a 2001 motif, whose engine mirrors a picture
        // one column to the right of where 1.x puts it.
        m_mirrorShift = motif.hasLocalcoord ? 0 : 1;
    }

    // With scale 3 and offset 160, unit 10 lands on pixel 190.
    double Px(double unitX) const { return m_offsetX + unitX * m_scale; }
    double Py(double unitY) const { return m_offsetY + unitY * m_scale; }

    // A rectangle of units, corners included, as output pixels.
    Rect PxRect(double x1, double y1, double x2, double y2) const {
        // The last unit is covered whole, hence the +1 before scaling and the -1 after it: at
        // scale 2 without offset, units 10 to 19 give pixels 20 to 39. Floor and ceil round
        // outwards, so a partly covered pixel counts as inside.
        return {static_cast<int>(std::floor(Px(x1))), static_cast<int>(std::floor(Py(y1))),
                static_cast<int>(std::ceil(Px(x2 + 1))) - 1,
                static_cast<int>(std::ceil(Py(y2 + 1))) - 1};
    }
    // No window stays nullopt, which the draw style takes as no clip.
    std::optional<Rect> Window(const std::optional<std::array<int, 4>>& w) const {
        if (!w)
            return std::nullopt;
        return PxRect((*w)[0], (*w)[1], (*w)[2], (*w)[3]);
    }

    // The visible units, left to right and top to bottom.
    double VisibleLeft() const { return -m_offsetX / m_scale; }
    // The inverse of Px at the canvas's edge. With a 1280-pixel canvas, scale 3 and offset 160
    // this is about 373 units, past a 320-unit motif: the side bars count as visible here, and
    // Finish covers them.
    double VisibleRight() const { return (m_canvas.Width() - m_offsetX) / m_scale; }
    double VisibleTop() const { return -m_offsetY / m_scale; }
    double VisibleBottom() const { return (m_canvas.Height() - m_offsetY) / m_scale; }

    // The box, in units, that a picture of w × h with its axis at `pos` covers, scaled by
    // (sx, sy) and mirrored when `facing` is -1.
    void Box(int w, int h, int ax, int ay, Point pos, Point scale, int facing, bool flipY,
             double& left, double& top) const {
        // Mirroring puts the axis as far from the right side as it was from the left. A picture 40
        // wide with axis 10 at x 100 starts at 90 normally and at 70 mirrored, or 71 with the
        // shift.
        left = facing < 0 ? pos.x + (ax - w) * scale.x + m_mirrorShift : pos.x - ax * scale.x;
        top = flipY ? pos.y + (ay - h) * scale.y : pos.y - ay * scale.y;
    }

    // The caller's blend, alphas, mask and clip are kept; scale and flips in `style` are
    // overwritten here.
    void Sprite(const ScreenSprite& s, Point pos, Point scale, int facing, bool flipY,
                DrawStyle style) {
        double left = 0, top = 0;
        Box(s.picture.width, s.picture.height, s.picture.axisX, s.picture.axisY, pos, scale,
            facing, flipY, left, top);
        style.scaleX = scale.x * m_scale;
        style.scaleY = scale.y * m_scale;
        style.flipX = facing < 0;
        style.flipY = flipY;
        // The box above comes from `picture` in both cases, so its size must match `rgba` when
        // that is set; SpriteFileLookup::Find sees to it.
        if (s.rgba)
            m_canvas.Draw(*s.rgba, Px(left), Py(top), style);
        else
            m_canvas.Draw(s.picture, s.palette, Px(left), Py(top), style);
    }

    // `p.image` is dereferenced without a test: callers check it first and report the portrait's
    // problem themselves.
    void Picture(const CharacterPicture& p, Point pos, Point scale, int facing,
                 const std::optional<Rect>& clip) {
        // A reduced copy stands for the sprite at the sprite's own size.
        const int w = p.spriteWidth > 0 ? p.spriteWidth : p.image->width;
        const int h = p.spriteHeight > 0 ? p.spriteHeight : p.image->height;
        double left = 0, top = 0;
        Box(w, h, p.axisX, p.axisY, pos, scale, facing, false, left, top);
        DrawStyle style;
        // The copy is stretched back to the sprite's size: a sprite 120 wide held as a 60-wide
        // image, at unit scale 1 and output scale 2, is drawn at 4 pixels per image pixel. The max
        // keeps an empty image from dividing by zero.
        style.scaleX = scale.x * m_scale * w / std::max(p.image->width, 1);
        style.scaleY = scale.y * m_scale * h / std::max(p.image->height, 1);
        style.flipX = facing < 0;
        style.clip = clip;
        m_canvas.Draw(*p.image, Px(left), Py(top), style);
    }

    // The frame drawn where something could not be drawn.
    void Fallback(const Rect& area) {
        if (!area.Empty())
            m_canvas.Frame(area, kFallbackPen);
    }

    // Frames the area and lists the reason. Fallback alone is for further places with a fault
    // already listed; an empty area is listed without a frame.
    void Problem(std::string item, std::string why, Rect area = {}) {
        Fallback(area);
        m_problems.push_back({std::move(item), std::move(why), area});
    }

    // Null has two meanings: an invalid reference means the motif asks for nothing and is passed
    // over in silence, while a failed lookup is also reported. A caller that must tell them apart
    // tests Valid() itself.
    const ScreenSprite* Find(SpriteLookup* sprites, SpriteRef ref, const std::string& item,
                             Rect area = {}) {
        if (!ref.Valid())
            return nullptr;
        std::string why;
        const ScreenSprite* s = sprites ? sprites->Find(ref, why) : nullptr;
        if (!s)
            Problem(item, why.empty() ? "sprite " + SpriteName(ref) + " is missing" : why, area);
        return s;
    }

    void Text(const ScreenFonts* fonts, const FontRef& ref, const std::string& text, Point at,
              const std::string& item) {
        // A negative font number means no text is wanted, so it is no problem to report.
        if (ref.font < 0 || text.empty())
            return;
        // The test against 10 guards the array index. The same test comes first when `why` is
        // chosen, so `problems` is not indexed with a larger number either.
        const Font* font = fonts && ref.font < 10 ? fonts->fonts[ref.font] : nullptr;
        if (!font) {
            // Without the font the text's place is shown as a box of 8-unit glyphs.
            const double w = 8.0 * static_cast<double>(text.size());
            // For right alignment the box ends on the anchor itself: five letters are 40 units
            // wide, and at x 100 they cover 61 to 100.
            const double left = ref.align == 1 ? at.x : ref.align == 0 ? at.x - w / 2 : at.x - w + 1;
            const std::string why =
                ref.font >= 10 ? "there is no font " + std::to_string(ref.font)
                : fonts && !fonts->problems[ref.font].empty()
                    ? fonts->problems[ref.font]
                    : "font " + std::to_string(ref.font) + " is not given in [Files]";
            Problem(item, why, PxRect(left, at.y - 7, left + w - 1, at.y));
            return;
        }
        DrawTextAt(*font, text, at, ref);
    }

    void DrawTextAt(const Font& font, const std::string& text, Point at, const FontRef& ref) {
        // Only the sign of `align` counts here.
        const Align align = ref.align > 0 ? Align::Left : ref.align < 0 ? Align::Right : Align::Centre;
        // DrawText works from unit (0, 0) at the canvas's corner: carry the offset in units.
        DrawText(m_canvas, font, text, at.x + m_offsetX / m_scale, at.y + m_offsetY / m_scale,
                 ref.bank, align, m_scale);
    }

    // Layers are painted in the order of the vector, so a later one covers an earlier one with the
    // same number.
    void Layers(const std::vector<BgLayer>& layers, int layerNo, SpriteLookup* sprites,
                const std::string& prefix) {
        for (const BgLayer& layer : layers)
            if (layer.layerNo == layerNo)
                Layer(layer, sprites, prefix + " " + layer.name);
    }

    // Works in three steps: find the sprite, either named directly or through the first frame of
    // an action; settle blend, mask and position; then draw each tiled copy. The layer's values
    // are copied to locals first because an action may replace them.
    void Layer(const BgLayer& layer, SpriteLookup* sprites, const std::string& item) {
        SpriteRef ref = layer.sprite;
        Point offset;
        bool flipX = false, flipY = false, mask = layer.mask;
        std::string trans = layer.trans;
        int alphaSource = layer.alpha[0], alphaDest = layer.alpha[1];
        if (layer.type == LayerType::Anim) {
            const auto action = m_motif.actions.find(layer.action);
            if (action == m_motif.actions.end()) {
                Problem(item, "action " + std::to_string(layer.action) + " is missing");
                return;
            }
            ref = action->second.sprite;
            offset = action->second.offset;
            flipX = action->second.flipX;
            flipY = action->second.flipY;
            // The frame's own blend wins over the layer's. It is lowered because BlendOf compares
            // lower-case text.
            if (!action->second.trans.empty())
                trans = AsciiLower(action->second.trans);
            mask = true;  // animation layers always leave colour 0 out
        }
        if (ref.group < 0)
            return;  // an animation element that shows nothing
        const ScreenSprite* sprite = Find(sprites, ref, item);
        if (!sprite)
            return;
        DrawStyle style;
        style.blend = BlendOf(trans, alphaSource, alphaDest);
        style.alphaSource = alphaSource;
        style.alphaDest = alphaDest;
        // Add and Sub leave colour 0 out even when the layer's mask is off; Add1 and AddAlpha
        // follow the mask.
        style.maskZero = mask || style.blend == Blend::Add || style.blend == Blend::Sub;
        style.clip = Window(layer.window);

        const double degrees = std::numbers::pi / 180.0;
        // x is counted from the middle of the motif, y from its top. The sine terms are taken at
        // time zero, so only amplitude [0] and phase [2] matter: in a 320-unit motif, amplitude 10
        // and phase 90 put a layer with start 0 at 170.
        const Point pos{m_motif.localWidth / 2.0 + layer.start.x + offset.x +
                            layer.sinX[0] * std::sin(layer.sinX[2] * degrees),
                        layer.start.y + offset.y + layer.sinY[0] * std::sin(layer.sinY[2] * degrees)};
        const Point scale = layer.scaleStart;
        const int w = sprite->picture.width, h = sprite->picture.height;
        // A normal layer repeats at its size plus the spacing; an animation at the spacing.
        const bool anim = layer.type == LayerType::Anim;
        // A 64-unit picture with 8 units of spacing repeats every 72 as a normal layer. An
        // animation with no spacing has period 0, which TileRange answers with a single copy.
        const double periodX = anim ? layer.tileSpacing.x : w * scale.x + layer.tileSpacing.x;
        const double periodY = anim ? layer.tileSpacing.y : h * scale.y + layer.tileSpacing.y;
        long fromX = 0, toX = 0, fromY = 0, toY = 0;
        // Tiling is worked out from the picture's left edge, not its axis, so the axis is taken
        // off the position first.
        TileRange(layer.tile[0], periodX, pos.x - sprite->picture.axisX * scale.x, w * scale.x,
                  VisibleLeft(), VisibleRight(), fromX, toX);
        TileRange(layer.tile[1], periodY, pos.y - sprite->picture.axisY * scale.y, h * scale.y,
                  VisibleTop(), VisibleBottom(), fromY, toY);
        for (long ty = fromY; ty <= toY; ++ty)
            for (long tx = fromX; tx <= toX; ++tx)
                Sprite(*sprite, {pos.x + tx * periodX, pos.y + ty * periodY}, scale,
                       flipX ? -1 : 1, flipY, style);
    }

    // The copies k of a tiled picture, from `from` to `to`: 0 for none, every copy that meets
    // the visible units for 1, the first n for n > 1.
    static void TileRange(int tile, double period, double start, double size, double visibleFrom,
                          double visibleTo, long& from, long& to) {
        // The range is inclusive, so 0 to 0 still draws the picture once; this also holds for a
        // period that is zero or negative.
        from = to = 0;
        if (tile == 0 || period <= 0)
            return;
        if (tile > 1) {
            // The last index, not a count: tile 3 gives copies 0, 1 and 2.
            to = std::min<long>(tile - 1, kMostTiles);
            return;
        }
        // With start 0, size and period 64 and units 0 to 320 visible, this gives copies -1 to 5.
        // The outer two only touch the edges; rounding outwards costs a spare copy but leaves no
        // gap.
        from = static_cast<long>(std::floor((visibleFrom - start - size) / period));
        to = static_cast<long>(std::ceil((visibleTo - start) / period));
        if (to - from > kMostTiles)
            to = from + kMostTiles;
    }

    double Scale() const { return m_scale; }
    // Moves the image and the problems out, so call it once, after all drawing. Scale and offset
    // go along so that the receiver can map units to the same pixels.
    ScreenPicture Finish() {
        // A fitted motif stands between black bars: nothing of it is seen beside its width.
        if (m_fit && m_offsetX > 0) {
            // A 320-unit motif at scale 3 and offset 160 ends at pixel 1120, so on a 1280-pixel
            // canvas the bars are 0 to 159 and 1120 to 1279. They are filled last because tiled
            // layers and wide pictures may have run into them.
            const int right = static_cast<int>(std::ceil(Px(m_motif.localWidth)));
            m_canvas.Fill({0, 0, static_cast<int>(std::ceil(m_offsetX)) - 1, m_canvas.Height() - 1},
                          {0, 0, 0});
            m_canvas.Fill({right, 0, m_canvas.Width() - 1, m_canvas.Height() - 1}, {0, 0, 0});
        }
        ScreenPicture out;
        out.image = m_canvas.TakeImage();
        out.problems = std::move(m_problems);
        out.scale = m_scale;
        out.offsetX = m_offsetX;
        out.offsetY = m_offsetY;
        return out;
    }

private:
    const MotifScreens& m_motif;
    bool m_fit = false;
    Canvas m_canvas;
    double m_scale = 1, m_offsetX = 0, m_offsetY = 0;
    // In motif units, so it grows with the output scale like any other distance.
    int m_mirrorShift = 0;
    std::vector<DrawProblem> m_problems;
};

Point Add(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

// The factor of a character's pictures: the motif's width over the character's localcoord.
Point CharacterScale(const MotifScreens& motif, const CharacterPicture& p, Point scale) {
    // A 320-wide character in a 640-wide motif is drawn at twice the size. A width of zero or less
    // leaves the scale alone.
    const double f = p.localWidth > 0 ? static_cast<double>(motif.localWidth) / p.localWidth : 1;
    return {scale.x * f, scale.y * f};
}

// The rows (or columns) from `first` to `last` whose cells reach the visible units.
void Range(double pos, double step, double from, double to, int count, long& first, long& last) {
    // A count of 0 gives last -1, an empty range. With no positive step the cells cannot be told
    // apart by position, so all of them are kept.
    first = 0;
    last = count - 1;
    if (step <= 0)
        return;
    // A cell's pictures may stand out of it by a cell or so either way.
    first = std::max<long>(0, static_cast<long>(std::floor((from - pos) / step)) - 2);
    // With pos 100, step 29, units 0 to 240 visible and 10 cells, the range is 0 to 7: ceil(140 /
    // 29) is 5, plus 2. A grid wholly off the screen ends with first above last, and the loops
    // over it do not run.
    last = std::min<long>(count - 1, static_cast<long>(std::ceil((to - pos) / step)) + 2);
}

}  // namespace

// Cells are numbered row by row, as in SelectInput::cells: row 2, column 3 of a five-column grid
// is cell 13. `player` is 0 or 1 and is not checked.
int StartCell(const SelectScreen& s, int player) {
    const auto [row, column] = s.p[player].cursorStartCell;
    if (row < 0 || row >= s.rows || column < 0 || column >= s.columns)
        return 0;  // a start cell outside the grid is the first cell
    return row * s.columns + column;
}

// Uses the same PlaceUnits as the Painter, so the range agrees with where the cells are really
// drawn.
CellRange VisibleCells(const MotifScreens& m, const Output& output) {
    double scale = 1, offsetX = 0, offsetY = 0;
    PlaceUnits(m, output, scale, offsetX, offsetY);
    const SelectScreen& s = m.select;
    const double stepX = s.cellSize.x + s.cellSpacing.x, stepY = s.cellSize.y + s.cellSpacing.y;
    CellRange r;
    Range(s.pos.y, stepY, -offsetY / scale, (output.height - offsetY) / scale, std::max(s.rows, 0),
          r.rowFirst, r.rowLast);
    Range(s.pos.x, stepX, -offsetX / scale, (output.width - offsetX) / scale,
          std::max(s.columns, 0), r.columnFirst, r.columnLast);
    return r;
}

// The motif always starts at the top of the output: offsetY is set to 0 and stays so.
void PlaceUnits(const MotifScreens& motif, const Output& output, double& scale, double& offsetX,
                double& offsetY) {
    const double byWidth = static_cast<double>(output.width) / std::max(motif.localWidth, 1);
    const double byHeight = static_cast<double>(output.height) / std::max(motif.localHeight, 1);
    scale = byWidth;
    offsetX = offsetY = 0;
    // A 320×240 motif on 1280×720 has scale 4 by width and loses its lower part; fitted, it takes
    // 3 by height and stands (1280 - 960) / 2 = 160 pixels in. Where the width is already the
    // tighter limit, `fit` changes nothing.
    if (output.fit && byHeight < byWidth) {
        scale = byHeight;
        offsetX = (output.width - motif.localWidth * scale) / 2;
    }
}

// `input.motif` must be set; sprite lookups and fonts may be null, and what needs them is then
// reported.
ScreenPicture DrawSelectScreen(const SelectInput& input) {
    const MotifScreens& m = *input.motif;
    const SelectScreen& s = m.select;
    Painter painter(m, input.output, s.clearColour);
    SpriteLookup* layers = input.layerSprites ? input.layerSprites : input.sprites;

    painter.Layers(s.bg, 0, layers, "SelectBG");
    painter.Text(input.fonts, s.titleFont, input.title, s.titleOffset, "title.font");

    const long cellCount = static_cast<long>(std::max(s.rows, 0)) * std::max(s.columns, 0);
    // Never gives null: an index outside the roster gives one shared empty cell, so a grid larger
    // than the roster simply ends in empty cells.
    auto cellAt = [&](long k) -> const Cell* {
        static const Cell empty;
        return k >= 0 && k < static_cast<long>(input.cells.size()) ? &input.cells[k] : &empty;
    };
    // A cell passed in is not checked against the grid here; each use below does that for itself.
    const int cursor[2] = {input.p1Cell.value_or(StartCell(s, 0)), input.p2Cell.value_or(StartCell(s, 1))};

    // The big faces of the characters under the cursors.
    for (int p = 0; p < 2; ++p) {
        // A cursor outside the grid reads as an empty cell, so it shows no face and causes no
        // problem entry.
        const Cell* cell = cursor[p] < cellCount ? cellAt(cursor[p]) : cellAt(-1);
        const PlayerSelect& ps = s.p[p];
        const std::string item = "p" + std::to_string(p + 1) + ".face";
        if (cell->kind != Cell::Kind::Character)
            continue;
        if (!cell->face.image) {
            painter.Problem(item, cell->face.problem.empty() ? "no big portrait" : cell->face.problem);
            continue;
        }
        painter.Picture(cell->face, ps.faceOffset, CharacterScale(m, cell->face, ps.faceScale),
                        ps.faceFacing, painter.Window(ps.faceWindow));
    }

    // The cells, row by row: only the rows and columns that reach the screen, so the work
    // follows what is shown and never the grid's size.
    const CellRange range = VisibleCells(m, input.output);
    // A cell's background and random icon: the first frame of its animation when one is
    // given and found (as for the cursors), else its sprite; each looked up once.
    struct Piece {
        // `looked` stops a failed lookup from being repeated and listed again for each cell.
        // `wanted` separates a sprite that was named but not found, which is framed in each cell,
        // from one the motif never named.
        bool looked = false, wanted = false;
        const ScreenSprite* sprite = nullptr;
        Point offset;
        int facing = 1;
        bool flipY = false;
    };
    auto look = [&](Piece& piece, SpriteRef ref, int anim, const char* item, const Rect& area) {
        piece.looked = true;
        const auto action = m.actions.find(anim);
        // Once the action is found its frame replaces the plain sprite for good: if that frame's
        // sprite is missing, the plain one is not tried.
        if (anim >= 0 && action != m.actions.end()) {
            ref = action->second.sprite;
            piece.offset = action->second.offset;
            piece.facing = action->second.flipX ? -1 : 1;
            piece.flipY = action->second.flipY;
        }
        piece.wanted = ref.Valid();
        piece.sprite = painter.Find(input.sprites, ref, item, area);
    };
    Piece bg, random;
    for (long r = range.rowFirst; r <= range.rowLast; ++r)
        for (long c = range.columnFirst; c <= range.columnLast; ++c) {
            const Cell& cell = *cellAt(r * s.columns + c);
            const Point corner = CellCorner(s, static_cast<int>(r), static_cast<int>(c));
            const Rect area = painter.PxRect(corner.x, corner.y, corner.x + s.cellSize.x - 1,
                                             corner.y + s.cellSize.y - 1);
            if (cell.kind != Cell::Kind::Empty || s.showEmptyBoxes) {
                // No area is passed because the branch below frames this cell along with all later
                // ones.
                if (!bg.looked)
                    look(bg, s.cellBg, s.cellBgAnim, "cell.bg.spr", {});
                if (bg.sprite)
                    painter.Sprite(*bg.sprite, Add(corner, bg.offset), {1, 1}, bg.facing, bg.flipY,
                                   {});
                else if (bg.wanted)
                    painter.Fallback(area);
            }
            // The offset moves the portrait and the random icon, but not the cell's background.
            const Point at = Add(corner, s.portraitOffset);
            if (cell.kind == Cell::Kind::Random) {
                if (!random.looked)
                    look(random, s.cellRandom, s.cellRandomAnim, "cell.random.spr", area);
                if (random.sprite)
                    painter.Sprite(*random.sprite, Add(at, random.offset), {1, 1}, random.facing,
                                   random.flipY, {});
                else if (random.wanted)
                    painter.Fallback(area);
            } else if (cell.kind == Cell::Kind::Character && cell.portrait.image) {
                painter.Picture(cell.portrait, at, CharacterScale(m, cell.portrait, s.portraitScale),
                                1, std::nullopt);
            }
        }

    // The cursors at their start cells.
    for (int p = 0; p < 2; ++p) {
        const PlayerSelect& ps = s.p[p];
        // Unlike the faces and names, a cursor outside the grid is still drawn, at its start cell.
        // An empty grid gives cell 0, which is why the divisions below use at least one column.
        const int start = cursor[p] >= 0 && cursor[p] < cellCount ? cursor[p] : StartCell(s, p);
        const Point corner = CellCorner(s, start / std::max(s.columns, 1), start % std::max(s.columns, 1));
        const std::string item = "p" + std::to_string(p + 1) + ".cursor.active";
        const Rect area = painter.PxRect(corner.x, corner.y, corner.x + s.cellSize.x - 1,
                                         corner.y + s.cellSize.y - 1);
        const auto anim = m.actions.find(ps.cursorActiveAnim);
        // Player 2 comes second in this loop, so its cursor covers player 1's when both share a
        // cell.
        if (ps.cursorActiveAnim >= 0 && anim != m.actions.end()) {
            if (const ScreenSprite* sprite =
                    painter.Find(input.sprites, anim->second.sprite, item, area))
                painter.Sprite(*sprite, Add(corner, anim->second.offset), {1, 1},
                               anim->second.flipX ? -1 : 1, anim->second.flipY, {});
        } else if (const ScreenSprite* sprite =
                       painter.Find(input.sprites, ps.cursorActive, item, area)) {
            painter.Sprite(*sprite, corner, {1, 1}, 1, false, {});
        }
    }

    // The names of the characters under the cursors.
    for (int p = 0; p < 2; ++p) {
        const Cell* cell = cursor[p] < cellCount ? cellAt(cursor[p]) : cellAt(-1);
        if (cell->kind == Cell::Kind::Character)
            painter.Text(input.fonts, s.p[p].nameFont, cell->name, s.p[p].nameOffset,
                         "p" + std::to_string(p + 1) + ".name.font");
    }

    // Drawn last so that these layers stand in front of cells, cursors and names.
    painter.Layers(s.bg, 1, layers, "SelectBG");
    return painter.Finish();
}

// Follows the order of the select screen without a grid. `input.motif` must be set here too.
ScreenPicture DrawVersusScreen(const VersusInput& input) {
    const MotifScreens& m = *input.motif;
    const VersusScreen& v = m.versus;
    Painter painter(m, input.output, v.clearColour);
    SpriteLookup* layers = input.layerSprites ? input.layerSprites : input.sprites;
    painter.Layers(v.bg, 0, layers, "VersusBG");
    const Cell* cells[2] = {&input.p1, &input.p2};
    for (int p = 0; p < 2; ++p) {
        const Cell& cell = *cells[p];
        const PlayerVersus& pv = v.p[p];
        if (cell.kind != Cell::Kind::Character)
            continue;
        if (!cell.face.image) {
            painter.Problem("p" + std::to_string(p + 1) + ".spr",
                            cell.face.problem.empty() ? "no big portrait" : cell.face.problem);
            continue;
        }
        painter.Picture(cell.face, pv.pos, CharacterScale(m, cell.face, pv.scale), pv.facing,
                        painter.Window(pv.window));
    }
    // A loop of its own, so that both portraits are down before either name and player 2's picture
    // cannot cover player 1's name.
    for (int p = 0; p < 2; ++p)
        if (cells[p]->kind == Cell::Kind::Character)
            painter.Text(input.fonts, v.p[p].nameFont, cells[p]->name, v.p[p].namePos,
                         "p" + std::to_string(p + 1) + ".name.font");
    painter.Layers(v.bg, 1, layers, "VersusBG");
    return painter.Finish();
}

}  // namespace kdr::screen

/*
 * Turns the preview fields of a motif into an ordered list of coloured boxes for the select and
 * versus screens, and turns mouse movements over the drawn picture back into new field values.
 * Field texts become numbers through PreviewNumber, are laid out in motif units, and reach picture
 * pixels only through a PreviewSpace. The two directions are tied together by colour: a drag finds
 * its item by the fill or text colour the layout gave it, so a colour changed in one place must
 * change in the other. A drag lasts over several calls through PreviewState, whose space must be
 * the one the picture was drawn with.
 */
#include "motif/preview_layout.h"
#include "motif/preview_picture.h"

#include <algorithm>
#include <cmath>

#include "deffile/def_value.h"
#include "deffile/numbers.h"
#include "platform/text.h"

namespace kdr {

namespace {

using M = MotifModel;
using Shape = PreviewBox::Shape;
namespace c = preview_colour;

constexpr const char* kArial = "Arial";
constexpr const char* kNarrow = "Arial Narrow";

// A box from two corners in any order.
PreviewBox Box(Shape shape, int x1, int y1, int x2, int y2) {
    PreviewBox box;
    box.shape = shape;
    // The corners are sorted because callers pass them reversed: player 2's portrait gives x - w
    // as its second corner, and a negative scale percentage gives a negative size.
    box.left = std::min(x1, x2);
    box.right = std::max(x1, x2);
    box.top = std::min(y1, y2);
    box.bottom = std::max(y1, y2);
    return box;
}

PreviewBox Filled(int x1, int y1, int x2, int y2, Rgb fill, Rgb pen) {
    PreviewBox box = Box(Shape::Rectangle, x1, y1, x2, y2);
    box.fill = fill;
    box.pen = pen;
    return box;
}

// The text start (tx, ty) is a place on the picture in pixels, not an offset within the box. The
// label's code page and the ownLabel flag keep their defaults here; callers set them on the box
// after pushing it.
PreviewBox Text(int x1, int y1, int x2, int y2, Rgb fill, Rgb pen, std::string label,
                const std::string& font, int size, int tx, int ty) {
    PreviewBox box = Box(Shape::TextBox, x1, y1, x2, y2);
    box.fill = fill;
    box.pen = pen;
    box.label = std::move(label);
    box.font = font;
    box.fontSize = size;
    box.textX = tx;
    box.textY = ty;
    return box;
}

PreviewBox Frame(int x1, int y1, int x2, int y2, Rgb pen) {
    PreviewBox box = Box(Shape::Frame, x1, y1, x2, y2);
    box.pen = pen;
    return box;
}

// A line keeps its two end points as given.
PreviewBox Line(int x1, int y1, int x2, int y2, Rgb pen) {
    PreviewBox box;
    box.shape = Shape::Line;
    box.left = x1, box.top = y1, box.right = x2, box.bottom = y2;
    box.pen = pen;
    return box;
}

// The label of a cell shown by folder: the def up to its first "/", else up to its first "\".
std::string FolderLabel(const std::string& def) {
    // The forward slash is searched for first, even when a backslash stands before it:
    // "kfm/kfm.def" gives "kfm", but "a\b/c.def" gives "a\b". A def with neither is its own label.
    if (const auto slash = def.find('/'); slash != std::string::npos)
        return def.substr(0, slash);
    if (const auto back = def.find('\\'); back != std::string::npos)
        return def.substr(0, back);
    return def;
}

// A portrait's width and height in units from its two percentages: 120 by 140 on a screen 320
// units wide, whole units there.
std::pair<double, double> PortraitSize(const MotifModel& m, MotifText scaleX, MotifText scaleY,
                                       const PreviewSpace& space, const std::string& file) {
    // Rounding comes before growing, so a box is a whole number of units of the 320-wide screen at
    // every localcoord. At 33 percent the width is 39.6, rounded to 40, which on a 1280-wide motif
    // (Grow 4) becomes 160 units and not 158.4. An empty scale field reads as 100 and gives the
    // full 120 by 140.
    const double sx = PreviewNumber(m, scaleX, file) * 0.01;
    const double sy = PreviewNumber(m, scaleY, file) * 0.01;
    return {std::nearbyint(sx * 120) * space.Grow(), std::nearbyint(sy * 140) * space.Grow()};
}

// The point size follows the zoom alone, so a label stays the same size whatever the motif's
// localcoord.
int LabelSize(const PreviewSpace& space) {
    return space.zoom == 2 ? 8 : 6;
}

// An item of the screen given by its box in units and its text start in pixels: labelled in
// its own colours, or as a plain block of its fill colour.
void Item(std::vector<PreviewBox>& out, bool labelled, const PreviewSpace& sp, double x1, double y1,
          double x2, double y2, Rgb fill, Rgb text, const char* label, const std::string& font,
          int tx, int ty) {
    if (labelled) {
        out.push_back(Text(sp.X(x1), sp.Y(y1), sp.X(x2), sp.Y(y2), fill, text, label, font,
                           LabelSize(sp), tx, ty));
        // Marks the box pushed just above, so nothing may be pushed between the two statements.
        out.back().ownLabel = true;
    } else {
        // Pen equals fill, so no outline shows and the whole block has the one colour by which a
        // drag recognises it.
        out.push_back(Filled(sp.X(x1), sp.Y(y1), sp.X(x2), sp.Y(y2), fill, fill));
    }
}

// Given in pixels and without the offsets, so the whole picture is covered wherever the motif's
// unit 0 lands. Black belongs to no drag item, so pressing on bare background picks nothing.
void Background(std::vector<PreviewBox>& out, const PreviewSpace& sp) {
    out.push_back(Filled(0, 0, sp.width, sp.height, c::Black, c::Black));
}

void Portraits(std::vector<PreviewBox>& out, bool labelled, const PreviewSpace& sp,
               const std::string& font, const MotifModel& m, const std::string& file, MotifText p1x,
               MotifText p1y, MotifText p1sx, MotifText p1sy, MotifText p2x, MotifText p2y,
               MotifText p2sx, MotifText p2sy) {
    const auto number = [&](MotifText field) { return PreviewNumber(m, field, file); };
    {
        // Each player's fields are read just before that player's box is pushed, so an error in
        // player 2's fields still leaves player 1's portrait in the list.
        const int x = number(p1x), y = number(p1y);
        const auto [w, h] = PortraitSize(m, p1sx, p1sy, sp, file);
        Item(out, labelled, sp, x, y, x + w, y + h, c::Blue, c::Aqua, "Player1", font, sp.X(x) + 2,
             sp.Y(y) + 2);
    }
    {
        // Player 2's portrait extends to the left of its position.
        const int x = number(p2x), y = number(p2y);
        // With x = 200 and a width of 120 the box spans units 80 to 200, and at zoom 1 the label
        // starts at pixel 82, two pixels inside the left edge.
        const auto [w, h] = PortraitSize(m, p2sx, p2sy, sp, file);
        Item(out, labelled, sp, x, y, x - w, y + h, c::Red, c::LightRed, "Player2", font,
             sp.X(x - w) + 2, sp.Y(y) + 2);
    }
}

}  // namespace

PreviewSpace PreviewSpace::For(int zoom, int localWidth, int localHeight) {
    PreviewSpace space(zoom);
    space.localWidth = std::max(localWidth, 1);
    space.localHeight = std::max(localHeight, 1);
    // Only the width sets the scale: a 1280-wide motif at zoom 2 gets 640 / 1280 = 0.5 pixel per
    // unit. The clamps to 1 above keep a localcoord of 0 from dividing by zero here and from
    // giving a negative scale.
    space.scale = 320.0 * zoom / space.localWidth;
    return space;
}

// A hair more than the pixel's place, so that a unit's place computed through a scale such as
// 640 / 1280 stays on the pixel it lands on exactly.
int PreviewSpace::X(double unitX) const {
    // Floor and not a plain cast, which would round toward zero: a place of -0.5 must become pixel
    // -1, or items crossing the left edge would shift by a pixel.
    return static_cast<int>(std::floor(offsetX + unitX * scale + 1e-9));
}
int PreviewSpace::Y(double unitY) const {
    return static_cast<int>(std::floor(offsetY + unitY * scale + 1e-9));
}

PreviewSpace SpaceOf(const EnginePicture& picture, int zoom) {
    PreviewSpace space = PreviewSpace::For(zoom, picture.localWidth, picture.localHeight);
    // Without an image or a positive scale the plain schematic placement stays. The scale test
    // also matters later, since the layout and the drag both divide by the scale.
    if (picture.image.width > 0 && picture.scale > 0) {
        space.scale = picture.scale;
        space.offsetX = picture.offsetX;
        space.offsetY = picture.offsetY;
    }
    return space;
}

void VisibleCells(double pos, double step, double size, int count, double from, double to,
                  long& first, long& last) {
    first = 0;
    // A count of 0 leaves 0 and -1, the empty range that a caller's first-to-last loop skips.
    last = static_cast<long>(count) - 1;
    if (count <= 0)
        return;
    // Must come before the divisions below, which need a positive step.
    if (step <= 0) {
        first = last;
        return;
    }
    // Cell n covers pos + n·step up to pos + n·step + size: it reaches the picture when it ends
    // past `from` and starts before `to`.
    first = std::max<long>(0, static_cast<long>(std::floor((from - pos - size) / step)) + 1);
    // Floor plus one and ceil minus one make both limits strict, so a cell that only touches an
    // edge is left out. With pos 10, step 29, size 27 and the picture from 0 to 320, first is
    // floor(-37 / 29) + 1 = -1, raised to 0, and last is ceil(310 / 29) - 1 = 10: cell 10 starts
    // at 300, while cell 11 would start at 329.
    last = std::min<long>(last, static_cast<long>(std::ceil((to - pos) / step)) - 1);
}

// Position in the result is the cell number and the value is the index in the table. With row 1 of
// three disabled the result is 0, 2, so cell 1 shows row 2.
std::vector<std::size_t> CellRows(const CharTable& chars) {
    std::vector<std::size_t> rows;
    rows.reserve(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (!chars[i].disabled)
            rows.push_back(i);
    return rows;
}

void LayoutSelect(const MotifModel& m, const CharTable& chars, const PreviewOptions& options,
                  const PreviewSpace& sp, std::vector<PreviewBox>& out, const std::string& file) {
    Background(out, sp);
    const auto number = [&](MotifText field) { return PreviewNumber(m, field, file); };
    // All seven grid numbers are read before a cell is pushed, so an error in one of them leaves
    // only the black background in the list.
    const int rows = number(&M::previewRows);
    const int cols = number(&M::previewColumns);
    const int gx = number(&M::previewPosX);
    const int gy = number(&M::previewPosY);
    const int w = number(&M::previewCellSizeX);
    const int h = number(&M::previewCellSizeY);
    const int e = number(&M::previewCellSpacing);
    const double k = sp.Grow();
    // The items after the grid are labelled in the font the last cell left.
    std::string font = kNarrow;
    // Stands in for the row of a cell past the last character, so the grid is drawn at its full
    // size even when the roster is shorter.
    const CharRow none;
    const std::vector<std::size_t> cellRows = CellRows(chars);
    // Both ranges start empty, so a grid without rows or columns draws no cells while the
    // portraits, title and names still follow.
    long rowFirst = 0, rowLast = -1, colFirst = 0, colLast = -1;
    if (rows > 0 && cols > 0) {
        // The picture's edges are turned from pixels into units, the inverse of PreviewSpace::Y:
        // at scale 0.5 and offset 0, a height of 480 pixels reaches down to unit 960.
        VisibleCells(gy, h + e, h, rows, -sp.offsetY / sp.scale,
                     (sp.height - sp.offsetY) / sp.scale, rowFirst, rowLast);
        VisibleCells(gx, w + e, w, cols, -sp.offsetX / sp.scale, (sp.width - sp.offsetX) / sp.scale,
                     colFirst, colLast);
    }
    for (long i = rowFirst; i <= rowLast; ++i) {
        for (long j = colFirst; j <= colLast; ++j) {
            // Counted row by row over the full column count, not the visible one, so cells cut off
            // by the picture's edge don't shift the characters. With 10 columns, row 2 and column
            // 3 is cell 23.
            const std::size_t cell = static_cast<std::size_t>(i) * static_cast<std::size_t>(cols) +
                                     static_cast<std::size_t>(j);
            const CharRow& row = cell < cellRows.size() ? chars[cellRows[cell]] : none;
            const double x = gx + static_cast<double>(j) * (w + e);
            const double y = gy + static_cast<double>(i) * (h + e);
            // The far corner is placed from its own unit instead of adding a scaled width to x1,
            // so rounding doesn't build up across the grid. With position 10, size 27 and spacing
            // 2, column 3 covers units 97 to 124.
            const int x1 = sp.X(x), y1 = sp.Y(y), x2 = sp.X(x + w), y2 = sp.Y(y + h);
            // With names off every cell looks alike, blank and random ones included, and
            // showSpaces has no effect.
            if (!options.showNames) {
                out.push_back(Filled(x1, y1, x2, y2, c::Gray, c::White));
                continue;
            }
            // Folder labels take precedence over cellName, which is called only when it is set.
            const ShownName label =
                options.folders    ? ShownName{FolderLabel(row.def), options.rosterPage, false}
                : options.cellName ? options.cellName(row)
                                   : ShownName{row.name, options.rosterPage, false};
            // Lowered for the comparisons only, so the special names match in any case while the
            // label keeps its own.
            const std::string def = AsciiLower(row.def);
            if (def == "randomselect") {
                font = kArial;
                out.push_back(Text(x1, y1, x2, y2, c::Gray, c::White, "?", font,
                                   sp.zoom == 2 ? 15 : 9, x1 + 2, y1 + 2));
                // A text box has no outline of its own, so the frame is a separate step, pushed
                // after it to lie on top of the text.
                out.push_back(Frame(x1, y1, x2, y2, c::White));
            } else if (def == "blank" || def == "." || def == "space") {
                // A hidden blank still uses up its cell number, leaving a gap in the grid instead
                // of moving later characters forward.
                if (options.showSpaces) {
                    out.push_back(Filled(x1, y1, x2, y2, c::Gray, c::White));
                    out.push_back(Line(x1, y1, x2, y2, c::White));
                }
            } else {
                font = kNarrow;
                // The dimmed colour is also listed as dimText of the "icon" drag item; without
                // that, pressing on a dimmed name would not grab the grid.
                out.push_back(Text(x1, y1, x2, y2, c::Gray, label.own ? c::DimWhite : c::White,
                                   label.bytes, font, LabelSize(sp), x1 + 2, y1 + 2));
                out.back().labelPage = label.codePage;
                out.push_back(Frame(x1, y1, x2, y2, c::White));
            }
        }
    }

    const bool labelled = options.showNames;
    Portraits(out, labelled, sp, font, m, file, &M::previewP1FaceOffsetX, &M::previewP1FaceOffsetY,
              &M::previewP1FaceScaleX, &M::previewP1FaceScaleY, &M::previewP2FaceOffsetX,
              &M::previewP2FaceOffsetY, &M::previewP2FaceScaleX, &M::previewP2FaceScaleY);
    {
        // The offset is the middle of the box's bottom edge: (160, 20) on a 320-wide screen gives
        // a box from 110 to 210 across and 10 to 20 down.
        const int x = number(&M::previewTitleOffsetX), ty = number(&M::previewTitleOffsetY);
        Item(out, labelled, sp, x - 50 * k, ty - 10 * k, x + 50 * k, ty, c::Green, c::LightGreen,
             "Titulo", font, sp.X(x - 10 * k), sp.Y(ty - 10 * k));
    }
    // The names stand where the engine writes them: `pN.name.offset` is where left-aligned text
    // starts, centred text centres and right-aligned text ends, as the font triple's third
    // number says (a triple without it keeps player 1 left and player 2 right of its offset).
    const auto name = [&](MotifText fx, MotifText fy, const std::string& fontTriple, int fallback,
                          Rgb fill, Rgb pen, const char* label) {
        const int x = number(fx), ny = number(fy);
        // When there is no first comma, second takes over npos too, so a triple with fewer than
        // two commas counts as having no third number.
        const std::size_t first = fontTriple.find(','),
                          second = first == std::string::npos ? first : fontTriple.find(',', first + 1);
        // The third part runs to the next comma or to the end: "3,0,-1" and "3,0,-1,255" both give
        // -1. With no further comma the length is a huge number, which substr cuts to what
        // remains.
        const std::optional<int> given =
            second == std::string::npos
                ? std::nullopt
                : TryStrToInt(DefTrim(fontTriple.substr(second + 1, fontTriple.find(',', second + 1) -
                                                                      (second + 1))));
        // A third part that is not a number, or lies outside -1 to 1, falls back to the player's
        // usual side.
        const int align = given && *given >= -1 && *given <= 1 ? *given : fallback;
        // For an offset of 300 on a 320-wide screen, the 100-unit box starts at 300 for alignment
        // 1, at 250 for 0 and at 200 for -1.
        const double left = align > 0 ? x : align == 0 ? x - 50 * k : x - 100 * k;
        Item(out, labelled, sp, left, ny - 7 * k, left + 100 * k, ny + 3 * k, fill, pen, label, font,
             sp.X(left + 1 * k), sp.Y(ny - 7 * k));
    };
    name(&M::previewP1NameOffsetX, &M::previewP1NameOffsetY, m.selectP1NameFont, 1, c::Navy,
         c::LightBlue, "P1 Nome");
    name(&M::previewP2NameOffsetX, &M::previewP2NameOffsetY, m.selectP2NameFont, -1, c::Maroon,
         c::NameRed, "P2 Nome");
}

void LayoutVersus(const MotifModel& m, const PreviewSpace& sp, std::vector<PreviewBox>& out,
                  const std::string& file) {
    Background(out, sp);
    const auto number = [&](MotifText field) { return PreviewNumber(m, field, file); };
    const double k = sp.Grow();
    Portraits(out, true, sp, kArial, m, file, &M::previewVsP1PosX, &M::previewVsP1PosY,
              &M::previewVsP1ScaleX, &M::previewVsP1ScaleY, &M::previewVsP2PosX,
              &M::previewVsP2PosY, &M::previewVsP2ScaleX, &M::previewVsP2ScaleY);
    {
        // Here the name box is always centred on its position, with its bottom edge at y; unlike
        // on the select screen, no font triple is consulted.
        const int x = number(&M::previewVsP1NamePosX), y = number(&M::previewVsP1NamePosY);
        Item(out, true, sp, x - 50 * k, y - 10 * k, x + 50 * k, y, c::Navy, c::LightBlue, "P1 Nome",
             kArial, sp.X(x - 15 * k), sp.Y(y - 10 * k));
    }
    {
        const int x = number(&M::previewVsP2NamePosX), y = number(&M::previewVsP2NamePosY);
        Item(out, true, sp, x - 50 * k, y - 10 * k, x + 50 * k, y, c::Maroon, c::NameRed, "P2 Nome",
             kArial, sp.X(x - 15 * k), sp.Y(y - 10 * k));
    }
}

namespace {

// Ties a name kept in PreviewState::dragged to the colours the layout draws the item in and to the
// two fields that a drag of it changes.
struct DragItem {
    const char* name;
    Rgb fill, text;
    MotifText x, y;
    bool fromRight;  // x measured from the right edge of the screen
    // A second text colour the item is drawn in (a cell's dimmed own name).
    std::optional<Rgb> dimText = std::nullopt;
};

// Units from a difference of pixels, toward zero, as whole numbers.
int WholeUnits(double pixels, double scale) {
    // The tiny nudge away from zero keeps a quotient such as 2.9999999999 from being cut to 2. At
    // scale 2 a difference of 5 pixels gives 2 units and -5 gives -2; at scale 0.5, 7 pixels give
    // 14.
    const double units = pixels / scale;
    return static_cast<int>(std::trunc(units + (units >= 0 ? 1e-9 : -1e-9)));
}

std::vector<PreviewAssignment> Drag(PreviewState& s, const MotifModel& m, Rgb pixel, int x, int y,
                                    const std::vector<DragItem>& items, const std::string& file) {
    const PreviewSpace sp = s.Space();
    // The mouse measured from where unit 0 lands; from the right edge for an item placed so.
    const auto along = [&](const DragItem& item) {
        return item.fromRight ? sp.localWidth * sp.scale - (x - sp.offsetX) : x - sp.offsetX;
    };
    const DragItem* item = nullptr;
    // Finds the item of a drag already under way. If its name is not in this list, as "title" on
    // the versus screen, item stays null and no new one is picked, so the result is empty.
    for (const DragItem& candidate : items) {
        if (s.dragged == candidate.name)
            item = &candidate;
    }
    // The colour counts only at the start of a drag; afterwards the mouse may pass over other
    // boxes without changing the item. Nothing here empties dragged, so the caller must do that to
    // end a drag.
    if (s.dragged.empty()) {
        for (const DragItem& candidate : items) {
            if (pixel == candidate.fill || pixel == candidate.text ||
                (candidate.dimText && pixel == *candidate.dimText)) {
                item = &candidate;
                const int fx = PreviewNumber(m, candidate.x, file);
                const int fy = PreviewNumber(m, candidate.y, file);
                // Keeps the distance in pixels between the mouse and the item's position. For a
                // position of 100 at scale 2 grabbed at pixel 210 it is 10, so a later mouse at
                // pixel 230 gives (230 - 10) / 2 = 110.
                s.dx = along(candidate) - fx * sp.scale;
                s.dy = (y - sp.offsetY) - fy * sp.scale;
                // Set only after both fields have been read, so a field that throws does not leave
                // a drag half started.
                s.dragged = candidate.name;
                break;
            }
        }
    }
    if (item == nullptr)
        return {};
    // Reached on the grabbing call as well, which gives back the item's current position, so
    // pressing without moving shifts nothing.
    return {{item->x, std::to_string(WholeUnits(along(*item) - s.dx, sp.scale))},
            {item->y, std::to_string(WholeUnits((y - sp.offsetY) - s.dy, sp.scale))}};
}

}  // namespace

std::vector<PreviewAssignment> MouseSelect(PreviewState& state, const MotifModel& model, Rgb pixel,
                                           int x, int y, const std::string& file) {
    // The colours must match those LayoutSelect uses. All cells share gray and white, so grabbing
    // any of them moves the whole grid through its position fields.
    static const std::vector<DragItem> items = {
        {"icon", c::Gray, c::White, &M::previewPosX, &M::previewPosY, false, c::DimWhite},
        {"p1", c::Blue, c::Aqua, &M::previewP1FaceOffsetX, &M::previewP1FaceOffsetY, false},
        {"p2", c::Red, c::LightRed, &M::previewP2FaceOffsetX, &M::previewP2FaceOffsetY, false},
        {"title", c::Green, c::LightGreen, &M::previewTitleOffsetX, &M::previewTitleOffsetY, false},
        {"p1name", c::Navy, c::LightBlue, &M::previewP1NameOffsetX, &M::previewP1NameOffsetY,
         false},
        {"p2name", c::Maroon, c::NameRed, &M::previewP2NameOffsetX, &M::previewP2NameOffsetY,
         false},
    };
    return Drag(state, model, pixel, x, y, items, file);
}

std::vector<PreviewAssignment> MouseVersus(PreviewState& state, const MotifModel& model, Rgb pixel,
                                           int x, int y, const std::string& file) {
    // The names and colours are those of the select screen but the fields are the versus ones, so
    // a drag must be ended before the screen changes, or it would go on with the other screen's
    // fields.
    static const std::vector<DragItem> items = {
        {"p1", c::Blue, c::Aqua, &M::previewVsP1PosX, &M::previewVsP1PosY, false},
        {"p2", c::Red, c::LightRed, &M::previewVsP2PosX, &M::previewVsP2PosY, false},
        {"p1name", c::Navy, c::LightBlue, &M::previewVsP1NamePosX, &M::previewVsP1NamePosY, false},
        {"p2name", c::Maroon, c::NameRed, &M::previewVsP2NamePosX, &M::previewVsP2NamePosY, false},
    };
    return Drag(state, model, pixel, x, y, items, file);
}

}  // namespace kdr

/*
 * Works out where portraits go on the preview as a list of draws in picture pixels, without
 * painting a sprite itself. The select layout walks the cells in view, skips the rows
 * ShowsPortrait refuses and then appends the two faces; the versus layout holds the faces alone.
 * Both hand AddFaces a table of model fields, and positions pass through the PreviewSpace, which
 * turns motif units into pixels.
 */
#include "motif/preview_portraits.h"

#include <algorithm>

#include "deffile/def_value.h"
#include "deffile/numbers.h"
#include "engine/engine_files.h"
#include "motif/preview_fields.h"
#include "platform/text.h"

namespace kdr {

namespace {

// A whole number of a key the boxes do not use, or `fallback` when it is none.
int IntOr(const std::string& text, int fallback) {
    // Trimmed first, so the second half of "10, 5" reads as 5 despite its blank.
    return TryStrToInt(std::string(TrimView(text))).value_or(fallback);
}

// Splits at the first comma: "10,-5" gives 10 and -5, a lone "10" gives 10 and 0, and a part that
// is no whole number counts as 0.
std::pair<int, int> Offset(const std::string& pair) {
    const std::size_t comma = pair.find(',');
    if (comma == std::string::npos)
        return {IntOr(pair, 0), 0};
    return {IntOr(pair.substr(0, comma), 0), IntOr(pair.substr(comma + 1), 0)};
}

// Player 1 faces right and player 2 left unless the facing key says otherwise.
bool Flipped(const std::string& facing, bool player2) {
    // A facing of 0 is a number, so it replaces the default and leaves either player unflipped.
    return IntOr(facing, player2 ? -1 : 1) < 0;
}

// Gives indexes into the table, in table order, and fewer than `count` when the table runs short.
std::vector<std::size_t> FirstCharacters(const CharTable& chars, std::size_t count) {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < chars.size() && rows.size() < count; ++i)
        if (ShowsPortrait(chars[i]))
            rows.push_back(i);
    return rows;
}

// A row of `fields` must hold x, y, the two scales and the facing in this order, as they are taken
// by index.
void AddFaces(const CharTable& chars, const PreviewSpace& sp, std::vector<PortraitDraw>& out,
              const MotifModel& m, const MotifText fields[2][5]) {
    const std::vector<std::size_t> first = FirstCharacters(chars, 2);
    if (first.empty())
        return;
    for (int player = 0; player < 2; ++player) {
        PortraitDraw face;
        // With a single character both players show it: for player 2, min(1, 0) picks entry 0
        // again.
        face.row = first[std::min<std::size_t>(player, first.size() - 1)];
        face.size = PortraitSize::Big;
        face.x = sp.X(PreviewNumber(m, fields[player][0]));
        face.y = sp.Y(PreviewNumber(m, fields[player][1]));
        // The field is a percentage: 50 at a space scale of 2 and a growth of 1 gives 0.5 × 2 × 1
        // = 1.
        face.scaleX = PreviewNumber(m, fields[player][2]) * 0.01 * sp.scale * sp.Grow();
        face.scaleY = PreviewNumber(m, fields[player][3]) * 0.01 * sp.scale * sp.Grow();
        face.flip = Flipped(m.*fields[player][4], player == 1);
        out.push_back(face);
    }
}

}  // namespace

bool ShowsPortrait(const CharRow& row) {
    return !row.disabled && !IsRosterMarker(TrimView(row.def));
}

std::vector<PortraitDraw> LayoutSelectPortraits(const MotifModel& m, const CharTable& chars,
                                                const PreviewSpace& sp) {
    using M = MotifModel;
    const auto number = [&](MotifText field) { return PreviewNumber(m, field); };
    const int rows = number(&M::previewRows), cols = number(&M::previewColumns);
    const int gx = number(&M::previewPosX), gy = number(&M::previewPosY);
    const int w = number(&M::previewCellSizeX), h = number(&M::previewCellSizeY);
    const int e = number(&M::previewCellSpacing);
    const auto [ox, oy] = Offset(m.selectPortraitOffset);
    // Cells take no Grow, unlike the faces, and a scale that is no whole number counts as 100
    // percent.
    const double sx = IntOr(m.previewPortraitScaleX, 100) * 0.01 * sp.scale;
    const double sy = IntOr(m.previewPortraitScaleY, 100) * 0.01 * sp.scale;

    std::vector<PortraitDraw> out;
    if (rows > 0 && cols > 0) {
        const std::vector<std::size_t> cellRows = CellRows(chars);
        // A portrait stands at its cell's corner plus the offset; its size is not known before
        // it is read, so it counts as reaching the picture when twice its cell would (the
        // automatic cell scale makes it about the cell's size).
        long rowFirst = 0, rowLast = -1, colFirst = 0, colLast = -1;
        // The picture's edges are turned back into motif units: a height of 480 at scale 2 with no
        // offset ends at 240.
        VisibleCells(gy + oy, h + e, 2 * std::max(h, 1), rows, -sp.offsetY / sp.scale,
                     (sp.height - sp.offsetY) / sp.scale, rowFirst, rowLast);
        VisibleCells(gx + ox, w + e, 2 * std::max(w, 1), cols, -sp.offsetX / sp.scale,
                     (sp.width - sp.offsetX) / sp.scale, colFirst, colLast);
        for (long i = rowFirst; i <= rowLast; ++i)
            for (long j = colFirst; j <= colLast; ++j) {
                // Cells are numbered row by row: row 2, column 1 of 5 columns is 2 × 5 + 1 = 11.
                const std::size_t cell =
                    static_cast<std::size_t>(i) * static_cast<std::size_t>(cols) +
                    static_cast<std::size_t>(j);
                // Cell numbers grow along a row, so the rest of this row lies past the roster too.
                if (cell >= cellRows.size())
                    break;
                const std::size_t r = cellRows[cell];
                if (!ShowsPortrait(chars[r]))
                    continue;
                PortraitDraw draw;
                draw.row = r;
                // With gx 10, w 27, e 2 and no offset, column 3 stands at 10 + 3 × 29 = 97 units.
                draw.x = sp.X(gx + static_cast<double>(j) * (w + e) + ox);
                draw.y = sp.Y(gy + static_cast<double>(i) * (h + e) + oy);
                draw.scaleX = sx;
                draw.scaleY = sy;
                out.push_back(draw);
            }
    }
    const MotifText faces[2][5] = {
        {&M::previewP1FaceOffsetX, &M::previewP1FaceOffsetY, &M::previewP1FaceScaleX,
         &M::previewP1FaceScaleY, &M::selectP1FaceFacing},
        {&M::previewP2FaceOffsetX, &M::previewP2FaceOffsetY, &M::previewP2FaceScaleX,
         &M::previewP2FaceScaleY, &M::selectP2FaceFacing},
    };
    AddFaces(chars, sp, out, m, faces);
    return out;
}

std::vector<PortraitDraw> LayoutVersusPortraits(const MotifModel& m, const CharTable& chars,
                                                const PreviewSpace& sp) {
    std::vector<PortraitDraw> out;
    using M = MotifModel;
    const MotifText faces[2][5] = {
        {&M::previewVsP1PosX, &M::previewVsP1PosY, &M::previewVsP1ScaleX, &M::previewVsP1ScaleY,
         &M::vsP1Facing},
        {&M::previewVsP2PosX, &M::previewVsP2PosY, &M::previewVsP2ScaleX, &M::previewVsP2ScaleY,
         &M::vsP2Facing},
    };
    AddFaces(chars, sp, out, m, faces);
    return out;
}

}  // namespace kdr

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
    return TryStrToInt(std::string(TrimView(text))).value_or(fallback);
}

std::pair<int, int> Offset(const std::string& pair) {
    const std::size_t comma = pair.find(',');
    if (comma == std::string::npos)
        return {IntOr(pair, 0), 0};
    return {IntOr(pair.substr(0, comma), 0), IntOr(pair.substr(comma + 1), 0)};
}

// Player 1 faces right and player 2 left unless the facing key says otherwise.
bool Flipped(const std::string& facing, bool player2) {
    return IntOr(facing, player2 ? -1 : 1) < 0;
}

std::vector<std::size_t> FirstCharacters(const CharTable& chars, std::size_t count) {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < chars.size() && rows.size() < count; ++i)
        if (ShowsPortrait(chars[i]))
            rows.push_back(i);
    return rows;
}

void AddFaces(const CharTable& chars, int zoom, std::vector<PortraitDraw>& out,
              const std::string* fields[2][5]) {
    const std::vector<std::size_t> first = FirstCharacters(chars, 2);
    if (first.empty())
        return;
    for (int player = 0; player < 2; ++player) {
        PortraitDraw face;
        face.row = first[std::min<std::size_t>(player, first.size() - 1)];
        face.size = PortraitSize::Big;
        face.x = PreviewInt(*fields[player][0]) * zoom;
        face.y = PreviewInt(*fields[player][1]) * zoom;
        face.scaleX = PreviewInt(*fields[player][2]) * 0.01 * zoom;
        face.scaleY = PreviewInt(*fields[player][3]) * 0.01 * zoom;
        face.flip = Flipped(*fields[player][4], player == 1);
        out.push_back(face);
    }
}

}  // namespace

bool ShowsPortrait(const CharRow& row) {
    return !IsRosterMarker(TrimView(row.def));
}

std::vector<PortraitDraw> LayoutSelectPortraits(const MotifModel& m, const CharTable& chars,
                                                int zoom) {
    const int rows = PreviewInt(m.edPrevIconRows), cols = PreviewInt(m.edPrevIconCols);
    const int gx = PreviewInt(m.edPrevIconPosX), gy = PreviewInt(m.edPrevIconPosY);
    const int w = PreviewInt(m.edPrevIconSizeX), h = PreviewInt(m.edPrevIconSizeY);
    const int e = PreviewInt(m.edPrevIconEsp);
    const auto [ox, oy] = Offset(m.edSelectPortOffset);
    const double sx = IntOr(m.edPrevCellScaleX, 100) * 0.01 * zoom;
    const double sy = IntOr(m.edPrevCellScaleY, 100) * 0.01 * zoom;

    std::vector<PortraitDraw> out;
    if (rows > 0 && cols > 0) {
        const std::size_t cells =
            std::min(chars.size(), static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
        for (std::size_t k = 0; k < cells; ++k) {
            if (!ShowsPortrait(chars[k]))
                continue;
            const int i = static_cast<int>(k / static_cast<std::size_t>(cols));
            const int j = static_cast<int>(k % static_cast<std::size_t>(cols));
            PortraitDraw cell;
            cell.row = k;
            cell.x = (gx + j * (w + e) + ox) * zoom;
            cell.y = (gy + i * (h + e) + oy) * zoom;
            cell.scaleX = sx;
            cell.scaleY = sy;
            out.push_back(cell);
        }
    }
    const std::string* faces[2][5] = {
        {&m.edPrevP1PosX, &m.edPrevP1PosY, &m.edPrevP1ScaleX, &m.edPrevP1ScaleY, &m.edP1FaceFacing},
        {&m.edPrevP2PosX, &m.edPrevP2PosY, &m.edPrevP2ScaleX, &m.edPrevP2ScaleY, &m.edP2FaceFacing},
    };
    AddFaces(chars, zoom, out, faces);
    return out;
}

std::vector<PortraitDraw> LayoutVersusPortraits(const MotifModel& m, const CharTable& chars,
                                                int zoom) {
    std::vector<PortraitDraw> out;
    const std::string* faces[2][5] = {
        {&m.edPrevVsP1PosX, &m.edPrevVsP1PosY, &m.edPrevVsP1ScaleX, &m.edPrevVsP1ScaleY,
         &m.edVersusP1Facing},
        {&m.edPrevVsP2PosX, &m.edPrevVsP2PosY, &m.edPrevVsP2ScaleX, &m.edPrevVsP2ScaleY,
         &m.edVersusP2Facing},
    };
    AddFaces(chars, zoom, out, faces);
    return out;
}

}  // namespace kdr

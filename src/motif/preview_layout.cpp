#include "motif/preview_layout.h"

#include <algorithm>
#include <cmath>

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
    if (const auto slash = def.find('/'); slash != std::string::npos)
        return def.substr(0, slash);
    if (const auto back = def.find('\\'); back != std::string::npos)
        return def.substr(0, back);
    return def;
}

// A portrait's width and height in preview units from its two percentages.
std::pair<int, int> PortraitSize(const MotifModel& m, MotifText scaleX, MotifText scaleY,
                                 const std::string& file) {
    const double sx = PreviewNumber(m, scaleX, file) * 0.01;
    const double sy = PreviewNumber(m, scaleY, file) * 0.01;
    return {static_cast<int>(std::nearbyint(sx * 120)), static_cast<int>(std::nearbyint(sy * 140))};
}

// An item of the screen given by its box in preview units and its text start: labelled in its
// own colours, or as a plain block of its fill colour.
void Item(std::vector<PreviewBox>& out, bool labelled, int z, int x1, int y1, int x2, int y2,
          Rgb fill, Rgb text, const char* label, const std::string& font, int tx, int ty) {
    if (labelled) {
        out.push_back(
            Text(x1 * z, y1 * z, x2 * z, y2 * z, fill, text, label, font, z == 2 ? 8 : 6, tx, ty));
        out.back().ownLabel = true;
    } else {
        out.push_back(Filled(x1 * z, y1 * z, x2 * z, y2 * z, fill, fill));
    }
}

void Background(std::vector<PreviewBox>& out, int z) {
    out.push_back(Filled(0, 0, 320 * z, 240 * z, c::Black, c::Black));
}

void Portraits(std::vector<PreviewBox>& out, bool labelled, int z, const std::string& font,
               const MotifModel& m, const std::string& file, MotifText p1x, MotifText p1y,
               MotifText p1sx, MotifText p1sy, MotifText p2x, MotifText p2y, MotifText p2sx,
               MotifText p2sy) {
    const auto number = [&](MotifText field) { return PreviewNumber(m, field, file); };
    {
        const int x = number(p1x), y = number(p1y);
        const auto [w, h] = PortraitSize(m, p1sx, p1sy, file);
        Item(out, labelled, z, x, y, x + w, y + h, c::Blue, c::Aqua, "Player1", font, x * z + 2,
             y * z + 2);
    }
    {
        // Player 2's portrait extends to the left of its position.
        const int x = number(p2x), y = number(p2y);
        const auto [w, h] = PortraitSize(m, p2sx, p2sy, file);
        Item(out, labelled, z, x, y, x - w, y + h, c::Red, c::LightRed, "Player2", font,
             (x - w) * z + 2, y * z + 2);
    }
}

}  // namespace

void LayoutSelect(const MotifModel& m, const CharTable& chars, const PreviewOptions& options, int z,
                  std::vector<PreviewBox>& out, const std::string& file) {
    Background(out, z);
    const auto number = [&](MotifText field) { return PreviewNumber(m, field, file); };
    const int rows = number(&M::previewRows);
    const int cols = number(&M::previewColumns);
    const int gx = number(&M::previewPosX);
    const int gy = number(&M::previewPosY);
    const int w = number(&M::previewCellSizeX);
    const int h = number(&M::previewCellSizeY);
    const int e = number(&M::previewCellSpacing);
    // The items after the grid are labelled in the font the last cell left.
    std::string font = kNarrow;
    const CharRow none;
    // A disabled row is a comment of the file, no cell of the engine's grid.
    std::size_t k = 0;
    const auto nextCell = [&]() -> const CharRow& {
        while (k < chars.size() && chars[k].disabled)
            ++k;
        return k < chars.size() ? chars[k++] : none;
    };
    int y = gy;
    for (int i = 0; i < rows; ++i) {
        int x = gx;
        for (int j = 0; j < cols; ++j) {
            const CharRow& row = nextCell();
            const int x1 = x * z, y1 = y * z, x2 = (x + w) * z, y2 = (y + h) * z;
            x += w + e;
            if (!options.showNames) {
                out.push_back(Filled(x1, y1, x2, y2, c::Gray, c::White));
                continue;
            }
            const std::string label = options.folders ? FolderLabel(row.def) : row.name;
            const std::string def = AsciiLower(row.def);
            if (def == "randomselect") {
                font = kArial;
                out.push_back(Text(x1, y1, x2, y2, c::Gray, c::White, "?", font, z == 2 ? 15 : 9,
                                   x1 + 2, y1 + 2));
                out.push_back(Frame(x1, y1, x2, y2, c::White));
            } else if (def == "blank" || def == "." || def == "space") {
                if (options.showSpaces) {
                    out.push_back(Filled(x1, y1, x2, y2, c::Gray, c::White));
                    out.push_back(Line(x1, y1, x2, y2, c::White));
                }
            } else {
                font = kNarrow;
                out.push_back(Text(x1, y1, x2, y2, c::Gray, c::White, label, font, z == 2 ? 8 : 6,
                                   x1 + 2, y1 + 2));
                out.push_back(Frame(x1, y1, x2, y2, c::White));
            }
        }
        y += h + e;
    }

    const bool labelled = options.showNames;
    Portraits(out, labelled, z, font, m, file, &M::previewP1FaceOffsetX, &M::previewP1FaceOffsetY,
              &M::previewP1FaceScaleX, &M::previewP1FaceScaleY, &M::previewP2FaceOffsetX,
              &M::previewP2FaceOffsetY, &M::previewP2FaceScaleX, &M::previewP2FaceScaleY);
    {
        const int x = number(&M::previewTitleOffsetX), ty = number(&M::previewTitleOffsetY);
        Item(out, labelled, z, x - 50, ty - 10, x + 50, ty, c::Green, c::LightGreen, "Titulo", font,
             (x - 10) * z, (ty - 10) * z);
    }
    {
        const int x = number(&M::previewP1NameOffsetX), ny = number(&M::previewP1NameOffsetY);
        Item(out, labelled, z, x, ny - 7, x + 100, ny + 3, c::Navy, c::LightBlue, "P1 Nome", font,
             (x + 1) * z, (ny - 7) * z);
    }
    {
        // Player 2's name is placed from the right edge of the screen.
        const int x = number(&M::previewP2NameOffsetX), ny = number(&M::previewP2NameOffsetY);
        Item(out, labelled, z, 320 - x, ny - 7, 320 - x - 100, ny + 3, c::Maroon, c::NameRed,
             "P2 Nome", font, (320 - x - 100) * z, (ny - 7) * z);
    }
}

void LayoutVersus(const MotifModel& m, int z, std::vector<PreviewBox>& out,
                  const std::string& file) {
    Background(out, z);
    const auto number = [&](MotifText field) { return PreviewNumber(m, field, file); };
    Portraits(out, true, z, kArial, m, file, &M::previewVsP1PosX, &M::previewVsP1PosY,
              &M::previewVsP1ScaleX, &M::previewVsP1ScaleY, &M::previewVsP2PosX,
              &M::previewVsP2PosY, &M::previewVsP2ScaleX, &M::previewVsP2ScaleY);
    {
        const int x = number(&M::previewVsP1NamePosX), y = number(&M::previewVsP1NamePosY);
        Item(out, true, z, x - 50, y - 10, x + 50, y, c::Navy, c::LightBlue, "P1 Nome", kArial,
             (x - 15) * z, (y - 10) * z);
    }
    {
        const int x = number(&M::previewVsP2NamePosX), y = number(&M::previewVsP2NamePosY);
        Item(out, true, z, x - 50, y - 10, x + 50, y, c::Maroon, c::NameRed, "P2 Nome", kArial,
             (x - 15) * z, (y - 10) * z);
    }
}

namespace {

struct DragItem {
    const char* name;
    Rgb fill, text;
    MotifText x, y;
    bool fromRight;  // x measured from the right edge of the screen
};

std::vector<PreviewAssignment> Drag(PreviewState& s, const MotifModel& m, Rgb pixel, int x, int y,
                                    const std::vector<DragItem>& items, const std::string& file) {
    const int z = s.zoom;
    const DragItem* item = nullptr;
    for (const DragItem& candidate : items) {
        if (s.dragged == candidate.name)
            item = &candidate;
    }
    if (s.dragged.empty()) {
        for (const DragItem& candidate : items) {
            if (pixel == candidate.fill || pixel == candidate.text) {
                item = &candidate;
                const int fx = PreviewNumber(m, candidate.x, file);
                const int fy = PreviewNumber(m, candidate.y, file);
                s.dx = (candidate.fromRight ? 320 - x : x) - fx * z;
                s.dy = y - fy * z;
                s.dragged = candidate.name;
                break;
            }
        }
    }
    if (item == nullptr)
        return {};
    const int mx = item->fromRight ? 320 - x : x;
    return {{item->x, std::to_string((mx - s.dx) / z)}, {item->y, std::to_string((y - s.dy) / z)}};
}

}  // namespace

std::vector<PreviewAssignment> MouseSelect(PreviewState& state, const MotifModel& model, Rgb pixel,
                                           int x, int y, const std::string& file) {
    static const std::vector<DragItem> items = {
        {"icon", c::Gray, c::White, &M::previewPosX, &M::previewPosY, false},
        {"p1", c::Blue, c::Aqua, &M::previewP1FaceOffsetX, &M::previewP1FaceOffsetY, false},
        {"p2", c::Red, c::LightRed, &M::previewP2FaceOffsetX, &M::previewP2FaceOffsetY, false},
        {"title", c::Green, c::LightGreen, &M::previewTitleOffsetX, &M::previewTitleOffsetY, false},
        {"p1name", c::Navy, c::LightBlue, &M::previewP1NameOffsetX, &M::previewP1NameOffsetY,
         false},
        {"p2name", c::Maroon, c::NameRed, &M::previewP2NameOffsetX, &M::previewP2NameOffsetY, true},
    };
    return Drag(state, model, pixel, x, y, items, file);
}

std::vector<PreviewAssignment> MouseVersus(PreviewState& state, const MotifModel& model, Rgb pixel,
                                           int x, int y, const std::string& file) {
    static const std::vector<DragItem> items = {
        {"p1", c::Blue, c::Aqua, &M::previewVsP1PosX, &M::previewVsP1PosY, false},
        {"p2", c::Red, c::LightRed, &M::previewVsP2PosX, &M::previewVsP2PosY, false},
        {"p1name", c::Navy, c::LightBlue, &M::previewVsP1NamePosX, &M::previewVsP1NamePosY, false},
        {"p2name", c::Maroon, c::NameRed, &M::previewVsP2NamePosX, &M::previewVsP2NamePosY, false},
    };
    return Drag(state, model, pixel, x, y, items, file);
}

}  // namespace kdr

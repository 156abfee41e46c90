#include "motif/preview_fields.h"

#include <cmath>

#include "deffile/def_value.h"
#include "deffile/numbers.h"
#include "motif/system_def.h"
#include "platform/error.h"

namespace kdr {

namespace {

using M = MotifModel;

// The fields of the templates' columns, in the order they are set.
constexpr std::array<MotifText, 19> kTemplateFields = {
    &M::edPrevIconPosX,   &M::edPrevIconPosY,   &M::edPrevIconSizeX, &M::edPrevIconSizeY,
    &M::edPrevIconCols,   &M::edPrevIconRows,   &M::edPrevIconEsp,   &M::edPrevP1PosX,
    &M::edPrevP1PosY,     &M::edPrevP1ScaleX,   &M::edPrevP1ScaleY,  &M::edPrevP1NamePosX,
    &M::edPrevP1NamePosY, &M::edPrevP2PosX,     &M::edPrevP2PosY,    &M::edPrevP2ScaleX,
    &M::edPrevP2ScaleY,   &M::edPrevP2NamePosX, &M::edPrevP2NamePosY};

const std::array<LayoutTemplate, 9> kTemplates = {{
    {"10 chars", {90, 170, 27, 27, 5, 2, 2, 18, 13, 100, 100, 18, 161, 302, 13, 100, 100, 18, 161}},
    {"22 chars", {3, 170, 27, 27, 11, 2, 2, 18, 13, 100, 100, 18, 161, 302, 13, 100, 100, 18, 161}},
    {"24 chars", {125, 19, 23, 23, 3, 8, 1, 0, 45, 100, 100, 0, 193, 320, 45, 100, 100, 0, 193}},
    {"60 chars", {17, 15, 27, 27, 10, 6, 2, 1, 193, 35, 33, 45, 200, 319, 193, 35, 33, 44, 200}},
    {"90 chars", {11, 8, 23, 23, 12, 9, 2, 11, 158, 61, 61, 1, 236, 309, 158, 61, 61, 1, 236}},
    {"180 chars", {0, 90, 16, 16, 20, 9, 0, 3, 4, 59, 59, 76, 30, 317, 4, 59, 59, 76, 71}},
    // The list has always shown this item with a trailing blank.
    {"231 chars ", {2, 71, 15, 15, 21, 11, 0, 0, 0, 50, 50, 76, 30, 320, 0, 50, 50, 67, 61}},
    {"494 chars", {4, 10, 12, 12, 26, 19, 0, 0, 204, 26, 26, 31, 222, 320, 204, 26, 26, 32, 222}},
    {"682 chars", {4, 10, 10, 10, 31, 22, 0, 0, 204, 26, 26, 31, 236, 320, 204, 26, 26, 32, 236}},
}};

// The system.def key each preview field is read from, and what its missing key reads as.
struct PreviewSource {
    MotifText field;
    const char* section;
    const char* key;
    int missing;
};

constexpr const char* kSel = "Select Info";
constexpr const char* kVs = "VS Screen";

const std::array<PreviewSource, 35> kSources = {{
    {&M::edPrevIconRows, kSel, "rows", 0},
    {&M::edPrevIconCols, kSel, "columns", 0},
    {&M::edPrevIconPosX, kSel, "pos", 0},
    {&M::edPrevIconPosY, kSel, "pos", 0},
    {&M::edPrevIconSizeX, kSel, "cell.size", 0},
    {&M::edPrevIconSizeY, kSel, "cell.size", 0},
    {&M::edPrevIconEsp, kSel, "cell.spacing", 0},
    {&M::edPrevCellScaleX, kSel, "portrait.scale", 100},
    {&M::edPrevCellScaleY, kSel, "portrait.scale", 100},
    {&M::edPrevTitlePosX, kSel, "title.offset", 0},
    {&M::edPrevTitlePosY, kSel, "title.offset", 0},
    {&M::edPrevP1PosX, kSel, "p1.face.offset", 0},
    {&M::edPrevP1PosY, kSel, "p1.face.offset", 0},
    {&M::edPrevP2PosX, kSel, "p2.face.offset", 0},
    {&M::edPrevP2PosY, kSel, "p2.face.offset", 0},
    {&M::edPrevP1ScaleX, kSel, "p1.face.scale", 100},
    {&M::edPrevP1ScaleY, kSel, "p1.face.scale", 100},
    {&M::edPrevP2ScaleX, kSel, "p2.face.scale", 100},
    {&M::edPrevP2ScaleY, kSel, "p2.face.scale", 100},
    {&M::edPrevP1NamePosX, kSel, "p1.name.offset", 0},
    {&M::edPrevP1NamePosY, kSel, "p1.name.offset", 0},
    {&M::edPrevP2NamePosX, kSel, "p2.name.offset", 0},
    {&M::edPrevP2NamePosY, kSel, "p2.name.offset", 0},
    {&M::edPrevVsP1PosX, kVs, "p1.pos", 0},
    {&M::edPrevVsP1PosY, kVs, "p1.pos", 0},
    {&M::edPrevVsP2PosX, kVs, "p2.pos", 0},
    {&M::edPrevVsP2PosY, kVs, "p2.pos", 0},
    {&M::edPrevVsP1ScaleX, kVs, "p1.scale", 100},
    {&M::edPrevVsP1ScaleY, kVs, "p1.scale", 100},
    {&M::edPrevVsP2ScaleX, kVs, "p2.scale", 100},
    {&M::edPrevVsP2ScaleY, kVs, "p2.scale", 100},
    {&M::edPrevVsP1NameX, kVs, "p1.name.pos", 0},
    {&M::edPrevVsP1NameY, kVs, "p1.name.pos", 0},
    {&M::edPrevVsP2NameX, kVs, "p2.name.pos", 0},
    {&M::edPrevVsP2NameY, kVs, "p2.name.pos", 0},
}};

std::string Joined(const std::string& x, const std::string& y) {
    return x + "," + y;
}

const PreviewSource* SourceOf(MotifText field) {
    for (const PreviewSource& source : kSources) {
        if (source.field == field)
            return &source;
    }
    return nullptr;
}

// A motif field from the two preview fields of its key. Both empty, as a key the file lacks
// leaves them, the motif field stays as it is, so that Apply adds no key the user did not set.
void ApplyPair(MotifModel& m, MotifText target, MotifText x, MotifText y) {
    if (!DefTrim(m.*x).empty() || !DefTrim(m.*y).empty())
        m.*target = Joined(m.*x, m.*y);
}

// A scale pair from two percentages, an empty one read as the missing key's scale of 1; the x
// part is converted (and may fail) first.
void ApplyScale(MotifModel& m, MotifText target, MotifText x, MotifText y,
                const std::string& file) {
    if (DefTrim(m.*x).empty() && DefTrim(m.*y).empty())
        return;
    const auto scale = [&](MotifText field) -> std::string {
        if (DefTrim(m.*field).empty())
            return "1";
        try {
            return PercentToScale(m.*field);
        } catch (const Error& e) {
            const PreviewSource* source = SourceOf(field);
            throw KeyError(file, source->section, source->key, e.what());
        }
    };
    std::string sx = scale(x);
    m.*target = Joined(sx, scale(y));
}

}  // namespace

int PreviewInt(const std::string& text) {
    if (const auto value = TryStrToInt(DefTrim(text)))
        return *value;
    throw Error("'" + QuotedValue(text) + "' is not a valid integer value");
}

int PreviewNumber(const MotifModel& model, MotifText field, const std::string& file) {
    const std::string& text = model.*field;
    const PreviewSource* source = SourceOf(field);
    if (source == nullptr)
        return PreviewInt(text);
    if (DefTrim(text).empty())
        return source->missing;
    try {
        return PreviewInt(text);
    } catch (const Error& e) {
        throw KeyError(file, source->section, source->key, e.what());
    }
}

bool PreviewFieldRedraws(const MotifModel& model, MotifText field) {
    const std::string& text = model.*field;
    if (field == &M::edPrevIconCols || field == &M::edPrevIconRows)
        return !(text < std::string("1"));
    if (field == &M::edPrevIconEsp || field == &M::edPrevIconPosX || field == &M::edPrevIconPosY ||
        field == &M::edPrevIconSizeX || field == &M::edPrevIconSizeY) {
        return !(text < std::string("0"));
    }
    if (field == &M::edPrevCellScaleX || field == &M::edPrevCellScaleY)
        return false;
    // The title fields share the handler of the player 1 position, which tests that field.
    if (field == &M::edPrevTitlePosX)
        return !model.edPrevP1PosX.empty();
    if (field == &M::edPrevTitlePosY)
        return !model.edPrevP1PosY.empty();
    return !text.empty();
}

void AutoCellScale(MotifModel& model, MotifText size) {
    MotifText scale = nullptr;
    if (size == &M::edPrevIconSizeX)
        scale = &M::edPrevCellScaleX;
    else if (size == &M::edPrevIconSizeY)
        scale = &M::edPrevCellScaleY;
    if (scale == nullptr || (model.*size).empty())
        return;
    const double percent = std::nearbyint(PreviewInt(model.*size) * 100.0 / 27.0);
    model.*scale = std::to_string(static_cast<long long>(percent));
}

void AutoCellScaleBoth(MotifModel& model) {
    AutoCellScale(model, &M::edPrevIconSizeX);
    AutoCellScale(model, &M::edPrevIconSizeY);
}

const std::array<LayoutTemplate, 9>& LayoutTemplates() {
    return kTemplates;
}

std::vector<PreviewAssignment> TemplateAssignments(int index) {
    std::vector<PreviewAssignment> out;
    if (index < 0 || index >= static_cast<int>(kTemplates.size()))
        return out;
    const LayoutTemplate& t = kTemplates[static_cast<std::size_t>(index)];
    for (std::size_t i = 0; i < kTemplateFields.size(); ++i)
        out.push_back({kTemplateFields[i], std::to_string(t.values[i])});
    return out;
}

void ApplyTemplate(MotifModel& model, int index, bool autoScale) {
    for (const PreviewAssignment& a : TemplateAssignments(index)) {
        model.*a.field = a.value;
        if (autoScale)
            AutoCellScale(model, a.field);
    }
}

void ApplyPreviewField(MotifModel& m, MotifText field, const std::string& file) {
    for (const MotifKey& key : MotifKeys()) {
        if (field == nullptr || (key.previewX != field && key.previewY != field))
            continue;
        switch (key.kind) {
            case MotifKind::Copy:
                m.*key.text = m.*key.previewX;
                return;
            case MotifKind::Pair:
                ApplyPair(m, key.text, key.previewX, key.previewY);
                return;
            case MotifKind::Scale:
                ApplyScale(m, key.text, key.previewX, key.previewY, file);
                return;
            default:
                return;
        }
    }
}

bool ShowInPreviewFields(MotifModel& m, MotifText field) {
    for (const MotifKey& key : MotifKeys()) {
        if (key.text != field || key.previewX == nullptr)
            continue;
        const std::string value = DefValue(m.*field);
        if (key.kind == MotifKind::Copy) {
            m.*key.previewX = value;
        } else if (key.kind == MotifKind::Pair) {
            auto [x, y] = SplitPair(value);
            m.*key.previewX = x;
            m.*key.previewY = y;
        } else if (key.kind == MotifKind::Scale) {
            auto [x, y] = SplitPair(value);
            try {
                std::string px = ScaleToPercent(x), py = ScaleToPercent(y);
                m.*key.previewX = std::move(px);
                m.*key.previewY = std::move(py);
            } catch (const Error&) {
            }
        }
        return true;
    }
    return false;
}

void ApplySelectPreview(MotifModel& m, const std::string& file) {
    m.edSelectRows = m.edPrevIconRows;
    m.edSelectCols = m.edPrevIconCols;
    ApplyPair(m, &M::edSelectPos, &M::edPrevIconPosX, &M::edPrevIconPosY);
    ApplyPair(m, &M::edCellSize, &M::edPrevIconSizeX, &M::edPrevIconSizeY);
    m.edCellSpacing = m.edPrevIconEsp;
    ApplyScale(m, &M::edSelectPortScale, &M::edPrevCellScaleX, &M::edPrevCellScaleY, file);
    ApplyPair(m, &M::edP1FaceOffset, &M::edPrevP1PosX, &M::edPrevP1PosY);
    ApplyScale(m, &M::edP1FaceScale, &M::edPrevP1ScaleX, &M::edPrevP1ScaleY, file);
    ApplyPair(m, &M::edP2FaceOffset, &M::edPrevP2PosX, &M::edPrevP2PosY);
    ApplyScale(m, &M::edP2FaceScale, &M::edPrevP2ScaleX, &M::edPrevP2ScaleY, file);
    ApplyPair(m, &M::edSelectTitleOffset, &M::edPrevTitlePosX, &M::edPrevTitlePosY);
    ApplyPair(m, &M::edP1NameOffset, &M::edPrevP1NamePosX, &M::edPrevP1NamePosY);
    ApplyPair(m, &M::edP2NameOffset, &M::edPrevP2NamePosX, &M::edPrevP2NamePosY);
}

void ApplyVersusPreview(MotifModel& m, const std::string& file) {
    ApplyPair(m, &M::edVersusP1Pos, &M::edPrevVsP1PosX, &M::edPrevVsP1PosY);
    ApplyPair(m, &M::edVersusP2Pos, &M::edPrevVsP2PosX, &M::edPrevVsP2PosY);
    ApplyScale(m, &M::edVersusP1Scale, &M::edPrevVsP1ScaleX, &M::edPrevVsP1ScaleY, file);
    ApplyScale(m, &M::edVersusP2Scale, &M::edPrevVsP2ScaleX, &M::edPrevVsP2ScaleY, file);
    ApplyPair(m, &M::edVersusP1NamePos, &M::edPrevVsP1NameX, &M::edPrevVsP1NameY);
    ApplyPair(m, &M::edVersusP2NamePos, &M::edPrevVsP2NameX, &M::edPrevVsP2NameY);
}

}  // namespace kdr

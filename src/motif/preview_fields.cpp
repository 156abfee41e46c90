/*
 * Carries values between the motif's key fields and the preview fields, which hold the same
 * settings as single numbers in text, scales in percent. ShowInPreviewFields goes from a key to
 * its preview fields, ApplyPreviewField goes back for one field, and the two Apply...Preview
 * functions go back for a whole screen. Layout templates and the automatic cell scale change
 * preview fields only, so one of the Apply functions has to follow before the keys have the new
 * values. Numbers that cannot be read are reported as errors that name the file, section and key
 * where the field has one.
 */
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
    &M::previewPosX,          &M::previewPosY,          &M::previewCellSizeX,
    &M::previewCellSizeY,     &M::previewColumns,       &M::previewRows,
    &M::previewCellSpacing,   &M::previewP1FaceOffsetX, &M::previewP1FaceOffsetY,
    &M::previewP1FaceScaleX,  &M::previewP1FaceScaleY,  &M::previewP1NameOffsetX,
    &M::previewP1NameOffsetY, &M::previewP2FaceOffsetX, &M::previewP2FaceOffsetY,
    &M::previewP2FaceScaleX,  &M::previewP2FaceScaleY,  &M::previewP2NameOffsetX,
    &M::previewP2NameOffsetY};

// Values stand in the order of kTemplateFields, with columns before rows: "24 chars" puts the grid
// at 125,19 with cells of 23 by 23, 3 columns and 8 rows. A change to that order has to be made in
// every row here.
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
    // In the preview's own unit: 100 percent for the scales, 0 for the rest.
    int missing;
};

constexpr const char* kSel = "Select Info";
constexpr const char* kVs = "VS Screen";

// One row for each preview field; the two halves of a pair repeat the same key. Rows are found by
// their field, so their order does not matter.
const std::array<PreviewSource, 35> kSources = {{
    {&M::previewRows, kSel, "rows", 0},
    {&M::previewColumns, kSel, "columns", 0},
    {&M::previewPosX, kSel, "pos", 0},
    {&M::previewPosY, kSel, "pos", 0},
    {&M::previewCellSizeX, kSel, "cell.size", 0},
    {&M::previewCellSizeY, kSel, "cell.size", 0},
    {&M::previewCellSpacing, kSel, "cell.spacing", 0},
    {&M::previewPortraitScaleX, kSel, "portrait.scale", 100},
    {&M::previewPortraitScaleY, kSel, "portrait.scale", 100},
    {&M::previewTitleOffsetX, kSel, "title.offset", 0},
    {&M::previewTitleOffsetY, kSel, "title.offset", 0},
    {&M::previewP1FaceOffsetX, kSel, "p1.face.offset", 0},
    {&M::previewP1FaceOffsetY, kSel, "p1.face.offset", 0},
    {&M::previewP2FaceOffsetX, kSel, "p2.face.offset", 0},
    {&M::previewP2FaceOffsetY, kSel, "p2.face.offset", 0},
    {&M::previewP1FaceScaleX, kSel, "p1.face.scale", 100},
    {&M::previewP1FaceScaleY, kSel, "p1.face.scale", 100},
    {&M::previewP2FaceScaleX, kSel, "p2.face.scale", 100},
    {&M::previewP2FaceScaleY, kSel, "p2.face.scale", 100},
    {&M::previewP1NameOffsetX, kSel, "p1.name.offset", 0},
    {&M::previewP1NameOffsetY, kSel, "p1.name.offset", 0},
    {&M::previewP2NameOffsetX, kSel, "p2.name.offset", 0},
    {&M::previewP2NameOffsetY, kSel, "p2.name.offset", 0},
    {&M::previewVsP1PosX, kVs, "p1.pos", 0},
    {&M::previewVsP1PosY, kVs, "p1.pos", 0},
    {&M::previewVsP2PosX, kVs, "p2.pos", 0},
    {&M::previewVsP2PosY, kVs, "p2.pos", 0},
    {&M::previewVsP1ScaleX, kVs, "p1.scale", 100},
    {&M::previewVsP1ScaleY, kVs, "p1.scale", 100},
    {&M::previewVsP2ScaleX, kVs, "p2.scale", 100},
    {&M::previewVsP2ScaleY, kVs, "p2.scale", 100},
    {&M::previewVsP1NamePosX, kVs, "p1.name.pos", 0},
    {&M::previewVsP1NamePosY, kVs, "p1.name.pos", 0},
    {&M::previewVsP2NamePosX, kVs, "p2.name.pos", 0},
    {&M::previewVsP2NamePosY, kVs, "p2.name.pos", 0},
}};

// Joins the halves as they were typed, without trimming: "90" and "170" give "90,170".
std::string Joined(const std::string& x, const std::string& y) {
    return x + "," + y;
}

// Returns null for a field that is not in kSources, which callers take as a field without a key.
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
    // One filled half is enough for the key to be written; blanks alone count as empty.
    if (!DefTrim(m.*x).empty() || !DefTrim(m.*y).empty())
        m.*target = Joined(m.*x, m.*y);
}

// A scale pair from two percentages, an empty one read as the missing key's scale of 1; the x
// part is converted (and may fail) first.
void ApplyScale(MotifModel& m, MotifText target, MotifText x, MotifText y,
                const std::string& file) {
    if (DefTrim(m.*x).empty() && DefTrim(m.*y).empty())
        return;
    // The field must have a row in kSources, since a failed conversion is reported under that
    // row's section and key instead of the bare message.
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
    // Held in a local because C++ leaves the order of function arguments open: with both halves
    // bad, the error is the one for x. The target is assigned only after both conversions, so a
    // failure leaves it as it was.
    std::string sx = scale(x);
    m.*target = Joined(sx, scale(y));
}

}  // namespace

// Blanks around the number are accepted; text that does not parse throws an Error quoting it,
// without saying which key it came from.
int PreviewInt(const std::string& text) {
    if (const auto value = TryStrToInt(DefTrim(text)))
        return *value;
    throw Error("'" + QuotedValue(text) + "' is not a valid integer value");
}

// Reads a preview field as a number for drawing. A blank field counts as a missing key:
// previewP1FaceScaleX then gives 100 and previewPosX gives 0. A field without a row in kSources
// has no such default and goes straight to PreviewInt.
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
        // Wraps the plain message so that the user sees which key of the file holds the bad
        // number.
        throw KeyError(file, source->section, source->key, e.what());
    }
}

// Tells whether a change of this field should redraw the preview, from the text alone; nothing is
// parsed, so it does not throw on text that is no number.
bool PreviewFieldRedraws(const MotifModel& model, MotifText field) {
    const std::string& text = model.*field;
    // A comparison of text, not of numbers: "", "0" and "-3" sort before "1" and give false, "12"
    // gives true.
    if (field == &M::previewColumns || field == &M::previewRows)
        return !(text < std::string("1"));
    if (field == &M::previewCellSpacing || field == &M::previewPosX || field == &M::previewPosY ||
        field == &M::previewCellSizeX || field == &M::previewCellSizeY) {
        // Here "0" passes as well; empty text and a leading minus sign, which sorts before the
        // digits, still give false.
        return !(text < std::string("0"));
    }
    if (field == &M::previewPortraitScaleX || field == &M::previewPortraitScaleY)
        return false;
    // The title fields share the handler of the player 1 position, which tests that field.
    if (field == &M::previewTitleOffsetX)
        return !model.previewP1FaceOffsetX.empty();
    if (field == &M::previewTitleOffsetY)
        return !model.previewP1FaceOffsetY.empty();
    return !text.empty();
}

// Sets the portrait scale of one axis from its cell size, taking a cell of 27 as 100 percent: 23
// gives 85.19, rounded to 85, and 15 gives 56. A field that is not a cell size does nothing, which
// lets ApplyTemplate call this for every field it sets. An empty size keeps the scale; one that is
// no number throws.
void AutoCellScale(MotifModel& model, MotifText size) {
    MotifText scale = nullptr;
    if (size == &M::previewCellSizeX)
        scale = &M::previewPortraitScaleX;
    else if (size == &M::previewCellSizeY)
        scale = &M::previewPortraitScaleY;
    if (scale == nullptr || (model.*size).empty())
        return;
    const double percent = std::nearbyint(PreviewInt(model.*size) * 100.0 / 27.0);
    // long long, since the percentage of a very large size does not fit an int.
    model.*scale = std::to_string(static_cast<long long>(percent));
}

void AutoCellScaleBoth(MotifModel& model) {
    AutoCellScale(model, &M::previewCellSizeX);
    AutoCellScale(model, &M::previewCellSizeY);
}

const std::array<LayoutTemplate, 9>& LayoutTemplates() {
    return kTemplates;
}

// Pairs each template field with its value as text, in the order they are to be set. An index
// outside the table gives an empty list, so ApplyTemplate then changes nothing.
std::vector<PreviewAssignment> TemplateAssignments(int index) {
    std::vector<PreviewAssignment> out;
    if (index < 0 || index >= static_cast<int>(kTemplates.size()))
        return out;
    const LayoutTemplate& t = kTemplates[static_cast<std::size_t>(index)];
    for (std::size_t i = 0; i < kTemplateFields.size(); ++i)
        out.push_back({kTemplateFields[i], std::to_string(t.values[i])});
    return out;
}

// Sets the select screen's preview fields from a template; title, portrait scale and versus fields
// are not among them. With autoScale the portrait scale follows too: "180 chars" has cells of 16,
// which gives 59 percent.
void ApplyTemplate(MotifModel& model, int index, bool autoScale) {
    for (const PreviewAssignment& a : TemplateAssignments(index)) {
        model.*a.field = a.value;
        // Has to come after the assignment, as the scale is worked out from the size now in the
        // model.
        if (autoScale)
            AutoCellScale(model, a.field);
    }
}

// Writes the one key that the preview field belongs to, and stops at the first match. For a pair
// or a scale both halves are written, also when only one was edited. A field that belongs to no
// key changes nothing.
void ApplyPreviewField(MotifModel& m, MotifText field, const std::string& file) {
    for (const MotifKey& key : MotifKeys()) {
        // Without the null test, a null field would match a key that has no preview field in one
        // of its two places.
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

// The way back from ApplyPreviewField: after a key's text changed, its preview fields are set from
// it. The result tells whether the key has preview fields, not whether they changed.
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
                // Both halves are converted before either is stored, so a scale that cannot be
                // read leaves the two old percentages in place and the call still returns true.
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
    // Rows, columns and cell spacing are copied as they are, so an empty preview field empties the
    // key; pairs and scales with both halves empty keep their key.
    m.selectRows = m.previewRows;
    m.selectColumns = m.previewColumns;
    ApplyPair(m, &M::selectPos, &M::previewPosX, &M::previewPosY);
    ApplyPair(m, &M::selectCellSize, &M::previewCellSizeX, &M::previewCellSizeY);
    m.selectCellSpacing = m.previewCellSpacing;
    // A percentage that cannot be read throws from here: the fields above are already set, those
    // below keep their old values.
    ApplyScale(m, &M::selectPortraitScale, &M::previewPortraitScaleX, &M::previewPortraitScaleY,
               file);
    ApplyPair(m, &M::selectP1FaceOffset, &M::previewP1FaceOffsetX, &M::previewP1FaceOffsetY);
    ApplyScale(m, &M::selectP1FaceScale, &M::previewP1FaceScaleX, &M::previewP1FaceScaleY, file);
    ApplyPair(m, &M::selectP2FaceOffset, &M::previewP2FaceOffsetX, &M::previewP2FaceOffsetY);
    ApplyScale(m, &M::selectP2FaceScale, &M::previewP2FaceScaleX, &M::previewP2FaceScaleY, file);
    ApplyPair(m, &M::selectTitleOffset, &M::previewTitleOffsetX, &M::previewTitleOffsetY);
    ApplyPair(m, &M::selectP1NameOffset, &M::previewP1NameOffsetX, &M::previewP1NameOffsetY);
    ApplyPair(m, &M::selectP2NameOffset, &M::previewP2NameOffsetX, &M::previewP2NameOffsetY);
}

// The same for the versus screen. The positions are written before the scales, so they are already
// changed when a bad scale throws, while the name positions are not.
void ApplyVersusPreview(MotifModel& m, const std::string& file) {
    ApplyPair(m, &M::vsP1Pos, &M::previewVsP1PosX, &M::previewVsP1PosY);
    ApplyPair(m, &M::vsP2Pos, &M::previewVsP2PosX, &M::previewVsP2PosY);
    ApplyScale(m, &M::vsP1Scale, &M::previewVsP1ScaleX, &M::previewVsP1ScaleY, file);
    ApplyScale(m, &M::vsP2Scale, &M::previewVsP2ScaleX, &M::previewVsP2ScaleY, file);
    ApplyPair(m, &M::vsP1NamePos, &M::previewVsP1NamePosX, &M::previewVsP1NamePosY);
    ApplyPair(m, &M::vsP2NamePos, &M::previewVsP2NamePosX, &M::previewVsP2NamePosY);
}

}  // namespace kdr

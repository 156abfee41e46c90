#pragma once

#include <array>
#include <string>
#include <vector>

#include "motif/motif_model.h"

namespace kdr {

// The rules of the motif window's preview layout fields, without the window: when a change
// redraws the preview, the automatic cell scale, the layout templates and the copies of the
// layout into the motif fields.

// A preview field's whole number. Blanks around it are allowed, since a pair such as
// "90 , 170" leaves one behind its first part. Throws "'%s' is not a valid integer value".
int PreviewInt(const std::string& text);

// The number a preview field stands for. An empty field, which its system.def key leaves when
// the file lacks it, reads as the engine reads the missing key: 0 for a position, a size or a
// count, 100 for a scale percentage. A field that is not a whole number throws its key's error,
// "file, [Select Info] p1.name.offset: 'x' is not a valid integer value" (`file` as
// FileInMessage gives it; empty leaves it out).
int PreviewNumber(const MotifModel& model, MotifText field, const std::string& file = {});

// Whether a change of `field` to its current text redraws the preview (the caller skips this
// while Loading is set). Grid fields compare their text with a threshold as text ("1" for
// columns and rows, "0" for the others), so an empty text, a negative number and, for columns
// and rows, a leading 0 do not redraw; the player, title and versus fields redraw when not
// empty; the cell scales never do.
bool PreviewFieldRedraws(const MotifModel& model, MotifText field);

// The automatic cell scale of one axis, `size` being previewCellSizeX or previewCellSizeY: when
// the size text is not empty, the cell scale of that axis becomes the whole percentage of a
// 27-pixel cell (23 gives 85). Throws "'%s' is not a valid integer value" for a size that is
// not a whole number; the scale then keeps its value. Any other field does nothing.
void AutoCellScale(MotifModel& model, MotifText size);
// Both axes, as turning Auto on does.
void AutoCellScaleBoth(MotifModel& model);

// One field set to one value.
struct PreviewAssignment {
    MotifText field;
    std::string value;
};

struct LayoutTemplate {
    const char* name;
    // previewPosX, previewPosY, previewCellSizeX, previewCellSizeY, previewColumns,
    // previewRows, previewCellSpacing, previewP1FaceOffsetX, previewP1FaceOffsetY,
    // previewP1FaceScaleX, previewP1FaceScaleY, previewP1NameOffsetX, previewP1NameOffsetY,
    // previewP2FaceOffsetX, previewP2FaceOffsetY, previewP2FaceScaleX, previewP2FaceScaleY,
    // previewP2NameOffsetX, previewP2NameOffsetY
    std::array<int, 19> values;
};

// The nine templates of the "Modelos" list, in list order.
const std::array<LayoutTemplate, 9>& LayoutTemplates();
// The nineteen field settings of a template, in the order they are made; empty for an index
// outside the list (nothing chosen).
std::vector<PreviewAssignment> TemplateAssignments(int index);
// Sets a template's fields in order, the automatic cell scale following each size when
// `autoScale` is on.
void ApplyTemplate(MotifModel& model, int index, bool autoScale);

// The preview fields are a second view of their keys' motif fields, kept alike both ways: a
// change of a preview field (typing, a drag in the preview, a template, the automatic cell
// scale) becomes its key's motif field at once, so that Save writes it; a change of the motif
// field becomes its preview fields.

// The motif field of the key whose preview field `field` is, from its preview fields as the
// Apply below makes it for that one key (rows, columns and spacing as they stand, positions x
// "," y, scales through PercentToScale). Nothing for a field that is no preview field. A
// percentage that is not a number throws its key's floating point message; the motif field
// keeps its value.
void ApplyPreviewField(MotifModel& model, MotifText field, const std::string& file = {});
// The preview fields of the key whose motif field `field` is, from it as the reader fills them.
// A scale that is not a number leaves them as they are. Returns whether `field` has any.
bool ShowInPreviewFields(MotifModel& model, MotifText field);

// Every key of the Select Preview page at once, as ApplyPreviewField makes each: rows, columns,
// pos, cell size and spacing, portrait scale, the faces, the title and the names into their motif
// fields, scales through PercentToScale. A key's two preview fields both empty (the file lacks the
// key) leave its motif field as it is; one empty percentage reads as a scale of 1. A percentage
// that is not a number stops it with its key's floating point message (`file` as for
// PreviewNumber); the fields set before it keep their new values.
void ApplySelectPreview(MotifModel& model, const std::string& file = {});
// The same for the versus page: positions, scales and name positions of both players.
void ApplyVersusPreview(MotifModel& model, const std::string& file = {});

}  // namespace kdr

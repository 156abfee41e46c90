/*
 * Builds the tables that pair a name with a pointer to a MotifModel member, so that other code can
 * go through the motif's fields in a loop. The text and flag tables are drawn from MotifKeys(),
 * while the preview fields are listed by hand and appended to the text table. Each table is built
 * at its first use and then handed out by reference for the rest of the run. MotifFieldName
 * searches the text table the other way, from member to name.
 */
#include "motif/motif_model.h"

#include "motif/system_def.h"

namespace kdr {

namespace {

using M = MotifModel;

// The names are control names and do not always follow the member: edPrevIconEsp is
// previewCellSpacing. A preview field without a row here is missing from MotifTextFields() too,
// and MotifFieldName returns an empty name for it.
std::vector<MotifTextField> BuildPreviewFields() {
    return {
        {"edPrevIconRows", &M::previewRows},
        {"edPrevIconCols", &M::previewColumns},
        {"edPrevIconPosX", &M::previewPosX},
        {"edPrevIconPosY", &M::previewPosY},
        {"edPrevIconSizeX", &M::previewCellSizeX},
        {"edPrevIconSizeY", &M::previewCellSizeY},
        {"edPrevIconEsp", &M::previewCellSpacing},
        {"edPrevCellScaleX", &M::previewPortraitScaleX},
        {"edPrevCellScaleY", &M::previewPortraitScaleY},
        {"edPrevTitlePosX", &M::previewTitleOffsetX},
        {"edPrevTitlePosY", &M::previewTitleOffsetY},
        {"edPrevP1PosX", &M::previewP1FaceOffsetX},
        {"edPrevP1PosY", &M::previewP1FaceOffsetY},
        {"edPrevP2PosX", &M::previewP2FaceOffsetX},
        {"edPrevP2PosY", &M::previewP2FaceOffsetY},
        {"edPrevP1ScaleX", &M::previewP1FaceScaleX},
        {"edPrevP1ScaleY", &M::previewP1FaceScaleY},
        {"edPrevP2ScaleX", &M::previewP2FaceScaleX},
        {"edPrevP2ScaleY", &M::previewP2FaceScaleY},
        {"edPrevP1NamePosX", &M::previewP1NameOffsetX},
        {"edPrevP1NamePosY", &M::previewP1NameOffsetY},
        {"edPrevP2NamePosX", &M::previewP2NameOffsetX},
        {"edPrevP2NamePosY", &M::previewP2NameOffsetY},
        {"edPrevVsP1PosX", &M::previewVsP1PosX},
        {"edPrevVsP1PosY", &M::previewVsP1PosY},
        {"edPrevVsP2PosX", &M::previewVsP2PosX},
        {"edPrevVsP2PosY", &M::previewVsP2PosY},
        {"edPrevVsP1ScaleX", &M::previewVsP1ScaleX},
        {"edPrevVsP1ScaleY", &M::previewVsP1ScaleY},
        {"edPrevVsP2ScaleX", &M::previewVsP2ScaleX},
        {"edPrevVsP2ScaleY", &M::previewVsP2ScaleY},
        {"edPrevVsP1NameX", &M::previewVsP1NamePosX},
        {"edPrevVsP1NameY", &M::previewVsP1NamePosY},
        {"edPrevVsP2NameX", &M::previewVsP2NamePosX},
        {"edPrevVsP2NameY", &M::previewVsP2NamePosY},
    };
}

std::vector<MotifTextField> BuildTextFields() {
    std::vector<MotifTextField> fields;
    for (const MotifKey& key : MotifKeys()) {
        // A key whose value is not held as text has a null pointer here and gets no row.
        if (key.text != nullptr)
            fields.push_back({key.name, key.text});
    }
    // Added last, which makes the preview fields the tail of the table.
    for (const MotifTextField& f : MotifPreviewFields())
        fields.push_back(f);
    return fields;
}

std::vector<MotifFlagField> BuildFlagFields() {
    std::vector<MotifFlagField> fields;
    for (const MotifKey& key : MotifKeys()) {
        if (key.flag != nullptr)
            fields.push_back({key.name, key.flag});
    }
    return fields;
}

}  // namespace

// The local static is initialised once, even with several threads calling, and a caller may keep
// the reference.
const std::vector<MotifTextField>& MotifTextFields() {
    static const std::vector<MotifTextField> fields = BuildTextFields();
    return fields;
}

const std::vector<MotifFlagField>& MotifFlagFields() {
    static const std::vector<MotifFlagField> fields = BuildFlagFields();
    return fields;
}

const std::vector<MotifTextField>& MotifPreviewFields() {
    static const std::vector<MotifTextField> fields = BuildPreviewFields();
    return fields;
}

std::string MotifFieldName(MotifText field) {
    for (const MotifTextField& f : MotifTextFields()) {
        // Compares member pointers, not contents, so two fields holding the same text are not
        // confused.
        if (f.field == field)
            return f.name;
    }
    return {};
}

}  // namespace kdr

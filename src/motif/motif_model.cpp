/*
 * Builds the tables that let code walk the text and flag fields of a MotifModel by name, through
 * pointers to members. The text and flag tables are drawn from MotifKeys, and the text table then
 * takes in the preview fields, which are listed by hand. Each table is built on the first call
 * that needs it and kept, so the references handed out stay good.
 */
#include "motif/motif_model.h"

#include "motif/system_def.h"

namespace kdr {

namespace {

using M = MotifModel;

// Makes the name and the pointer from one word, so they cannot differ: KDR_P(edPrevIconRows) gives
// "edPrevIconRows" and &M::edPrevIconRows.
#define KDR_P(f)     \
    MotifTextField { \
#f, &M::f    \
    }

// A preview field added to the model must be added here too, or the walks over the tables pass it
// by.
std::vector<MotifTextField> BuildPreviewFields() {
    return {
        KDR_P(edPrevIconRows),   KDR_P(edPrevIconCols),   KDR_P(edPrevIconPosX),
        KDR_P(edPrevIconPosY),   KDR_P(edPrevIconSizeX),  KDR_P(edPrevIconSizeY),
        KDR_P(edPrevIconEsp),    KDR_P(edPrevCellScaleX), KDR_P(edPrevCellScaleY),
        KDR_P(edPrevTitlePosX),  KDR_P(edPrevTitlePosY),  KDR_P(edPrevP1PosX),
        KDR_P(edPrevP1PosY),     KDR_P(edPrevP2PosX),     KDR_P(edPrevP2PosY),
        KDR_P(edPrevP1ScaleX),   KDR_P(edPrevP1ScaleY),   KDR_P(edPrevP2ScaleX),
        KDR_P(edPrevP2ScaleY),   KDR_P(edPrevP1NamePosX), KDR_P(edPrevP1NamePosY),
        KDR_P(edPrevP2NamePosX), KDR_P(edPrevP2NamePosY), KDR_P(edPrevVsP1PosX),
        KDR_P(edPrevVsP1PosY),   KDR_P(edPrevVsP2PosX),   KDR_P(edPrevVsP2PosY),
        KDR_P(edPrevVsP1ScaleX), KDR_P(edPrevVsP1ScaleY), KDR_P(edPrevVsP2ScaleX),
        KDR_P(edPrevVsP2ScaleY), KDR_P(edPrevVsP1NameX),  KDR_P(edPrevVsP1NameY),
        KDR_P(edPrevVsP2NameX),  KDR_P(edPrevVsP2NameY),
    };
}

#undef KDR_P

std::vector<MotifTextField> BuildTextFields() {
    std::vector<MotifTextField> fields;
    for (const MotifKey& key : MotifKeys()) {
        // A key without a text member has a null pointer here and gets no entry.
        if (key.text != nullptr)
            fields.push_back({key.name, key.text});
    }
    // This runs while the static of MotifTextFields is being set up, so MotifPreviewFields must
    // not call back into MotifTextFields.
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

// Compares member pointers one by one; if two entries held the same member, the first would give
// the name.
std::string MotifFieldName(MotifText field) {
    for (const MotifTextField& f : MotifTextFields()) {
        if (f.field == field)
            return f.name;
    }
    return {};
}

}  // namespace kdr

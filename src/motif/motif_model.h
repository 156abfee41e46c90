#pragma once

#include <map>
#include <string>
#include <vector>

namespace kdr {

// The active screenpack's system.def as the motif window shows it: one field per key the tool
// reads and writes; the raw value each key had at the last read, whose comment a write keeps
// behind the new value; and the preview layout fields, whole numbers held as text, that the
// read derives from some keys and that edit those keys.
// A key's field is named after its section and key: the section's word (info, files, music,
// title, select, vs, demo, continue, gameOver, win, ending, credits, option), then the key's
// words in camel case ([Select Info] p1.face.offset is selectP1FaceOffset). A preview layout
// field is "preview", then the key it is applied to without the word select, then the axis
// (previewP1FaceOffsetX). The motif window's control names ("edP1FaceOffset") stay the names
// of the field tables below, which kdr and the tests use.
struct MotifModel {
    // [Info]
    std::string infoName, infoAuthor;
    // [Files]
    std::string filesSpr, filesSnd, filesLogoStoryboard, filesIntroStoryboard, filesSelect,
        filesFight;
    std::string filesFont1, filesFont2, filesFont3, filesFont4, filesFont5, filesFont6, filesFont7,
        filesFont8, filesFont9;
    // [Music]
    std::string musicTitleBgm, musicSelectBgm, musicVsBgm;
    bool musicTitleBgmLoop = false, musicSelectBgmLoop = false, musicVsBgmLoop = false;
    // [Title Info]
    std::string titleMenuPos, titleMenuItemFont, titleMenuItemActiveFont, titleMenuItemSpacing;
    std::string titleMenuItemNameArcade, titleMenuItemNameVersus, titleMenuItemNameTeamArcade,
        titleMenuItemNameTeamVersus, titleMenuItemNameTeamCoop, titleMenuItemNameTraining,
        titleMenuItemNameWatch, titleMenuItemNameOptions, titleMenuItemNameExit;
    std::string titleMenuWindowMarginsY, titleMenuWindowVisibleItems, titleMenuBoxCursorCoords;
    bool titleMenuBoxCursorVisible = false;
    std::string titleCursorMoveSnd, titleCursorDoneSnd, titleCancelSnd;
    // [Select Info]: the grid
    std::string selectRows, selectColumns, selectPos, selectCellSize, selectCellSpacing,
        selectCellBgSpr, selectCellRandomSpr, selectCellRandomSwitchTime;
    bool selectWrapping = false, selectShowEmptyBoxes = false, selectMoveOverEmptyBoxes = false;
    // [Select Info]: the cursors
    std::string selectP1CursorStartCell, selectP1CursorActiveSpr, selectP1CursorDoneSpr,
        selectP1CursorMoveSnd, selectP1CursorDoneSnd, selectP1RandomMoveSnd;
    std::string selectP2CursorStartCell, selectP2CursorActiveSpr, selectP2CursorDoneSpr,
        selectP2CursorMoveSnd, selectP2CursorDoneSnd, selectP2RandomMoveSnd;
    int selectP2CursorBlink = -1;  // 0 "NO", 1 "YES", -1 nothing chosen
    // [Select Info]: sounds, portraits, title, names, stage select
    bool selectRandomMoveSndCancel = false, selectTeamMenuMoveWrapping = false;
    std::string selectStageMoveSnd, selectStageDoneSnd, selectCancelSnd, selectPortraitOffset,
        selectPortraitScale, selectTitleOffset, selectTitleFont;
    std::string selectP1FaceOffset, selectP1FaceScale, selectP1FaceFacing, selectP2FaceOffset,
        selectP2FaceScale, selectP2FaceFacing;
    std::string selectP1NameOffset, selectP1NameFont, selectP2NameOffset, selectP2NameFont;
    std::string selectStagePos, selectStageActiveFont, selectStageActive2Font, selectStageDoneFont;
    // [Select Info]: the team menus
    std::string selectP1TeamMenuPos, selectP1TeamMenuBgSpr, selectP1TeamMenuSelfTitleFont,
        selectP1TeamMenuSelfTitleText, selectP1TeamMenuEnemyTitleFont,
        selectP1TeamMenuEnemyTitleText, selectP1TeamMenuMoveSnd, selectP1TeamMenuValueSnd,
        selectP1TeamMenuDoneSnd, selectP1TeamMenuItemOffset, selectP1TeamMenuItemSpacing,
        selectP1TeamMenuItemFont, selectP1TeamMenuItemActiveFont, selectP1TeamMenuItemActive2Font,
        selectP1TeamMenuItemCursorOffset, selectP1TeamMenuItemCursorAnim,
        selectP1TeamMenuValueIconOffset, selectP1TeamMenuValueIconSpr,
        selectP1TeamMenuValueEmptyIconOffset, selectP1TeamMenuValueEmptyIconSpr,
        selectP1TeamMenuValueSpacing;
    std::string selectP2TeamMenuPos, selectP2TeamMenuBgSpr, selectP2TeamMenuSelfTitleFont,
        selectP2TeamMenuSelfTitleText, selectP2TeamMenuEnemyTitleFont,
        selectP2TeamMenuEnemyTitleText, selectP2TeamMenuMoveSnd, selectP2TeamMenuValueSnd,
        selectP2TeamMenuDoneSnd, selectP2TeamMenuItemOffset, selectP2TeamMenuItemSpacing,
        selectP2TeamMenuItemFont, selectP2TeamMenuItemActiveFont, selectP2TeamMenuItemActive2Font,
        selectP2TeamMenuItemCursorOffset, selectP2TeamMenuItemCursorAnim,
        selectP2TeamMenuValueIconOffset, selectP2TeamMenuValueIconSpr,
        selectP2TeamMenuValueEmptyIconOffset, selectP2TeamMenuValueEmptyIconSpr,
        selectP2TeamMenuValueSpacing;
    // [VS Screen]
    std::string vsTime, vsP1Pos, vsP1Facing, vsP1Scale, vsP2Pos, vsP2Facing, vsP2Scale, vsP1NamePos,
        vsP1NameFont, vsP2NamePos, vsP2NameFont;
    // [Demo Mode]
    bool demoEnabled = false, demoSelectEnabled = false, demoVsScreenEnabled = false,
         demoFightPlayBgm = false, demoFightBarsDisplay = false, demoDebugInfo = false;
    std::string demoTitleWaitTime, demoFightEndTime, demoIntroWaitCycles;
    // [Continue Screen], [Game Over Screen]
    bool continueEnabled = false, gameOverEnabled = false;
    std::string gameOverStoryboard;
    // [Win Screen]
    bool winEnabled = false;
    std::string winWinTextText, winWinTextFont, winWinTextOffset, winWinTextDisplayTime,
        winWinTextLayerNo, winFadeInTime, winPoseTime, winFadeOutTime;
    // [Default Ending], [End Credits]
    bool endingEnabled = false, creditsEnabled = false;
    std::string endingStoryboard, creditsStoryboard;
    // [Option Info]
    std::string optionCursorMoveSnd, optionCursorDoneSnd, optionCancelSnd;

    // The preview layout: the select grid, the portraits, the title and the names of the select
    // screen, and the portraits and names of the versus screen. Scales are in percent.
    std::string previewRows, previewColumns, previewPosX, previewPosY, previewCellSizeX,
        previewCellSizeY, previewCellSpacing, previewPortraitScaleX, previewPortraitScaleY;
    std::string previewTitleOffsetX, previewTitleOffsetY;
    std::string previewP1FaceOffsetX, previewP1FaceOffsetY, previewP2FaceOffsetX,
        previewP2FaceOffsetY;
    std::string previewP1FaceScaleX, previewP1FaceScaleY, previewP2FaceScaleX, previewP2FaceScaleY;
    std::string previewP1NameOffsetX, previewP1NameOffsetY, previewP2NameOffsetX,
        previewP2NameOffsetY;
    std::string previewVsP1PosX, previewVsP1PosY, previewVsP2PosX, previewVsP2PosY;
    std::string previewVsP1ScaleX, previewVsP1ScaleY, previewVsP2ScaleX, previewVsP2ScaleY;
    std::string previewVsP1NamePosX, previewVsP1NamePosY, previewVsP2NamePosX, previewVsP2NamePosY;

    // Kept raw values by "Section/key" as the key tables spell them.
    std::map<std::string, std::string> Raw;

    bool operator==(const MotifModel&) const = default;
};

using MotifText = std::string MotifModel::*;
using MotifFlag = bool MotifModel::*;

struct MotifTextField {
    const char* name;
    MotifText field;
};
struct MotifFlagField {
    const char* name;
    MotifFlag field;
};

// Every text field of the motif (the key fields in the order of the key tables, then the
// preview layout fields), every flag field, each with its control's name. The only other field
// is the index selectP2CursorBlink.
const std::vector<MotifTextField>& MotifTextFields();
const std::vector<MotifFlagField>& MotifFlagFields();
// The preview layout fields alone, a tail of MotifTextFields().
const std::vector<MotifTextField>& MotifPreviewFields();

// The name of a text field, or empty for a member that is not one.
std::string MotifFieldName(MotifText field);

}  // namespace kdr

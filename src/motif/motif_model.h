#pragma once

#include <map>
#include <string>
#include <vector>

namespace kdr {

// The active screenpack's system.def as the motif window shows it: one field per key the tool
// reads and writes, named after the control that shows it; the raw value each key had at the
// last read, whose comment a write keeps behind the new value; and the preview layout fields,
// whole numbers held as text, that the read derives from some keys and that edit those keys.
struct MotifModel {
    // [Info]
    std::string edInfoName, edInfoAuthor;
    // [Files]
    std::string edFilesSpr, edFilesSnd, edFilesLogo, edFilesIntro, edFilesSelect, edFilesFight;
    std::string edFilesFont1, edFilesFont2, edFilesFont3, edFilesFont4, edFilesFont5, edFilesFont6,
        edFilesFont7, edFilesFont8, edFilesFont9;
    // [Music]
    std::string edMusicTitle, edMusicSelect, edMusicVersus;
    bool ckMusicTitleLoop = false, ckMusicSelectLoop = false, ckMusicVersusLoop = false;
    // [Title Info]
    std::string edTitleMenuPos, edTitleMenuFont, edTitleMenuAct, edTitleMenuSpacing;
    std::string edTitleArcade, edTitleVersus, edTitleTeamArcade, edTitleTeamVersus, edTitleTeamCoop,
        edTitleTraining, edTitleWatch, edTitleOptions, edTitleExit;
    std::string edTitleMenuMarg, edTitleMenuVisible, edTitleBoxCurCoords;
    bool ckTitleBoxCurVis = false;
    std::string edTitleCursorMsnd, edTitleCursorDsnd, edTitleCancelSnd;
    // [Select Info]: the grid
    std::string edSelectRows, edSelectCols, edSelectPos, edCellSize, edCellSpacing, edCellBgSpr,
        edCellRandomSpr, edCellRandomSwTime;
    bool ckSelectWrapping = false, ckSelectShowEmp = false, ckSelectMoveOver = false;
    // [Select Info]: the cursors
    std::string edP1CurStartCell, P1CurActiveSpr, edP1CurDoneSpr, edP1CurMoveSnd, edP1CurDoneSnd,
        edP1RandMoveSnd;
    std::string edP2CurStartCell, P2CurActiveSpr, edP2CurDoneSpr, edP2CurMoveSnd, edP2CurDoneSnd,
        edP2RandMoveSnd;
    int cbP2CurBlink = -1;  // 0 "NO", 1 "YES", -1 nothing chosen
    // [Select Info]: sounds, portraits, title, names, stage select
    bool ckSelectMoveCancel = false, ckSelectTeamWrap = false;
    std::string edStageMoveSnd, edStageDoneSnd, edSelectCancelSnd, edSelectPortOffset,
        edSelectPortScale, edSelectTitleOffset, edSelectTitleFont;
    std::string edP1FaceOffset, edP1FaceScale, edP1FaceFacing, edP2FaceOffset, edP2FaceScale,
        edP2FaceFacing;
    std::string edP1NameOffset, edP1NameFont, edP2NameOffset, edP2NameFont;
    std::string edStagePos, edStageActFont, edStageAct2Font, edStageDoneFont;
    // [Select Info]: the team menus
    std::string edP1TeamPos, edP1TeamBgSpr, edP1TeamSelfFont, edP1TeamSelfText, edP1TeamEnemyFont,
        edP1TeamEnemyText, edP1TeamMoveSnd, edP1TeamValueSnd, edP1TeamDoneSnd, edP1TeamOffset,
        edP1TeamSpacing, edP1TeamFont, edP1TeamActiveFont, edP1TeamActive2Font,
        edP1TeamCursorOffset, edP1CursorAnim, edP1TeamValIconOffset, edP1TeamValIconSpr,
        edP1TeamValEmptyOffset, edP1TeamValEmptySpr, edP1TeamValueSpacing;
    std::string edP2TeamPos, edP2TeamBgSpr, edP2TeamSelfFont, edP2TeamSelfText, edP2TeamEnemyFont,
        edP2TeamEnemyText, edP2TeamMoveSnd, edP2TeamValueSnd, edP2TeamDoneSnd, edP2TeamOffset,
        edP2TeamSpacing, edP2TeamFont, edP2TeamActiveFont, edP2TeamActive2Font,
        edP2TeamCursorOffset, edP2CursorAnim, edP2TeamValIconOffset, edP2TeamValIconSpr,
        edP2TeamValEmptyOffset, edP2TeamValEmptySpr, edP2TeamValueSpacing;
    // [VS Screen]
    std::string edVersusTime, edVersusP1Pos, edVersusP1Facing, edVersusP1Scale, edVersusP2Pos,
        edVersusP2Facing, edVersusP2Scale, edVersusP1NamePos, edVersusP1NameFont, edVersusP2NamePos,
        edVersusP2NameFont;
    // [Demo Mode]
    bool ckDemoMode = false, ckDisplaySelect = false, ckDisplayVersus = false,
         ckPlayBgMusic = false, ckDisplayBars = false, ckDebugInfo = false;
    std::string edWaitTime, edEndTime, edWaitCycles;
    // [Continue Screen], [Game Over Screen]
    bool ckContinue = false, ckGameOver = false;
    std::string edOverStoryboard;
    // [Win Screen]
    bool ckWinScreen = false;
    std::string edWinText, edWinFont, edWinOffset, edWinDisplayTime, edWinLayerno, edWinFadeinTime,
        edWinPoseTime, edWinFadeoutTime;
    // [Default Ending], [End Credits]
    bool ckEnding = false, ckCredits = false;
    std::string edEndStoryboard, edCreditsStoryboard;
    // [Option Info]
    std::string edOptCurMoveSnd, edOptCurDoneSnd, edOptCancelSnd;

    // The preview layout: the select grid, the portraits, the title and the names of the select
    // screen, and the portraits and names of the versus screen. Scales are in percent.
    std::string edPrevIconRows, edPrevIconCols, edPrevIconPosX, edPrevIconPosY, edPrevIconSizeX,
        edPrevIconSizeY, edPrevIconEsp, edPrevCellScaleX, edPrevCellScaleY;
    std::string edPrevTitlePosX, edPrevTitlePosY;
    std::string edPrevP1PosX, edPrevP1PosY, edPrevP2PosX, edPrevP2PosY;
    std::string edPrevP1ScaleX, edPrevP1ScaleY, edPrevP2ScaleX, edPrevP2ScaleY;
    std::string edPrevP1NamePosX, edPrevP1NamePosY, edPrevP2NamePosX, edPrevP2NamePosY;
    std::string edPrevVsP1PosX, edPrevVsP1PosY, edPrevVsP2PosX, edPrevVsP2PosY;
    std::string edPrevVsP1ScaleX, edPrevVsP1ScaleY, edPrevVsP2ScaleX, edPrevVsP2ScaleY;
    std::string edPrevVsP1NameX, edPrevVsP1NameY, edPrevVsP2NameX, edPrevVsP2NameY;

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
// is the index cbP2CurBlink.
const std::vector<MotifTextField>& MotifTextFields();
const std::vector<MotifFlagField>& MotifFlagFields();
// The preview layout fields alone, a tail of MotifTextFields().
const std::vector<MotifTextField>& MotifPreviewFields();

// The name of a text field, or empty for a member that is not one.
std::string MotifFieldName(MotifText field);

}  // namespace kdr

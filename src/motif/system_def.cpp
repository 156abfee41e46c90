/*
 * Moves the motif's settings between system.def and the model, driven by one table that ties each
 * section and key to a model field and a kind. Reading walks the table in a separate reading
 * order, cooks each raw value, fills the field and its preview copies, and reports a failure with
 * the key's name. Writing walks the table in its own order and touches just the lines that would
 * no longer read as the model holds them. Both directions share RawOf, so what a missing key
 * stands for is the same in each. The table and the orders drawn from it are built once, on first
 * use.
 */
#include "motif/system_def.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "deffile/ini_file.h"
#include "deffile/numbers.h"
#include "engine/app_state.h"
#include "engine/engine_file_writer.h"
#include "engine/engine_paths.h"
#include "motif/preview_fields.h"
#include "platform/error.h"

namespace kdr {

namespace {

using M = MotifModel;
using K = MotifKind;

// A key with one text field. The kind is given only for the font files, which WriteSystemDefKeys
// does not write while they are empty.
MotifKey Txt(const char* s, const char* k, const char* n, MotifText f, K kind = K::Text) {
    return {s, k, kind, n, f};
}
// A key with a flag field and no text field, so code that handles a key must look at its kind
// before it follows either pointer.
MotifKey Flg(const char* s, const char* k, const char* n, MotifFlag f) {
    return {s, k, K::Flag, n, nullptr, f};
}
// A key whose value also fills preview fields. A Pair or Scale needs both x and y, since ReadKey
// stores through both; a Copy uses x alone and leaves y null.
MotifKey Two(const char* s, const char* k, K kind, const char* n, MotifText f, MotifText x,
             MotifText y = nullptr) {
    return {s, k, kind, n, f, nullptr, x, y};
}

// The keys whose value is a text or a file name; every other text field holds numbers.
bool IsWordKey(const MotifKey& k) {
    // Made into strings because the table holds plain character pointers, which == would compare
    // by address.
    const std::string section = k.section, key = k.key;
    if (section == "Info" || section == "Files" || section == "Music")
        return true;
    // The ending "title.text" takes in selftitle.text and enemytitle.text of both players, but not
    // wintext.text, which is why that one is named by itself.
    return key.starts_with("menu.itemname.") || key.ends_with("title.text") ||
           key == "wintext.text" || key == "storyboard";
}

// Decides by kind first and by name second. The result is stored in the key by BuildKeys, so it is
// worked out once for each.
NumberKind NumbersOf(const MotifKey& k) {
    if (k.kind == K::Flag || k.kind == K::Choice || IsWordKey(k))
        return NumberKind::None;
    // A scale such as "0.5,0.5" has fractions, so it is told apart from the other number keys.
    if (k.kind == K::Scale)
        return NumberKind::Decimals;
    return NumberKind::Integers;
}

// The order of the rows is the order in which WriteSystemDefKeys goes through the keys. Keep the
// rows of a section together, as BuildReadOrder takes a section as one run of rows. A new key in
// Select Info, VS Screen or Win Screen mostly needs a place in ReorderedSections too, or it is
// written but never read. The p2.cursor.blink row has neither a text nor a flag field: its kind,
// Choice, leads straight to selectP2CursorBlink.
std::vector<MotifKey> BuildKeys() {
    const char* si = "Select Info";
    std::vector<MotifKey> keys = {
        Txt("Info", "name", "edInfoName", &M::infoName),
        Txt("Info", "author", "edInfoAuthor", &M::infoAuthor),

        Txt("Files", "spr", "edFilesSpr", &M::filesSpr),
        Txt("Files", "snd", "edFilesSnd", &M::filesSnd),
        Txt("Files", "logo.storyboard", "edFilesLogo", &M::filesLogoStoryboard),
        Txt("Files", "intro.storyboard", "edFilesIntro", &M::filesIntroStoryboard),
        Txt("Files", "select", "edFilesSelect", &M::filesSelect),
        Txt("Files", "fight", "edFilesFight", &M::filesFight),
        Txt("Files", "font1", "edFilesFont1", &M::filesFont1, K::Font),
        Txt("Files", "font2", "edFilesFont2", &M::filesFont2, K::Font),
        Txt("Files", "font3", "edFilesFont3", &M::filesFont3, K::Font),
        Txt("Files", "font4", "edFilesFont4", &M::filesFont4, K::Font),
        Txt("Files", "font5", "edFilesFont5", &M::filesFont5, K::Font),
        Txt("Files", "font6", "edFilesFont6", &M::filesFont6, K::Font),
        Txt("Files", "font7", "edFilesFont7", &M::filesFont7, K::Font),
        Txt("Files", "font8", "edFilesFont8", &M::filesFont8, K::Font),
        Txt("Files", "font9", "edFilesFont9", &M::filesFont9, K::Font),

        Txt("Music", "title.bgm", "edMusicTitle", &M::musicTitleBgm),
        Flg("Music", "title.bgm.loop", "ckMusicTitleLoop", &M::musicTitleBgmLoop),
        Txt("Music", "select.bgm", "edMusicSelect", &M::musicSelectBgm),
        Flg("Music", "select.bgm.loop", "ckMusicSelectLoop", &M::musicSelectBgmLoop),
        Txt("Music", "vs.bgm", "edMusicVersus", &M::musicVsBgm),
        Flg("Music", "vs.bgm.loop", "ckMusicVersusLoop", &M::musicVsBgmLoop),

        Txt("Title Info", "menu.pos", "edTitleMenuPos", &M::titleMenuPos),
        Txt("Title Info", "menu.item.font", "edTitleMenuFont", &M::titleMenuItemFont),
        Txt("Title Info", "menu.item.active.font", "edTitleMenuAct", &M::titleMenuItemActiveFont),
        Txt("Title Info", "menu.item.spacing", "edTitleMenuSpacing", &M::titleMenuItemSpacing),
        Txt("Title Info", "menu.itemname.arcade", "edTitleArcade", &M::titleMenuItemNameArcade),
        Txt("Title Info", "menu.itemname.versus", "edTitleVersus", &M::titleMenuItemNameVersus),
        Txt("Title Info", "menu.itemname.teamarcade", "edTitleTeamArcade",
            &M::titleMenuItemNameTeamArcade),
        Txt("Title Info", "menu.itemname.teamversus", "edTitleTeamVersus",
            &M::titleMenuItemNameTeamVersus),
        Txt("Title Info", "menu.itemname.teamcoop", "edTitleTeamCoop",
            &M::titleMenuItemNameTeamCoop),
        Txt("Title Info", "menu.itemname.training", "edTitleTraining",
            &M::titleMenuItemNameTraining),
        Txt("Title Info", "menu.itemname.watch", "edTitleWatch", &M::titleMenuItemNameWatch),
        Txt("Title Info", "menu.itemname.options", "edTitleOptions", &M::titleMenuItemNameOptions),
        Txt("Title Info", "menu.itemname.exit", "edTitleExit", &M::titleMenuItemNameExit),
        Txt("Title Info", "menu.window.margins.y", "edTitleMenuMarg", &M::titleMenuWindowMarginsY),
        Txt("Title Info", "menu.window.visibleitems", "edTitleMenuVisible",
            &M::titleMenuWindowVisibleItems),
        Flg("Title Info", "menu.boxcursor.visible", "ckTitleBoxCurVis",
            &M::titleMenuBoxCursorVisible),
        Txt("Title Info", "menu.boxcursor.coords", "edTitleBoxCurCoords",
            &M::titleMenuBoxCursorCoords),
        Txt("Title Info", "cursor.move.snd", "edTitleCursorMsnd", &M::titleCursorMoveSnd),
        Txt("Title Info", "cursor.done.snd", "edTitleCursorDsnd", &M::titleCursorDoneSnd),
        Txt("Title Info", "cancel.snd", "edTitleCancelSnd", &M::titleCancelSnd),

        Two(si, "rows", K::Copy, "edSelectRows", &M::selectRows, &M::previewRows),
        Two(si, "columns", K::Copy, "edSelectCols", &M::selectColumns, &M::previewColumns),
        Flg(si, "wrapping", "ckSelectWrapping", &M::selectWrapping),
        Two(si, "pos", K::Pair, "edSelectPos", &M::selectPos, &M::previewPosX, &M::previewPosY),
        Flg(si, "showemptyboxes", "ckSelectShowEmp", &M::selectShowEmptyBoxes),
        Flg(si, "moveoveremptyboxes", "ckSelectMoveOver", &M::selectMoveOverEmptyBoxes),
        Two(si, "cell.size", K::Pair, "edCellSize", &M::selectCellSize, &M::previewCellSizeX,
            &M::previewCellSizeY),
        Two(si, "cell.spacing", K::Copy, "edCellSpacing", &M::selectCellSpacing,
            &M::previewCellSpacing),
        Txt(si, "cell.bg.spr", "edCellBgSpr", &M::selectCellBgSpr),
        Txt(si, "cell.random.spr", "edCellRandomSpr", &M::selectCellRandomSpr),
        Txt(si, "cell.random.switchtime", "edCellRandomSwTime", &M::selectCellRandomSwitchTime),

        Txt(si, "p1.cursor.startcell", "edP1CurStartCell", &M::selectP1CursorStartCell),
        Txt(si, "p1.cursor.active.spr", "P1CurActiveSpr", &M::selectP1CursorActiveSpr),
        Txt(si, "p1.cursor.done.spr", "edP1CurDoneSpr", &M::selectP1CursorDoneSpr),
        Txt(si, "p1.cursor.move.snd", "edP1CurMoveSnd", &M::selectP1CursorMoveSnd),
        Txt(si, "p1.cursor.done.snd", "edP1CurDoneSnd", &M::selectP1CursorDoneSnd),
        Txt(si, "p1.random.move.snd", "edP1RandMoveSnd", &M::selectP1RandomMoveSnd),
        Txt(si, "p2.cursor.startcell", "edP2CurStartCell", &M::selectP2CursorStartCell),
        Txt(si, "p2.cursor.active.spr", "P2CurActiveSpr", &M::selectP2CursorActiveSpr),
        Txt(si, "p2.cursor.done.spr", "edP2CurDoneSpr", &M::selectP2CursorDoneSpr),
        MotifKey{si, "p2.cursor.blink", K::Choice, "cbP2CurBlink"},
        Txt(si, "p2.cursor.move.snd", "edP2CurMoveSnd", &M::selectP2CursorMoveSnd),
        Txt(si, "p2.cursor.done.snd", "edP2CurDoneSnd", &M::selectP2CursorDoneSnd),
        Txt(si, "p2.random.move.snd", "edP2RandMoveSnd", &M::selectP2RandomMoveSnd),

        Flg(si, "random.move.snd.cancel", "ckSelectMoveCancel", &M::selectRandomMoveSndCancel),
        Txt(si, "stage.move.snd", "edStageMoveSnd", &M::selectStageMoveSnd),
        Txt(si, "stage.done.snd", "edStageDoneSnd", &M::selectStageDoneSnd),
        Txt(si, "cancel.snd", "edSelectCancelSnd", &M::selectCancelSnd),
        Txt(si, "portrait.offset", "edSelectPortOffset", &M::selectPortraitOffset),
        Two(si, "portrait.scale", K::Scale, "edSelectPortScale", &M::selectPortraitScale,
            &M::previewPortraitScaleX, &M::previewPortraitScaleY),
        Two(si, "title.offset", K::Pair, "edSelectTitleOffset", &M::selectTitleOffset,
            &M::previewTitleOffsetX, &M::previewTitleOffsetY),
        Txt(si, "title.font", "edSelectTitleFont", &M::selectTitleFont),
        Two(si, "p1.face.offset", K::Pair, "edP1FaceOffset", &M::selectP1FaceOffset,
            &M::previewP1FaceOffsetX, &M::previewP1FaceOffsetY),
        Two(si, "p1.face.scale", K::Scale, "edP1FaceScale", &M::selectP1FaceScale,
            &M::previewP1FaceScaleX, &M::previewP1FaceScaleY),
        Txt(si, "p1.face.facing", "edP1FaceFacing", &M::selectP1FaceFacing),
        Two(si, "p2.face.offset", K::Pair, "edP2FaceOffset", &M::selectP2FaceOffset,
            &M::previewP2FaceOffsetX, &M::previewP2FaceOffsetY),
        Two(si, "p2.face.scale", K::Scale, "edP2FaceScale", &M::selectP2FaceScale,
            &M::previewP2FaceScaleX, &M::previewP2FaceScaleY),
        Txt(si, "p2.face.facing", "edP2FaceFacing", &M::selectP2FaceFacing),
        Two(si, "p1.name.offset", K::Pair, "edP1NameOffset", &M::selectP1NameOffset,
            &M::previewP1NameOffsetX, &M::previewP1NameOffsetY),
        Txt(si, "p1.name.font", "edP1NameFont", &M::selectP1NameFont),
        Two(si, "p2.name.offset", K::Pair, "edP2NameOffset", &M::selectP2NameOffset,
            &M::previewP2NameOffsetX, &M::previewP2NameOffsetY),
        Txt(si, "p2.name.font", "edP2NameFont", &M::selectP2NameFont),
        Txt(si, "stage.pos", "edStagePos", &M::selectStagePos),
        Txt(si, "stage.active.font", "edStageActFont", &M::selectStageActiveFont),
        Txt(si, "stage.active2.font", "edStageAct2Font", &M::selectStageActive2Font),
        Txt(si, "stage.done.font", "edStageDoneFont", &M::selectStageDoneFont),
        Flg(si, "teammenu.move.wrapping", "ckSelectTeamWrap", &M::selectTeamMenuMoveWrapping),

        Txt(si, "p1.teammenu.pos", "edP1TeamPos", &M::selectP1TeamMenuPos),
        Txt(si, "p1.teammenu.bg.spr", "edP1TeamBgSpr", &M::selectP1TeamMenuBgSpr),
        Txt(si, "p1.teammenu.selftitle.font", "edP1TeamSelfFont",
            &M::selectP1TeamMenuSelfTitleFont),
        Txt(si, "p1.teammenu.selftitle.text", "edP1TeamSelfText",
            &M::selectP1TeamMenuSelfTitleText),
        Txt(si, "p1.teammenu.enemytitle.font", "edP1TeamEnemyFont",
            &M::selectP1TeamMenuEnemyTitleFont),
        Txt(si, "p1.teammenu.enemytitle.text", "edP1TeamEnemyText",
            &M::selectP1TeamMenuEnemyTitleText),
        Txt(si, "p1.teammenu.move.snd", "edP1TeamMoveSnd", &M::selectP1TeamMenuMoveSnd),
        Txt(si, "p1.teammenu.value.snd", "edP1TeamValueSnd", &M::selectP1TeamMenuValueSnd),
        Txt(si, "p1.teammenu.done.snd", "edP1TeamDoneSnd", &M::selectP1TeamMenuDoneSnd),
        Txt(si, "p1.teammenu.item.offset", "edP1TeamOffset", &M::selectP1TeamMenuItemOffset),
        Txt(si, "p1.teammenu.item.spacing", "edP1TeamSpacing", &M::selectP1TeamMenuItemSpacing),
        Txt(si, "p1.teammenu.item.font", "edP1TeamFont", &M::selectP1TeamMenuItemFont),
        Txt(si, "p1.teammenu.item.active.font", "edP1TeamActiveFont",
            &M::selectP1TeamMenuItemActiveFont),
        Txt(si, "p1.teammenu.item.active2.font", "edP1TeamActive2Font",
            &M::selectP1TeamMenuItemActive2Font),
        Txt(si, "p1.teammenu.item.cursor.offset", "edP1TeamCursorOffset",
            &M::selectP1TeamMenuItemCursorOffset),
        Txt(si, "p1.teammenu.item.cursor.anim", "edP1CursorAnim",
            &M::selectP1TeamMenuItemCursorAnim),
        Txt(si, "p1.teammenu.value.icon.offset", "edP1TeamValIconOffset",
            &M::selectP1TeamMenuValueIconOffset),
        Txt(si, "p1.teammenu.value.icon.spr", "edP1TeamValIconSpr",
            &M::selectP1TeamMenuValueIconSpr),
        Txt(si, "p1.teammenu.value.empty.icon.offset", "edP1TeamValEmptyOffset",
            &M::selectP1TeamMenuValueEmptyIconOffset),
        Txt(si, "p1.teammenu.value.empty.icon.spr", "edP1TeamValEmptySpr",
            &M::selectP1TeamMenuValueEmptyIconSpr),
        Txt(si, "p1.teammenu.value.spacing", "edP1TeamValueSpacing",
            &M::selectP1TeamMenuValueSpacing),
        Txt(si, "p2.teammenu.pos", "edP2TeamPos", &M::selectP2TeamMenuPos),
        Txt(si, "p2.teammenu.bg.spr", "edP2TeamBgSpr", &M::selectP2TeamMenuBgSpr),
        Txt(si, "p2.teammenu.selftitle.font", "edP2TeamSelfFont",
            &M::selectP2TeamMenuSelfTitleFont),
        Txt(si, "p2.teammenu.selftitle.text", "edP2TeamSelfText",
            &M::selectP2TeamMenuSelfTitleText),
        Txt(si, "p2.teammenu.enemytitle.font", "edP2TeamEnemyFont",
            &M::selectP2TeamMenuEnemyTitleFont),
        Txt(si, "p2.teammenu.enemytitle.text", "edP2TeamEnemyText",
            &M::selectP2TeamMenuEnemyTitleText),
        Txt(si, "p2.teammenu.move.snd", "edP2TeamMoveSnd", &M::selectP2TeamMenuMoveSnd),
        Txt(si, "p2.teammenu.value.snd", "edP2TeamValueSnd", &M::selectP2TeamMenuValueSnd),
        Txt(si, "p2.teammenu.done.snd", "edP2TeamDoneSnd", &M::selectP2TeamMenuDoneSnd),
        Txt(si, "p2.teammenu.item.offset", "edP2TeamOffset", &M::selectP2TeamMenuItemOffset),
        Txt(si, "p2.teammenu.item.spacing", "edP2TeamSpacing", &M::selectP2TeamMenuItemSpacing),
        Txt(si, "p2.teammenu.item.font", "edP2TeamFont", &M::selectP2TeamMenuItemFont),
        Txt(si, "p2.teammenu.item.active.font", "edP2TeamActiveFont",
            &M::selectP2TeamMenuItemActiveFont),
        Txt(si, "p2.teammenu.item.active2.font", "edP2TeamActive2Font",
            &M::selectP2TeamMenuItemActive2Font),
        Txt(si, "p2.teammenu.item.cursor.offset", "edP2TeamCursorOffset",
            &M::selectP2TeamMenuItemCursorOffset),
        Txt(si, "p2.teammenu.item.cursor.anim", "edP2CursorAnim",
            &M::selectP2TeamMenuItemCursorAnim),
        Txt(si, "p2.teammenu.value.icon.offset", "edP2TeamValIconOffset",
            &M::selectP2TeamMenuValueIconOffset),
        Txt(si, "p2.teammenu.value.icon.spr", "edP2TeamValIconSpr",
            &M::selectP2TeamMenuValueIconSpr),
        Txt(si, "p2.teammenu.value.empty.icon.offset", "edP2TeamValEmptyOffset",
            &M::selectP2TeamMenuValueEmptyIconOffset),
        Txt(si, "p2.teammenu.value.empty.icon.spr", "edP2TeamValEmptySpr",
            &M::selectP2TeamMenuValueEmptyIconSpr),
        Txt(si, "p2.teammenu.value.spacing", "edP2TeamValueSpacing",
            &M::selectP2TeamMenuValueSpacing),

        Txt("VS Screen", "time", "edVersusTime", &M::vsTime),
        Two("VS Screen", "p1.pos", K::Pair, "edVersusP1Pos", &M::vsP1Pos, &M::previewVsP1PosX,
            &M::previewVsP1PosY),
        Txt("VS Screen", "p1.facing", "edVersusP1Facing", &M::vsP1Facing),
        Two("VS Screen", "p1.scale", K::Scale, "edVersusP1Scale", &M::vsP1Scale,
            &M::previewVsP1ScaleX, &M::previewVsP1ScaleY),
        Two("VS Screen", "p2.pos", K::Pair, "edVersusP2Pos", &M::vsP2Pos, &M::previewVsP2PosX,
            &M::previewVsP2PosY),
        Txt("VS Screen", "p2.facing", "edVersusP2Facing", &M::vsP2Facing),
        Two("VS Screen", "p2.scale", K::Scale, "edVersusP2Scale", &M::vsP2Scale,
            &M::previewVsP2ScaleX, &M::previewVsP2ScaleY),
        Two("VS Screen", "p1.name.pos", K::Pair, "edVersusP1NamePos", &M::vsP1NamePos,
            &M::previewVsP1NamePosX, &M::previewVsP1NamePosY),
        Txt("VS Screen", "p1.name.font", "edVersusP1NameFont", &M::vsP1NameFont),
        Two("VS Screen", "p2.name.pos", K::Pair, "edVersusP2NamePos", &M::vsP2NamePos,
            &M::previewVsP2NamePosX, &M::previewVsP2NamePosY),
        Txt("VS Screen", "p2.name.font", "edVersusP2NameFont", &M::vsP2NameFont),

        Flg("Demo Mode", "enabled", "ckDemoMode", &M::demoEnabled),
        Flg("Demo Mode", "select.enabled", "ckDisplaySelect", &M::demoSelectEnabled),
        Flg("Demo Mode", "vsscreen.enabled", "ckDisplayVersus", &M::demoVsScreenEnabled),
        Txt("Demo Mode", "title.waittime", "edWaitTime", &M::demoTitleWaitTime),
        Txt("Demo Mode", "fight.endtime", "edEndTime", &M::demoFightEndTime),
        Flg("Demo Mode", "fight.playbgm", "ckPlayBgMusic", &M::demoFightPlayBgm),
        Flg("Demo Mode", "fight.bars.display", "ckDisplayBars", &M::demoFightBarsDisplay),
        Txt("Demo Mode", "intro.waitcycles", "edWaitCycles", &M::demoIntroWaitCycles),
        Flg("Demo Mode", "debuginfo", "ckDebugInfo", &M::demoDebugInfo),

        Flg("Continue Screen", "enabled", "ckContinue", &M::continueEnabled),

        Flg("Game Over Screen", "enabled", "ckGameOver", &M::gameOverEnabled),
        Txt("Game Over Screen", "storyboard", "edOverStoryboard", &M::gameOverStoryboard),

        Flg("Win Screen", "enabled", "ckWinScreen", &M::winEnabled),
        Txt("Win Screen", "wintext.text", "edWinText", &M::winWinTextText),
        Txt("Win Screen", "wintext.font", "edWinFont", &M::winWinTextFont),
        Txt("Win Screen", "wintext.offset", "edWinOffset", &M::winWinTextOffset),
        Txt("Win Screen", "wintext.displaytime", "edWinDisplayTime", &M::winWinTextDisplayTime),
        Txt("Win Screen", "wintext.layerno", "edWinLayerno", &M::winWinTextLayerNo),
        Txt("Win Screen", "fadein.time", "edWinFadeinTime", &M::winFadeInTime),
        Txt("Win Screen", "pose.time", "edWinPoseTime", &M::winPoseTime),
        Txt("Win Screen", "fadeout.time", "edWinFadeoutTime", &M::winFadeOutTime),

        Flg("Default Ending", "enabled", "ckEnding", &M::endingEnabled),
        Txt("Default Ending", "storyboard", "edEndStoryboard", &M::endingStoryboard),

        Flg("End Credits", "enabled", "ckCredits", &M::creditsEnabled),
        Txt("End Credits", "storyboard", "edCreditsStoryboard", &M::creditsStoryboard),

        Txt("Option Info", "cursor.move.snd", "edOptCurMoveSnd", &M::optionCursorMoveSnd),
        Txt("Option Info", "cursor.done.snd", "edOptCurDoneSnd", &M::optionCursorDoneSnd),
        Txt("Option Info", "cancel.snd", "edOptCancelSnd", &M::optionCancelSnd),
    };
    // A second pass fills in what follows from the section, key and kind, so the rows above need
    // not repeat it.
    for (MotifKey& key : keys) {
        // Only the versus scales take an empty value as "1,1"; for the select screen's scales
        // RawOf does so just when the key is missing. The string_view makes this a comparison of
        // the letters, not of pointers.
        if (std::string_view(key.section) == "VS Screen" && key.kind == K::Scale)
            key.defaultOneOne = true;
        key.numbers = NumbersOf(key);
    }
    return keys;
}

// The keys of the sections whose reading order is not the writing order, in reading order.
// Player 1's select keys come first, then player 2's, each in the same order.
std::vector<std::string> PlayerSelectKeys(const std::string& p) {
    // These names are looked up in the table later by BuildReadOrder, which passes over a name
    // that matches no row without a word, so a misspelt one means a key that is not read.
    std::vector<std::string> keys = {p + ".cursor.startcell", p + ".cursor.active.spr",
                                     p + ".cursor.done.spr", p + ".cursor.move.snd",
                                     p + ".cursor.done.snd"};
    // Player 1 has no such key. It is read right after player 2's cursor keys and before the
    // random sound.
    if (p == "p2")
        keys.push_back("p2.cursor.blink");
    for (const char* k : {".random.move.snd", ".face.offset", ".face.scale", ".face.facing",
                          ".name.offset", ".name.font"}) {
        keys.push_back(p + k);
    }
    // The team menu keys are taken from the table in its own order, so a new one needs no entry
    // here.
    for (const MotifKey& key : MotifKeys()) {
        const std::string name = key.key;
        // rfind with position 0 can match only at the start, so this asks whether the name begins
        // with the prefix. The key teammenu.move.wrapping, which has no player in front, stays out
        // and is listed with the shared keys instead.
        if (name.rfind(p + ".teammenu.", 0) == 0)
            keys.push_back(name);
    }
    return keys;
}

// Gives the reading order, by section name, for the four sections that have one of their own.
// Within these a key is read only if its name is in the list; sections not in the map are read in
// table order.
std::map<std::string, std::vector<std::string>> ReorderedSections() {
    std::vector<std::string> select = {"rows",
                                       "columns",
                                       "wrapping",
                                       "pos",
                                       "showemptyboxes",
                                       "moveoveremptyboxes",
                                       "cell.size",
                                       "cell.spacing",
                                       "cell.bg.spr",
                                       "cell.random.spr",
                                       "cell.random.switchtime",
                                       "random.move.snd.cancel",
                                       "stage.move.snd",
                                       "stage.done.snd",
                                       "stage.pos",
                                       "stage.active.font",
                                       "stage.active2.font",
                                       "stage.done.font",
                                       "cancel.snd",
                                       "portrait.offset",
                                       "portrait.scale",
                                       "title.offset",
                                       "title.font",
                                       "teammenu.move.wrapping"};
    // Player 1's whole block comes before player 2's, whereas the table has the two players'
    // cursor keys, faces and team menus in turns.
    for (const char* p : {"p1", "p2"}) {
        for (std::string& k : PlayerSelectKeys(p))
            select.push_back(std::move(k));
    }
    // The title keys keep the table's order except for the three sounds, which move up to just
    // behind the last menu item name.
    std::vector<std::string> title;
    for (const MotifKey& key : MotifKeys()) {
        const std::string_view name = key.key;
        // The sounds are held back here, where the table has them at the end of the section,
        // because they are put in below; without this they would be listed twice.
        if (std::string_view(key.section) != "Title Info" || name == "cursor.move.snd" ||
            name == "cursor.done.snd" || name == "cancel.snd") {
            continue;
        }
        title.emplace_back(name);
        // This key is the anchor for the three sounds: were it renamed or taken out of the table,
        // they would drop out of the reading order altogether.
        if (name == "menu.itemname.exit") {
            title.insert(title.end(), {"cursor.move.snd", "cursor.done.snd", "cancel.snd"});
        }
    }
    // Gives time, then p1.pos to p1.name.font, then the same five for p2.
    std::vector<std::string> versus = {"time"};
    for (const char* p : {"p1", "p2"}) {
        for (const char* k : {".pos", ".facing", ".scale", ".name.pos", ".name.font"})
            versus.push_back(std::string(p) + k);
    }
    // Differs from the table in one place: the display time is read before the offset.
    const std::vector<std::string> win = {
        "enabled",         "wintext.text", "wintext.font", "wintext.displaytime", "wintext.offset",
        "wintext.layerno", "fadein.time",  "pose.time",    "fadeout.time"};
    return {
        {"Title Info", title}, {"Select Info", select}, {"VS Screen", versus}, {"Win Screen", win}};
}

// Turns the section lists into indexes into MotifKeys(). Sections come in the order of their first
// row in the table; only the keys inside a section can be moved.
std::vector<std::size_t> BuildReadOrder() {
    const std::vector<MotifKey>& keys = MotifKeys();
    const auto reordered = ReorderedSections();
    std::vector<std::size_t> order;
    std::string section;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Only the first row of a section gets past this point, and the whole section is dealt
        // with there, so its later rows are skipped.
        if (section == keys[i].section)
            continue;
        section = keys[i].section;
        const auto special = reordered.find(section);
        if (special == reordered.end()) {
            // With no list of its own the section is taken as it stands, from its first row to the
            // row where the section name changes.
            for (std::size_t j = i; j < keys.size() && section == keys[j].section; ++j)
                order.push_back(j);
            continue;
        }
        for (const std::string& name : special->second) {
            // Looks for the name within this section alone, because names recur elsewhere:
            // "enabled" and "cancel.snd" each stand in several sections.
            for (std::size_t j = i; j < keys.size() && section == keys[j].section; ++j) {
                if (name == keys[j].key) {
                    order.push_back(j);
                    break;
                }
            }
        }
    }
    return order;
}

// Writes the number with a point whatever the locale, as std::to_chars does. The buffer has room
// for the longest results asked for here: some 309 digits for the largest double, and about 340
// characters for the smallest one with its decimals.
std::string ToText(double value, std::chars_format format, int precision) {
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return std::string(buffer, result.ptr);
}

// The raw value a key reads as. A scale the file lacks reads as "1,1", the engine's own
// scale, so a screenpack without one opens and its preview has numbers; the versus scales read
// an empty value so too. A p2.cursor.blink the file lacks reads "0".
std::optional<std::string> RawOf(const MotifKey& key, std::optional<std::string> found) {
    // A missing choice needs a number, as BlinkIndex throws on a text that is none.
    if (!found && key.kind == K::Choice)
        return std::string("0");
    // The emptiness test looks at the raw value. An empty select scale is passed on as it is,
    // while an empty versus scale becomes "1,1".
    if (key.kind == K::Scale && (!found || (key.defaultOneOne && found->empty())))
        return std::string("1,1");
    return found;
}

// The p2.cursor.blink index of a value: 0 or 1, else -1; throws when it is no whole number.
int BlinkIndex(const std::string& value) {
    // So "1" gives 1 and "7" gives -1, no choice at all, while a word ends in an exception that
    // ReadSystemDefKeys labels with the key.
    const int index = StrToInt(value);
    return index == 0 || index == 1 ? index : -1;
}

// Reads one key into the model and, for four of them, into the application state. Text fields are
// set before their preview fields, so a scale that cannot be converted throws with the text and
// the raw value already replaced; the model is not rolled back.
void ReadKey(const IniDocument& doc, const MotifKey& key, MotifModel& model, AppState& state,
             bool autoScale) {
    // Past this point a key the file lacks is an empty text, except for the defaults RawOf
    // supplies.
    const std::optional<std::string> found = RawOf(key, doc.Find(key.section, key.key));
    const std::string raw = found.value_or("");
    const std::string name = key.RawName();
    // Keeps the value under "section/key" before DefValue works on it, the same form of name the
    // tests below compare with.
    model.Raw[name] = raw;
    // The raw values the main window and the roster and fight readers use, as of this read.
    if (name == "Info/name")
        state.PackName = raw;
    else if (name == "Info/author")
        state.PackAuthor = raw;
    else if (name == "Files/select")
        state.SelectFile = raw;
    else if (name == "Files/fight")
        state.FightFile = raw;

    // The fields get the value as DefValue gives it, while Raw and the application state keep the
    // raw one.
    const std::string value = DefValue(raw);
    switch (key.kind) {
        case K::Flag:
            // Only "1" is on; "0", an empty value and any other text such as "2" are off.
            model.*key.flag = value == "1";
            return;
        case K::Choice:
            model.selectP2CursorBlink = BlinkIndex(value);
            return;
        case K::Text:
        case K::Font:
            model.*key.text = value;
            return;
        case K::Copy:
            model.*key.text = value;
            // The preview has a field of its own for the same single value, so both are set alike.
            model.*key.previewX = value;
            return;
        case K::Pair: {
            model.*key.text = value;
            // For "27,25" x is "27" and y is "25". Without a comma x is empty and the whole value
            // goes to y.
            auto [x, y] = SplitPair(value);
            model.*key.previewX = x;
            // Runs while the preview height still has its earlier value; the call for the height
            // follows once that is stored. The test on the field pointer limits both calls to
            // cell.size, the one pair that fills these fields.
            if (autoScale && key.previewX == &M::previewCellSizeX)
                AutoCellScale(model, &M::previewCellSizeX);
            model.*key.previewY = y;
            if (autoScale && key.previewY == &M::previewCellSizeY)
                AutoCellScale(model, &M::previewCellSizeY);
            return;
        }
        case K::Scale: {
            model.*key.text = value;
            auto [x, y] = SplitPair(value);
            // The text keeps the factors and the preview gets percentages: "0.5,1" gives "50" and
            // "100". A half that is no number throws here.
            model.*key.previewX = ScaleToPercent(x);
            model.*key.previewY = ScaleToPercent(y);
            return;
        }
    }
}

// Whether reading the key's line (its raw value, or nothing for a key the file lacks) gives
// the field the value `model` holds now.
bool ReadsAsNow(const MotifKey& key, const std::optional<std::string>& line,
                const MotifModel& model) {
    // Goes through the same defaults as ReadKey, so a missing scale equals a field holding "1,1"
    // and a missing blink equals index 0.
    const std::optional<std::string> raw = RawOf(key, line);
    const std::string value = DefValue(raw.value_or(""));
    switch (key.kind) {
        case K::Flag:
            // Compares the meaning, not the letters: a line with "2" reads as off, so it counts as
            // unchanged while the flag is off.
            return model.*key.flag == (value == "1");
        case K::Choice:
            // TryStrToInt is asked first because BlinkIndex throws on a text that is no number.
            // Such a line counts as changed and is replaced, where reading it would have failed.
            return TryStrToInt(value) && model.selectP2CursorBlink == BlinkIndex(value);
        default:
            // Only the text field is compared. The preview fields play no part, so a change there
            // reaches the file only once it is also in the text field.
            return model.*key.text == value;
    }
}

}  // namespace

// Built on the first call and kept for the rest of the run, so references and indexes into it stay
// valid. BuildKeys must not call this, as the table would still be under construction.
const std::vector<MotifKey>& MotifKeys() {
    static const std::vector<MotifKey> keys = BuildKeys();
    return keys;
}

// Holds positions in MotifKeys(), each the place of one key. It is a separate list so that the
// table itself can stay in writing order.
const std::vector<std::size_t>& MotifReadOrder() {
    static const std::vector<std::size_t> order = BuildReadOrder();
    return order;
}

// Gives the folder behind the first one, with its closing separator: "data/kfm/system.def" loses
// "data/" and is then cut after the next separator, which leaves "kfm/". With "data/system.def" no
// separator is left after the first cut, so the result is empty.
std::string MotifFolderOf(const std::string& motif) {
    std::string m = motif;
    if (const auto p = m.find('\\'); p != std::string::npos)
        m.erase(0, p + 1);
    if (const auto p = m.find('/'); p != std::string::npos)
        m.erase(0, p + 1);
    if (const auto p = m.find('\\'); p != std::string::npos)
        m.erase(p + 1);
    else if (const auto q = m.find('/'); q != std::string::npos)
        m.erase(q + 1);
    // What is left without a separator is a bare file name, not a folder.
    if (m.find_first_of("\\/") == std::string::npos)
        m.clear();
    return m;
}

std::string SystemDefInMessage(const AppState& state) {
    return FileInMessage(state.MugenPath, SystemDefPath(state));
}

// Cuts at the first comma. "10, 20" gives "10" and "20", and "10" alone gives an empty first part
// and "10" as the second. Only the second part is trimmed, so "10 ,20" keeps the blank after its
// 10.
std::pair<std::string, std::string> SplitPair(std::string_view value) {
    const auto comma = value.find(',');
    if (comma == std::string_view::npos)
        return {std::string(), DefTrim(value)};
    return {std::string(value.substr(0, comma)), DefTrim(value.substr(comma + 1))};
}

std::string ScaleToPercent(const std::string& scale) {
    // A text that is no number becomes NAN, so one test below catches both that case and a value
    // that parses as NaN.
    const double value = TryStrToFloat(DefTrim(scale)).value_or(NAN);
    if (std::isnan(value))
        throw Error("'" + QuotedValue(scale) + "' is not a valid floating point value");
    // nearbyint rounds in the default mode, to nearest with halfway cases to even.
    const double percent = std::nearbyint(value * 100);
    // A small negative factor such as -0.001 rounds to minus zero, which equals 0 here and so
    // comes out as "0" instead of "-0".
    return percent == 0 ? "0" : ToText(percent, std::chars_format::fixed, 0);
}

// Turns a percentage into the factor for the file: "50" gives "0.5" and "100" gives "1". Throws
// when the text is no number, through StrToFloat.
std::string PercentToScale(const std::string& percent) {
    const double value = StrToFloat(percent) * 0.01;
    // Zero has to leave here, because its logarithm below is minus infinity, which cannot be cast
    // to an int.
    if (value == 0)
        return "0";
    // Fifteen significant digits, then the trailing zeros dropped.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // For 0.5 the magnitude is -1, which asks for 15 decimals; for 1 it is 0, which asks for 14.
    // The lower bound of 0 serves values so large that 15 digits do not reach the point.
    const int decimals = std::clamp(14 - magnitude, 0, 400);
    std::string text = ToText(value, std::chars_format::fixed, decimals);
    // Without a point the closing zeros are part of the number, so they must stay. With one, the
    // loop stops at the point at the latest.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        // When all decimals were zeros the point is left over: "1." becomes "1".
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

// Stops at the first key that fails, so the reading order decides which one the user is told
// about. Keys read before it keep their new values in the model and the state.
void ReadSystemDefKeys(const IniDocument& doc, MotifModel& model, AppState& state, bool autoScale) {
    const std::vector<MotifKey>& keys = MotifKeys();
    for (std::size_t i : MotifReadOrder()) {
        try {
            ReadKey(doc, keys[i], model, state, autoScale);
        } catch (const Error& e) {
            // Adds the file, section and key to the message, since the converters below know only
            // the value they were given.
            throw KeyError(SystemDefInMessage(state), keys[i].section, keys[i].key, e.what());
        }
    }
}

// Changes the document in memory only; saving is up to the caller. Goes by the table's own order,
// not by MotifReadOrder.
void WriteSystemDefKeys(IniDocument& doc, const MotifModel& model) {
    for (const MotifKey& key : MotifKeys()) {
        // A line that reads as the field stays byte for byte; a key the file lacks is added
        // only once its field holds something else than a missing key reads as.
        if (ReadsAsNow(key, doc.Find(key.section, key.key), model))
            continue;
        std::string value;
        switch (key.kind) {
            case K::Flag:
                value = model.*key.flag ? "1" : "0";
                break;
            case K::Choice:
                value = std::to_string(model.selectP2CursorBlink);
                break;
            case K::Font:
                // This continue belongs to the for loop, not to the switch: an empty font is
                // passed over, so a line the file has for it stays and none is added.
                if ((model.*key.text).empty())
                    continue;
                value = model.*key.text;
                break;
            default:
                // Pairs and scales are written from their text field, as one value, and not put
                // together from the two preview fields.
                value = model.*key.text;
                break;
        }
        doc.WriteValue(key.section, key.key, value);
    }
}

namespace {

// The sections the 171 keys lie in, each once: a read of system.def takes in only these.
const std::vector<std::string_view>& MotifSections() {
    // The views point at the names in the table, which lasts as long as this list does. The search
    // through the list keeps a section from going in twice.
    static const std::vector<std::string_view> sections = [] {
        std::vector<std::string_view> list;
        for (const MotifKey& key : MotifKeys()) {
            if (std::find(list.begin(), list.end(), std::string_view(key.section)) == list.end())
                list.emplace_back(key.section);
        }
        return list;
    }();
    return sections;
}

}  // namespace

// The caller's model is filled in place. An error in a key's value arrives with the key's name,
// while one raised by loading the file passes through as it is.
void ReadSystemDef(AppState& state, bool autoScale, MotifModel& motif) {
    // Set before the file is loaded, so it has already changed when the read fails.
    state.MotifFolder = MotifFolderOf(DefValue(state.MotifPath));
    const IniDocument doc = IniFile(SystemDefPath(state)).LoadSections(MotifSections());
    ReadSystemDefKeys(doc, motif, state, autoScale);
}

// Fits the model's values into the existing file rather than writing a new one from scratch, so
// lines outside the table are not touched here.
void WriteSystemDef(const AppState& state, const MotifModel& motif) {
    // No motif named, no motif file: the path would be the engine folder itself.
    if (DefValue(state.MotifPath).empty())
        return;
    const std::string path = SystemDefPath(state);
    try {
        // Commit comes last, after every key has gone through: an exception on the way leaves the
        // block before it is reached.
        EngineFileWriter file(state, path);
        WriteSystemDefKeys(file.Document(), motif);
        file.Commit();
    } catch (const Error& e) {
        // Names the file in the message, which the errors from the steps above need not do
        // themselves.
        throw FileError(state.MugenPath, path, e);
    }
}

}  // namespace kdr

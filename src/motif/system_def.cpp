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

MotifKey Txt(const char* s, const char* k, const char* n, MotifText f, K kind = K::Text) {
    return {s, k, kind, n, f};
}
MotifKey Flg(const char* s, const char* k, const char* n, MotifFlag f) {
    return {s, k, K::Flag, n, nullptr, f};
}
MotifKey Two(const char* s, const char* k, K kind, const char* n, MotifText f, MotifText x,
             MotifText y = nullptr) {
    return {s, k, kind, n, f, nullptr, x, y};
}

#define KDR_T(s, k, f) Txt(s, k, #f, &M::f)
#define KDR_FONT(k, f) Txt("Files", k, #f, &M::f, K::Font)
#define KDR_F(s, k, f) Flg(s, k, #f, &M::f)
#define KDR_COPY(k, f, x) Two("Select Info", k, K::Copy, #f, &M::f, &M::x)
#define KDR_PAIR(s, k, f, x, y) Two(s, k, K::Pair, #f, &M::f, &M::x, &M::y)
#define KDR_SCALE(s, k, f, x, y) Two(s, k, K::Scale, #f, &M::f, &M::x, &M::y)

// The keys whose value is a text or a file name; every other text field holds numbers.
bool IsWordKey(const MotifKey& k) {
    const std::string section = k.section, key = k.key;
    if (section == "Info" || section == "Files" || section == "Music")
        return true;
    return key.starts_with("menu.itemname.") || key.ends_with("title.text") ||
           key == "wintext.text" || key == "storyboard";
}

NumberKind NumbersOf(const MotifKey& k) {
    if (k.kind == K::Flag || k.kind == K::Choice || IsWordKey(k))
        return NumberKind::None;
    if (k.kind == K::Scale)
        return NumberKind::Decimals;
    return NumberKind::Integers;
}

std::vector<MotifKey> BuildKeys() {
    const char* si = "Select Info";
    std::vector<MotifKey> keys = {
        KDR_T("Info", "name", edInfoName),
        KDR_T("Info", "author", edInfoAuthor),

        KDR_T("Files", "spr", edFilesSpr),
        KDR_T("Files", "snd", edFilesSnd),
        KDR_T("Files", "logo.storyboard", edFilesLogo),
        KDR_T("Files", "intro.storyboard", edFilesIntro),
        KDR_T("Files", "select", edFilesSelect),
        KDR_T("Files", "fight", edFilesFight),
        KDR_FONT("font1", edFilesFont1),
        KDR_FONT("font2", edFilesFont2),
        KDR_FONT("font3", edFilesFont3),
        KDR_FONT("font4", edFilesFont4),
        KDR_FONT("font5", edFilesFont5),
        KDR_FONT("font6", edFilesFont6),
        KDR_FONT("font7", edFilesFont7),
        KDR_FONT("font8", edFilesFont8),
        KDR_FONT("font9", edFilesFont9),

        KDR_T("Music", "title.bgm", edMusicTitle),
        KDR_F("Music", "title.bgm.loop", ckMusicTitleLoop),
        KDR_T("Music", "select.bgm", edMusicSelect),
        KDR_F("Music", "select.bgm.loop", ckMusicSelectLoop),
        KDR_T("Music", "vs.bgm", edMusicVersus),
        KDR_F("Music", "vs.bgm.loop", ckMusicVersusLoop),

        KDR_T("Title Info", "menu.pos", edTitleMenuPos),
        KDR_T("Title Info", "menu.item.font", edTitleMenuFont),
        KDR_T("Title Info", "menu.item.active.font", edTitleMenuAct),
        KDR_T("Title Info", "menu.item.spacing", edTitleMenuSpacing),
        KDR_T("Title Info", "menu.itemname.arcade", edTitleArcade),
        KDR_T("Title Info", "menu.itemname.versus", edTitleVersus),
        KDR_T("Title Info", "menu.itemname.teamarcade", edTitleTeamArcade),
        KDR_T("Title Info", "menu.itemname.teamversus", edTitleTeamVersus),
        KDR_T("Title Info", "menu.itemname.teamcoop", edTitleTeamCoop),
        KDR_T("Title Info", "menu.itemname.training", edTitleTraining),
        KDR_T("Title Info", "menu.itemname.watch", edTitleWatch),
        KDR_T("Title Info", "menu.itemname.options", edTitleOptions),
        KDR_T("Title Info", "menu.itemname.exit", edTitleExit),
        KDR_T("Title Info", "menu.window.margins.y", edTitleMenuMarg),
        KDR_T("Title Info", "menu.window.visibleitems", edTitleMenuVisible),
        KDR_F("Title Info", "menu.boxcursor.visible", ckTitleBoxCurVis),
        KDR_T("Title Info", "menu.boxcursor.coords", edTitleBoxCurCoords),
        KDR_T("Title Info", "cursor.move.snd", edTitleCursorMsnd),
        KDR_T("Title Info", "cursor.done.snd", edTitleCursorDsnd),
        KDR_T("Title Info", "cancel.snd", edTitleCancelSnd),

        KDR_COPY("rows", edSelectRows, edPrevIconRows),
        KDR_COPY("columns", edSelectCols, edPrevIconCols),
        KDR_F(si, "wrapping", ckSelectWrapping),
        KDR_PAIR(si, "pos", edSelectPos, edPrevIconPosX, edPrevIconPosY),
        KDR_F(si, "showemptyboxes", ckSelectShowEmp),
        KDR_F(si, "moveoveremptyboxes", ckSelectMoveOver),
        KDR_PAIR(si, "cell.size", edCellSize, edPrevIconSizeX, edPrevIconSizeY),
        KDR_COPY("cell.spacing", edCellSpacing, edPrevIconEsp),
        KDR_T(si, "cell.bg.spr", edCellBgSpr),
        KDR_T(si, "cell.random.spr", edCellRandomSpr),
        KDR_T(si, "cell.random.switchtime", edCellRandomSwTime),

        KDR_T(si, "p1.cursor.startcell", edP1CurStartCell),
        KDR_T(si, "p1.cursor.active.spr", P1CurActiveSpr),
        KDR_T(si, "p1.cursor.done.spr", edP1CurDoneSpr),
        KDR_T(si, "p1.cursor.move.snd", edP1CurMoveSnd),
        KDR_T(si, "p1.cursor.done.snd", edP1CurDoneSnd),
        KDR_T(si, "p1.random.move.snd", edP1RandMoveSnd),
        KDR_T(si, "p2.cursor.startcell", edP2CurStartCell),
        KDR_T(si, "p2.cursor.active.spr", P2CurActiveSpr),
        KDR_T(si, "p2.cursor.done.spr", edP2CurDoneSpr),
        MotifKey{si, "p2.cursor.blink", K::Choice, "cbP2CurBlink"},
        KDR_T(si, "p2.cursor.move.snd", edP2CurMoveSnd),
        KDR_T(si, "p2.cursor.done.snd", edP2CurDoneSnd),
        KDR_T(si, "p2.random.move.snd", edP2RandMoveSnd),

        KDR_F(si, "random.move.snd.cancel", ckSelectMoveCancel),
        KDR_T(si, "stage.move.snd", edStageMoveSnd),
        KDR_T(si, "stage.done.snd", edStageDoneSnd),
        KDR_T(si, "cancel.snd", edSelectCancelSnd),
        KDR_T(si, "portrait.offset", edSelectPortOffset),
        KDR_SCALE(si, "portrait.scale", edSelectPortScale, edPrevCellScaleX, edPrevCellScaleY),
        KDR_PAIR(si, "title.offset", edSelectTitleOffset, edPrevTitlePosX, edPrevTitlePosY),
        KDR_T(si, "title.font", edSelectTitleFont),
        KDR_PAIR(si, "p1.face.offset", edP1FaceOffset, edPrevP1PosX, edPrevP1PosY),
        KDR_SCALE(si, "p1.face.scale", edP1FaceScale, edPrevP1ScaleX, edPrevP1ScaleY),
        KDR_T(si, "p1.face.facing", edP1FaceFacing),
        KDR_PAIR(si, "p2.face.offset", edP2FaceOffset, edPrevP2PosX, edPrevP2PosY),
        KDR_SCALE(si, "p2.face.scale", edP2FaceScale, edPrevP2ScaleX, edPrevP2ScaleY),
        KDR_T(si, "p2.face.facing", edP2FaceFacing),
        KDR_PAIR(si, "p1.name.offset", edP1NameOffset, edPrevP1NamePosX, edPrevP1NamePosY),
        KDR_T(si, "p1.name.font", edP1NameFont),
        KDR_PAIR(si, "p2.name.offset", edP2NameOffset, edPrevP2NamePosX, edPrevP2NamePosY),
        KDR_T(si, "p2.name.font", edP2NameFont),
        KDR_T(si, "stage.pos", edStagePos),
        KDR_T(si, "stage.active.font", edStageActFont),
        KDR_T(si, "stage.active2.font", edStageAct2Font),
        KDR_T(si, "stage.done.font", edStageDoneFont),
        KDR_F(si, "teammenu.move.wrapping", ckSelectTeamWrap),

        KDR_T(si, "p1.teammenu.pos", edP1TeamPos),
        KDR_T(si, "p1.teammenu.bg.spr", edP1TeamBgSpr),
        KDR_T(si, "p1.teammenu.selftitle.font", edP1TeamSelfFont),
        KDR_T(si, "p1.teammenu.selftitle.text", edP1TeamSelfText),
        KDR_T(si, "p1.teammenu.enemytitle.font", edP1TeamEnemyFont),
        KDR_T(si, "p1.teammenu.enemytitle.text", edP1TeamEnemyText),
        KDR_T(si, "p1.teammenu.move.snd", edP1TeamMoveSnd),
        KDR_T(si, "p1.teammenu.value.snd", edP1TeamValueSnd),
        KDR_T(si, "p1.teammenu.done.snd", edP1TeamDoneSnd),
        KDR_T(si, "p1.teammenu.item.offset", edP1TeamOffset),
        KDR_T(si, "p1.teammenu.item.spacing", edP1TeamSpacing),
        KDR_T(si, "p1.teammenu.item.font", edP1TeamFont),
        KDR_T(si, "p1.teammenu.item.active.font", edP1TeamActiveFont),
        KDR_T(si, "p1.teammenu.item.active2.font", edP1TeamActive2Font),
        KDR_T(si, "p1.teammenu.item.cursor.offset", edP1TeamCursorOffset),
        KDR_T(si, "p1.teammenu.item.cursor.anim", edP1CursorAnim),
        KDR_T(si, "p1.teammenu.value.icon.offset", edP1TeamValIconOffset),
        KDR_T(si, "p1.teammenu.value.icon.spr", edP1TeamValIconSpr),
        KDR_T(si, "p1.teammenu.value.empty.icon.offset", edP1TeamValEmptyOffset),
        KDR_T(si, "p1.teammenu.value.empty.icon.spr", edP1TeamValEmptySpr),
        KDR_T(si, "p1.teammenu.value.spacing", edP1TeamValueSpacing),
        KDR_T(si, "p2.teammenu.pos", edP2TeamPos),
        KDR_T(si, "p2.teammenu.bg.spr", edP2TeamBgSpr),
        KDR_T(si, "p2.teammenu.selftitle.font", edP2TeamSelfFont),
        KDR_T(si, "p2.teammenu.selftitle.text", edP2TeamSelfText),
        KDR_T(si, "p2.teammenu.enemytitle.font", edP2TeamEnemyFont),
        KDR_T(si, "p2.teammenu.enemytitle.text", edP2TeamEnemyText),
        KDR_T(si, "p2.teammenu.move.snd", edP2TeamMoveSnd),
        KDR_T(si, "p2.teammenu.value.snd", edP2TeamValueSnd),
        KDR_T(si, "p2.teammenu.done.snd", edP2TeamDoneSnd),
        KDR_T(si, "p2.teammenu.item.offset", edP2TeamOffset),
        KDR_T(si, "p2.teammenu.item.spacing", edP2TeamSpacing),
        KDR_T(si, "p2.teammenu.item.font", edP2TeamFont),
        KDR_T(si, "p2.teammenu.item.active.font", edP2TeamActiveFont),
        KDR_T(si, "p2.teammenu.item.active2.font", edP2TeamActive2Font),
        KDR_T(si, "p2.teammenu.item.cursor.offset", edP2TeamCursorOffset),
        KDR_T(si, "p2.teammenu.item.cursor.anim", edP2CursorAnim),
        KDR_T(si, "p2.teammenu.value.icon.offset", edP2TeamValIconOffset),
        KDR_T(si, "p2.teammenu.value.icon.spr", edP2TeamValIconSpr),
        KDR_T(si, "p2.teammenu.value.empty.icon.offset", edP2TeamValEmptyOffset),
        KDR_T(si, "p2.teammenu.value.empty.icon.spr", edP2TeamValEmptySpr),
        KDR_T(si, "p2.teammenu.value.spacing", edP2TeamValueSpacing),

        KDR_T("VS Screen", "time", edVersusTime),
        KDR_PAIR("VS Screen", "p1.pos", edVersusP1Pos, edPrevVsP1PosX, edPrevVsP1PosY),
        KDR_T("VS Screen", "p1.facing", edVersusP1Facing),
        KDR_SCALE("VS Screen", "p1.scale", edVersusP1Scale, edPrevVsP1ScaleX, edPrevVsP1ScaleY),
        KDR_PAIR("VS Screen", "p2.pos", edVersusP2Pos, edPrevVsP2PosX, edPrevVsP2PosY),
        KDR_T("VS Screen", "p2.facing", edVersusP2Facing),
        KDR_SCALE("VS Screen", "p2.scale", edVersusP2Scale, edPrevVsP2ScaleX, edPrevVsP2ScaleY),
        KDR_PAIR("VS Screen", "p1.name.pos", edVersusP1NamePos, edPrevVsP1NameX, edPrevVsP1NameY),
        KDR_T("VS Screen", "p1.name.font", edVersusP1NameFont),
        KDR_PAIR("VS Screen", "p2.name.pos", edVersusP2NamePos, edPrevVsP2NameX, edPrevVsP2NameY),
        KDR_T("VS Screen", "p2.name.font", edVersusP2NameFont),

        KDR_F("Demo Mode", "enabled", ckDemoMode),
        KDR_F("Demo Mode", "select.enabled", ckDisplaySelect),
        KDR_F("Demo Mode", "vsscreen.enabled", ckDisplayVersus),
        KDR_T("Demo Mode", "title.waittime", edWaitTime),
        KDR_T("Demo Mode", "fight.endtime", edEndTime),
        KDR_F("Demo Mode", "fight.playbgm", ckPlayBgMusic),
        KDR_F("Demo Mode", "fight.bars.display", ckDisplayBars),
        KDR_T("Demo Mode", "intro.waitcycles", edWaitCycles),
        KDR_F("Demo Mode", "debuginfo", ckDebugInfo),

        KDR_F("Continue Screen", "enabled", ckContinue),

        KDR_F("Game Over Screen", "enabled", ckGameOver),
        KDR_T("Game Over Screen", "storyboard", edOverStoryboard),

        KDR_F("Win Screen", "enabled", ckWinScreen),
        KDR_T("Win Screen", "wintext.text", edWinText),
        KDR_T("Win Screen", "wintext.font", edWinFont),
        KDR_T("Win Screen", "wintext.offset", edWinOffset),
        KDR_T("Win Screen", "wintext.displaytime", edWinDisplayTime),
        KDR_T("Win Screen", "wintext.layerno", edWinLayerno),
        KDR_T("Win Screen", "fadein.time", edWinFadeinTime),
        KDR_T("Win Screen", "pose.time", edWinPoseTime),
        KDR_T("Win Screen", "fadeout.time", edWinFadeoutTime),

        KDR_F("Default Ending", "enabled", ckEnding),
        KDR_T("Default Ending", "storyboard", edEndStoryboard),

        KDR_F("End Credits", "enabled", ckCredits),
        KDR_T("End Credits", "storyboard", edCreditsStoryboard),

        KDR_T("Option Info", "cursor.move.snd", edOptCurMoveSnd),
        KDR_T("Option Info", "cursor.done.snd", edOptCurDoneSnd),
        KDR_T("Option Info", "cancel.snd", edOptCancelSnd),
    };
    for (MotifKey& key : keys) {
        if (std::string_view(key.section) == "VS Screen" && key.kind == K::Scale)
            key.defaultOneOne = true;
        key.numbers = NumbersOf(key);
    }
    return keys;
}

#undef KDR_T
#undef KDR_FONT
#undef KDR_F
#undef KDR_COPY
#undef KDR_PAIR
#undef KDR_SCALE

// The keys of the sections whose reading order is not the writing order, in reading order.
// Player 1's select keys come first, then player 2's, each in the same order.
std::vector<std::string> PlayerSelectKeys(const std::string& p) {
    std::vector<std::string> keys = {p + ".cursor.startcell", p + ".cursor.active.spr",
                                     p + ".cursor.done.spr", p + ".cursor.move.snd",
                                     p + ".cursor.done.snd"};
    if (p == "p2")
        keys.push_back("p2.cursor.blink");
    for (const char* k : {".random.move.snd", ".face.offset", ".face.scale", ".face.facing",
                          ".name.offset", ".name.font"}) {
        keys.push_back(p + k);
    }
    for (const MotifKey& key : MotifKeys()) {
        const std::string name = key.key;
        if (name.rfind(p + ".teammenu.", 0) == 0)
            keys.push_back(name);
    }
    return keys;
}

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
    for (const char* p : {"p1", "p2"}) {
        for (std::string& k : PlayerSelectKeys(p))
            select.push_back(std::move(k));
    }
    std::vector<std::string> title;
    for (const MotifKey& key : MotifKeys()) {
        const std::string_view name = key.key;
        if (std::string_view(key.section) != "Title Info" || name == "cursor.move.snd" ||
            name == "cursor.done.snd" || name == "cancel.snd") {
            continue;
        }
        title.emplace_back(name);
        if (name == "menu.itemname.exit") {
            title.insert(title.end(), {"cursor.move.snd", "cursor.done.snd", "cancel.snd"});
        }
    }
    std::vector<std::string> versus = {"time"};
    for (const char* p : {"p1", "p2"}) {
        for (const char* k : {".pos", ".facing", ".scale", ".name.pos", ".name.font"})
            versus.push_back(std::string(p) + k);
    }
    const std::vector<std::string> win = {
        "enabled",         "wintext.text", "wintext.font", "wintext.displaytime", "wintext.offset",
        "wintext.layerno", "fadein.time",  "pose.time",    "fadeout.time"};
    return {
        {"Title Info", title}, {"Select Info", select}, {"VS Screen", versus}, {"Win Screen", win}};
}

std::vector<std::size_t> BuildReadOrder() {
    const std::vector<MotifKey>& keys = MotifKeys();
    const auto reordered = ReorderedSections();
    std::vector<std::size_t> order;
    std::string section;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (section == keys[i].section)
            continue;
        section = keys[i].section;
        const auto special = reordered.find(section);
        if (special == reordered.end()) {
            for (std::size_t j = i; j < keys.size() && section == keys[j].section; ++j)
                order.push_back(j);
            continue;
        }
        for (const std::string& name : special->second) {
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

std::string ToText(double value, std::chars_format format, int precision) {
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return std::string(buffer, result.ptr);
}

// The raw value a key reads as. A scale the file lacks reads as "1,1", the engine's own
// scale, so a screenpack without one opens and its preview has numbers; the versus scales read
// an empty value so too. A p2.cursor.blink the file lacks reads "0".
std::optional<std::string> RawOf(const MotifKey& key, std::optional<std::string> found) {
    if (!found && key.kind == K::Choice)
        return std::string("0");
    if (key.kind == K::Scale && (!found || (key.defaultOneOne && found->empty())))
        return std::string("1,1");
    return found;
}

// The p2.cursor.blink index of a value: 0 or 1, else -1; throws when it is no whole number.
int BlinkIndex(const std::string& value) {
    const int index = StrToInt(value);
    return index == 0 || index == 1 ? index : -1;
}

void ReadKey(const IniDocument& doc, const MotifKey& key, MotifModel& model, AppState& state,
             bool autoScale) {
    const std::optional<std::string> found = RawOf(key, doc.Find(key.section, key.key));
    const std::string raw = found.value_or("");
    const std::string name = key.RawName();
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

    const std::string value = DefValue(raw);
    switch (key.kind) {
        case K::Flag:
            model.*key.flag = value == "1";
            return;
        case K::Choice:
            model.cbP2CurBlink = BlinkIndex(value);
            return;
        case K::Text:
        case K::Font:
            model.*key.text = value;
            return;
        case K::Copy:
            model.*key.text = value;
            model.*key.previewX = value;
            return;
        case K::Pair: {
            model.*key.text = value;
            auto [x, y] = SplitPair(value);
            model.*key.previewX = x;
            if (autoScale && key.previewX == &M::edPrevIconSizeX)
                AutoCellScale(model, &M::edPrevIconSizeX);
            model.*key.previewY = y;
            if (autoScale && key.previewY == &M::edPrevIconSizeY)
                AutoCellScale(model, &M::edPrevIconSizeY);
            return;
        }
        case K::Scale: {
            model.*key.text = value;
            auto [x, y] = SplitPair(value);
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
    const std::optional<std::string> raw = RawOf(key, line);
    const std::string value = DefValue(raw.value_or(""));
    switch (key.kind) {
        case K::Flag:
            return model.*key.flag == (value == "1");
        case K::Choice:
            return TryStrToInt(value) && model.cbP2CurBlink == BlinkIndex(value);
        default:
            return model.*key.text == value;
    }
}

}  // namespace

const std::vector<MotifKey>& MotifKeys() {
    static const std::vector<MotifKey> keys = BuildKeys();
    return keys;
}

const std::vector<std::size_t>& MotifReadOrder() {
    static const std::vector<std::size_t> order = BuildReadOrder();
    return order;
}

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
    if (m.find_first_of("\\/") == std::string::npos)
        m.clear();
    return m;
}

std::string SystemDefInMessage(const AppState& state) {
    return FileInMessage(state.MugenPath, SystemDefPath(state));
}

std::pair<std::string, std::string> SplitPair(std::string_view value) {
    const auto comma = value.find(',');
    if (comma == std::string_view::npos)
        return {std::string(), DefTrim(value)};
    return {std::string(value.substr(0, comma)), DefTrim(value.substr(comma + 1))};
}

std::string ScaleToPercent(const std::string& scale) {
    const double value = TryStrToFloat(DefTrim(scale)).value_or(NAN);
    if (std::isnan(value))
        throw Error("'" + QuotedValue(scale) + "' is not a valid floating point value");
    // nearbyint rounds in the default mode, to nearest with halfway cases to even.
    const double percent = std::nearbyint(value * 100);
    return percent == 0 ? "0" : ToText(percent, std::chars_format::fixed, 0);
}

std::string PercentToScale(const std::string& percent) {
    const double value = StrToFloat(percent) * 0.01;
    if (value == 0)
        return "0";
    // Fifteen significant digits, then the trailing zeros dropped.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(14 - magnitude, 0, 400);
    std::string text = ToText(value, std::chars_format::fixed, decimals);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

void ReadSystemDefKeys(const IniDocument& doc, MotifModel& model, AppState& state, bool autoScale) {
    const std::vector<MotifKey>& keys = MotifKeys();
    for (std::size_t i : MotifReadOrder()) {
        try {
            ReadKey(doc, keys[i], model, state, autoScale);
        } catch (const Error& e) {
            throw KeyError(SystemDefInMessage(state), keys[i].section, keys[i].key, e.what());
        }
    }
}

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
                value = std::to_string(model.cbP2CurBlink);
                break;
            case K::Font:
                if ((model.*key.text).empty())
                    continue;
                value = model.*key.text;
                break;
            default:
                value = model.*key.text;
                break;
        }
        doc.WriteValue(key.section, key.key, value);
    }
}

namespace {

// The sections the 171 keys lie in, each once: a read of system.def takes in only these.
const std::vector<std::string_view>& MotifSections() {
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

void ReadSystemDef(AppState& state, bool autoScale, MotifModel& motif) {
    state.MotifFolder = MotifFolderOf(DefValue(state.MotifPath));
    const IniDocument doc = IniFile(SystemDefPath(state)).LoadSections(MotifSections());
    ReadSystemDefKeys(doc, motif, state, autoScale);
}

void WriteSystemDef(const AppState& state, const MotifModel& motif) {
    // No motif named, no motif file: the path would be the engine folder itself.
    if (DefValue(state.MotifPath).empty())
        return;
    const std::string path = SystemDefPath(state);
    try {
        EngineFileWriter file(state, path);
        WriteSystemDefKeys(file.Document(), motif);
        file.Commit();
    } catch (const Error& e) {
        throw FileError(state.MugenPath, path, e);
    }
}

}  // namespace kdr

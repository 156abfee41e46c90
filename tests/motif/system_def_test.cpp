/*
 * Checks how a motif's system.def is read into a MotifModel and written back, on real files in a
 * temporary engine folder. The tests build a Workspace, call ReadSystemDef, edit fields and call
 * WriteSystemDef, then compare the file with the expected text or values. ReadSystemDef also fills
 * state shared with the roster, such as PackName and SelectFile, so a read has to come before a
 * save. Other tests pin down reads that stop midway, missing files and keys, and the small
 * conversions between scale pairs and preview percents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/workspace.h"
#include "deffile/ini_document.h"
#include "motif/system_def.h"
#include "platform/error.h"
#include "platform/shown_path.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

using test::Entries;
using test::ErrorOf;

// Binary mode keeps the stored line ends. A fixture that cannot be opened gives an empty string,
// so it shows up as failed comparisons and not as an error here.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(KDR_MOTIF_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A workspace on an engine folder in `dir` whose motif is `motif`.
Workspace EngineWorkspace(const test::TempFolder& dir, const std::string& motif) {
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ws.state.MotifPath = motif;
    return ws;
}

// Sorting the order and comparing each entry with its index proves that it is a permutation: a
// sorted 0,1,1,3 would fail at index 2, where a 1 stands in place of the 2.
TEST(SystemDef, KeyTablesHold171KeysReadInTheirOwnOrder) {
    EXPECT_EQ(MotifKeys().size(), 171u);
    std::vector<std::size_t> order = MotifReadOrder();
    ASSERT_EQ(order.size(), 171u);
    std::sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], i) << "read twice or never: " << MotifKeys()[i].RawName();
}

// The result is the folder directly after the first one, with its separator:
// data/packs/kfm/system.def gives packs/, not kfm/. A path that mixes the two separators gives an
// empty folder, as does a motif directly in data.
TEST(SystemDef, MotifFolderOfTheMotifPath) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"data/system.def", ""},
        {"data/kfm/system.def", "kfm/"},
        {"data\\kfm\\system.def", "kfm\\"},
        {"data/packs/kfm/system.def", "packs/"},
        {"data\\kfm/system.def", ""},
        {"system.def", ""},
    };
    for (const auto& [motif, folder] : cases)
        EXPECT_EQ(MotifFolderOf(motif), folder) << motif;
}

// The sample pack with quotes, a quoted value followed by a comment, other-case section and
// keys, odd spacing, a flag of 2 and of "yes", a blink of 2, an empty and a missing font, and
// neither the versus p1.scale nor the demo debuginfo key.
TEST(SystemDef, ReadThenWrite_GivesBackWhatTheRulesPredict) {
    test::TempFolder dir;
    dir.Write("data/system.def", Fixture("system_in.def"));
    Workspace ws = EngineWorkspace(dir, "data/system.def");
    ws.view.AutoScale = false;
    ReadSystemDef(ws.state, ws.view.AutoScale, ws.motif);
    const MotifModel& m = ws.motif;

    EXPECT_EQ(m.infoName, "Harborlight");
    EXPECT_EQ(ws.state.PackName, "Harborlight");
    // SelectFile keeps the value as it stands in the file, padding and comment included, while
    // filesSpr below is cut down to the bare name. The uncut text of spr is still found in Raw
    // under section/key.
    EXPECT_EQ(ws.state.SelectFile, "select.def             ;character and stage list");
    EXPECT_EQ(m.filesSpr, "system.sff");
    EXPECT_EQ(m.Raw.at("Files/spr"), "system.sff                ;title, select and versus sprites");
    EXPECT_EQ(m.titleMenuItemNameArcade, "ARCADE");
    EXPECT_EQ(m.titleMenuItemNameVersus, "VS MODE");
    EXPECT_FALSE(m.musicTitleBgmLoop);  // 2
    EXPECT_FALSE(m.selectWrapping);     // yes
    EXPECT_TRUE(m.musicSelectBgmLoop);
    // This flag is kept as a number: the fixture's 2 reads as -1, unlike the bool flags above,
    // where a 2 reads as false.
    EXPECT_EQ(m.selectP2CursorBlink, -1);
    EXPECT_EQ(m.selectP2CursorStartCell, "0,4");
    // The pair is split at its comma for the preview fields, so the space before the comma stays
    // with X: "90 ,170" gives "90 " and "170".
    EXPECT_EQ(m.selectPos, "90 ,170");
    EXPECT_EQ(m.previewPosX, "90 ");
    EXPECT_EQ(m.previewPosY, "170");
    EXPECT_EQ(m.filesFont4, "");
    // The key is not in the fixture, so the field, Raw and the preview percents all hold the
    // default. An entry in Raw therefore does not prove that the file has the key.
    EXPECT_EQ(m.vsP1Scale, "1,1");
    EXPECT_EQ(m.Raw.at("VS Screen/p1.scale"), "1,1");
    EXPECT_EQ(m.previewVsP1ScaleX, "100");
    EXPECT_EQ(m.previewVsP1ScaleY, "100");
    EXPECT_EQ(m.previewP2NameOffsetX, "10");
    EXPECT_EQ(m.previewP2NameOffsetY, "162");

    // A save without edits leaves every byte, and does not write the file.
    const auto stamp = test::PastStamp(std::chrono::hours(1));
    // Setting the time an hour back exposes a rewrite with identical bytes, which comparing the
    // contents alone would miss.
    std::filesystem::last_write_time(dir.Path("data/system.def"), stamp);
    WriteSystemDef(ws.state, ws.motif);
    EXPECT_EQ(dir.Read("data/system.def"), test::Crlf(Fixture("system_in.def")));
    EXPECT_EQ(std::filesystem::last_write_time(dir.Path("data/system.def")), stamp);

    // Edits change their lines alone: the key's spelling, the comment and the quotes of a
    // quoted text stay; a flag read from "2" becomes "1"; a missing key is added to its
    // section only when its field no longer holds what a missing key reads as.
    ws.motif.infoName = "Harbor Light";
    ws.motif.filesSpr = "other.sff";
    ws.motif.musicTitleBgmLoop = true;
    ws.motif.titleMenuItemNameVersus = "VERSUS";
    // This key is missing from the file and its field now differs from the "1,1" it was read as,
    // so the save has to add it. The demo debuginfo key is missing too, but its field is left
    // alone.
    ws.motif.vsP1Scale = "1.2,1.2";
    WriteSystemDef(ws.state, ws.motif);
    EXPECT_EQ(dir.Read("data/system.def"), test::Crlf(Fixture("system_out.def")));
}

TEST(SystemDef, WriteTakesTheEditedFieldsAndAddsAMissingFile) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    Workspace ws = EngineWorkspace(dir, "data/system.def");
    ReadSystemDef(ws.state, ws.view.AutoScale, ws.motif);
    ws.motif.filesSpr = "other.sff";
    // Emptying this field does not clear the key: after the save the file still names a font.
    ws.motif.filesFont4 = "";
    ws.motif.demoEnabled = false;
    ws.motif.selectP2CursorBlink = 0;
    WriteSystemDef(ws.state, ws.motif);
    const IniDocument doc = IniDocument::Parse(dir.Read("data/system.def"));
    // The comment outlives the edit but follows the new value directly, without padding.
    EXPECT_EQ(doc.ReadText("Files", "spr", ""), "other.sff;title, select and versus sprites");
    EXPECT_EQ(doc.ReadText("Files", "font4", ""), "font/hl-title.fnt");
    EXPECT_EQ(doc.ReadText("Demo Mode", "enabled", ""), "0");
    EXPECT_EQ(doc.ReadText("Select Info", "p2.cursor.blink", ""),
              "0;blink when both cursors share a cell");
    // The select file of the roster stays the one read until the next read.
    ws.motif.filesSelect = "other.def";
    EXPECT_EQ(ws.state.SelectFile, "select.def             ;character and stage list");
}

TEST(SystemDef, WriteRefused_LeavesTheFileAsItWas) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    Workspace ws = EngineWorkspace(dir, "data/system.def");
    ReadSystemDef(ws.state, ws.view.AutoScale, ws.motif);
    ws.motif.infoName = "Renamed";
    const std::string before = dir.Read("data/system.def");
    // The file loses its write permission only after it was read. The changed infoName matters as
    // well: a save without edits does not write the file, so it would have nothing to be refused.
    std::filesystem::permissions(dir.Path("data/system.def"), std::filesystem::perms::owner_read);
    EXPECT_EQ(ErrorOf([&] { WriteSystemDef(ws.state, ws.motif); }),
              ShownPath("data/system.def") + ": Unable to write to " +
                  ShownPath(dir.Path() + "data/system.def") + ": Permission denied");
    EXPECT_EQ(dir.Read("data/system.def"), before);
}

TEST(SystemDef, NoMotifNamed_WritesNothing) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    Workspace ws = EngineWorkspace(dir, "data/system.def");
    ReadSystemDef(ws.state, ws.view.AutoScale, ws.motif);
    // With nothing in front of the semicolon the value names no file. The save then returns
    // without an error and leaves no .kdr-tmp file in the engine folder.
    ws.state.MotifPath = " ; only a comment";
    EXPECT_NO_THROW(WriteSystemDef(ws.state, ws.motif));
    EXPECT_FALSE(dir.Exists(".kdr-tmp"));
}

// Fields the stopped read did not reach keep what they held; the reading order decides which.
TEST(SystemDef, StoppedRead_KeepsTheFieldsAfterTheKey) {
    // The two member pointers name the fields to look at after the stop, so one loop serves all
    // cases. The line text may hold several lines of the file.
    struct Case {
        std::string line, message;
        MotifText readBefore, notReached;
    };
    // In the first case "1" has no comma, so SplitPair puts it all in the second half and the
    // error quotes an empty first half. In the second the field takes its text before the numbers
    // are checked, so it changes although its own conversion fails. The third needs valid scales,
    // or the read would stop before it came to the blink.
    const std::vector<Case> cases = {
        // stage.pos is read before portrait.scale, p1.cursor.startcell after it.
        {"portrait.scale = 1", "portrait.scale: '' is not a valid floating point value",
         &MotifModel::selectStagePos, &MotifModel::selectP1CursorStartCell},
        {"portrait.scale = 1,x ;c", "portrait.scale: 'x' is not a valid floating point value",
         &MotifModel::selectPortraitScale, &MotifModel::selectTitleOffset},
        // p2.cursor.move.snd is read before the blink, p2.random.move.snd after it.
        {"portrait.scale = 1,1\np1.face.scale = 1,1\np2.cursor.blink = y",
         "p2.cursor.blink: 'y' is not a valid integer value", &MotifModel::selectP2CursorMoveSnd,
         &MotifModel::selectP2RandomMoveSnd},
    };
    for (const Case& c : cases) {
        test::TempFolder dir;
        dir.Write("system.def",
                  "[Select Info]\nstage.pos = new\np1.cursor.startcell = new\n"
                  "title.offset = new\np2.cursor.move.snd = new\n"
                  "p2.random.move.snd = new\n" +
                      c.line + "\n");
        Workspace ws = EngineWorkspace(dir, "system.def");
        // Marking the text fields first tells a field that was never reached from one that was
        // read as a missing key, which would be empty or a default.
        for (const MotifTextField& f : MotifTextFields())
            ws.motif.*f.field = "old";
        ws.motif.vsTime = "old";
        EXPECT_EQ(ErrorOf([&] {
                      ReadSystemDef(ws.state, ws.view.AutoScale, ws.motif);
                  }),
                  "system.def, [Select Info] " + c.message)
            << c.line;
        EXPECT_NE(ws.motif.*c.readBefore, "old") << c.line;
        EXPECT_EQ(ws.motif.*c.notReached, "old") << c.line;
        // A stop ends the whole read; it does not go on with later keys.
        EXPECT_EQ(ws.motif.vsTime, "old") << c.line;
    }
}

// A missing file, or one of a later release without some keys, reads through: every field
// takes what a missing key reads as (a scale the engine's "1,1"), and a save adds nothing.
TEST(SystemDef, MissingKeysAndFile_ReadThroughAndASaveAddsNothing) {
    test::TempFolder dir;
    Workspace ws = EngineWorkspace(dir, "data/system.def");
    // The old values and the true flags show that a read over a missing file resets fields and
    // does not merely leave them alone.
    ws.state.PackName = ws.motif.infoName = ws.motif.selectP1FaceOffset = "old";
    ws.motif.selectPortraitScale = ws.motif.previewPortraitScaleX = "old";
    ws.motif.continueEnabled = ws.motif.musicTitleBgmLoop = true;
    // ErrorOf returns "<no error>" when the call does not throw.
    EXPECT_EQ(ErrorOf([&] {
                  ReadSystemDef(ws.state, ws.view.AutoScale, ws.motif);
              }),
              "<no error>");
    EXPECT_EQ(ws.motif.infoName, "");
    EXPECT_EQ(ws.state.PackName, "");
    EXPECT_FALSE(ws.motif.musicTitleBgmLoop);
    EXPECT_EQ(ws.motif.selectP1FaceOffset, "");
    EXPECT_EQ(ws.motif.selectPortraitScale, "1,1");
    EXPECT_EQ(ws.motif.previewPortraitScaleX, "100");
    EXPECT_EQ(ws.motif.previewP2FaceScaleY, "100");
    EXPECT_FALSE(ws.motif.continueEnabled);
    EXPECT_EQ(ws.motif.selectP2CursorBlink, 0);
    EXPECT_EQ(ws.motif.vsP2Scale, "1,1");
    // No field differs from what a missing key reads as, so there is nothing to add and the file
    // is not created.
    WriteSystemDef(ws.state, ws.motif);
    EXPECT_FALSE(dir.Exists("data/system.def"));

    // A scale that is there must still be numbers.
    dir.Write("data/system.def", "[Select Info]\np1.face.scale = ;none\n");
    // The "1,1" default is for an absent key only. Here the key is present, its value is empty
    // once the comment is cut off, and an empty text is no number.
    EXPECT_EQ(ErrorOf([&] {
                  ReadSystemDef(ws.state, ws.view.AutoScale, ws.motif);
              }),
              ShownPath("data/system.def") +
                  ", [Select Info] p1.face.scale: '' is not a valid floating point value");
}

TEST(SystemDef, AutoScaleFollowsCellSizeUntilPortraitScaleIsRead) {
    const IniDocument doc = IniDocument::Parse(
        "[Select Info]\ncell.size = 23,16\nportrait.scale = 0.5, 0.75\n"
        "p1.face.scale = 1,1\np2.face.scale = 1,1\n");
    MotifModel m;
    AppState state;
    ReadSystemDefKeys(doc, m, state, true);
    // The file's own scale replaces the automatic one: 0.5 becomes 50, and 0.75 becomes 75 despite
    // the space before it.
    EXPECT_EQ(m.previewPortraitScaleX, "50");
    EXPECT_EQ(m.previewPortraitScaleY, "75");

    // A read that stops at portrait.scale leaves the automatic scale of the cell size.
    MotifModel stopped;
    EXPECT_THROW(ReadSystemDefKeys(
                     IniDocument::Parse("[Select Info]\ncell.size = 23,16\nportrait.scale = x\n"),
                     stopped, state, true),
                 Error);
    // cell.size is handled before portrait.scale, so 23,16 has already set 85 and 59 when the
    // error is thrown.
    EXPECT_EQ(stopped.previewPortraitScaleX, "85");
    EXPECT_EQ(stopped.previewPortraitScaleY, "59");
}

// The split is at the first comma: "1,2,3" gives "1" and "2,3". Only the second half is trimmed.
// Without a comma the whole value becomes the second half and the first is empty.
TEST(SystemDef, SplitPair) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"90,170", "90", "170"}, {"90 , 170 ", "90 ", "170"}, {"90", "", "90"}, {"", "", ""},
        {"1,2,3", "1", "2,3"},   {" ,5", " ", "5"},
    };
    for (const auto& [value, x, y] : cases) {
        EXPECT_EQ(SplitPair(value), std::make_pair(x, y)) << value;
    }
}

// The product is rounded to a whole number, halves going to the even one: 0.125 is 12.5 and gives
// 12, 0.135 is 13.5 and gives 14. A tiny negative scale gives "0" without a minus sign. Spaces
// around the number are accepted; spaces inside it and a decimal comma are not.
TEST(SystemDef, ScaleToPercent) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0.35", "35"},  {"1", "100"},     {"0.125", "12"}, {"0.135", "14"}, {"1.5", "150"},
        {" 0.5 ", "50"}, {"-0.25", "-25"}, {"-0.001", "0"}, {"2.", "200"},   {".75", "75"},
    };
    for (const auto& [scale, percent] : cases)
        EXPECT_EQ(ScaleToPercent(scale), percent) << scale;
    for (const std::string bad : {"", "0,5", "abc", "1 1"}) {
        EXPECT_EQ(ErrorOf([&] { ScaleToPercent(bad); }),
                  "'" + bad + "' is not a valid floating point value");
    }
}

// The result is plain decimal text without trailing zeros or an exponent, so 0.001 percent is
// written 0.00001.
TEST(SystemDef, PercentToScale) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"100", "1"},   {"35", "0.35"}, {"50", "0.5"},   {"133", "1.33"},      {"0", "0"},
        {"-100", "-1"}, {"1", "0.01"},  {"-7", "-0.07"}, {"0.001", "0.00001"}, {"61", "0.61"},
    };
    for (const auto& [percent, scale] : cases) {
        EXPECT_EQ(PercentToScale(percent), scale) << percent;
        // Only whole percents survive the way back, since ScaleToPercent rounds: 0.00001 would
        // come back as 0, not 0.001.
        if (percent.find('.') == std::string::npos) {
            EXPECT_EQ(ScaleToPercent(scale), percent) << percent;
        }
    }
    EXPECT_EQ(ErrorOf([] { PercentToScale(""); }), "'' is not a valid floating point value");
}

}  // namespace
}  // namespace kdr

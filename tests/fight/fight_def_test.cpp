/*
 * Tests how the fight screen's definition file is found, read into ws.fight and written back. The
 * state names the file and its folders, ReadFightDef fills the fields and WriteFightDef puts
 * changed ones into the file. Tests on disk work in a temporary engine folder, where comparing the
 * whole file shows an edit that reached another line. The field parsing and line rewriting are
 * also tested on an IniDocument in memory.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/workspace.h"
#include "fight/fight_def.h"
#include "fight/fight_sections.h"
#include "platform/error.h"
#include "platform/shown_path.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

namespace stdfs = std::filesystem;

// The given bits replace the old ones, so the owner loses the right to write too.
void MakeReadOnly(const std::string& path) {
    stdfs::permissions(
        path, stdfs::perms::owner_read | stdfs::perms::group_read | stdfs::perms::others_read);
}

// An engine folder whose motif lies in data/pack/, as the system.def reader leaves the state.
class FightDefTest : public ::testing::Test {
protected:
    FightDefTest() {
        ws.state.MugenPath = dir.Path();
        ws.state.StartPath = dir.Path();
        ws.state.MotifFolder = "pack/";
        // The name carries quotes, blanks and a comment on purpose: the path must come out as
        // plain fight.def.
        ws.state.FightFile = "\"fight.def\"   ;fight screen";
    }

    test::TempFolder dir;
    Workspace ws;
};

TEST_F(FightDefTest, FileInBothPlaces_EveryOperationUsesTheMotifFolder_ElseData) {
    const std::string pack = "[Files]\nsff = pack.sff\n[Lifebar]\np1.pos = 1,1\n";
    const std::string data = "[Files]\nsff = data.sff\n[Lifebar]\np1.pos = 2,2\n";
    for (const bool inPack : {true, false}) {
        SCOPED_TRACE(inPack ? "fight.def in data/pack/ and data/" : "fight.def in data/ only");
        // A folder of its own for each pass, or the second would still find the data/pack/ copy
        // the first one wrote.
        test::TempFolder engine;
        ws.state.MugenPath = engine.Path();
        engine.Write("data/fight.def", data);
        if (inPack)
            engine.Write("data/pack/fight.def", pack);
        const std::string used = inPack ? "data/pack/" : "data/";
        // The expected path mixes separators: the backslash follows data, and the slash is the one
        // MotifFolder brings along.
        const std::string folder = engine.Path() + (inPack ? "data\\pack/" : "data\\");

        EXPECT_EQ(FightFilePath(ws.state), folder + "fight.def");
        ReadFightDef(ws.state, ws.fight);
        EXPECT_EQ(ws.fight.sff, inPack ? "pack.sff" : "data.sff");

        EXPECT_EQ(ReadFightSection(ws.state, "Lifebar"),
                  (std::vector<FightSectionRow>{{"p1.pos", inPack ? "1,1" : "2,2"}}));

        ws.fight.sff = "new.sff";
        ws.fight.sectionValues = {{"Lifebar", "p1.pos", "9,9"}};
        WriteFightDef(ws.state, ws.fight);
        // The two kinds of edit leave different lines: a [Files] field is rewritten without blanks
        // around the equals sign, while a section value is replaced in place and keeps them.
        EXPECT_EQ(engine.Read(used + "fight.def"),
                  test::Crlf("[Files]\nsff=new.sff\n[Lifebar]\np1.pos = 9,9\n"));
        // The copy in the other folder must be neither changed nor created.
        if (inPack)
            EXPECT_EQ(engine.Read("data/fight.def"), test::Crlf(data));
        else
            EXPECT_FALSE(engine.Exists("data/pack/fight.def"));
    }
}

TEST_F(FightDefTest, Read_TakesValuesWithoutCommentsOrQuotes_MissingFileGivesEmptyFields) {
    // Section and key names match in any case, and a semicolon ends the value even with no blank
    // before it.
    const IniDocument doc = IniDocument::Parse(
        test::Crlf("[files]\nSFF = \"my fight.sff\" ; sprites\nsnd=a.snd;\n"
                   "FightFX.Air = fx.air\ncommon.snd =\nfont9 = font/nine.fnt ;last\n"
                   "[Lifebar]\nfont1 = not.fnt\n"));
    FightFiles files;
    // A leftover that the document has no font1 for under [Files]; the reader must clear it, and
    // must not take the font1 of [Lifebar] instead.
    files.fonts[0] = "left over";
    ReadFightFiles(doc, files);
    FightFiles expected;
    expected.sff = "my fight.sff";
    expected.snd = "a.snd";
    expected.fightfxAir = "fx.air";
    // Keys count from 1 and the array from 0, so font9 lands in fonts[8].
    expected.fonts[8] = "font/nine.fnt";
    EXPECT_EQ(files, expected);

    // The fields start out filled, so the comparison below shows that a missing file empties them
    // rather than leaving the previous values.
    ws.fight = expected;
    ReadFightDef(ws.state, ws.fight);
    EXPECT_EQ(ws.fight, FightFiles{});
    EXPECT_FALSE(dir.Exists("data/backup (fight.def).txt"));
}

// A line is rewritten only when its value is no longer the field's; a changed value keeps the
// line's comment and the quotes of a quoted text; a key the file lacks is added only with a
// value; an emptied font leaves its line alone.
TEST(WriteFightFiles, ChangedFieldsAlone_KeepTheirCommentsAndQuotes) {
    const std::string text = test::Crlf(
        "; fight screen\n[Files]\nsff = old.sff   ;sprites\nsnd = s.snd ; sounds\n"
        "fightfx.air = \"fight fx.air\"\nfont3 = font/three.fnt ;digits\n"
        "font4 = font/four.fnt\n\n[Round]\npos = 1,2\n");
    IniDocument doc = IniDocument::Parse(text);
    FightFiles files;
    ReadFightFiles(doc, files);
    // Nothing was edited since the read, so even the uneven blanks and the quoted value must come
    // back byte for byte.
    WriteFightFiles(doc, files);
    EXPECT_EQ(doc.Serialize(), text);

    // Each edit takes another path: sff is emptied but keeps its key and comment, fightfx.air
    // stays quoted, common.snd and font6 are new keys, the emptied font3 keeps its old line, and
    // font4 is replaced.
    files.sff = "";
    files.fightfxAir = "fx.air";
    files.commonSnd = "common.snd";
    files.fonts[2] = "";
    files.fonts[3] = "font/4.fnt";
    files.fonts[5] = "font/six.fnt";
    WriteFightFiles(doc, files);
    // New keys go after the last key of [Files], ahead of the blank line that parts it from
    // [Round].
    EXPECT_EQ(doc.Serialize(),
              test::Crlf("; fight screen\n[Files]\nsff=;sprites\nsnd = s.snd ; sounds\n"
                         "fightfx.air=\"fx.air\"\nfont3 = font/three.fnt ;digits\n"
                         "font4=font/4.fnt\ncommon.snd=common.snd\nfont6=font/six.fnt\n\n"
                         "[Round]\npos = 1,2\n"));
}

// The sample file read and saved unchanged keeps every byte (`sff = fight.sff ;sprites` as it
// stands) and is not written at all; one edit changes its line alone.
TEST_F(FightDefTest, SampleFile_ReadAndWrittenUnchanged_KeepsEveryByte) {
    dir.CopySampleEngine();
    ws.state.MotifFolder.clear();
    const std::string original = dir.Read("data/fight.def");
    ReadFightDef(ws.state, ws.fight);
    EXPECT_EQ(ws.fight.sff, "fight.sff");
    EXPECT_EQ(ws.fight.fonts[5], "font/hl-title.fnt");
    EXPECT_EQ(ws.fight.fonts[6], "");
    // An old time stamp tells a skipped write from one that put the same bytes back, which the
    // text alone could not.
    const auto stamp = test::PastStamp(std::chrono::hours(1));
    stdfs::last_write_time(dir.Path("data/fight.def"), stamp);
    WriteFightDef(ws.state, ws.fight);
    EXPECT_EQ(dir.Read("data/fight.def"), original);
    EXPECT_EQ(stdfs::last_write_time(dir.Path("data/fight.def")), stamp);

    ws.fight.sff = "other.sff";
    WriteFightDef(ws.state, ws.fight);
    std::string expected = original;
    const std::string line = "sff = fight.sff                 ;life bars, power bars and faces";
    // Without a match the replace below would get npos and throw std::out_of_range, so the test
    // stops here with a clear failure.
    ASSERT_NE(expected.find(line), std::string::npos);
    expected.replace(expected.find(line), line.size(),
                     "sff=other.sff;life bars, power bars and faces");
    EXPECT_EQ(dir.Read("data/fight.def"), expected);
}

TEST_F(FightDefTest, ReadOnlyFile_WriteFailsWithTheMessageAndKeepsTheFile) {
    dir.Write("data/pack/fight.def", "[Files]\nsff = a.sff\n[Time]\npos = 1,1\n");
    MakeReadOnly(dir.Path("data/pack/fight.def"));
    // The message names the file twice: first relative to the engine folder, then in full inside
    // the writer's own error.
    const std::string message = ShownPath("data/pack/fight.def") + ": Unable to write to " +
                                ShownPath(dir.Path() + "data/pack/fight.def") + ": Permission denied";
    // The value has to differ from the file's a.sff, since an unchanged text is not written and
    // would raise no error.
    ws.fight.sff = "b.sff";
    try {
        WriteFightDef(ws.state, ws.fight);
        ADD_FAILURE() << "the writer took a read-only file";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
    EXPECT_EQ(dir.Read("data/pack/fight.def"),
              test::Crlf("[Files]\nsff = a.sff\n[Time]\npos = 1,1\n"));
}

TEST_F(FightDefTest, NoFightFileNamed_WriterWritesNothing) {
    // Once the comment is cut off no name is left, so there is no file to write even though a
    // field holds a value.
    ws.state.FightFile = " ; none";
    ws.fight.sff = "typed.sff";
    WriteFightDef(ws.state, ws.fight);
    // The whole engine folder is looked at, so a data/ folder made along the way would fail the
    // test too.
    EXPECT_TRUE(stdfs::is_empty(dir.Path()));
}

TEST_F(FightDefTest, ReloadAllAndSaveAll_RunTheFightReaderAndWriter) {
    dir.CopySampleEngine();
    ws.state.MotifFolder.clear();
    ws.state.FightFile = "fight.def";
    ReloadAll(ws);
    EXPECT_FALSE(ws.state.Loading);
    EXPECT_EQ(ws.fight.fonts[0], "font/hl-small.fnt");

    ws.fight.fonts[0] = "font/other.fnt";
    SaveAll(ws);
    // The line breaks on both sides make sure that the key stands on a line of its own with
    // nothing behind the value.
    EXPECT_NE(dir.Read("data/fight.def").find("\r\nfont1=font/other.fnt\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kdr

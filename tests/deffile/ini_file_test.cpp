/*
 * Checks INI reading and writing on real files in a temporary folder. An operation loads the file
 * as it is on disk, reads or edits the document, and a write stores the result only if its bytes
 * differ. The tests then read the file back and often list the folder, so stray files show as
 * well. They also cover how paths are matched to names on disk, which errors a failed write gives,
 * and what a write must preserve, such as permissions, links and line ends.
 */
#include "deffile/ini_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

using test::Entries;
using test::ErrorOf;

namespace stdfs = std::filesystem;
using test::Crlf;
using test::TempFolder;

// Its comments, uneven blanks and trailing blank line would not survive if a write rebuilt the
// file from keys and values.
const std::string kCfg = Crlf(
    "; MUGEN configuration\n"
    "\n"
    "[Options]\n"
    "Difficulty = 4  ; 1 to 8\n"
    "Life = 100\n"
    "motif = data/system.def ;Motif\n"
    "\n"
    ";-------------\n"
    "[Video]\n"
    "Width = 640\n"
    "Height = 480\n"
    "\n");

TEST(IniFile, WriteText_CrLfFileWithComments_ChangesOneLineOnly) {
    TempFolder t;
    // The false keeps the text as given. Without it the helper turns LF into CR LF, which is why
    // other tests write "\n" and expect Crlf text back.
    t.Write("mugen.cfg", kCfg, false);
    IniFile ini(t.Path("mugen.cfg"));
    ini.Store(ini.Load());
    EXPECT_EQ(t.Read("mugen.cfg"), kCfg);
    // WriteText replaces the whole raw value, so the comment ";Motif" survives only because the
    // caller passes it along. The key keeps the file's spelling, motif.
    ini.WriteText("OPTIONS", "Motif", "data/kfm/system.def ;Motif");
    EXPECT_EQ(t.Read("mugen.cfg"), Crlf("; MUGEN configuration\n"
                                        "\n"
                                        "[Options]\n"
                                        "Difficulty = 4  ; 1 to 8\n"
                                        "Life = 100\n"
                                        "motif=data/kfm/system.def ;Motif\n"
                                        "\n"
                                        ";-------------\n"
                                        "[Video]\n"
                                        "Width = 640\n"
                                        "Height = 480\n"
                                        "\n"));
    EXPECT_EQ(ini.ReadText("Options", "motif", ""), "data/kfm/system.def ;Motif");
}

// A store of what was read, or a write of the value a key already has, leaves the file
// alone: neither its bytes nor its modification time change, and a missing file stays missing.
TEST(IniFile, Store_UnchangedDocument_WritesNothing) {
    TempFolder t;
    t.Write("mugen.cfg", kCfg, false);
    const std::string path = t.Path("mugen.cfg");
    // A time one hour back makes any write visible, since a file written now could not carry it,
    // however coarse the file system's clock is.
    const auto stamp = test::PastStamp(std::chrono::hours(1));
    stdfs::last_write_time(path, stamp);
    IniFile ini(path);
    ini.Store(ini.LoadForWrite());
    EXPECT_EQ(stdfs::last_write_time(path), stamp);
    // A real change must move the time. Without this check the one above would prove little.
    ini.WriteText("Options", "Life", "120");
    EXPECT_NE(stdfs::last_write_time(path), stamp);

    IniFile missing(t.Path("none.cfg"));
    missing.Store(missing.LoadForWrite());
    EXPECT_FALSE(t.Exists("none.cfg"));
}

TEST(IniFile, WriteText_LfOnlyFile_KeepsLfEverywhere) {
    TempFolder t;
    t.Write("fight.def", "; fight\n[Files]\nsff = fight.sff\n\n[Round]\nmatch.wins = 2\n", false);
    IniFile ini(t.Path("fight.def"));
    // The three writes take the three ways a line gets into the file: replaced in place, added
    // behind the last key line, and added with a new section at the end. Each has to take over LF.
    ini.WriteText("Files", "sff", "other.sff");
    ini.WriteText("Files", "snd", "fight.snd");
    ini.WriteText("Time", "pos", "160,23");
    EXPECT_EQ(t.Read("fight.def"),
              "; fight\n[Files]\nsff=other.sff\nsnd=fight.snd\n\n[Round]\nmatch.wins = 2\n"
              "[Time]\npos=160,23\n");
}

TEST(IniFile, WriteText_MissingFile_CreatesItWithSection) {
    TempFolder t;
    IniFile ini(t.Path("kdr.ini"));
    // The first write creates the file with CR LF ends. Each later write loads it again, so Backup
    // joins the [KDR] section the second write added.
    ini.WriteText("Mugen", "Path", "/games/mugen/");
    ini.WriteText("KDR", "AutoSave", "1");
    ini.WriteText("KDR", "Backup", "0");
    EXPECT_EQ(t.Read("kdr.ini"),
              Crlf("[Mugen]\nPath=/games/mugen/\n[KDR]\nAutoSave=1\nBackup=0\n"));
    EXPECT_EQ(Entries(t.Path()), std::vector<std::string>{"kdr.ini"});
}

TEST(IniFile, WriteText_ByteOrderMark_IsKept) {
    TempFolder t;
    t.Write("system.def", "\xEF\xBB\xBF[Info]\nname = \"Pack\"\n");
    IniFile ini(t.Path("system.def"));
    EXPECT_EQ(ini.ReadText("Info", "name", "-"), "Pack");
    ini.WriteText("Info", "name", "New");
    // The new key is placed in the section whose header follows the mark, which shows that the
    // header is still recognized after the first write.
    ini.WriteText("Info", "author", "Me");
    EXPECT_EQ(t.Read("system.def"), Crlf("\xEF\xBB\xBF[Info]\nname=New\nauthor=Me\n"));
}

// Each operation sees the file as it is on disk now: another writer may change it between two
// operations of one IniFile, and a write must not bring back what it saw before.
TEST(IniFile, EveryOperation_ReadsTheFileAsItIsNow) {
    TempFolder t;
    t.Write("select.def", "[Options]\narcade.maxmatches = 6\n");
    IniFile ini(t.Path("select.def"));
    EXPECT_EQ(ini.ReadText("Options", "arcade.maxmatches", ""), "6");
    // The new text puts two lines above [Options] and changes the value. A document kept from the
    // first read would give 6 again, and writing it back would lose [Characters].
    t.Write("select.def", "[Characters]\nkfm\n[Options]\narcade.maxmatches = 7\n");
    EXPECT_EQ(ini.ReadText("Options", "arcade.maxmatches", ""), "7");
    ini.WriteText("Options", "team.maxmatches", "4");
    EXPECT_EQ(t.Read("select.def"),
              Crlf("[Characters]\nkfm\n[Options]\narcade.maxmatches = 7\nteam.maxmatches=4\n"));
}

TEST(IniFile, Reads_MissingOrUnreadableFile_GiveDefaults) {
    TempFolder t;
    // Creating a file inside folder.def makes that name a folder, so it exists but cannot be read
    // as a file. The third path fails one level higher, because its folder is missing. None of the
    // reads may throw.
    t.Write("folder.def/inside", "");
    for (const char* name : {"missing.def", "folder.def", "nofolder/x.def"}) {
        SCOPED_TRACE(name);
        IniFile ini(t.Path(name));
        EXPECT_EQ(ini.ReadText("Info", "name", "fallback"), "fallback");
        EXPECT_TRUE(ini.ReadFlag("Info", "flag", true));
        EXPECT_TRUE(ini.ReadKeys("Info").empty());
    }
}

TEST(IniFile, ReadText_LongValue_ReturnedWhole) {
    TempFolder t;
    std::string value;
    // The pieces are numbered, so a value that was cut or put together wrongly cannot equal the
    // expected one. The key behind it shows that reading goes on at the right line.
    for (int i = 0; value.size() < 5000; ++i)
        value += "chars/fighter" + std::to_string(i) + ",";
    t.Write("long.def", "[S]\nlong=" + value + "\nafter=1\n");
    IniFile ini(t.Path("long.def"));
    EXPECT_EQ(ini.ReadText("S", "long", ""), value);
    EXPECT_EQ(ini.ReadText("S", "after", ""), "1");
}

TEST(IniFile, ReadKeys_ManyKeys_AllReturnedInOrder) {
    TempFolder t;
    std::string text = "[Screenpacks]\n";
    std::vector<std::string> names;
    std::size_t bytes = 0;
    // Adds names until they reach 3 * 8192 = 24576 bytes, counting one extra byte for each name.
    // Every hundredth round also adds a comment line with "=" in it, which must not be listed as a
    // key.
    for (int i = 0; bytes < 3 * 8192; ++i) {
        names.push_back("Screenpack number " + std::to_string(i));
        bytes += names.back().size() + 1;
        text += names.back() + "=data/pack" + std::to_string(i) + "/system.def\n";
        if (i % 100 == 0)
            text += "; comment line " + std::to_string(i) + "=x\n";
    }
    text += "[Next]\nk=1\n";
    t.Write("kdr.ini", text);
    EXPECT_EQ(IniFile(t.Path("kdr.ini")).ReadKeys("screenpacks"), names);
}

// Engine content made on Windows names its files in another case than the one on disk.
TEST(IniFile, OtherCasePath_ReadsAndUpdatesTheFileInPlace) {
    TempFolder t;
    t.Write("Data/System.DEF", "[Files]\nselect = select.def\n");
    // Both the backslash and the case differ from what is on disk. If the path were used as it
    // stands on a case-sensitive file system, the read would find nothing and the write would make
    // a second file, which the folder listings would show.
    IniFile ini(t.Path("data\\system.def"));
    EXPECT_EQ(ini.ReadText("files", "SELECT", ""), "select.def");
    ini.WriteText("Files", "select", "kfm/select.def");
    EXPECT_EQ(t.Read("Data/System.DEF"), Crlf("[Files]\nselect=kfm/select.def\n"));
    EXPECT_EQ(Entries(t.Path()), std::vector<std::string>{"Data"});
    EXPECT_EQ(Entries(t.Path("Data")), std::vector<std::string>{"System.DEF"});

    // A new file in a folder written in another case goes into the folder that is there.
    IniFile(t.Path("DATA\\new.def")).WriteText("S", "k", "v");
    EXPECT_EQ(Entries(t.Path()), std::vector<std::string>{"Data"});
    EXPECT_EQ(t.Read("Data/new.def"), Crlf("[S]\nk=v\n"));
}

TEST(IniFile, DropSection_RemovesSectionAndKeepsTheRest) {
    TempFolder t;
    t.Write("char.def",
            "[Info]\nname=kfm\n\n[Extra Info]\nstage=x\n\n[extra info]\ny=1\n[Files]\n");
    IniFile ini(t.Path("char.def"));
    // One call removes both sections, whatever their case, with the blank line behind the first.
    // The blank line above them belongs to [Info] and stays.
    ini.DropSection("EXTRA INFO");
    EXPECT_EQ(t.Read("char.def"), Crlf("[Info]\nname=kfm\n\n[Files]\n"));
    EXPECT_TRUE(ini.ReadKeys("Extra Info").empty());

    IniFile missing(t.Path("none.def"));
    // With no section to remove nothing changes, so no empty file is created.
    missing.DropSection("Info");
    EXPECT_FALSE(t.Exists("none.def"));
}

TEST(IniFile, Writes_ReadOnlyFile_FailAndKeepFile) {
    TempFolder t;
    t.Write("data/mugen.cfg", kCfg, false);
    // The folder stays writable. Putting a new file in place of the old one needs rights on the
    // folder only, so the write must respect the file's own permissions as well.
    stdfs::permissions(t.Path("data/mugen.cfg"), stdfs::perms::owner_read |
                                                     stdfs::perms::group_read |
                                                     stdfs::perms::others_read);
    // The message names the path as the tool gave it.
    const std::string path = t.Path("data\\mugen.cfg");
    IniFile ini(path);
    // Each of these changes the bytes; a write without a change would be skipped and give no
    // error. They are kept as callables so that ErrorOf can run them and return the message.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"replace key", [&] { ini.WriteText("Options", "Life", "50"); }},
        {"new key", [&] { ini.WriteText("Options", "Speed", "5"); }},
        {"new section", [&] { ini.WriteText("Sound", "Volume", "7"); }},
        {"drop section", [&] { ini.DropSection("Video"); }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        EXPECT_EQ(ErrorOf(write), "Unable to write to " + path + ": Permission denied");
        EXPECT_EQ(t.Read("data/mugen.cfg"), kCfg);
        EXPECT_EQ(Entries(t.Path("data")), std::vector<std::string>{"mugen.cfg"});
    }
    EXPECT_EQ(stdfs::status(t.Path("data/mugen.cfg")).permissions() & stdfs::perms::all,
              stdfs::perms::owner_read | stdfs::perms::group_read | stdfs::perms::others_read);
}

TEST(IniFile, WriteText_MissingOrReadOnlyFolder_Fails) {
    TempFolder t;
    t.Write("locked/kdr.ini", "[Mugen]\nPath=old\n");
    // Read and execute let the file be found and loaded, but without write permission nothing can
    // be created in the folder. The write must then fail and leave both the old text and the
    // listing as they were.
    stdfs::permissions(t.Path("locked"), stdfs::perms::owner_read | stdfs::perms::owner_exec);

    const std::string missing = t.Path("nofolder/kdr.ini");
    // A missing file is created on write, but a missing folder is not: the write fails and leaves
    // no folder behind.
    EXPECT_EQ(ErrorOf([&] { IniFile(missing).WriteText("Mugen", "Path", "new"); }),
              "Unable to write to " + missing + ": No such file or directory");
    EXPECT_FALSE(t.Exists("nofolder"));

    const std::string locked = t.Path("locked/kdr.ini");
    EXPECT_EQ(ErrorOf([&] { IniFile(locked).WriteText("Mugen", "Path", "new"); }),
              "Unable to write to " + locked + ": Permission denied");
    EXPECT_EQ(t.Read("locked/kdr.ini"), Crlf("[Mugen]\nPath=old\n"));
    EXPECT_EQ(Entries(t.Path("locked")), std::vector<std::string>{"kdr.ini"});
}

TEST(IniFile, WriteText_KeepsPermissionsAndLeavesNoTemporaryFile) {
    TempFolder t;
    t.Write("select.def", "[Options]\narcade.maxmatches=6\n");
    // These bits are octal 0642, an unusual mix. A newly created file would typically get 0644
    // under the common mask 022, so keeping 0642 shows that the old permissions were carried over.
    const auto mode = stdfs::perms::owner_read | stdfs::perms::owner_write |
                      stdfs::perms::group_read | stdfs::perms::others_write;
    stdfs::permissions(t.Path("select.def"), mode);
    IniFile(t.Path("select.def")).WriteText("Options", "arcade.maxmatches", "9");
    EXPECT_EQ(t.Read("select.def"), Crlf("[Options]\narcade.maxmatches=9\n"));
    EXPECT_EQ(stdfs::status(t.Path("select.def")).permissions() & stdfs::perms::all, mode);
    EXPECT_EQ(Entries(t.Path()), std::vector<std::string>{"select.def"});
}

TEST(IniFile, WriteText_ThroughLink_UpdatesTargetAndKeepsLink) {
    TempFolder t;
    t.Write("packs/kfm/system.def", "[Info]\nname=a\n");
    stdfs::create_directories(t.Path("data"));
    // The target is relative to the folder of the link, so it leads from data to packs/kfm. The
    // write must go to that file: putting a new file at the link's own path would replace the link
    // and leave the pack unchanged.
    stdfs::create_symlink("../packs/kfm/system.def", t.Path("data/system.def"));
    IniFile(t.Path("data/system.def")).WriteText("Info", "name", "b");
    EXPECT_TRUE(stdfs::is_symlink(t.Path("data/system.def")));
    EXPECT_EQ(t.Read("packs/kfm/system.def"), Crlf("[Info]\nname=b\n"));
    // Both folders are listed, since a leftover temporary file could lie beside the link or beside
    // its target.
    EXPECT_EQ(Entries(t.Path("data")), std::vector<std::string>{"system.def"});
    EXPECT_EQ(Entries(t.Path("packs/kfm")), std::vector<std::string>{"system.def"});
}

}  // namespace
}  // namespace kdr

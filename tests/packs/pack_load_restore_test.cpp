#include <gtest/gtest.h>

#include "app/engine_folder.h"
#include "app/play.h"
#include "app/screen_pack_load.h"
#include "app/workspace.h"
#include "packs/restore.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/shown_path.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.CopySampleEngine();
        ws.state.MugenPath = dir.Path();
        ws.state.StartPath = dir.Path();
        ws.backupOnRead = true;
        ReloadAll(ws);
        ws.packs.rows = {{"Harborlight", "data/system.def"},
                         {"Nightfall", "data/nightfall/system.def"},
                         {"Gone", "data/gone/system.def"}};
    }

    // LoadScreenPack takes no row, so the choice is handed over in ws.packs.selected. The result
    // is false when the row's file is missing.
    bool Load(int row) {
        ws.packs.selected = row;
        return LoadScreenPack(ws);
    }

    // Declared before ws, so it is destroyed after it and the folder outlasts the workspace that
    // points into it.
    test::TempFolder dir;
    Workspace ws;
};

TEST_F(PackTest, Load_ReadsThePacksOwnFilesAndLeavesMugenCfg) {
    const std::string cfg = dir.Read("data/mugen.cfg");
    // Taken before the load, which replaces the roster this size is compared with.
    const std::size_t mainRows = ws.roster.chars.size();
    ASSERT_TRUE(Load(1));
    EXPECT_EQ(ws.state.MotifPath, "data/nightfall/system.def");
    EXPECT_EQ(ws.state.MotifFolder, "nightfall/");
    EXPECT_EQ(ws.state.PackName, "Nightfall");
    EXPECT_FALSE(ws.state.Loading);
    EXPECT_NE(ws.roster.chars.size(), mainRows) << "the pack's own roster is shown";
    EXPECT_EQ(ws.roster.chars[0].def, "oswin");
    // Compared as text, so the mix of separators counts: a backslash after data, then the slash
    // that ends MotifFolder.
    EXPECT_EQ(ws.backups.select, dir.Path() + "data\\nightfall/backup (select.def).txt");
    EXPECT_TRUE(dir.Exists("data/nightfall/backup (system.def).txt"));
    EXPECT_TRUE(dir.Exists("data/nightfall/backup (fight.def).txt"));
    // The argument is relative to data: data/nightfall/system.def becomes nightfall/system.def.
    EXPECT_EQ(MotifArgument(ws.state.MotifPath), "nightfall/system.def");

    SaveAll(ws);
    EXPECT_EQ(dir.Read("data/mugen.cfg").find("nightfall"), std::string::npos)
        << "Load does not change the engine's default";
}

TEST_F(PackTest, Load_OfAMissingFileDoesNothing) {
    const std::string motif = ws.state.MotifPath;
    EXPECT_FALSE(Load(2));
    EXPECT_EQ(ws.state.MotifPath, motif);
}

TEST_F(PackTest, SetDefault_TakesTheSelectedRowNotTheLoadedPack) {
    const std::string motif = ws.config.motif;
    const std::string current = ws.state.MotifPath;
    ws.packs.selected = 2;
    SetDefaultMotif(ws);
    EXPECT_EQ(ws.config.motif, motif) << "a row whose system.def is not there changes nothing";
    ws.packs.selected = 1;
    SetDefaultMotif(ws);
    EXPECT_EQ(ws.config.motif, "data/nightfall/system.def") << "without a Load first";
    EXPECT_EQ(ws.state.MotifPath, current) << "nothing is loaded";
    ASSERT_TRUE(Load(1));
    ws.packs.selected = 0;
    SetDefaultMotif(ws);
    EXPECT_EQ(ws.config.motif, "data/system.def") << "not the loaded pack";
    ws.packs.selected = 1;
    SetDefaultMotif(ws);
    SaveAll(ws);
    EXPECT_NE(dir.Read("data/mugen.cfg").find("motif=data/nightfall/system.def"),
              std::string::npos);
}

TEST_F(PackTest, Restore_PutsTheBackupOverTheFileItsReaderUses) {
    ASSERT_TRUE(Load(1));
    // Both files are read before the damage below: one is what the restore must bring back, the
    // other would show a restore that went to the wrong folder.
    const std::string original = dir.Read("data/nightfall/fight.def");
    const std::string mainFight = dir.Read("data/fight.def");
    // The load has already made the backup, so this broken text is not in it.
    dir.Write("data/nightfall/fight.def", "[Files]\nsff = broken.sff\n");
    ASSERT_TRUE(RestoreBackupFile(ws.state, ws.backups, BackupKind::Fight));
    ReadRestored(ws, BackupKind::Fight);
    EXPECT_EQ(dir.Read("data/nightfall/fight.def"), original);
    EXPECT_EQ(dir.Read("data/fight.def"), mainFight) << "the file of the same name in data stays";

    // A later change of the engine file never refreshes an existing backup.
    ReloadAll(ws);
    EXPECT_EQ(dir.Read("data/backup (mugen.cfg).txt"), dir.Read("data/mugen.cfg"));
}

// The file a restore replaced is kept beside it; a second restore, which changes nothing,
// leaves that copy as the first one kept it.
TEST_F(PackTest, Restore_KeepsTheReplacedFileAndASecondRestoreKeepsIt) {
    ReloadAll(ws);
    const std::string original = dir.Read("data/select.def");
    const std::string edited = original + "; edited by hand\r\n";
    dir.Write("data/select.def", edited, false);
    for (int restore = 0; restore < 2; ++restore) {
        ASSERT_TRUE(RestoreBackupFile(ws.state, ws.backups, BackupKind::Select));
        EXPECT_EQ(dir.Read("data/select.def"), original) << restore;
        EXPECT_EQ(dir.Read("data/select.def.before-restore"), edited) << restore;
    }
}

TEST_F(PackTest, RestoreMugenCfg_ReadsTheMotifItNames) {
    ASSERT_TRUE(Load(1));
    std::string cfg = dir.Read("data/mugen.cfg");
    // The load left MotifPath at the pack and this file names the pack too, so data/system.def can
    // only come back from the restored file.
    dir.Write("data/mugen.cfg", "[Options]\nmotif = data/nightfall/system.def\n");
    ASSERT_TRUE(RestoreBackupFile(ws.state, ws.backups, BackupKind::Mugen));
    ReadRestored(ws, BackupKind::Mugen);
    EXPECT_EQ(dir.Read("data/mugen.cfg"), cfg);
    // rfind from position 0 tests for a prefix, so text that follows the path in MotifPath does
    // not fail the check.
    EXPECT_EQ(ws.state.MotifPath.rfind("data/system.def", 0), 0u) << ws.state.MotifPath;
    // data/system.def lies directly in data, so the folder goes from "nightfall/" back to empty.
    EXPECT_EQ(ws.state.MotifFolder, "");
}

// A screenpack load and a restore's re-read note the files they read: a save refuses one that
// another program changed after them, and takes one they read again.
TEST_F(PackTest, LoadAndRestore_NoteTheFilesTheyRead) {
    const std::string refused = ShownPath("data/nightfall/fight.def") +
                                " was changed by another program since it was read: reload it "
                                "before saving";
    ASSERT_TRUE(Load(1));
    const std::string original = dir.Read("data/nightfall/fight.def");
    dir.Write("data/nightfall/fight.def", original + "; by hand\r\n", false);
    EXPECT_EQ(test::ErrorOf([&] { SaveAll(ws); }), refused);
    // The second load reads the edited file, so the save is accepted and must keep the line added
    // by hand.
    ASSERT_TRUE(Load(1));
    EXPECT_NO_THROW(SaveAll(ws));
    EXPECT_NE(dir.Read("data/nightfall/fight.def").find("; by hand"), std::string::npos);

    // The backup holds the file as the first load found it: restored, it is read again.
    ASSERT_TRUE(RestoreBackupFile(ws.state, ws.backups, BackupKind::Fight));
    ReadRestored(ws, BackupKind::Fight);
    EXPECT_EQ(dir.Read("data/nightfall/fight.def"), original);
    EXPECT_NO_THROW(SaveAll(ws));
    // The latest read is now the one in ReadRestored. A change after it must be refused just like
    // a change after a load.
    dir.Write("data/nightfall/fight.def", original + "; again\r\n", false);
    EXPECT_EQ(test::ErrorOf([&] { SaveAll(ws); }), refused);
}

TEST_F(PackTest, Restore_WithoutBackupDoesNothingAndAFailedCopyIsReported) {
    // A backup path that names nothing gives false, not an exception.
    ws.backups.select = dir.Path("data/no such backup.txt");
    EXPECT_FALSE(RestoreBackupFile(ws.state, ws.backups, BackupKind::Select));

    ReloadAll(ws);
    // A backup that differs from the file, so that the restore has something to write.
    fs::ReplaceFile(ws.backups.select, "[Characters]\r\nkfm\r\n");
    // Without write permission the copy must throw, unlike the missing backup above, so a caller
    // can tell a failed restore from one with nothing to restore.
    std::filesystem::permissions(dir.Path("data/select.def"), std::filesystem::perms::owner_read);
    const std::string before = dir.Read("data/select.def");
    EXPECT_THROW(RestoreBackupFile(ws.state, ws.backups, BackupKind::Select), Error);
    EXPECT_EQ(dir.Read("data/select.def"), before);
}

TEST(PackBackups, WithoutTheOptionNoneIsMade) {
    test::TempFolder dir;
    dir.CopySampleEngine();
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ws.backupOnRead = true;
    ws.options.Backup = false;
    ReloadAll(ws);
    for (const char* backup : {"data/backup (mugen.cfg).txt", "data/backup (system.def).txt",
                               "data/backup (select.def).txt", "data/backup (fight.def).txt"}) {
        EXPECT_FALSE(dir.Exists(backup)) << backup;
    }
    ws.options.Backup = true;
    ReloadAll(ws);
    for (const char* backup : {"data/backup (mugen.cfg).txt", "data/backup (system.def).txt",
                               "data/backup (select.def).txt", "data/backup (fight.def).txt"}) {
        EXPECT_TRUE(dir.Exists(backup)) << backup;
    }
}

// A motif in its own folder whose roster file, of another name, lies in data\ alone.
void WritePackEngine(test::TempFolder& dir, const std::string& mark) {
    dir.Write("mugen.exe", "", false);
    dir.Write("data/mugen.cfg", "[Options]\nmotif = data/pack/system.def ;" + mark + "\n");
    dir.Write("data/pack/system.def", "[Files]\nselect = roster.txt\nfight = fight.def ;" + mark +
                                          "\n");
    dir.Write("data/roster.txt", "[Characters]\nkfm ;" + mark + "\n");
    dir.Write("data/pack/fight.def", "[Files]\nsff = a.sff ;" + mark + "\n");
}

// Where each backup lies and what it holds, for the windows' readings: made at the first
// reading with the option on, beside the file the reader read, under its fixed name, and never
// refreshed while it exists.
TEST(PackBackups, EachLiesWhereItsFileIsAndHoldsTheFirstReading) {
    test::TempFolder dir;
    WritePackEngine(dir, "first");
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ws.backupOnRead = true;
    ReloadAll(ws);
    const struct {
        const std::string& path;
        const char* backup;
        const char* file;
    } cases[] = {
        {ws.backups.mugen, "data/backup (mugen.cfg).txt", "data/mugen.cfg"},
        {ws.backups.system, "data/pack/backup (system.def).txt", "data/pack/system.def"},
        {ws.backups.select, "data/backup (select.def).txt", "data/roster.txt"},
        {ws.backups.fight, "data/pack/backup (fight.def).txt", "data/pack/fight.def"},
    };
    const std::string firstFiles[] = {dir.Read(cases[0].file), dir.Read(cases[1].file),
                                      dir.Read(cases[2].file), dir.Read(cases[3].file)};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ShownPath(cases[i].path), ShownPath(dir.Path(cases[i].backup)));
        EXPECT_EQ(dir.Read(cases[i].backup), firstFiles[i]) << cases[i].backup;
    }
    EXPECT_FALSE(dir.Exists("data/backup (system.def).txt"));
    EXPECT_FALSE(dir.Exists("data/backup (fight.def).txt"));

    WritePackEngine(dir, "second");
    ReloadAll(ws);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(dir.Read(cases[i].backup), firstFiles[i]) << cases[i].backup;
}

// A motif file that is missing has its backup path in data\, and nothing to copy; a roster
// file that is missing ends the reading, its backup path worked out all the same.
TEST(PackBackups, MissingFiles_GiveTheirPathsAndNoCopy) {
    test::TempFolder dir;
    WritePackEngine(dir, "x");
    std::filesystem::remove(dir.Path("data/roster.txt"));
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ws.backupOnRead = true;
    EXPECT_THROW(ReloadAll(ws), Error);
    EXPECT_EQ(ShownPath(ws.backups.select), ShownPath(dir.Path("data/backup (select.def).txt")));
    EXPECT_FALSE(dir.Exists("data/backup (select.def).txt"));

    dir.Write("data/mugen.cfg", "[Options]\nmotif = data/gone/system.def\n");
    ReloadAll(ws);
    EXPECT_EQ(ShownPath(ws.backups.system), ShownPath(dir.Path("data/backup (system.def).txt")));
    EXPECT_FALSE(dir.Exists("data/backup (system.def).txt"));
    EXPECT_EQ(ws.backups.select, "") << "a motif that names no roster file has no roster backup";
}

// kdr's readings (a dump, a check, a search) work out the same backup paths and write nothing.
TEST(PackBackups, AReadingOutsideTheWindowsMakesNone) {
    test::TempFolder dir;
    WritePackEngine(dir, "x");
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    ReloadAll(ws);
    EXPECT_EQ(ShownPath(ws.backups.fight), ShownPath(dir.Path("data/pack/backup (fight.def).txt")));
    for (const char* backup : {"data/backup (mugen.cfg).txt", "data/pack/backup (system.def).txt",
                               "data/backup (select.def).txt", "data/pack/backup (fight.def).txt"})
        EXPECT_FALSE(dir.Exists(backup)) << backup;

    // A saving command makes them before it saves, with the option the reading had.
    MakeEngineBackups(ws, false);
    EXPECT_FALSE(dir.Exists("data/backup (mugen.cfg).txt"));
    MakeEngineBackups(ws, true);
    for (const char* backup : {"data/backup (mugen.cfg).txt", "data/pack/backup (system.def).txt",
                               "data/backup (select.def).txt", "data/pack/backup (fight.def).txt"})
        EXPECT_TRUE(dir.Exists(backup)) << backup;
}

// Another engine folder chosen in the windows: its four files are read, and backed up there.
TEST(PackBackups, AnotherEngineFolder_GetsTheBackupsOfItsOwnFiles) {
    test::TempFolder start, first, second;
    first.CopySampleEngine();
    WritePackEngine(second, "second");
    test::FakeDesktop desktop;
    Workspace ws;
    ws.state.StartPath = start.Path();
    ws.state.MugenPath = first.Path();
    ws.backupOnRead = true;
    ReloadAll(ws);
    ASSERT_TRUE(first.Exists("data/backup (mugen.cfg).txt"));

    desktop.pickAnswers.push_back(second.Path("mugen.exe"));
    ASSERT_TRUE(ChooseEngineFolder(ws, desktop));
    ReloadAll(ws);
    EXPECT_EQ(second.Read("data/backup (mugen.cfg).txt"), second.Read("data/mugen.cfg"));
    EXPECT_EQ(second.Read("data/pack/backup (system.def).txt"),
              second.Read("data/pack/system.def"));
    EXPECT_EQ(second.Read("data/backup (select.def).txt"), second.Read("data/roster.txt"));
    EXPECT_EQ(second.Read("data/pack/backup (fight.def).txt"), second.Read("data/pack/fight.def"));
}

}  // namespace
}  // namespace kdr

/*
 * Drives the options window against a real workspace, with a fake desktop answering its pickers
 * and questions and temporary folders standing for the start and engine folders. Each test sets
 * the workspace's state, clicks a control or calls a handler, then checks the workspace, the files
 * on disk and what the fake desktop recorded. The window reaches the rest of the program through
 * three callbacks: choosing the engine folder, reloading all and reading a restored file. Values a
 * test writes straight into the workspace show in the widgets after ShowModel.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "app/engine_folder.h"
#include "app/workspace.h"
#include "packs/ui/options_window.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

class OpcoesTest : public ::testing::Test {
protected:
    OpcoesTest()
        : window({ws.options, ws.state, ws.backups},
                 {.chooseEngineFolder = [this] { return ChooseEngineFolder(ws, desktop); },
                  .reloadAll = [this] { ReloadAll(ws); },
                  .readRestored = [this](BackupKind kind) { ReadRestored(ws, kind); }},
                 desktop) {
        // The start folder is temporary because choosing an engine folder writes kdr.ini there.
        ws.state.StartPath = start.Path();
        ws.state.MugenPath = "/old/Mugen/";
        // The readings of the windows make the backups that the restore buttons bring back.
        ws.backupOnRead = true;
    }

    // The order matters: window is built from references to ws and desktop, so it comes last and
    // is destroyed first.
    test::TempFolder start;
    test::FakeDesktop desktop;
    Workspace ws;
    TfOpcoes window;
};

TEST_F(OpcoesTest, EngineFolderButton_StoresAtOnceAndReloads) {
    test::TempFolder engine;
    engine.CopySampleEngine();
    // A single answer is queued, so the second click below finds none and counts as a cancelled
    // pick. The answer names mugen.exe, while the path stored is its folder.
    desktop.pickAnswers.push_back(engine.Path("mugen.exe"));
    QSignalSpy reloaded(&window, &TfOpcoes::reloaded);
    window.btMugenPath->click();
    ASSERT_EQ(desktop.picks.size(), 1u);
    EXPECT_EQ(desktop.picks[0].title, "Localizar o Mugen");
    EXPECT_EQ(desktop.picks[0].startFolder, "/old/Mugen/");
    EXPECT_EQ(ws.state.MugenPath, engine.Path());
    EXPECT_EQ(start.Read("kdr.ini"), "[MUGEN]\r\nPath=" + engine.Path() + "\r\n");
    // As it is: on Linux the lower-case text would name another folder.
    EXPECT_EQ(window.btMugenPath->text(), QString::fromStdString(engine.Path()));
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_FALSE(ws.state.Loading);

    window.btMugenPath->click();  // cancelled
    EXPECT_EQ(ws.state.MugenPath, engine.Path());
    EXPECT_EQ(reloaded.count(), 1);
}

// The backup labels with one separator, in their own case: where names tell case apart a
// lower-case path names another folder (lower case only on Windows).
TEST_F(OpcoesTest, BoundOptionsAndBackupLabelsWithOneSeparator) {
    // Mixes both separators and upper case, so the label shows what is converted and what is kept.
    ws.backups.select = "/Games/MUGEN/data\\Pack\\backup (select.def).txt";
    ws.state.MugenPath = "/Games/MUGEN/";
    ws.options.ExtraInfo = true;
    window.ShowModel();
    EXPECT_TRUE(window.ckExtraInfo->isChecked());
#ifdef _WIN32
    EXPECT_EQ(window.lbSelectBakDir->text(), "\\games\\mugen\\data\\pack\\backup (select.def).txt");
#else
    EXPECT_EQ(window.lbSelectBakDir->text(), "/Games/MUGEN/data/Pack/backup (select.def).txt");
    EXPECT_EQ(window.btMugenPath->text(), "/Games/MUGEN/");
#endif
    // The other direction: a click reaches the options at once, without ShowModel.
    window.ckAutoClose->click();
    EXPECT_TRUE(ws.options.AutoClose);
    EXPECT_EQ(window.btBackupFight->text(), "Restora Fight.def");
}

TEST_F(OpcoesTest, RestoreButtons_BringTheFileBackAndReadItAgain) {
    test::TempFolder engine;
    engine.CopySampleEngine();
    ws.state.MugenPath = engine.Path();
    // With backupOnRead set, this reading makes the backups, so it has to come before select.def
    // is overwritten.
    ReloadAll(ws);
    QSignalSpy reloaded(&window, &TfOpcoes::reloaded);
    const std::string original = engine.Read("data/select.def");
    engine.Write("data/select.def", "[Characters]\nintruder\n");
    const std::string edited = engine.Read("data/select.def");
    // Emptied so that "kaito" below can only come from reading the restored file.
    ws.roster.chars.clear();
    // Asked first: Cancel leaves the file as it is.
    desktop.confirmAnswers = {false, true};
    window.btBackupSelect->click();
    ASSERT_EQ(desktop.confirmQuestions.size(), 1u);
    EXPECT_EQ(desktop.confirmQuestions[0],
              "Replace data/select.def with its backup? The file as it is now is kept as "
              "data/select.def.before-restore.");
    EXPECT_EQ(engine.Read("data/select.def"), edited);
    EXPECT_FALSE(engine.Exists("data/select.def.before-restore"));
    EXPECT_TRUE(desktop.messages.empty());
    window.btBackupSelect->click();
    EXPECT_EQ(desktop.messages, std::vector<std::string>{"Backup Restaurado"});
    EXPECT_EQ(engine.Read("data/select.def"), original);
    // The replaced file is kept, so the restore can be taken back.
    EXPECT_EQ(engine.Read("data/select.def.before-restore"), edited);
    EXPECT_EQ(ws.roster.chars[0].def, "kaito") << "the restored roster is read again";
    // Two clicks but one signal: the cancelled restore reloads nothing.
    EXPECT_EQ(reloaded.count(), 1);

    std::filesystem::remove(engine.Path("data/backup (fight.def).txt"));
    window.btBackupFight->click();
    EXPECT_EQ(desktop.messages.size(), 1u) << "a missing backup does nothing";
    EXPECT_EQ(reloaded.count(), 1);
}

TEST_F(OpcoesTest, Links_HiddenWithoutAddressAndOnlyWebPagesOpened) {
    ws.options.Link1 = "https://example.org/kodrane";
    ws.options.Link2 = "";
    window.ShowModel();
    // The window is never shown, so isVisible would be false for both labels; isVisibleTo tells
    // whether a label itself is hidden.
    EXPECT_FALSE(window.lbLink2->isVisibleTo(&window));
    EXPECT_TRUE(window.lbLink1->isVisibleTo(&window));
    window.lbLink1Click();
    EXPECT_EQ(desktop.urls, std::vector<std::string>{"https://example.org/kodrane"});

    // Set without ShowModel: the handler takes the address at the click. The count stays at 1,
    // from the https link.
    ws.options.Link1 = "file:///etc/passwd";
    window.lbLink1Click();
    ws.options.Link2 = "javascript:alert(1)";
    window.lbLink2Click();
    EXPECT_EQ(desktop.urls.size(), 1u) << "only http and https addresses are opened";
}

}  // namespace
}  // namespace kdr

/*
 * Drives the screen pack window through its own buttons and table, against a temporary copy of the
 * sample engine. The window and the tests share one workspace: a test either clicks and reads the
 * workspace's rows back, or writes the rows itself and calls ShowModel so that the table follows.
 * The fake desktop answers the file choosers from a queue that a test fills before the click.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "app/screen_pack_load.h"
#include "app/workspace.h"
#include "packs/ui/screen_packs_window.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"
#include "ui/repeat_button.h"

namespace kdr {
namespace {

class ScreenPacksTest : public ::testing::Test {
protected:
    ScreenPacksTest() {
        dir.CopySampleEngine();
        ws.state.MugenPath = dir.Path();
        ws.state.StartPath = dir.Path();
        ReloadAll(ws);
        window = std::make_unique<TfScreenPacks>(
            TfScreenPacks::Models{ws.packs, ws.state},
            TfScreenPacks::Sequences{.loadScreenPack = [this] { return LoadScreenPack(ws); },
                                     .setDefaultMotif = [this] { SetDefaultMotif(ws); }},
            desktop);
        window->ShowModel();
    }

    test::TempFolder dir;
    test::FakeDesktop desktop;
    Workspace ws;
    // Declared last so that it is destroyed first: its sequences capture the fixture and use ws.
    std::unique_ptr<TfScreenPacks> window;
};

TEST_F(ScreenPacksTest, LayoutAsTheWindowShowsIt) {
    EXPECT_EQ(window->windowTitle(), "fScreenPacks");
    EXPECT_EQ(window->btAddpack->text(), "Aggiungere  chars");
    EXPECT_EQ(window->btDefault->text(), QString::fromUtf8("Definir Padrão"));
    EXPECT_EQ(window->lbCaminho4->text(), "Caminho");
    // As given at the least; a wider window gives them more.
    EXPECT_GE(window->sgScreenPacks->columnWidth(0), 258);
    EXPECT_GE(window->sgScreenPacks->columnWidth(1), 194);
    EXPECT_EQ(window->sgScreenPacks->rowHeight(0), 20);
    EXPECT_TRUE(window->sgScreenPacks->font().bold());
    // The tester checks the model as soon as it is built, and Fatal makes an inconsistency abort
    // the run.
    QAbstractItemModelTester tester(window->sgScreenPacks->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
}

TEST_F(ScreenPacksTest, AddPackThenEnterRepeatsIt) {
    // One answer for each chooser: the click takes Nightfall, the Return key further down takes
    // Harborlight.
    desktop.pickAnswers.push_back(dir.Path("data/nightfall/system.def"));
    desktop.pickAnswers.push_back(dir.Path("data/system.def"));
    window->btAddpack->click();
    ASSERT_EQ(desktop.picks.size(), 1u);
    EXPECT_EQ(desktop.picks[0].title, "Screen Pack");
    EXPECT_EQ(desktop.picks[0].filter, "Screenpack (*.def)|*.def");
    EXPECT_EQ(desktop.picks[0].startFolder, dir.Path() + "data\\");
    // The full path picked is stored relative to the engine folder.
    EXPECT_EQ(ws.packs.rows,
              (std::vector<ScreenPackEntry>{{"Nightfall", "data/nightfall/system.def"}}));

    QTest::keyClick(window->btFoco, Qt::Key_Return);
    ASSERT_EQ(ws.packs.rows.size(), 2u);
    EXPECT_EQ(ws.packs.rows[0].name, "Harborlight")
        << "the repeat inserts in front of the selection";
    EXPECT_EQ(window->sgScreenPacks->model()->index(0, 0).data().toString(), "Harborlight");

    // A path kdr.ini writes with "\\" shows with the one separator of every path shown.
    ws.packs.rows[1].path = "data\\nightfall\\system.def";
    window->ShowModel();
    EXPECT_EQ(window->sgScreenPacks->model()->index(1, 1).data().toString(),
              "data/nightfall/system.def");
}

TEST_F(ScreenPacksTest, LoadByDoubleClick_ReadsThePackAndSignals) {
    ws.packs.rows = {{"Harborlight", "data/system.def"},
                     {"Nightfall", "data/nightfall/system.def"}};
    window->ShowModel();
    QSignalSpy reloaded(window.get(), &TfScreenPacks::reloaded);
    window->sgScreenPacks->setCurrentIndex(window->sgScreenPacks->model()->index(1, 0));
    EXPECT_EQ(ws.packs.selected, 1);
    // Emitted by hand, so the row loaded is the one made current above, not one under a mouse
    // position.
    emit window->sgScreenPacks->doubleClicked(window->sgScreenPacks->currentIndex());
    EXPECT_EQ(reloaded.count(), 1);
    // MotifFolder is the part of data/nightfall/system.def between data/ and the file name; the
    // default motif below takes the whole relative path.
    EXPECT_EQ(ws.state.MotifFolder, "nightfall/");

    window->btDefault->click();
    EXPECT_EQ(ws.config.motif, "data/nightfall/system.def");
}

TEST_F(ScreenPacksTest, DeleteTheOnlyRow_ThenSaveWritesNoPack) {
    ws.packs.rows = {{"Harborlight", "data/system.def"}};
    window->ShowModel();
    window->btDelete->click();
    // Deleting the last row leaves one blank entry, not an empty list, and the save must not write
    // that entry as a pack.
    ASSERT_EQ(ws.packs.rows.size(), 1u);
    EXPECT_EQ(ws.packs.rows[0], ScreenPackEntry{});
    SaveAll(ws);
    EXPECT_EQ(dir.Read("kdr.ini").find("[Screenpacks]"), std::string::npos);
}

}  // namespace
}  // namespace kdr

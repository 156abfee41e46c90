/*
 * Drives the main window and its pages against a sample engine folder and checks that each edit
 * goes through one shared undo history. A test changes something by button, dialog or mouse drag,
 * then reads the result in the workspace model, in the widgets and in the preview picture. Undo
 * and redo on that history must move model and widgets together, and the save button must bring
 * the change into the file on disk. Some tests set model fields directly, and then ShowModel has
 * to run before the widgets are used.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <memory>

#include "app/ui/main_window.h"
#include "app/ui/undo_hub.h"
#include "app/workspace.h"
#include "config/ui/setup_window.h"
#include "deffile/def_value.h"
#include "fight/ui/fight_edit_dialog.h"
#include "fight/ui/mfight_window.h"
#include "motif/ui/msystem_window.h"
#include "motif/ui/preview_window.h"
#include "packs/ui/screen_packs_window.h"
#include "roster/ui/chars_window.h"
#include "support/sample_window.h"

namespace kdr {
namespace {

// The whole program on a copy of the sample engine, driven through its windows: every edit
// must be an unsaved change that Save writes and undo takes back.
class UnsavedEditsTest : public test::SampleWindowTest {
protected:
    void SetUp() override {
        SampleWindowTest::SetUp();
        Activate();
    }

    // Sends a real press and release, then runs the event loop once so that work queued by the
    // click, such as a repaint, is done before the caller checks anything.
    void Click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Asks the window's history, not a single page, so an edit made on any page counts.
    bool Dirty() const { return window->History()->Dirty(); }
};

TEST_F(UnsavedEditsTest, SelectPreviewFollowsTheRosterAtEveryChange) {
    window->btAbreSystem->click();
    window->fMSystem->btPreviewSelect->click();
    TfPreview* preview = window->fPreview;
    ASSERT_TRUE(preview->isVisible());
    const QImage before = preview->Picture();

    window->btAbreChars->click();
    ws.roster.selectedChar = 0;
    window->fChars->ShowModel();
    Click(window->fChars->btDisable);
    ASSERT_TRUE(ws.roster.chars[0].disabled);
    const QImage followed = preview->Picture();
    EXPECT_NE(followed, before) << "the preview redraws by itself after Disable";
    // A forced redraw must give the same picture; a difference would mean the automatic one had
    // drawn stale data.
    preview->Redraw();
    EXPECT_EQ(preview->Picture(), followed);

    window->History()->Undo();
    QApplication::processEvents();
    EXPECT_EQ(preview->Picture(), before) << "and after undo";
}

TEST_F(UnsavedEditsTest, SetDefaultTakesTheSelectedRowAsAnEditAndSaysSo) {
    ws.packs.rows = {{"Harborlight", "data/system.def"},
                     {"Nightfall", "data/nightfall/system.def"},
                     {"Gone", "data/gone/system.def"}};
    // Row 2 is "Gone", whose file does not exist, so the button must start out disabled and give
    // its reason in a tooltip.
    ws.packs.selected = 2;
    window->btAbreScreenpacks->click();
    TfScreenPacks* packs = window->fScreenPacks;
    packs->ShowModel();
    // The rows were put into the model directly, so the history starts over here: the single Undo
    // below then has to end in a clean state.
    window->History()->Reset();
    EXPECT_FALSE(packs->btDefault->isEnabled()) << "the row's system.def is not there";
    EXPECT_FALSE(packs->btDefault->toolTip().isEmpty());

    const std::string motif = ws.config.motif;
    packs->sgScreenPacks->setCurrentIndex(packs->sgScreenPacks->model()->index(1, 0));
    ASSERT_TRUE(packs->btDefault->isEnabled()) << "a row not loaded first";
    Click(packs->btDefault);
    EXPECT_EQ(ws.config.motif, "data/nightfall/system.def");
    // Only the configured motif changes; the motif loaded in the workspace is still the old one.
    EXPECT_EQ(DefValue(ws.state.MotifPath), "data/system.def") << "no load";
    EXPECT_EQ(window->fSetup->edMotif->text(), "data/nightfall/system.def");
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_NE(desktop.messages[0].find("data/nightfall/system.def"), std::string::npos);
    EXPECT_TRUE(Dirty()) << "an unsaved change";

    window->History()->Undo();
    EXPECT_EQ(ws.config.motif, motif);
    EXPECT_FALSE(Dirty());
    // The edit has to be in place again, or the save would have nothing new to write.
    window->History()->Redo();
    window->btSalvar->click();
    EXPECT_NE(dir.Read("data/mugen.cfg").find("motif=data/nightfall/system.def"),
              std::string::npos);
}

TEST_F(UnsavedEditsTest, FightValueDialogEditsTheValueAsAnUnsavedStepThatSaveWrites) {
    const std::string read = dir.Read("data/fight.def");
    window->btAbreFight->click();
    TfMFight* fight = window->fMFight;
    // Stays -1 when no row has the key, which the assertion after the loop catches before the row
    // is used.
    int row = -1;
    for (int r = 0; r < fight->StringGrid1->rowCount(); ++r) {
        if (fight->StringGrid1->item(r, 0)->text() == "p1.range.x")
            row = r;
    }
    ASSERT_GE(row, 0);
    fight->StringGrid1->setCurrentCell(row, 1);
    QString shown;
    // Queued before the double click because the dialog is modal and blocks that call; the timer
    // fires inside the dialog's own event loop. An ASSERT in here leaves only the lambda, not the
    // test.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfFightEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog->edValor->text();
        dialog->edValor->setText("0,-100");
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    });
    fight->StringGrid1DblClick();
    QApplication::processEvents();
    // The dialog offers the bare value, while the grid cell also holds the spacing and the comment
    // behind it.
    EXPECT_EQ(shown, "0,-127");
    EXPECT_EQ(dir.Read("data/fight.def"), read) << "not written at once";
    EXPECT_TRUE(Dirty());
    EXPECT_EQ(window->History()->Stack()->count(), 1);
    EXPECT_EQ(fight->StringGrid1->item(row, 1)->text(), "0,-100             ;full to empty");

    window->History()->Undo();
    EXPECT_FALSE(Dirty());
    EXPECT_EQ(fight->StringGrid1->item(row, 1)->text(), "0,-127             ;full to empty");
    window->History()->Redo();
    window->btSalvar->click();
    EXPECT_FALSE(Dirty());
    // The expected file is the original text with this one line swapped, so a change to any other
    // byte fails the comparison.
    std::string expected = read;
    const std::string line = "p1.range.x = 0,-127             ;full to empty";
    expected.replace(expected.find(line), line.size(),
                     "p1.range.x = 0,-100             ;full to empty");
    EXPECT_EQ(dir.Read("data/fight.def"), expected) << "the comment and the spacing stay";
}

// A drag in the preview is an edit of its key: an undo step, the unsaved mark, and Save writes
// it, each line's comment kept.
TEST_F(UnsavedEditsTest, PreviewDragsAreEditsThatSaveWrites) {
    window->btAbreSystem->click();
    TfMSystem* motif = window->fMSystem;
    QWidget* image = window->fPreview->findChild<QWidget*>("Image");
    ASSERT_NE(image, nullptr);
    auto drag = [&](QPoint from, QPoint to) {
        auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            // Local and global positions describe the same point, so the drag reads the same
            // whichever one a handler uses.
            QMouseEvent event(type, QPointF(at), image->mapToGlobal(QPointF(at)), Qt::LeftButton,
                              buttons, Qt::NoModifier);
            QApplication::sendEvent(image, &event);
        };
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        // The first move stays at the press point and adds no distance; the second carries the
        // whole offset.
        mouse(QEvent::MouseMove, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        QApplication::processEvents();
    };

    motif->btPreviewVersus->click();
    ASSERT_EQ(ws.motif.vsP1Pos, "20,30");
    // The key moves by the drag's offset, not to the mouse position: (25,35) to (35,40) is +10,+5,
    // so 20,30 becomes 30,35.
    drag({25, 35}, {35, 40});
    EXPECT_EQ(ws.motif.vsP1Pos, "30,35");
    EXPECT_TRUE(Dirty());
    // Two move events and a release still make one undo step.
    EXPECT_EQ(window->History()->Stack()->count(), 1);

    motif->btPreviewSelect->click();
    ASSERT_EQ(ws.motif.selectPos, "90,170");
    // Offset +10,+2, so 90,170 becomes 100,172.
    drag({92, 172}, {102, 174});
    EXPECT_EQ(ws.motif.selectPos, "100,172");
    EXPECT_EQ(motif->edSelectPos->text(), "100,172") << "the Select Info page shows it";

    window->btSalvar->click();
    EXPECT_FALSE(Dirty());
    const std::string written = dir.Read("data/system.def");
    // The leading newline and trailing carriage return pin the whole line, so a longer key ending
    // in the same text or a leftover after the value does not match.
    EXPECT_NE(written.find("\np1.pos=30,35\r"), std::string::npos) << written;
    EXPECT_NE(written.find("\npos=100,172;top left of the grid\r"), std::string::npos);

    // Undo reaches back past the save: the model returns to 90,170 while the file holds 100,172,
    // so the window counts as unsaved again.
    window->History()->Undo();
    EXPECT_EQ(ws.motif.selectPos, "90,170");
    EXPECT_EQ(ws.motif.previewPosX, "90");
    EXPECT_TRUE(Dirty());
}

}  // namespace
}  // namespace kdr

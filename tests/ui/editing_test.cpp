/*
 * Works the main window as a user does, with keys, clicks and drops, and checks that each action
 * changes the workspace's tables, counts as the right number of undo steps and can be taken back.
 * The helpers send an event and then process what it leaves pending, so the checks that follow see
 * a settled window. Keys go to whatever control has the focus, so the focus left by one action
 * decides what the next key does. The fake desktop takes the place of dialogs and external
 * programs: answers are queued before an action, and what was asked or opened is read afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>
#include <functional>
#include <memory>

#include "app/ui/grid_tools.h"
#include "app/ui/main_window.h"
#include "app/ui/undo_hub.h"
#include "app/workspace.h"
#include "config/ui/setup_window.h"
#include "motif/ui/msystem_window.h"
#include "motif/ui/preview_window.h"
#include "packs/ui/options_window.h"
#include "packs/ui/screen_packs_window.h"
#include "roster/ui/chars_window.h"
#include "roster/ui/stages_window.h"
#include "support/sample_window.h"
#include "ui/spin_edit.h"

namespace kdr {
namespace {

// Reduces the table to its names in row order, enough to tell where each row went; changes to
// other fields do not show.
std::vector<std::string> Names(const CharTable& table) {
    std::vector<std::string> names;
    for (const CharRow& row : table)
        names.push_back(row.name);
    return names;
}

class EditingTest : public test::SampleWindowTest {
protected:
    // The base class creates the window, so it goes first; the window is then activated because Qt
    // reports a focused control only for an active window.
    void SetUp() override {
        SampleWindowTest::SetUp();
        Activate();
    }

    // A key to the focused control of the main window, and the step it makes.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Looked up anew for each key, as the previous one may have moved the focus. With no
        // focused control the window itself gets the key.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : window.get(), key, modifiers);
        QApplication::processEvents();
    }
    void Click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A drop on the grid's viewport in front of row `row`, as a drag ends.
    void Drop(QTableView* grid, QMimeData* data, int row) {
        // Two pixels below the row's top edge, in its upper part, so that the drop means in front
        // of the row and not behind it.
        const QPoint at(5, grid->rowViewportPosition(row) + 2);
        QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &enter);
        // The enter event has to be accepted before a drop may follow, as in a real drag; data the
        // grid refuses ends the helper here.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &drop);
        QApplication::processEvents();
        // Drop owns the data it is given, since the events do not delete it. Callers pass a new
        // object each time and must not use it afterwards.
        delete data;
    }
    bool Dirty() const { return window->isWindowModified(); }
};

TEST_F(EditingTest, TableOperationsUndoAndRedoThroughTheButtonsAndKeys) {
    const std::vector<std::string> read = Names(ws.roster.chars);
    EXPECT_FALSE(window->btDesfazer->isEnabled());
    EXPECT_FALSE(Dirty());

    // Row 0 is the selected one, so it changes places with row 1, as the swap below expects.
    Click(window->fChars->btDown);
    std::vector<std::string> moved = read;
    std::swap(moved[0], moved[1]);
    EXPECT_EQ(Names(ws.roster.chars), moved);
    EXPECT_TRUE(Dirty());
    ASSERT_TRUE(window->btDesfazer->isEnabled());

    // A second step on top of the move: the first undo has to return to the moved order, the
    // second to the order read.
    Click(window->fChars->btSort);
    Click(window->btDesfazer);
    EXPECT_EQ(Names(ws.roster.chars), moved);
    Click(window->btDesfazer);
    EXPECT_EQ(Names(ws.roster.chars), read);
    EXPECT_EQ(ws.roster.selectedChar, 0u);
    // Undoing back to the state that was read makes the window clean again; the mark follows the
    // history and does not just stay set after the first edit.
    EXPECT_FALSE(Dirty());
    // The grid shows the model again.
    EXPECT_EQ(window->fChars->sgChars->model()->index(0, 0).data().toString(),
              QString::fromStdString(read[0]));

    // Ctrl+Shift+Z and Ctrl+Y both redo. The undo between them makes the second have something to
    // do, and each ends at the moved order.
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Names(ws.roster.chars), moved);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Names(ws.roster.chars), moved);

    // Save keeps the history and makes the models clean.
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Dirty());
    EXPECT_TRUE(window->btDesfazer->isEnabled());
    EXPECT_NE(dir.Read("data/select.def").find("kaito"), std::string::npos);
    // The edits that the history and the health marks both took are not kept twice.
    EXPECT_TRUE(ws.roster.charEdits.edits.empty());

    // A table that no longer stands as the steps left it (changed by no operation) ends the
    // history instead of undoing the wrong rows; the models stay and count as changed.
    ws.roster.chars.push_back(CharRow{});
    // The added row is in no step, so the table does not match what the last step left. The undo
    // changes no row, the size stays one larger, and the button goes off with the emptied history.
    Click(window->btDesfazer);
    EXPECT_EQ(ws.roster.chars.size(), moved.size() + 1);
    EXPECT_FALSE(window->btDesfazer->isEnabled());
    EXPECT_TRUE(Dirty());
}

TEST_F(EditingTest, TypingInOneFieldIsOneStepAndCtrlZInTheFieldUndoesIt) {
    window->btAbreSystem->click();
    QLineEdit* name = window->fMSystem->edInfoName;
    const std::string read = ws.motif.infoName;
    name->setFocus();
    // Puts the cursor behind the text with nothing marked, so the three letters are appended and
    // do not replace a selection.
    name->end(false);
    for (Qt::Key key : {Qt::Key_A, Qt::Key_B, Qt::Key_C})
        Key(key);
    EXPECT_EQ(ws.motif.infoName, read + "abc");
    // Three keystrokes, one step: typing in the same field is merged, so a single undo takes back
    // "abc" whole.
    EXPECT_EQ(window->History()->Stack()->count(), 1);

    // The key arrives at the line edit, which has an undo of its own. Model, field and modified
    // mark all have to return, so the window's history must be the one that acts.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ws.motif.infoName, read);
    EXPECT_EQ(name->text().toStdString(), read);
    EXPECT_FALSE(Dirty());
}

TEST_F(EditingTest, EachTemplateAndEachPreviewDragIsOneStep) {
    window->btAbreSystem->click();
    TfMSystem* motif = window->fMSystem;
    const MotifModel read = ws.motif;
    QComboBox* templates = motif->cbModelos;
    templates->setFocus();
    // The down key in the focused combo box chooses the next template, which rewrites the motif
    // model.
    Key(Qt::Key_Down);
    const MotifModel first = ws.motif;
    ASSERT_NE(first, read);
    Key(Qt::Key_Down);
    ASSERT_NE(ws.motif, first);
    // Unlike letters typed in one field, two choices in the same combo box stay two steps.
    EXPECT_EQ(window->History()->Stack()->count(), 2);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ws.motif, first);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ws.motif, read);

    motif->btPreviewSelect->click();
    // The preview's drawing area is reached by its object name, so renaming that widget ends the
    // test at the next check.
    QWidget* image = window->fPreview->findChild<QWidget*>("Image");
    ASSERT_NE(image, nullptr);
    const std::string x = ws.motif.previewPosX;
    // Sends the event straight to the image with local and global positions that agree. `buttons`
    // is the state after the event, hence none at the release.
    auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), image->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(image, &event);
    };
    // A drag of 7 by 4 pixels in three moves, the first of which goes nowhere.
    mouse(QEvent::MouseButtonPress, {100, 190}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {100, 190}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {104, 192}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {107, 194}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {107, 194}, Qt::NoButton);
    QApplication::processEvents();
    ASSERT_NE(ws.motif.previewPosX, x);
    // The two undos above left the index at 0. The whole drag brings it to 1, where a step for
    // each move would bring it further; the template steps that could still be redone are dropped
    // by it.
    EXPECT_EQ(window->History()->Stack()->index(), 1);
    window->History()->Undo();
    EXPECT_EQ(ws.motif.previewPosX, x);
    EXPECT_EQ(motif->edPrevIconPosX->Text(), QString::fromStdString(x));
}

TEST_F(EditingTest, LosingUnsavedChangesAsksSaveDiscardOrCancel) {
    // Nothing changed: no question.
    window->close();
    EXPECT_TRUE(desktop.saveQuestions.empty());
    // The close succeeded and hid the window, so it has to be shown again for the rest of the
    // test.
    window->show();
    QApplication::processEvents();

    Click(window->fChars->btDown);
    const std::string onDisk = dir.Read("data/select.def");

    // The answers for the questions to come are queued before the click that raises them.
    desktop.saveAnswers = {SaveChoice::Cancel};
    Click(window->fOpcoes->btBackupSelect);
    EXPECT_EQ(desktop.saveQuestions.size(), 1u);
    EXPECT_TRUE(desktop.messages.empty()) << "nothing restored";
    EXPECT_TRUE(Dirty());

    // The engine-folder button and Load ask first too; cancelled, they neither ask for a folder
    // nor read a pack.
    const std::string motif = ws.state.MotifPath;
    // Two answers, one for each of the two clicks that follow.
    desktop.saveAnswers = {SaveChoice::Cancel, SaveChoice::Cancel};
    Click(window->fOpcoes->btMugenPath);
    Click(window->fScreenPacks->btLoad);
    // The list of questions grows through the whole test: one from the restore and two here make
    // 3; the cancelled close and the saved one below bring it to 5.
    EXPECT_EQ(desktop.saveQuestions.size(), 3u);
    EXPECT_TRUE(desktop.picks.empty());
    EXPECT_EQ(ws.state.MotifPath, motif);
    EXPECT_TRUE(Dirty());

    desktop.saveAnswers = {SaveChoice::Cancel};
    // close() returns false when the window refuses the close event, as it does after Cancel.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dir.Read("data/select.def"), onDisk);

    desktop.saveAnswers = {SaveChoice::Save};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(desktop.saveQuestions.size(), 5u);
    EXPECT_NE(dir.Read("data/select.def"), onDisk);
    EXPECT_FALSE(Dirty());
}

TEST_F(EditingTest, ShortcutsReachTheirButtonsAndShowInTheTooltips) {
    Key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentEditor(), window->fSetup);
    // Goes back to the characters page, because the help opened by F1 below is expected at that
    // page's section.
    Key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentEditor(), window->fChars);

    Key(Qt::Key_F1);
    ASSERT_EQ(desktop.urls.size(), 1u);
    // rfind with position 0 can match at the very start only, so this tests for a prefix.
    EXPECT_EQ(desktop.urls[0].rfind("file://", 0), 0u);
    EXPECT_NE(desktop.urls[0].find("README.md#characters"), std::string::npos);

    Key(Qt::Key_F5);
    ASSERT_EQ(desktop.starts.size(), 1u);

    EXPECT_TRUE(window->btSalvar->toolTip().contains("Ctrl+S"));
    EXPECT_TRUE(window->btJogar->toolTip().contains("F5"));
    EXPECT_TRUE(window->btAbreOpcoes->toolTip().contains("Ctrl+7"));
    EXPECT_TRUE(window->btDesfazer->toolTip().contains("Ctrl+Z"));
    EXPECT_TRUE(window->fChars->btDelete->toolTip().contains("Del"));
    EXPECT_TRUE(window->fChars->btUP->toolTip().contains("Ctrl+Up"));

    // Delete and Ctrl+Down act on the grid's rows, several at once in the characters grid.
    const std::vector<std::string> read = Names(ws.roster.chars);
    QTableView* grid = window->fChars->sgChars;
    grid->setFocus();
    window->CharsTools()->SelectRows({0, 2});
    Key(Qt::Key_Down, Qt::ControlModifier);
    // The selected rows move as one block behind the row that followed the last of them. From 0 1
    // 2 3 4 with 0 and 2 selected comes 1 3 0 2 4, so the block now stands on rows 2 and 3.
    EXPECT_EQ(Names(ws.roster.chars),
              (std::vector<std::string>{read[1], read[3], read[0], read[2], read[4], read[5],
                                        read[6], read[7], read[8]}));
    EXPECT_EQ(window->CharsTools()->SelectedRows(), (std::vector<std::size_t>{2, 3}));
    // Acts on the selection the move left, rows 2 and 3, so seven of the nine rows remain.
    Key(Qt::Key_Delete);
    EXPECT_EQ(Names(ws.roster.chars), (std::vector<std::string>{read[1], read[3], read[4], read[5],
                                                                read[6], read[7], read[8]}));
    // One undo for the deletion and one for the move: each counts as one step however many rows it
    // took.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Names(ws.roster.chars), read);
}

TEST_F(EditingTest, DraggedRowsMoveAndDroppedFilesAreAddedOrRefused) {
    const std::vector<std::string> read = Names(ws.roster.chars);
    QTableView* grid = window->fChars->sgChars;
    // Rows 0 and 2 dropped in front of row 5.
    Drop(grid, GridTools::RowsData(grid, {0, 2}), 5);
    // The target row is counted before the dragged rows are taken out. Rows 0 and 2 both stood in
    // front of row 5, so they end on 3 and 4, directly before the old row 5.
    EXPECT_EQ(Names(ws.roster.chars),
              (std::vector<std::string>{read[1], read[3], read[4], read[0], read[2], read[5],
                                        read[6], read[7], read[8]}));
    window->History()->Undo();
    EXPECT_EQ(Names(ws.roster.chars), read);

    // The space lock keeps the spaces (rows 3 and 7) in place.
    ws.view.LockSpaces = true;
    // Without the lock a row put in at 0 would push the spaces from 3 to 4 and from 7 to 8; with
    // it the other rows flow around them.
    Drop(grid, GridTools::RowsData(grid, {8}), 0);
    EXPECT_EQ(ws.roster.chars[3].def, "blank");
    EXPECT_EQ(ws.roster.chars[7].def, "blank");
    EXPECT_EQ(ws.roster.chars[0].name, read[8]);
    ws.view.LockSpaces = false;
    window->History()->Undo();

    // This file lies outside the engine's chars folder, so the drop below has one file to add and
    // one to refuse.
    dir.Write("outside/far.def", "[Info]\nname = Far\n");
    auto* files = new QMimeData();
    files->setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.Path("chars/oswin/oswin.def"))),
                    QUrl::fromLocalFile(QString::fromStdString(dir.Path("outside/far.def")))});
    Drop(grid, files, 1);
    // One of the two files came in; the other is answered with a single message that names it.
    ASSERT_EQ(ws.roster.chars.size(), read.size() + 1);
    // A character's path is written relative to the chars folder, while the stage dropped further
    // down keeps its "stages/" in front.
    EXPECT_EQ(ws.roster.chars[1].def, "oswin/oswin.def");
    EXPECT_EQ(ws.roster.chars[1].stage, "random");
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_NE(desktop.messages[0].find("far.def"), std::string::npos);

    QTableView* stages = window->fStages->sgStages;
    const std::size_t stageRows = ws.roster.stages.size();
    // A fresh object, because Drop has deleted the previous one.
    auto* stageFiles = new QMimeData();
    stageFiles->setUrls(
        {QUrl::fromLocalFile(QString::fromStdString(dir.Path("stages/harbor.def")))});
    Drop(stages, stageFiles, 0);
    ASSERT_EQ(ws.roster.stages.size(), stageRows + 1);
    EXPECT_EQ(ws.roster.stages[0].def, "stages/harbor.def");
}

TEST_F(EditingTest, FindSelectsTheNextMatchingRowAsTheUserTypes) {
    QTableView* grid = window->fChars->sgChars;
    grid->setFocus();
    // Moves the focus to the find field, so the letters sent next are typed there and not handled
    // by the grid.
    Key(Qt::Key_F, Qt::ControlModifier);
    QWidget* bar = window->CharsTools()->FindBar();
    ASSERT_TRUE(bar->isVisible());
    QLineEdit* field = window->CharsTools()->FindField();
    ASSERT_EQ(QApplication::focusWidget(), field);
    for (Qt::Key key : {Qt::Key_O, Qt::Key_S, Qt::Key_W})
        Key(key);
    // The grid's current row and the roster's selected index have to move together, since the
    // buttons and keys act on the selected row.
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(ws.roster.selectedChar, 2u);
    // Return and F3 both go to the next match. Only rows 2 and 8 match "osw", so the search runs
    // 2, 8, then around the end to 2 and to 8 again.
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().row(), 8);
    Key(Qt::Key_F3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().row(), 8);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(window->History()->Stack()->count() == 0) << "finding changes no model";

    // The next step starts from the row the find selected: its undo selects that row again.
    const std::vector<std::string> read = Names(ws.roster.chars);
    // Deletes row 8, the last one found. Undo has to bring back both the row and the selection on
    // it, in the model as well as in the grid.
    Click(window->fChars->btDelete);
    ASSERT_NE(Names(ws.roster.chars), read);
    window->History()->Undo();
    QApplication::processEvents();
    EXPECT_EQ(Names(ws.roster.chars), read);
    EXPECT_EQ(ws.roster.selectedChar, 8u);
    EXPECT_EQ(grid->currentIndex().row(), 8);
}

// After a move by the keys, a drag, a sort, an undo and a redo, exactly the rows moved or put
// back are selected, and the grid still has the keyboard: the next Ctrl+Down moves the row
// again and Delete removes that row alone. On every page.
TEST_F(EditingTest, MovesAndUndoSelectExactlyTheirRowsAndTheGridKeepsTheKeys) {
    // The parts in which the three list pages differ, so that one loop can test them alike. `rows`
    // is a function because the count has to be read anew after each change.
    struct Page {
        QAbstractButton* open;
        GridTools* tools;
        std::function<std::size_t()> rows;
    };
    const Page pages[] = {
        {window->btAbreChars, window->CharsTools(), [this] { return ws.roster.chars.size(); }},
        {window->btAbreStages, window->StagesTools(), [this] { return ws.roster.stages.size(); }},
        {window->btAbreScreenpacks, window->PacksTools(),
         [this] { return ws.packs.rows.size(); }},
    };
    // Gives the pack list enough rows for the two moves down that the loop makes from row 0; it
    // needs at least three.
    for (const char* name : {"Dusk", "Ember"})
        ws.packs.rows.push_back({name, std::string("data/") + name + "/system.def"});
    window->fScreenPacks->ShowModel();
    // The pack rows were added without a step, and a history that does not match its table ends at
    // the next undo, so it starts afresh here.
    window->History()->Reset();
    using Rows = std::vector<std::size_t>;
    for (const Page& page : pages) {
        // Adds the page's button name to each failure in this pass, since the same checks run for
        // every page.
        SCOPED_TRACE(page.open->objectName().toStdString());
        Click(page.open);
        QTableView* grid = page.tools->Grid();
        ASSERT_GE(page.rows(), 3u);
        // Focus, current row and selection are all put on row 0, so the first key starts from a
        // known place on each page.
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        page.tools->SelectRows({0});
        // The history is shared by the pages and carries on from the previous pass, so steps are
        // counted from here. The index is used because count() would include steps that are
        // undone.
        const int steps = window->History()->Stack()->index();

        Key(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(page.tools->SelectedRows(), Rows{1});
        EXPECT_EQ(QApplication::focusWidget(), grid);
        Key(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(page.tools->SelectedRows(), Rows{2}) << "the grid takes the next key";
        // Repeated moves of the same row are not merged: two keys make two steps, each undone
        // separately below.
        EXPECT_EQ(window->History()->Stack()->index(), steps + 2);

        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(page.tools->SelectedRows(), Rows{1});
        EXPECT_EQ(QApplication::focusWidget(), grid);
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(page.tools->SelectedRows(), Rows{2});
        // Two undos take the row from 2 over 1 back to 0, the state the drag starts from.
        Key(Qt::Key_Z, Qt::ControlModifier);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(page.tools->SelectedRows(), Rows{0});

        // One row dragged down, and the drag undone by the keys: that row alone is selected,
        // so Delete removes one row.
        const std::size_t count = page.rows();
        // In front of row 2 means row 1 once the dragged row has left row 0.
        Drop(grid, GridTools::RowsData(grid, {0}), 2);
        EXPECT_EQ(page.tools->SelectedRows(), Rows{1});
        // The drop was sent to the viewport directly, without the mouse press that would focus the
        // grid, so the focus is given here.
        grid->setFocus();
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(page.tools->SelectedRows(), Rows{0});
        EXPECT_EQ(QApplication::focusWidget(), grid);
        // Shows how many rows the undo really left selected: a second one would make the count
        // fall by two.
        Key(Qt::Key_Delete);
        EXPECT_EQ(page.rows(), count - 1);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(page.rows(), count);
        EXPECT_EQ(page.tools->SelectedRows(), Rows{0});
    }
}

// Ctrl+Z undoes right after a button of a list window, as the Undo button does: on the stages
// page after Add Stage, whose file dialog left the focus on the window's repeat button.
TEST_F(EditingTest, CtrlZUndoesRightAfterAButtonOnEveryListPage) {
    Click(window->btAbreStages);
    const std::size_t stages = ws.roster.stages.size();
    // Queued for the file dialog that Add Stage opens.
    desktop.pickAnswers.push_back(dir.Path() + "stages/belltower.def");
    Click(window->fStages->btAddStage);
    ASSERT_EQ(ws.roster.stages.size(), stages + 1);
    // No focus is set before this key, on purpose: it goes wherever the button and its dialog left
    // the focus, and has to undo from there.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ws.roster.stages.size(), stages);

    Click(window->btAbreChars);
    const std::size_t chars = ws.roster.chars.size();
    Click(window->fChars->btAddRandom);
    ASSERT_EQ(ws.roster.chars.size(), chars + 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ws.roster.chars.size(), chars);

    // A second row, so that the one at index 1 has a row above it to move past.
    ws.packs.rows.push_back({"Dusk", "data/Dusk/system.def"});
    window->fScreenPacks->ShowModel();
    Click(window->btAbreScreenpacks);
    const std::vector<ScreenPackEntry> packs = ws.packs.rows;
    // Row 1 has to be the current one, since the first row has nowhere to go when moved up.
    window->PacksTools()->Grid()->setCurrentIndex(
        window->PacksTools()->Grid()->model()->index(1, 0));
    Click(window->fScreenPacks->btUP);
    ASSERT_NE(ws.packs.rows, packs);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ws.packs.rows, packs);
}

}  // namespace
}  // namespace kdr

/*
 * Drives the characters, stages and add/change windows over one shared workspace read from a copy
 * of the sample engine, and checks both what the windows show and what the roster then holds. The
 * fixture reads select.def, builds the three windows on that roster and fills the grids; tests
 * that replace roster rows by hand call ShowModel again before reading the grid. File pickers and
 * error messages go to a fake desktop, which takes its answers beforehand and records the
 * requests. Pictures and own names arrive late, so their tests wait for the loader, then run the
 * event loop. The last two tests need no fixture.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>

#include "app/workspace.h"
#include "portrait/ui/portrait_view.h"
#include "roster/select_def.h"
#include "roster/ui/addchar_dialog.h"
#include "roster/ui/chars_window.h"
#include "roster/ui/own_name_loader.h"
#include "roster/ui/roster_tables_view.h"
#include "roster/ui/stages_window.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"
#include "ui/locale_collation.h"
#include "ui/qt_text.h"
#include "ui/repeat_button.h"

namespace kdr {
namespace {

using test::Crlf;

// Looks a control up by its object name, so a renamed control fails here with that name in the
// message. The check is an EXPECT because gtest's ASSERT macros return void and would not compile
// in a function that returns a pointer; after a miss the caller gets null.
template <typename T>
T* Find(QWidget* root, const QString& name) {
    T* found = root->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << "no control named " << name.toStdString();
    return found;
}

// Reads the display text through the model, that is, after decoding and own-name lookup. Tests
// compare it with the raw bytes in ws.roster to check both sides of an edit.
QString Cell(QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
}

// The sample engine's roster, read, in the characters and stages windows.
class RosterWindowsTest : public ::testing::Test {
protected:
    // The order matters: the locale comes before anything that sorts, the engine files before
    // ReadSelectDef, and the roster before the windows and their first ShowModel. The engine is a
    // copy in a temporary folder, so tests may save into it.
    void SetUp() override {
        // The default locale is process-wide and decides the sort order, so it is pinned here
        // instead of being taken from the machine that runs the tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        dir.CopySampleEngine();
        ws.state.MugenPath = dir.Path();
        ws.state.StartPath = dir.Path();
        // A bare file name: the roster it selects is the one tests read and write as
        // data/select.def under the engine folder.
        ws.state.SelectFile = "select.def";
        ReadSelectDef(ws.state, ws.roster);
        chars = std::make_unique<TfChars>(TfChars::Models{ws.roster, ws.state, ws.view}, desktop);
        stages = std::make_unique<TfStages>(TfStages::Models{ws.roster, ws.state}, desktop);
        dialog = std::make_unique<TfAddchar>(
            TfAddchar::Models{ws.roster, ws.state, ws.options, ws.view}, desktop);
        // The characters window gets a plain pointer; the fixture keeps ownership of the dialog,
        // which must be there before an add or change is started from that window.
        chars->SetAddchar(dialog.get());
        chars->ShowModel();
        stages->ShowModel();
        chars->show();
    }

    // Selects as a user's click would, through the grid's current index, then runs the event loop
    // so that whatever the selection sets off has happened before the test looks at it.
    void SelectChar(int row) {
        chars->sgChars->setCurrentIndex(chars->sgChars->model()->index(row, 0));
        QApplication::processEvents();
    }

    // A fresh copy of the paths in roster order on each call, so an index into it always refers to
    // the roster as it stands after the latest edit.
    std::vector<std::string> Defs() const {
        std::vector<std::string> defs;
        for (const CharRow& row : ws.roster.chars)
            defs.push_back(row.def);
        return defs;
    }

    // Members are destroyed in reverse order: the dialog and windows go first, then the workspace
    // and desktop they were built on, and the temporary folder last.
    test::TempFolder dir;
    test::FakeDesktop desktop;
    Workspace ws;
    std::unique_ptr<TfChars> chars;
    std::unique_ptr<TfStages> stages;
    std::unique_ptr<TfAddchar> dialog;
};

// Checks the captions letter for letter, including the odd ones, and the column layout the grid
// starts with.
TEST_F(RosterWindowsTest, CharsControlsHaveTheirNamesAndCaptions) {
    EXPECT_EQ(chars->windowTitle(), "Personaggi");
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {
        {"btAddChar", "Personaggi"},
        {"btAddSpace", "Spazio bianco"},
        {"btAddRandom", "Random"},
        {"btAuto", "Automatico"},
        {"btSort", "Organizza"},
        {"btAlterar", "Modifica"},
        {"btDelete", "Elimina"},
        {"btUP", ""},
        {"btDown", ""},
        {"btFoco", "btFoco"},
    };
    // A missing control is already reported by Find; the null check lets the loop go on and report
    // the remaining names too.
    for (const auto& b : buttons) {
        if (auto* button = Find<QPushButton>(chars.get(), b.name)) {
            EXPECT_EQ(button->text(), b.caption) << b.name;
        }
    }
    const struct {
        const char* name;
        const char* caption;
    } labels[] = {
        {"lbNome", "Nome"},
        {"lbCenario", "stage"},
        {"lbOrdem", "Ordine"},
        {"lbCaminho", "Directoy"},
        {"lbMusica", "Musica"},
        {"lbInclude", "Includere"},
        {"lbCenario3", "stage"},
        {"lbMover", "Mover"},
        {"lbAcidionar", "Aggiungere"},
        {"lbArcade", "Numero di combattenti nel modo Arcade"},
        {"lbTeam", "Numero di combattenti nel modo Team"},
    };
    for (const auto& l : labels) {
        if (auto* label = Find<QLabel>(chars.get(), l.name)) {
            EXPECT_EQ(label->text(), l.caption) << l.name;
        }
    }
    EXPECT_EQ(Find<QCheckBox>(chars.get(), "ckTrava")->text(), "spazio");
    // The results are dropped on purpose: Find itself fails the test when one of the ten arcade or
    // ten team fields is missing.
    for (int k = 1; k <= 10; ++k) {
        Find<QLineEdit>(chars.get(), "edArcadeOrd" + QString::number(k));
        Find<QLineEdit>(chars.get(), "edTeamOrd" + QString::number(k));
    }
    QTableView* grid = Find<QTableView>(chars.get(), "sgChars");
    ASSERT_NE(grid, nullptr);
    // Indexed by column number. Columns 1 and 6, the stage and the portrait, must match exactly;
    // the others may only be wider.
    const int widths[] = {110, 146, 19, 133, 128, 16, 20};
    ASSERT_EQ(grid->model()->columnCount(), 7);  // the six fields and the portrait
    for (int c : {1, 6})
        EXPECT_EQ(grid->columnWidth(c), widths[c]) << c;
    // The name, the path and the music take the width a wider window gives.
    for (int c : {0, 3, 4})
        EXPECT_GE(grid->columnWidth(c), widths[c]) << c;
    // The order and include columns are as wide as given, or wider where the font needs it to
    // show "10" and "X" whole.
    EXPECT_GE(grid->columnWidth(2), 19);
    EXPECT_GE(grid->columnWidth(5), 16);
    EXPECT_EQ(grid->rowHeight(0), 18);
    EXPECT_FALSE(grid->verticalHeader()->isVisible());
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
}

// The sample roster has nine character rows and three stages; row 3 is a blank, which has a path
// but no name. Many later tests count from these numbers.
TEST_F(RosterWindowsTest, GridAndFieldsShowTheRoster) {
    QTableView* grid = chars->sgChars;
    ASSERT_EQ(grid->model()->rowCount(), 9);
    EXPECT_EQ(Cell(grid, 0, 0), "Kaito");
    EXPECT_EQ(Cell(grid, 0, 1), "stages/harbor.def");
    EXPECT_EQ(Cell(grid, 0, 2), "1");
    EXPECT_EQ(Cell(grid, 0, 3), "kaito");
    EXPECT_EQ(Cell(grid, 0, 4), "sound/harbor.mp3");
    EXPECT_EQ(Cell(grid, 0, 5), "X");
    EXPECT_EQ(Cell(grid, 3, 0), "");
    EXPECT_EQ(Cell(grid, 3, 3), "blank");
    // The edit arrays count from 0, so index 2 is the third order group: the sample's arcade list
    // starts 6,1,1 and its team list starts 4.
    EXPECT_EQ(chars->edArcadeOrd[2]->text(), "1");
    EXPECT_EQ(chars->edTeamOrd[0]->text(), "4");

    // The field already holds "0" and the key is typed behind it, giving "07". The roster takes
    // the text as typed, at once and without a button; the save test sends a backspace first to
    // get a plain "2".
    QTest::keyClicks(chars->edArcadeOrd[9], "7");
    EXPECT_EQ(ws.roster.ArcadeMaxMatches[9], "07");

    QTableView* stageGrid = stages->sgStages;
    EXPECT_EQ(stages->windowTitle(), "Stage");
    ASSERT_EQ(stageGrid->model()->rowCount(), 3);
    EXPECT_EQ(Cell(stageGrid, 1, 0), "Red Quarry");
    EXPECT_EQ(Cell(stageGrid, 1, 1), "stages/quarry.def");
    EXPECT_EQ(stageGrid->columnWidth(0), 225);
    EXPECT_EQ(stageGrid->columnWidth(1), 217);
    EXPECT_EQ(stageGrid->rowHeight(0), 16);
}

// Follows one row through the repeat button: brenna goes from row 1 to 2 by the click, to 3 by
// Return and to 4 by Space. Each move carries the selection along, which is why repeating moves
// the same row again.
TEST_F(RosterWindowsTest, ButtonRunsItsOperationAndEnterOrSpaceRepeatsIt) {
    chars->activateWindow();
    // Qt gives keyboard focus only within the active window; without this wait focusWidget() could
    // be null when the keys are sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(chars.get()));
    SelectChar(1);
    QTest::mouseClick(chars->btDown, Qt::LeftButton);
    EXPECT_EQ(Defs()[2], "brenna/brenna.def");
    EXPECT_EQ(ws.roster.selectedChar, 2u);
    EXPECT_EQ(Cell(chars->sgChars, 2, 3), "brenna/brenna.def");
    EXPECT_EQ(chars->sgChars->currentIndex().row(), 2);
    // The click on the down button must hand the focus to btFoco, since that is the control that
    // turns Enter and Space into a repeat.
    ASSERT_EQ(QApplication::focusWidget(), chars->btFoco);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Defs()[3], "brenna/brenna.def");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(Defs()[4], "brenna/brenna.def");
    EXPECT_EQ(chars->sgChars->currentIndex().row(), 4);

    // The delete replaces the move as the remembered action, so the next Enter deletes again: 9
    // rows become 8, then 7.
    chars->btDelete->click();
    EXPECT_EQ(ws.roster.chars.size(), 8u);
    QTest::keyClick(chars->btFoco, Qt::Key_Enter);
    EXPECT_EQ(ws.roster.chars.size(), 7u);
    EXPECT_EQ(chars->sgChars->model()->rowCount(), 7);
}

// Under the lock, blanks act as fixed cells: they can't be selected or added, and other rows move
// past them.
TEST_F(RosterWindowsTest, LockKeepsSpacesAndDisablesAddSpace) {
    chars->ckTrava->click();
    EXPECT_TRUE(ws.view.LockSpaces);
    EXPECT_FALSE(chars->btAddSpace->isEnabled());

    // A space cannot be selected under the lock: the remembered row is selected instead.
    SelectChar(2);
    SelectChar(3);
    // Row 3 is a blank, so both the roster's selection and the grid's current row fall back to row
    // 2, the last one accepted.
    EXPECT_EQ(ws.roster.selectedChar, 2u);
    EXPECT_EQ(chars->sgChars->currentIndex().row(), 2);

    chars->btDown->click();  // oswin jumps over the blank at row 3
    // The blank keeps row 3 while oswin goes from row 2 straight to row 4, and the selection goes
    // with it.
    EXPECT_EQ(Defs()[3], "blank");
    EXPECT_EQ(Defs()[4], "oswin");
    EXPECT_EQ(ws.roster.selectedChar, 4u);

    chars->ckTrava->click();
    EXPECT_TRUE(chars->btAddSpace->isEnabled());
    // With the lock off, a new row goes in at the selected row and pushes that one down: the blank
    // takes row 4 and oswin moves to 5. The selection stays on 4, so the random cell added next
    // lands there too.
    chars->btAddSpace->click();
    EXPECT_EQ(Defs()[4], "blank");
    EXPECT_EQ(Defs()[5], "oswin");
    chars->btAddRandom->click();
    EXPECT_EQ(ws.roster.chars[4].name, "[ ? ]");
    EXPECT_EQ(Cell(chars->sgChars, 4, 3), "randomselect");
}

TEST_F(RosterWindowsTest, SortInTheUserLocale) {
    // The fields are name, stage, order, path, music, include and the extra parameters, in that
    // order. The include field is "X" when set and a single space when not.
    ws.roster.chars = {
        CharRow{"b", "", "", "b", "", " ", ""}, CharRow{"A", "", "", "a", "", " ", ""},
        CharRow{"c", "", "", "c", "", " ", ""}, CharRow{"", "", "", "blank", "", " ", ""},
        CharRow{"Ab", "", "", "ab", "", " ", ""}};
    chars->ShowModel();
    chars->btSort->click();
    // Sorted by name without regard to case: the blank has an empty name and comes first, then A,
    // Ab, b, c. A plain byte comparison would put "b" behind both capitals just the same, so the
    // locale checks below test the comparison itself.
    EXPECT_EQ(Defs(), (std::vector<std::string>{"blank", "a", "ab", "b", "c"}));
    EXPECT_EQ(chars->sgChars->currentIndex().row(), 0);
    EXPECT_EQ(Cell(chars->sgChars, 1, 0), "A");

    const auto collate = LocaleCollation();
    EXPECT_EQ(collate("b", "B"), 0);
    // The first text is Latin-1 bytes. By byte value 0xE9 is above 'f' (0x66), so this holds only
    // when the accented letter sorts beside the plain e.
    EXPECT_LT(collate("\xE9t\xE9", "f"), 0);
}

// A larger window gives the grid its width: the names and paths grow with it, the buttons
// stay at the right edge, and at the first size a long name shows whole (a scroll bar, not a
// cut text).
TEST_F(RosterWindowsTest, GridGrowsWithTheWindowAndShowsTheNamesWhole) {
    // The long name must fit whole at the narrow size. The roster is changed behind the grid, so
    // ShowModel has to run before the widths mean anything.
    ws.roster.chars[0].name = "Brenna of the Quarry, Keeper of the Harbor";
    ws.roster.chars[1].name = "randomselect";
    chars->ShowModel();
    QTableView* grid = chars->sgChars;
    // The narrow size is the baseline: later checks compare against the widths measured here, not
    // against fixed numbers, because the font differs between machines.
    chars->resize(802, 400);
    chars->show();
    QApplication::processEvents();
    const QFontMetrics metrics(grid->font());
    EXPECT_GE(grid->columnWidth(0), metrics.horizontalAdvance(ToQt(ws.roster.chars[0].name)));
    const int narrowName = grid->columnWidth(0);
    const int narrowPath = grid->columnWidth(3);
    const int narrowGrid = grid->width();

    chars->resize(1600, 900);
    QApplication::processEvents();
    // The window gains 1600 - 802 = 798 pixels, and more than 600 of them must go to the grid.
    EXPECT_GT(grid->width(), narrowGrid + 600);
    EXPECT_GT(grid->columnWidth(0), narrowName);
    EXPECT_GT(grid->columnWidth(3), narrowPath);
    EXPECT_EQ(grid->columnWidth(1), 146) << "the stage column keeps its width";
    EXPECT_GT(chars->btSort->geometry().left(), 1600 - 250) << "the buttons stay at the right";
    // The columns fill the grid: no empty band right of the last one.
    const int last = grid->horizontalHeader()->sectionViewportPosition(5) + grid->columnWidth(5);
    // Column 5 is the last one on screen although the model has a column 6, since the portrait
    // column is shown first. One pixel of slack is allowed.
    EXPECT_GE(last, grid->viewport()->width() - 1);
    // The heading row is shown, and dragging a column's edge resizes it; the column keeps the
    // width given while the others fill the grid.
    QHeaderView* header = grid->horizontalHeader();
    ASSERT_TRUE(header->isVisible());
    EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Interactive);
    // The last pixel of the stage heading, inside the strip where a press grabs the edge for
    // resizing instead of clicking the heading.
    const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge, 5));
    QTest::mouseMove(header->viewport(), QPoint(edge + 60, 5));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge + 60, 5));
    QApplication::processEvents();
    // Dragging by 60 pixels should give 206; two pixels either way are allowed because the grab
    // point is not exactly on the edge.
    EXPECT_NEAR(grid->columnWidth(1), 146 + 60, 2) << "the stage column as the user dragged it";
    chars->resize(1500, 900);
    QApplication::processEvents();
    EXPECT_NEAR(grid->columnWidth(1), 146 + 60, 2) << "kept when the window changes size";
    const int end = header->sectionViewportPosition(5) + grid->columnWidth(5);
    EXPECT_GE(end, grid->viewport()->width() - 1) << "the others still fill the grid";
    chars->hide();
}

// A name that begins another comes first, whatever character follows it there, and names
// equal but for case stand together; under the lock the blanks keep their rows.
TEST_F(RosterWindowsTest, SortOrdersNamesAsAPersonDoes) {
    // A default-constructed QLocale is the current default, kept here because the loop changes it
    // for the whole process; the last line puts it back.
    const QLocale before;
    for (const char* locale : {"en_US", "pt_BR", "de_DE"}) {
        QLocale::setDefault(QLocale(locale));
        for (bool lock : {false, true}) {
            // The blank stands at row 2 before the sort. The locked run must find it there
            // afterwards, while the unlocked run sorts it to the front by its empty name.
            ws.roster.chars = {CharRow{"Oswin (boss)", "", "", "oswin", "", " ", ""},
                               CharRow{"Kaito Arashi", "", "", "kaito2", "", " ", ""},
                               CharRow{"", "", "", "blank", "", " ", ""},
                               CharRow{"kaito", "", "", "kaito", "", " ", ""},
                               CharRow{"oswin", "", "", "oswin", "", " ", ""},
                               CharRow{"Kaito", "", "", "kaito", "", " ", ""}};
            ws.view.LockSpaces = lock;
            chars->ShowModel();
            chars->btSort->click();
            std::vector<std::string> names;
            // "kaito" and "Kaito" compare equal, so either may come first; folding them to one
            // spelling makes the check independent of which does.
            for (const CharRow& row : ws.roster.chars)
                names.push_back(row.name == "kaito" ? "Kaito" : row.name);
            const std::vector<std::string> expected =
                lock ? std::vector<std::string>{"Kaito", "Kaito", "", "Kaito Arashi", "oswin",
                                                "Oswin (boss)"}
                     : std::vector<std::string>{"", "Kaito", "Kaito", "Kaito Arashi", "oswin",
                                                "Oswin (boss)"};
            EXPECT_EQ(names, expected) << locale << (lock ? " locked" : "");
        }
    }
    QLocale::setDefault(before);
}

// The new row goes in at the selected row 1, so the brenna row that stood there moves to 2 and the
// count goes from 9 to 10.
TEST_F(RosterWindowsTest, AddDialogInsertsAtTheSelection) {
    SelectChar(1);
    desktop.pickAnswers.push_back(dir.Path() + "chars/brenna/brenna.def");
    // Queued before the click because btAddCharClick does not return until the dialog closes; the
    // timer fires inside the dialog's own event loop and presses OK from there.
    QTimer::singleShot(0, [this] {
        ASSERT_TRUE(dialog->isVisible());
        dialog->btOKClick();
    });
    chars->btAddCharClick();

    ASSERT_EQ(desktop.picks.size(), 1u);
    EXPECT_EQ(desktop.picks[0].title, "Adicionar Personagem");
    EXPECT_EQ(desktop.picks[0].filter, "Personagem (*.def;*.zip)|*.def;*.zip");
    EXPECT_EQ(desktop.picks[0].startFolder, dir.Path() + "chars/");
    EXPECT_EQ(dialog->windowTitle(), "Adicionar Personagem");
    EXPECT_EQ(dialog->cbCharName->count(), 2);
    EXPECT_EQ(dialog->cbCharName->itemText(1), "Brenna");
    ASSERT_EQ(ws.roster.chars.size(), 10u);
    // The picked path is stored relative to the chars folder, and the name is the first one
    // offered in the list. Stage "random", order "1" and the unset include flag come from the
    // dialog, as the test enters none of them.
    EXPECT_EQ(ws.roster.chars[1],
              (CharRow{"Brenna of the Quarry", "random", "1", "brenna/brenna.def", "", " ", ""}));
    EXPECT_EQ(Defs()[2], "brenna/brenna.def");
    EXPECT_EQ(chars->sgChars->model()->rowCount(), 10);
    EXPECT_EQ(Cell(chars->sgChars, 1, 0), "Brenna of the Quarry");

    // Enter repeats the add: the dialog is asked for again.
    QTest::keyClick(chars->btFoco, Qt::Key_Return);
    // No further answer is queued, so this pick counts as cancelled and no dialog opens that would
    // need closing.
    EXPECT_EQ(desktop.picks.size(), 2u);
}

// AbrirAdicionar asks for a file, fills the fields and returns whether there is something to show.
// It does not wait for OK or Cancel, so tests can call it and work the dialog directly.
TEST_F(RosterWindowsTest, AddDialogWithoutNames_IsNotShownAndCancelAddsNothing) {
    dir.Write("chars/anon/anon.def", "[Files]\ncmd=anon.cmd\n");
    desktop.pickAnswers.push_back(dir.Path() + "chars/anon/anon.def");
    // This .def has no name to offer, so the answer is false, yet the path field has been filled.
    // The next call is false for another reason: the pick has no answer left.
    EXPECT_FALSE(dialog->AbrirAdicionar());
    EXPECT_EQ(dialog->edCharDef->text(), "anon/anon.def");
    EXPECT_FALSE(dialog->AbrirAdicionar());  // cancelled

    desktop.pickAnswers.push_back(dir.Path() + "chars/oswin/oswin.def");
    ASSERT_TRUE(dialog->AbrirAdicionar());
    EXPECT_EQ(dialog->cbCharName->currentText(), "Oswin");
    dialog->btCancel->click();
    EXPECT_EQ(ws.roster.chars.size(), 9u);
}

// A value the roster line cannot hold is refused with a message naming the field, the dialog
// stays open and the roster keeps its rows; mended, the row goes in.
TEST_F(RosterWindowsTest, AddDialogRefusesAValueTheRowCannotHold) {
    desktop.pickAnswers.push_back(dir.Path() + "chars/oswin/oswin.def");
    ASSERT_TRUE(dialog->AbrirAdicionar());
    const struct {
        QLineEdit* field;
        const char* value;
        const char* named;
    } cases[] = {
        {dialog->edCharMusic, "a.mp3;evil", "music"},
        {dialog->edCharMusic, "a.mp3\n[Hidden]", "music"},
        {dialog->edCharOrder, "1,2", "order"},
        {dialog->edCharDef, "oswin;x", "file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The good value is put back after each case, so just one field is wrong at a time and the
        // message can be tied to it; after the loop the same dialog is valid again.
        const QString kept = c.field->text();
        c.field->setText(QString::fromLatin1(c.value));
        desktop.errors.clear();
        // A QDialog keeps its last result, so it is reset here; otherwise the check below could
        // see a value from before this press of OK.
        dialog->setResult(QDialog::Rejected);
        dialog->btOKClick();
        ASSERT_EQ(desktop.errors.size(), 1u);
        EXPECT_NE(desktop.errors[0].find(std::string("character's ") + c.named), std::string::npos)
            << desktop.errors[0];
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(ws.roster.chars.size(), 9u);
        c.field->setText(kept);
    }
    // With the fields as they were, the same OK goes through and the roster grows from 9 to 10.
    dialog->btOKClick();
    EXPECT_EQ(ws.roster.chars.size(), 10u);
}

// The add dialog shows a .def's names in that file's code page; the name goes into the roster
// in select.def's own code page, or is refused, naming the field, when that code page cannot
// hold it. A change that leaves a field as it was keeps that field's bytes.
TEST_F(RosterWindowsTest, AddDialogNamesInTheirCodePages) {
    dir.Write("chars/kyo/kyo.def",
              "[Info]\nname = \"Kyo\"\ndisplayname = \"\x91\x90\x93\xE3\x8B\x9E\"\n"
              "author = \"\x82\xE4\x82\xA4\x82\xAB\"\n");
    const QString kyo = QString::fromUtf8("\xE8\x8D\x89\xE8\x96\x99\xE4\xBA\xAC");
    // The sample roster is in the Latin code page, which has no kanji.
    desktop.pickAnswers.push_back(dir.Path() + "chars/kyo/kyo.def");
    ASSERT_TRUE(dialog->AbrirAdicionar());
    // The display name is offered first and the plain name second, so OK without a choice uses the
    // display name, which is the one the sample roster can't hold.
    EXPECT_EQ(dialog->cbCharName->itemText(0), kyo);
    EXPECT_EQ(dialog->cbCharName->itemText(1), "Kyo");
    dialog->btOKClick();
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0],
              "The character's name cannot be written in the code page of select.def "
              "(Windows-1252)");
    EXPECT_EQ(ws.roster.chars.size(), 9u);

    // A roster written in Shift-JIS takes it, as Shift-JIS bytes.
    dir.Write("data/select.def",
              "; \x83L\x83\x83\x83\x89\x83N\x83^\x81[\n[Characters]\n"
              "kaito ;\x83J\x83"
              "C\x83g\n");
    // Reading again replaces the roster and its code page; ShowModel then brings the grid in line
    // with the single kaito row.
    ReadSelectDef(ws.state, ws.roster);
    chars->ShowModel();
    desktop.errors.clear();
    ws.roster.selectedChar = 0;
    desktop.pickAnswers.push_back(dir.Path() + "chars/kyo/kyo.def");
    ASSERT_TRUE(dialog->AbrirAdicionar());
    dialog->btOKClick();
    EXPECT_TRUE(desktop.errors.empty());
    ASSERT_EQ(ws.roster.chars.size(), 2u);
    // The same bytes as in kyo.def, because file and roster now share a code page; the grid shows
    // them decoded.
    EXPECT_EQ(ws.roster.chars[0].name, "\x91\x90\x93\xE3\x8B\x9E");
    EXPECT_EQ(Cell(chars->sgChars, 0, 0), kyo);

    // Changed without touching the name, the row keeps its bytes.
    ws.roster.selectedChar = 1;
    // The insert at row 0 moved kaito to row 1. The change dialog shows its name decoded, and only
    // the music is edited before OK.
    dialog->AbrirAlterar();
    EXPECT_EQ(dialog->cbCharName->currentText(),
              QString::fromUtf8("\xE3\x82\xAB\xE3\x82\xA4\xE3\x83\x88"));
    dialog->edCharMusic->setText("sound/a.mp3");
    dialog->btOKClick();
    EXPECT_TRUE(desktop.errors.empty());
    // The literal is split before the C because a hex escape takes in all hex digits that follow:
    // "\x83C" would be read as one oversized character. J is no hex digit and needs no split.
    EXPECT_EQ(ws.roster.chars[1].name,
              "\x83J\x83"
              "C\x83g");
    EXPECT_EQ(ws.roster.chars[1].music, "sound/a.mp3");
}

TEST_F(RosterWindowsTest, AddDialogShowsTheChosenCharactersBigPortrait) {
    desktop.pickAnswers.push_back(dir.Path() + "chars/oswin/oswin.def");
    ASSERT_TRUE(dialog->AbrirAdicionar());
    // Loading must finish first, and the event loop must then run to hand the picture to the view;
    // checking Shown() right after the pick could come too early.
    PortraitLoader::Shared().WaitForDone();
    QApplication::processEvents();
    const QImage big = dialog->imRetrato->Shown();
    ASSERT_EQ(big.size(), QSize(120, 140));
    EXPECT_EQ(big.pixelColor(60, 80), QColor(240, 200, 160));

    // This .def has a name, unlike the anon file of the earlier test, so the dialog opens; the
    // point is that oswin's portrait is cleared, not left standing.
    dir.Write("chars/anon/anon.def", "[Info]\nname=Anon\n");
    desktop.pickAnswers.push_back(dir.Path() + "chars/anon/anon.def");
    ASSERT_TRUE(dialog->AbrirAdicionar());
    PortraitLoader::Shared().WaitForDone();
    QApplication::processEvents();
    EXPECT_TRUE(dialog->imRetrato->Shown().isNull()) << "a character without a sprite file";
}

// "hidden=1" is a parameter the dialog has no field for. It must still be in the row after OK, so
// a change has to carry over what it does not show.
TEST_F(RosterWindowsTest, ChangeDialogChangesTheSelectedRowAndKeepsItsParameters) {
    ws.roster.chars[0].extra = "hidden=1";
    SelectChar(0);
    dialog->AbrirAlterar();
    EXPECT_EQ(dialog->windowTitle(), "Alterar Personagem");
    EXPECT_EQ(dialog->cbCharName->currentText(), "Kaito");
    EXPECT_EQ(dialog->edCharOrder->text(), "1");
    EXPECT_EQ(dialog->cbCharStage->currentText(), "stages/harbor.def");
    EXPECT_TRUE(dialog->ckCharInclude->isChecked());

    dialog->cbCharName->setEditText("Kaito A.");
    dialog->edCharMusic->clear();
    desktop.pickAnswers.push_back(dir.Path() + "stages/quarry.def");
    dialog->btPesqStage->click();
    EXPECT_EQ(desktop.picks.back().title, "Cen\xE1rio");
    EXPECT_EQ(desktop.picks.back().startFolder, dir.Path() + "stages/");
    dialog->ckCharInclude->setChecked(false);
    dialog->btOK->click();
    // A stage path is stored relative to the engine folder, "stages/quarry.def", where a
    // character's path leaves out the chars folder. The cleared music is empty and the unchecked
    // include becomes a space.
    EXPECT_EQ(ws.roster.chars[0],
              (CharRow{"Kaito A.", "stages/quarry.def", "1", "kaito", "", " ", "hidden=1"}));
    EXPECT_EQ(ws.roster.chars.size(), 9u);
    EXPECT_EQ(Cell(chars->sgChars, 0, 1), "stages/quarry.def");
}

TEST_F(RosterWindowsTest, ExtraInfoGroupByTheOptionAndItsSave) {
    desktop.pickAnswers.push_back(dir.Path() + "chars/brenna/brenna.def");
    ASSERT_TRUE(dialog->AbrirAdicionar());
    // The option decides the dialog's height and whether the group shows, and it is read at each
    // opening: the same dialog goes from 223 to 414 on the next call. With the option off, the
    // style isn't filled in either.
    EXPECT_EQ(dialog->height(), 223);
    // isVisibleTo asks whether the group would show if the dialog did, so the check works although
    // the dialog is not on screen.
    EXPECT_FALSE(dialog->gbExtraInfo->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->edStyle->currentText(), "");

    ws.options.ExtraInfo = true;
    desktop.pickAnswers.push_back(dir.Path() + "chars/brenna/brenna.def");
    ASSERT_TRUE(dialog->AbrirAdicionar());
    EXPECT_EQ(dialog->height(), 414);
    EXPECT_TRUE(dialog->gbExtraInfo->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->edStyle->currentText(), "Weapon");
    EXPECT_EQ(dialog->edStrenght->text(), "7");
    EXPECT_TRUE(dialog->ckSuperJump->isChecked());
    EXPECT_FALSE(dialog->ckLevitate->isChecked());

    dialog->ckBoss->setChecked(true);
    dialog->edRace->setEditText("Umano");
    // This button writes the character's own .def and leaves the roster alone, hence the count of
    // 9 below. The file must take both the typed race and the box ticked here, next to the values
    // read from it.
    dialog->btSalvar->click();
    const std::string def = dir.Read("chars/brenna/brenna.def");
    EXPECT_NE(def.find(Crlf("Race=Umano\nSize=Normal\n")), std::string::npos);
    EXPECT_NE(def.find(Crlf("Boss=1\nSuperJump=1\nLevitate=0\n")), std::string::npos);
    EXPECT_EQ(ws.roster.chars.size(), 9u);

    // The change mode reads the selected row's file by its def.
    SelectChar(2);
    dialog->AbrirAlterar();
    EXPECT_EQ(dialog->edStyle->currentText(), "") << "oswin's file has no Extra Info";
    // A text no file contains, so the next opening shows whether the fields were kept or emptied.
    dialog->edStyle->setEditText("Karate");
    ws.roster.chars[2].def = "nobody";
    dialog->AbrirAlterar();
    EXPECT_EQ(dialog->edStyle->currentText(), "Karate") << "no file: the fields keep their texts";
    SelectChar(1);
    dialog->AbrirAlterar();
    // Brenna's row is read from disk again, so a ticked box here proves the earlier save reached
    // the file.
    EXPECT_TRUE(dialog->ckBoss->isChecked());
}

// The order of the steps matters: the add goes in at row 1, moving up takes it to 0, the delete
// removes it, and the repeat removes the old first row. That leaves the sample's second and third
// stages.
TEST_F(RosterWindowsTest, StagesButtonsAndRepeat) {
    stages->sgStages->setCurrentIndex(stages->sgStages->model()->index(1, 0));
    desktop.pickAnswers.push_back(dir.Path() + "stages/belltower.def");
    stages->btAddStage->click();
    EXPECT_EQ(desktop.picks.back().title, "Adicionar Cen\xE1rio");
    EXPECT_EQ(desktop.picks.back().filter, "Cen\xE1rio (*.def)|*.def");
    ASSERT_EQ(ws.roster.stages.size(), 4u);
    EXPECT_EQ(ws.roster.stages[1], (StageRow{"Bell Tower at Dusk", "stages/belltower.def"}));
    EXPECT_EQ(Cell(stages->sgStages, 1, 0), "Bell Tower at Dusk");

    stages->btUP->click();
    EXPECT_EQ(ws.roster.stages[0].name, "Bell Tower at Dusk");
    EXPECT_EQ(stages->sgStages->currentIndex().row(), 0);
    stages->btDelete->click();
    // The delete was the last remembered action, so Return takes out the row that moved up into
    // its place.
    QTest::keyClick(stages->btFoco, Qt::Key_Return);
    ASSERT_EQ(ws.roster.stages.size(), 2u);
    EXPECT_EQ(ws.roster.stages[0].name, "Red Quarry");

    // The sort goes by the name held in the roster. The nameless stage uses its path as name, so
    // it stays behind "Red Quarry" although the name the grid later shows for it begins with B.
    stages->btSort->click();
    EXPECT_EQ(ws.roster.stages[0].name, "Red Quarry");
    EXPECT_EQ(ws.roster.stages[1].name, "stages/belltower.def");
    // The row without a name shows the stage's own, once read.
    Cell(stages->sgStages, 1, 0);
    // The Cell call before this is made for its effect, not its result: asking for the text is
    // what makes the loader read the stage's file.
    OwnNameLoader::Shared().WaitForDone();
    QApplication::processEvents();
    EXPECT_EQ(Cell(stages->sgStages, 1, 0), "Bell Tower at Dusk");
}

// A session on the sample roster: the edits of both windows, then Save, give exactly the
// roster file the rules predict: the new rows in the row format, every other line kept as it
// was, the comments in front of the rows that they stood before.
TEST_F(RosterWindowsTest, EditsThenSaveWriteTheRosterTheRulesPredict) {
    SelectChar(0);
    desktop.pickAnswers.push_back(dir.Path() + "chars/oswin/oswin.def");
    // Set up before the click, as the add runs the dialog in its own event loop and returns only
    // once OK is pressed.
    QTimer::singleShot(0, [this] { dialog->btOK->click(); });
    chars->btAddChar->click();
    SelectChar(2);
    chars->btAddSpace->click();
    SelectChar(0);
    chars->btAddRandom->click();
    chars->ckTrava->click();
    SelectChar(4);
    chars->btUP->click();  // brenna jumps over the blank above it
    // Still under the lock: the up button has taken brenna from row 4 to 2, past the blank at 3,
    // and kaito to 4. Deleting row 2 pulls the other rows up around the blanks at rows 3 and 6, so
    // kaito is back in front of the first blank, as the expected text shows.
    chars->btDelete->click();
    // Backspace removes the "0" in the tenth field before the 2 is typed. The arcade line below
    // therefore ends in 2, while the untouched team line keeps the spaces around its equals sign.
    QTest::keyClicks(chars->edArcadeOrd[9], "\b2");

    stages->sgStages->setCurrentIndex(stages->sgStages->model()->index(0, 0));
    desktop.pickAnswers.push_back(dir.Path() + "stages/quarry.def");
    stages->btAddStage->click();

    SaveAll(ws);
    EXPECT_EQ(
        dir.Read("data/select.def"),
        Crlf("; Character and stage selection list\n"
             ";\n"
             "; [Characters]: one character per line, in the order of the select grid.\n"
             ";   folder or folder/file.def, stage, order=n, music=file, includestage=0/1\n"
             ";   A comment behind the line is the name shown in lists.\n"
             ";   \"randomselect\" is the random cell, \"blank\" leaves a cell empty.\n"
             "\n"
             "[Characters]\n"
             "randomselect,,includestage=0;[ ? ]\n"
             "oswin/oswin.def,random,order=1,includestage=0;Oswin\n"
             "kaito, stages/harbor.def, order=1, music=sound/harbor.mp3, includestage=1 "
             ";Kaito\n"
             "blank,,includestage=0;\n"
             "oswin, random, order=2\n"
             "randomselect\n"
             "blank\n"
             "\n"
             "; second row\n"
             "brenna/brenna.def, stages/harbor.def, order=1, includestage=0 ;Brenna (harbor)\n"
             "kaito, random\n"
             "oswin, stages/belltower.def, order=3, music=sound/belltower.mid, "
             "includestage=1 ;Oswin (boss)\n"
             "blank\n"
             "\n"
             "[ExtraStages]\n"
             "stages/quarry.def;Red Quarry\n"
             "; stages that can be picked in versus mode\n"
             "stages/harbor.def ;Old Harbor\n"
             "stages/quarry.def ;Red Quarry\n"
             "stages/belltower.def\n"
             "\n"
             "[Options]\n"
             "; Matches of each order group in arcade mode, groups 1 to 10.\n"
             "arcade.maxmatches=6,1,1,0,0,0,0,0,0,2\n"
             "team.maxmatches = 4,1,1,0,0,0,0,0,0,0\n"));
}

// Row 0 has a portrait and row 3, a blank, has none; both the small column and the big view are
// checked against these two.
TEST_F(RosterWindowsTest, PortraitsArriveInTheirColumnAndTheBigOneShowsForTheSelectedRow) {
    QTableView* grid = chars->sgChars;
    const int column = CharGridModel::kPortraitColumn;
    ASSERT_FALSE(grid->isColumnHidden(column));
    EXPECT_EQ(grid->horizontalHeader()->visualIndex(column), 0) << "the portraits come first";
    grid->viewport()->grab();  // the paint asks for the rows' portraits
    PortraitLoader::Shared().WaitForDone();
    QApplication::processEvents();
    const QImage shown = grid->viewport()->grab().toImage();
    // Kaito's small face, 25 pixels high, scaled to the 18 of the row: skin at the middle.
    const QPoint kaito = grid->visualRect(grid->model()->index(0, column)).center();
    // The same skin colour the add dialog's test finds in the big portrait; it is read from a
    // second grab because the first was painted before the picture had arrived.
    EXPECT_EQ(shown.pixelColor(kaito), QColor(240, 200, 160));
    const QPoint space = grid->visualRect(grid->model()->index(3, column)).center();
    EXPECT_NE(shown.pixelColor(space), QColor(240, 200, 160)) << "a space has no portrait";

    ASSERT_NE(chars->imRetrato, nullptr);
    // No row has been selected by the test yet, so the big view already follows the row current at
    // the start.
    EXPECT_EQ(chars->imRetrato->Shown().size(), QSize(120, 140));
    SelectChar(3);
    EXPECT_TRUE(chars->imRetrato->Shown().isNull());

    QCheckBox* box = Find<QCheckBox>(chars.get(), "ckRetratos");
    const int width = grid->minimumWidth();
    box->click();
    EXPECT_FALSE(ws.view.Portraits);
    EXPECT_TRUE(grid->isColumnHidden(column));
    // Hiding the column gives back exactly its 20 pixels of the grid's minimum width.
    EXPECT_EQ(grid->minimumWidth(), width - 20);
    EXPECT_FALSE(chars->imRetrato->isVisible());
}

// A reload has the portraits looked at again: a row whose files did not change keeps its
// picture and the grid is not painted again for it; one whose sprite file changed arrives anew.
TEST_F(RosterWindowsTest, PortraitsLookedAtAgainArriveOnlyWhenTheirFilesChanged) {
    QTableView* grid = chars->sgChars;
    PortraitLoader& loader = PortraitLoader::Shared();
    // The order is fixed: the paint requests portraits, the wait lets the loading end, and the
    // event loop delivers the Arrived signals that the counter sees.
    const auto paintAndWait = [&] {
        grid->viewport()->grab();
        loader.WaitForDone();
        QApplication::processEvents();
    };
    // The first load is done before counting starts, so the counter sees only what Revalidate
    // brings about.
    paintAndWait();
    int arrivals = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&loader, &PortraitLoader::Arrived, [&] { ++arrivals; });
    loader.Revalidate();
    paintAndWait();
    EXPECT_EQ(arrivals, 0);

    const std::filesystem::path sprite = dir.Path("chars/kaito/kaito.sff");
    // Moves the file's time an hour ahead and leaves its content alone. The large step shows on
    // file systems with coarse times, and the same colour can be expected afterwards.
    std::filesystem::last_write_time(
        sprite, std::filesystem::last_write_time(sprite) + std::chrono::hours(1));
    loader.Revalidate();
    paintAndWait();
    EXPECT_EQ(arrivals, 1);
    const QPoint kaito =
        grid->visualRect(grid->model()->index(0, CharGridModel::kPortraitColumn)).center();
    EXPECT_EQ(grid->viewport()->grab().toImage().pixelColor(kaito), QColor(240, 200, 160));
    // The loader is shared and outlives this test, while the lambda holds a reference to the local
    // counter; a later arrival must not reach it.
    QObject::disconnect(counting);
}

// Downloaded characters write their names in their authors' code pages: each text shows in
// the code page of its own file, and a row without a name shows the one its .def gives, dimmed
// (in italics) to tell it from a name the roster sets. The roster's lines stay as they were.
TEST_F(RosterWindowsTest, NamesShowInTheirFilesCodePagesAndOwnNamesDimmed) {
    // Kyo and the stage tower write the same text in different code pages; the grid checks below
    // expect one identical string from both sets of bytes.
    dir.Write("chars/kyo/kyo.def",
              "[Info]\nname = \"Kyo\"\ndisplayname = \"\x91\x90\x93\xE3\x8B\x9E\"\n"
              "author = \"\x82\xE4\x82\xA4\x82\xAB\"\n");
    dir.Write("chars/iori/iori.def",
              "[Info]\nname = \"\xB0\xCB\xC9\xF1\xE2\xD6 (\xD6\xD0\xCE\xC4\xB0\xE6)\"\n");
    dir.Write("stages/tower.def",
              "[Info]\nname = \"\xAF\xF3\xEEK\xA8\xCA\"\nauthor = \"\xA4p\xA9\xFA\"\n");
    // Two rows without a name and one with, so the grid shows own names and a roster name side by
    // side. The text is kept in a variable for the comparison at the end.
    const std::string select =
        "; \x83L\x83\x83\x83\x89\x83N\x83^\x81[\n[Characters]\nkyo\niori\n"
        "kaito ;\x83J\x83"
        "C\x83g\n[ExtraStages]\nstages/tower.def\n";
    dir.Write("data/select.def", select);
    ReadSelectDef(ws.state, ws.roster);
    chars->ShowModel();
    stages->ShowModel();
    QTableView* grid = chars->sgChars;
    QTableView* stageGrid = stages->sgStages;
    // The names are read off the interface thread once a paint asks for them.
    grid->viewport()->grab();
    stageGrid->viewport()->grab();
    OwnNameLoader::Shared().WaitForDone();
    QApplication::processEvents();

    EXPECT_EQ(Cell(grid, 0, 0), QString::fromUtf8("\xE8\x8D\x89\xE8\x96\x99\xE4\xBA\xAC"));
    EXPECT_EQ(Cell(grid, 1, 0), QString::fromUtf8("\xE5\x85\xAB\xE7\xA5\x9E\xE5\xBA\xB5 "
                                                  "(\xE4\xB8\xAD\xE6\x96\x87\xE7\x89\x88)"));
    EXPECT_EQ(Cell(grid, 2, 0), QString::fromUtf8("\xE3\x82\xAB\xE3\x82\xA4\xE3\x83\x88"));
    EXPECT_EQ(Cell(stageGrid, 0, 0), QString::fromUtf8("\xE8\x8D\x89\xE8\x96\x99\xE4\xBA\xAC"));
    // Requires both marks, the colour and the italics; either one alone does not count as dimmed.
    const auto dimmed = [](QTableView* view, int row) {
        const QModelIndex cell = view->model()->index(row, 0);
        return cell.data(Qt::ForegroundRole) == QVariant(OwnNameColour()) &&
               cell.data(Qt::FontRole).value<QFont>().italic();
    };
    EXPECT_TRUE(dimmed(grid, 0));
    EXPECT_TRUE(dimmed(grid, 1));
    EXPECT_FALSE(dimmed(grid, 2)) << "the roster's own name";
    EXPECT_TRUE(dimmed(stageGrid, 0));
    // The name found in the .def is for display only. The roster still holds the path as name, and
    // building the file from it gives back the text that was read, with no own name added.
    EXPECT_EQ(ws.roster.chars[0].name, "kyo");
    EXPECT_EQ(BuildSelectText(test::Crlf(select), ws.roster), test::Crlf(select));
}

// The tester watches the signals of each model and aborts on a wrong one. The rows are changed
// behind the model, so Refresh has to announce the difference itself: here 2 rows become 3, then
// 1, and then only a text changes.
TEST(RosterGridModels, PassTheModelTester) {
    RosterModel roster;
    CharTable& chars = roster.chars;
    StageTable& stages = roster.stages;
    chars = {CharRow{"A", "s", "1", "a", "m", "X", ""}, CharRow{}};
    stages = {StageRow{"S", "stages/s.def"}};
    // A folder without an engine, so the models must also cope when a row's files can't be found.
    const std::string mugenPath = "/nowhere/";
    CharGridModel charModel(roster, mugenPath, nullptr);
    StageGridModel stageModel(roster, mugenPath, nullptr);
    QAbstractItemModelTester charTester(&charModel,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester stageTester(&stageModel,
                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
    chars.push_back(CharRow{});
    charModel.Refresh();
    chars.resize(1);
    charModel.Refresh();
    chars[0].name = "B";
    charModel.Refresh();
    EXPECT_EQ(charModel.rowCount(), 1);
    EXPECT_EQ(charModel.index(0, 0).data().toString(), "B");
    // Emptying a table is the remaining edge: Refresh has to take the last row away in a way the
    // tester accepts.
    stages.clear();
    stageModel.Refresh();
    EXPECT_EQ(stageModel.rowCount(), 0);
}

// The window owns the cover and, being declared first, outlives the button on the stack.
TEST(RepeatButtonTest, RunsTheLastRememberedActionBehindItsCover) {
    QWidget window;
    auto* cover = new QWidget(&window);
    cover->setGeometry(10, 20, 100, 50);
    RepeatButton button(cover);
    window.show();
    EXPECT_EQ(button.geometry(), cover->geometry());
    int a = 0, b = 0;
    button.Remember([&] { ++a; });
    // The second Remember replaces the first action instead of queueing behind it: two key presses
    // leave a at 0 and bring b to 2.
    button.Remember([&] { ++b; });
    QTest::keyClick(&button, Qt::Key_Return);
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    // The button has to follow when its cover moves or is resized later, not just take over the
    // position it had at construction.
    cover->setGeometry(0, 0, 30, 30);
    EXPECT_EQ(button.geometry(), cover->geometry());
}

}  // namespace
}  // namespace kdr

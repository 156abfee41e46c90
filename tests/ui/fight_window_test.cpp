/*
 * Drives the fight.def editor window and its value dialog through their widgets, against a small
 * file in a temporary folder. Choosing a section fills the grid from the file on disk. An edit
 * made in the dialog goes into the grid and into the pending values of `ws.fight`, and the file
 * changes once WriteFightDef runs. The fixture's double-click helper has to close the modal dialog
 * from inside its own event loop, as the call that opens it blocks. A scripted desktop stands in
 * for file dialogs and collects errors. The last test uses the main window instead, to check what
 * its fight button selects and reads.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/ui/main_window.h"
#include "app/workspace.h"
#include "fight/fight_def.h"
#include "fight/ui/fight_edit_dialog.h"
#include "fight/ui/mfight_window.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

namespace stdfs = std::filesystem;

// A missing control is recorded as a failure but does not stop the test, and null comes back.
// Calls that drop the result check just that the control exists with the expected type.
template <typename T>
T* Find(QWidget* root, const QString& name) {
    T* found = root->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << "no control named " << name.toStdString();
    return found;
}

// [Lifebar] holds the awkward cases: `p1.pos` stands twice, `p1.bg0.spr` has no value and
// `p1.range.x` carries a comment. The tests rely on these exact lines and their order, for
// instance on `p1.range.x` being row 1 of the grid.
const char* const kFight =
    "[Files]\nsff = fight.sff ;sprites\nfont1 = font/one.fnt\n\n[Lifebar]\np1.pos = 140,12\n"
    "p1.bg0.spr =\np1.range.x = 0,-127 ;full to empty\np1.pos = 1,1\n\n[Time]\npos = 160,9\n";

// Joins a window, its value dialog and a workspace over a temporary engine folder. Each test gets
// a new set, so edits and rewritten files do not carry over.
class FightWindowTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the window is constructed while the paths
    // are still unset and the file is not there. That works because the tests read the file later,
    // when a section is chosen or ReadFightDef is called.
    FightWindowTest() {
        ws.state.MugenPath = dir.Path();
        ws.state.FightFile = "fight.def";
        dir.Write("data/fight.def", kFight);
        // The window does not make its own value dialog. It has to be given one before a double
        // click can open it.
        window.SetFightEdit(&dialog);
    }

    // The grid's rows as "key=value" lines.
    QStringList GridRows() const {
        QStringList rows;
        // A blank row gives "=", which is how the tests tell one empty row from a grid without
        // rows.
        for (int r = 0; r < window.StringGrid1->rowCount(); ++r) {
            rows << window.StringGrid1->item(r, 0)->text() + "=" +
                        window.StringGrid1->item(r, 1)->text();
        }
        return rows;
    }

    void ChooseSection(const QString& name) {
        // The match must be exact, because "Lifebar" is also part of "Simul Lifebar" and "Turns
        // Lifebar".
        const auto found = window.ListBox1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        // Making an item current that already is current emits no change signal, so this helper
        // cannot make the window read the same section again. For that the tests go to another
        // section first or send a real mouse click.
        window.ListBox1->setCurrentItem(found.first());
    }

    void SelectRow(int row) { window.StringGrid1->setCurrentCell(row, 1); }

    // Double-clicks the selected row; `inDialog` runs while the value dialog is up, and must
    // close it. Returns whether a modal dialog came up.
    bool DoubleClick(const std::function<void(TfFightEdit&)>& inDialog) {
        bool opened = false;
        // The timer is set before the dialog opens and fires inside the dialog's own event loop,
        // while the call to StringGrid1DblClick below is still blocked.
        QTimer::singleShot(0, [&] {
            auto* modal = qobject_cast<TfFightEdit*>(QApplication::activeModalWidget());
            // No modal dialog means that the double click opened nothing, and `opened` stays
            // false.
            if (modal == nullptr)
                return;
            opened = true;
            inDialog(*modal);
            // A callback that leaves the dialog open would block the test for good, so it is
            // cancelled here.
            if (modal->isVisible())
                modal->reject();
        });
        window.StringGrid1DblClick();
        // If no dialog came up, the timer is still waiting. It must fire now, while `opened` and
        // `inDialog`, which it holds by reference, are still alive.
        QApplication::processEvents();
        return opened;
    }

    // The order matters: the window and the dialog work on `ws` and `desktop`, so these are built
    // before them and destroyed after them. The dialog is given the window and comes last, so it
    // is destroyed first.
    test::TempFolder dir;
    test::FakeDesktop desktop;
    Workspace ws;
    TfMFight window{{ws.fight, ws.state}, desktop};
    TfFightEdit dialog{{ws.state}, desktop, &window};
};

TEST_F(FightWindowTest, ControlsHaveTheirNamesCaptionsAndSizes) {
    EXPECT_EQ(window.windowTitle(), "fight.def");
    const struct {
        const char* field;
        const char* label;
        const char* caption;
        const char* button;
    } rows[] = {
        {"edFightSff", "lbFightSff", "Sprites", "btPesqSff"},
        {"edFightSnd", "lbFightSnd", "Sounds", "btPesqSnd"},
        {"edFightFXSff", "lbFightFXSff", "fightfx.sff", "Button1"},
        {"edFightFXAir", "lbFightFXAir", "fightfx.air", "Button2"},
        {"edFightCommonSnd", "lbFightCommonSnd", "common.snd", "Button4"},
    };
    for (const auto& r : rows) {
        Find<QLineEdit>(&window, r.field);
        EXPECT_EQ(Find<QLabel>(&window, r.label)->text(), r.caption);
        EXPECT_EQ(Find<QPushButton>(&window, r.button)->text(), "...");
    }
    // The choosers' numbers run four ahead of the fonts: font 1 has Button5 and font 9 has
    // Button13.
    for (int n = 1; n <= 9; ++n) {
        Find<QLineEdit>(&window, QString("edFightFont%1").arg(n));
        EXPECT_EQ(Find<QLabel>(&window, QString("lbFightFont%1").arg(n))->text(),
                  QString("Font %1").arg(n));
        EXPECT_EQ(Find<QPushButton>(&window, QString("Button%1").arg(n + 4))->text(), "...");
    }

    QStringList sections;
    for (int r = 0; r < window.ListBox1->count(); ++r)
        sections << window.ListBox1->item(r)->text();
    // The order counts as well as the names, since FightNavigation picks sections by row number.
    EXPECT_EQ(sections, QStringList({"Lifebar", "Simul Lifebar", "Turns Lifebar", "Powerbar",
                                     "Face", "Simul Face", "Turns Face", "Name", "Simul Name",
                                     "Turns Name", "Time", "Combo", "Round", "WinIcon"}));
    QTableWidget* grid = Find<QTableWidget>(&window, "StringGrid1");
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->columnWidth(0), 133);
    EXPECT_EQ(grid->columnWidth(1), 163);
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 16);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);

    EXPECT_EQ(dialog.windowTitle(), "Fight Edit");
    EXPECT_TRUE(Find<QLabel>(&dialog, "lbChave")->font().bold());
    EXPECT_TRUE(dialog.lbChave->alignment() & Qt::AlignRight);
    Find<QLineEdit>(&dialog, "edValor");
    Find<QPushButton>(&dialog, "BitBtn1");
    Find<QPushButton>(&dialog, "BitBtn2");
    dialog.show();
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "the dialog is of fixed size";
    EXPECT_EQ(dialog.focusWidget(), dialog.edValor);
    dialog.hide();
}

TEST_F(FightWindowTest, FieldsShowTheModelAndEditsReachIt) {
    ws.fight.sff = "a.sff";
    // `fonts` counts from 0, so index 8 is font 9. The model keeps single-byte text, in which E7
    // is "ç", and the field has to show it as Unicode.
    ws.fight.fonts[8] = "font/\xE7.fnt";
    window.ShowModel();
    EXPECT_EQ(window.edFightSff->text(), "a.sff");
    EXPECT_EQ(window.edFightFont9->text(), QString::fromUtf8("font/ç.fnt"));
    // Typing in or clearing a field changes the model at once, without a save.
    window.edFightCommonSnd->setText("common.snd");
    window.edFightFont9->clear();
    EXPECT_EQ(ws.fight.commonSnd, "common.snd");
    EXPECT_EQ(ws.fight.fonts[8], "");
}

TEST_F(FightWindowTest, Choosers_AskWithTheirTitleFilterAndFolder_AndCutTheirPrefix) {
    const std::string data = dir.Path() + "data/";
    const std::string font = dir.Path() + "font/";
    const struct {
        QPushButton* button;
        QLineEdit* field;
        // The number that `Field` takes: 0 to 4 are the sprite, sound and common files, and the
        // fonts follow, with font 1 at 5 and font 9 at 13.
        std::size_t index;
        std::string title, filter, folder, chosen;
        // The first fields lose the whole data folder from the chosen path, while fonts keep
        // "font/" because just the engine folder is cut. A path outside, such as
        // "/elsewhere/common.snd", stays whole.
        QString shown;
    } cases[] = {
        {window.btPesqSff, window.edFightSff, 0, "Sprites (.sff)", "*.sff|*.sff", data,
         data + "fight.sff", "fight.sff"},
        {window.btPesqSnd, window.edFightSnd, 1, "Sound (.snd)", "*.snd|*.snd", data,
         data + "pack/fight.snd", "pack/fight.snd"},
        {window.Button1, window.edFightFXSff, 2, "Sprites (.sff)", "*.sff|*.sff", data,
         data + "fightfx.sff", "fightfx.sff"},
        {window.Button2, window.edFightFXAir, 3, "Air (.air)", "*.air|*.air", data,
         data + "fightfx.air", "fightfx.air"},
        {window.Button4, window.edFightCommonSnd, 4, "Sound (.snd)", "*.snd|*.snd", data,
         "/elsewhere/common.snd", "/elsewhere/common.snd"},
        {window.Button5, window.edFightFont1, 5, "Font (.fnt)", "*.fnt|*.fnt", font,
         font + "small.fnt", "font/small.fnt"},
        {window.Button13, window.edFightFont9, 13, "Font (.fnt)", "*.fnt|*.fnt", font,
         font + "last.fnt", "font/last.fnt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        desktop.picks.clear();
        // One answer is scripted for two clicks, so the second click meets a cancelled dialog and
        // must leave the field alone.
        desktop.pickAnswers = {c.chosen};
        c.button->click();
        ASSERT_EQ(desktop.picks.size(), 1u);
        EXPECT_EQ(desktop.picks[0].title, c.title);
        EXPECT_EQ(desktop.picks[0].filter, c.filter);
        EXPECT_EQ(desktop.picks[0].startFolder, c.folder);
        EXPECT_EQ(c.field->text(), c.shown);
        EXPECT_EQ(ws.fight.Field(c.index), c.shown.toStdString());

        c.button->click();  // the script is used up: the dialog is cancelled
        EXPECT_EQ(c.field->text(), c.shown);
    }
}

TEST_F(FightWindowTest, Sections_ShowFirstRawTexts_AndAMissingSectionOneBlankRow) {
    ChooseSection("Lifebar");
    // The file's four lines give two rows: the key without a value is left out, and of the two
    // `p1.pos` lines the first one counts.
    EXPECT_EQ(GridRows(), QStringList({"p1.pos=140,12", "p1.range.x=0,-127 ;full to empty"}));
    ChooseSection("Simul Lifebar");
    EXPECT_EQ(GridRows(), QStringList({"="}));
    ChooseSection("Time");
    EXPECT_EQ(GridRows(), QStringList({"pos=160,9"}));
    EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(FightWindowTest, ClickOnTheChosenSection_ReadsItAgain) {
    window.resize(700, 400);
    // The list must be laid out on screen for visualItemRect to give a place that can be clicked.
    window.show();
    ChooseSection("Time");
    ASSERT_EQ(GridRows(), QStringList({"pos=160,9"}));
    // The file changes behind the window's back, so new values in the grid prove that it was read
    // again.
    dir.Write("data/fight.def", "[Time]\npos = 1,2\n[Lifebar]\np1.pos = 3,4\n");
    QListWidget* list = window.ListBox1;
    const auto click = [&](const QString& name) {
        QListWidgetItem* item = list->findItems(name, Qt::MatchExactly).first();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    };
    click("Time");
    EXPECT_EQ(GridRows(), QStringList({"pos=1,2"}));
    click("Lifebar");
    EXPECT_EQ(GridRows(), QStringList({"p1.pos=3,4"}));
    EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(FightWindowTest, DoubleClickAndOk_EditsTheValueAloneAndSaveWritesItKeepingTheLine) {
    // Fills the model's file fields from disk, so that the save at the end starts from the real
    // [Files] values and leaves that section as it was.
    ReadFightDef(ws.state, ws.fight);
    ChooseSection("Lifebar");
    SelectRow(1);
    const bool opened = DoubleClick([](TfFightEdit& edit) {
        EXPECT_EQ(edit.lbChave->text(), "p1.range.x");
        EXPECT_EQ(edit.edValor->text(), "0,-127") << "the comment is no part of the value";
        edit.edValor->setText("0,-100");
        edit.BitBtn1->click();
    });
    EXPECT_TRUE(opened);
    EXPECT_FALSE(dialog.isVisible());
    // The dialog edits the value without its comment, and the grid puts the comment back behind
    // the new value.
    EXPECT_EQ(window.StringGrid1->item(1, 1)->text(), "0,-100 ;full to empty");
    EXPECT_EQ(dir.Read("data/fight.def"), test::Crlf(kFight)) << "nothing is written at once";
    EXPECT_EQ(ws.fight.sectionValues,
              (std::vector<FightSectionValue>{{"Lifebar", "p1.range.x", "0,-100"}}));
    // Going away and back reads the section from the unchanged file again, and the pending edit
    // must be laid over it.
    ChooseSection("Time");
    ChooseSection("Lifebar");
    EXPECT_EQ(GridRows(), QStringList({"p1.pos=140,12", "p1.range.x=0,-100 ;full to empty"}));

    // The file's own value typed back leaves nothing to save.
    const FightFiles edited = ws.fight;
    SelectRow(1);
    DoubleClick([](TfFightEdit& edit) {
        edit.edValor->setText("0,-127");
        edit.BitBtn1->click();
    });
    EXPECT_TRUE(ws.fight.sectionValues.empty());

    // Saves the copy taken before the edit was undone, so exactly one line differs: the comment,
    // the empty key and the second `p1.pos` all stay.
    WriteFightDef(ws.state, edited);
    EXPECT_EQ(dir.Read("data/fight.def"),
              test::Crlf("[Files]\nsff = fight.sff ;sprites\nfont1 = font/one.fnt\n\n[Lifebar]\n"
                         "p1.pos = 140,12\np1.bg0.spr =\np1.range.x = 0,-100 ;full to empty\n"
                         "p1.pos = 1,1\n\n[Time]\npos = 160,9\n"));
}

TEST_F(FightWindowTest, Cancel_ChangesNothing) {
    ChooseSection("Time");
    const bool opened = DoubleClick([](TfFightEdit& edit) {
        edit.edValor->setText("1,1");
        edit.BitBtn2->click();
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(GridRows(), QStringList({"pos=160,9"}));
    EXPECT_EQ(dir.Read("data/fight.def"), test::Crlf(kFight));
}

TEST_F(FightWindowTest, BlankRowOfAnEmptySection_OpensNothingAndWritesNothing) {
    ChooseSection("Round");
    // The callback would press OK if a dialog did come up, so the file check below also covers a
    // blank key being written.
    const bool opened = DoubleClick([](TfFightEdit& edit) { edit.BitBtn1->click(); });
    EXPECT_FALSE(opened);
    EXPECT_EQ(dir.Read("data/fight.def"), test::Crlf(kFight));
    EXPECT_TRUE(desktop.errors.empty());
}

TEST(FightNavigation, FightButton_SelectsLifebarAndLoadsItEachTime) {
    test::TempFolder dir;
    // The sample names data/fight.def through its motif; the name is also set here for a
    // start that reads no system.def.
    dir.CopySampleEngine();
    dir.Write("data/fight.def", kFight);
    Workspace ws;
    ws.state.FightFile = "fight.def";
    test::FakeDesktop desktop;
    TfMain main(ws, desktop, dir.Path());
    main.SetExitHandler([](int) {});
    main.show();
    QApplication::processEvents();
    EXPECT_EQ(main.fMFight->edFightFont1->text(), "font/one.fnt") << "the start shows the model";

    // Row 10 is "Time", so the button has to move the choice back to row 0, "Lifebar".
    main.fMFight->ListBox1->setCurrentRow(10);
    dir.Write("data/fight.def", "[Lifebar]\np1.pos = 5,5\n");
    main.btAbreFight->click();
    EXPECT_EQ(main.CurrentEditor(), main.fMFight);
    EXPECT_EQ(main.fMFight->ListBox1->currentRow(), 0);
    EXPECT_EQ(main.fMFight->StringGrid1->item(0, 1)->text(), "5,5");

    // Now "Lifebar" is already chosen when the button is pressed, so the reading must not depend
    // on the row changing.
    dir.Write("data/fight.def", "[Lifebar]\np1.pos = 6,6\n");
    main.btAbreFight->click();
    EXPECT_EQ(main.fMFight->StringGrid1->item(0, 1)->text(), "6,6");
    EXPECT_TRUE(desktop.errors.empty());
}

}  // namespace
}  // namespace kdr

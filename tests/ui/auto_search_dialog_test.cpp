/*
 * Drives the automatic search dialog against a temporary sample engine and checks both what it
 * lists and what it hands over. FormShow picks the kind of file and fills the list; the tests then
 * click the dialog's own controls and read Items, TickedItems or the list widget. btOKClick
 * carries the ticked entries into the workspace, to the roster or to the screenpack rows. The
 * dialog works on the same workspace as the test, so a row the test changes there counts at the
 * next FormShow.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "app/workspace.h"
#include "roster/ui/auto_search_dialog.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"
#include "ui/ui_language.h"

namespace kdr {
namespace {

class AutoSearchDialogTest : public ::testing::Test {
protected:
    // The dialog is built before the engine files are copied, because member initialisers run
    // before this body; that works since the tests search later, through FormShow. MugenPath has
    // to be set before ReloadAll, so that the tables come from the copied engine.
    AutoSearchDialogTest() : dialog({ws.roster, ws.state, ws.packs, ws.view}, desktop) {
        dir.CopySampleEngine();
        ws.state.MugenPath = dir.Path();
        ReloadAll(ws);
    }

    std::vector<std::string> Paths(const std::vector<SearchCandidate>& items) {
        std::vector<std::string> paths;
        for (const auto& item : items)
            paths.push_back(item.path);
        return paths;
    }

    // Members are built in this order and destroyed in reverse, so the desktop and the workspace
    // given to the dialog outlive it.
    test::TempFolder dir;
    test::FakeDesktop desktop;
    Workspace ws;
    TfAutoSearch dialog;
};

TEST_F(AutoSearchDialogTest, FormShow_NewOnlyTickedAndTheFilterOnlyForCharacters) {
    dialog.FormShow(SearchMode::Characters);
    EXPECT_TRUE(dialog.brNovos->isChecked());
    EXPECT_EQ(dialog.width(), 405);
    EXPECT_FALSE(dialog.btFiltro->isHidden());
    // The sample roster already has the three characters that the other radio button lists below,
    // so the list of new ones starts empty.
    EXPECT_TRUE(dialog.Items().empty())
        << "rows naming a folder or another separator name the same files";
    // A fresh search ticks what it finds: TickedItems has the three paths with no tick set by
    // hand.
    dialog.brTodos->click();
    EXPECT_EQ(
        Paths(dialog.TickedItems()),
        (std::vector<std::string>{"brenna\\brenna.def", "kaito\\kaito.def", "oswin\\oswin.def"}));
    EXPECT_EQ(dialog.Items()[1].name, "Kaito Arashi");

    // With this single stage row, two of the three stage files on disk remain new.
    ws.roster.stages.assign(1, StageRow{"Harbor", "STAGES/Harbor.def"});
    dialog.FormShow(SearchMode::Stages);
    EXPECT_TRUE(dialog.btFiltro->isHidden());
    EXPECT_EQ(Paths(dialog.Items()),
              (std::vector<std::string>{"stages\\belltower.def", "stages\\quarry.def"}))
        << "a row in another case and with \"/\" names the same file";
    dialog.brTodos->click();
    EXPECT_EQ(dialog.Items().size(), 3u);
}

TEST_F(AutoSearchDialogTest, Filter_OpensWiderAndNarrowsTheCharacters) {
    dialog.FormShow(SearchMode::Characters);
    dialog.brTodos->click();
    dialog.btFiltro->click();
    EXPECT_TRUE(dialog.FilterOpen());
    EXPECT_EQ(dialog.width(), 715);
    // The text goes in first, then the start button searches with it and reduces the three
    // characters to one.
    dialog.edGame->setEditText("quarry");
    dialog.btStartFiltro->click();
    EXPECT_EQ(Paths(dialog.Items()), std::vector<std::string>{"brenna\\brenna.def"});
    dialog.btFiltro->click();
    EXPECT_EQ(dialog.width(), 405);
    EXPECT_EQ(dialog.Items().size(), 1u) << "closing the panel does not search again";
}

TEST_F(AutoSearchDialogTest, OK_PutsTheTickedInFrontOfTheSelectionInReverseOrder) {
    dialog.FormShow(SearchMode::Characters);
    dialog.brTodos->click();
    // Clears the ticks the search has set, so that the two set by hand below are the whole choice.
    dialog.btUncheckAll->click();
    EXPECT_TRUE(dialog.TickedItems().empty());
    dialog.CheckListBox1->item(0)->setCheckState(Qt::Checked);  // brenna
    dialog.CheckListBox1->item(2)->setCheckState(Qt::Checked);  // oswin
    // A copy, not a reference: after the insertions another row stands at index 3.
    const CharRow third = ws.roster.chars[3];
    ws.roster.selectedChar = 3;
    // The outcome is that of inserting each ticked entry at the selected index in list order:
    // brenna lands on 3, oswin then takes 3 and pushes it to 4, and the old row 3 ends on 5.
    dialog.btOKClick();
    EXPECT_EQ(ws.roster.chars[3].def, "oswin\\oswin.def");
    EXPECT_EQ(ws.roster.chars[4].def, "brenna\\brenna.def");
    EXPECT_EQ(ws.roster.chars[5], third);
    EXPECT_EQ(ws.roster.chars[4].stage, "random");
    EXPECT_EQ(ws.roster.chars[4].name, "Brenna of the Quarry");
    EXPECT_TRUE(ws.roster.chars[4].order.empty());
}

TEST_F(AutoSearchDialogTest, Screenpacks_TakenIntoTheList) {
    dialog.FormShow(SearchMode::Screenpacks);
    std::vector<std::string> paths = Paths(dialog.Items());
    EXPECT_EQ(paths.front(), "data\\nightfall\\system.def");
    dialog.btUncheckAll->click();
    dialog.CheckListBox1->item(0)->setCheckState(Qt::Checked);
    dialog.btOKClick();
    // Compares the whole table, so a pack taken over without its tick would show here.
    EXPECT_EQ(ws.packs.rows,
              (std::vector<ScreenPackEntry>{{"Nightfall", "data\\nightfall\\system.def"}}));
}

// The list shows paths as every window does, with the system's one separator, and the name
// beside it; an empty "new only" list says that nothing new was found.
TEST_F(AutoSearchDialogTest, ListShowsOnePathSeparatorAndSaysWhenNothingIsNew) {
    dialog.FormShow(SearchMode::Characters);
    ASSERT_TRUE(dialog.Items().empty());
    EXPECT_FALSE(dialog.lbMissing->isHidden());
    EXPECT_EQ(dialog.lbMissing->text(), Tr("Nada novo encontrado."));
    dialog.brTodos->click();
    EXPECT_TRUE(dialog.lbMissing->isHidden());
    // An ASSERT, because item() returns null for a row that is not there and the next lines use
    // its result.
    ASSERT_EQ(dialog.CheckListBox1->count(), 3);
    const QString brenna = dialog.CheckListBox1->item(0)->text();
    EXPECT_EQ(brenna, QString::fromUtf8("brenna/brenna.def \u2014 Brenna of the Quarry"));
    for (int i = 0; i < dialog.CheckListBox1->count(); ++i) {
        const QString text = dialog.CheckListBox1->item(i)->text();
        EXPECT_FALSE(text.contains('\\')) << text.toStdString();
        EXPECT_FALSE(text.contains('<')) << text.toStdString();
    }
    // What is taken over keeps the engine's own path.
    EXPECT_EQ(dialog.Items()[0].path, "brenna\\brenna.def");
}

// A character's name is listed as its Shift-JIS .def writes it and taken into select.def in
// the roster's own code page: as UTF-8 into a UTF-8 roster, left out of a Windows-1252 one,
// whose row then shows the name the .def gives.
TEST_F(AutoSearchDialogTest, NamesListedInTheirFilesCodePageAndTakenInTheRosters) {
    // 草薙京, with a comment of kana that tells the code page.
    dir.Write("chars/kyo/kyo.def",
              "; \x83\x4C\x83\x83\x83\x89\x83\x4E\x83\x5E\x81\x5B\n[Info]\n"
              "name = \x91\x90\x93\xE3\x8B\x9E\n",
              false);
    // Both passes use the same roster. The row taken over is erased at the end of each, so the
    // file counts as new again and the list again has exactly one entry.
    for (const CodePage page : {CodePage::Utf8, CodePage::Windows1252}) {
        ws.roster.codePage = page;
        dialog.FormShow(SearchMode::Characters);
        ASSERT_EQ(dialog.CheckListBox1->count(), 1);
        EXPECT_EQ(dialog.CheckListBox1->item(0)->text(),
                  QString::fromUtf8("kyo/kyo.def \u2014 \xE8\x8D\x89\xE8\x96\x99\xE4\xBA\xAC"));
        // With row 0 selected the new row goes to the front, where the checks and the erase below
        // expect it.
        ws.roster.selectedChar = 0;
        dialog.btOKClick();
        EXPECT_EQ(ws.roster.chars[0].def, "kyo\\kyo.def");
        // The name's six Shift-JIS bytes become nine in UTF-8, three for each character.
        EXPECT_EQ(ws.roster.chars[0].name,
                  page == CodePage::Utf8 ? "\xE8\x8D\x89\xE8\x96\x99\xE4\xBA\xAC" : "");
        ws.roster.chars.erase(ws.roster.chars.begin());
    }
}

// Does without the fixture, which would copy the sample engine and its stage files; the label then
// has to name the folder that was looked for.
TEST(AutoSearchDialog, MissingFolder_IsNamed) {
    test::TempFolder dir;
    Workspace ws;
    ws.state.MugenPath = dir.Path();
    test::FakeDesktop desktop;
    TfAutoSearch dialog({ws.roster, ws.state, ws.packs, ws.view}, desktop);
    dialog.FormShow(SearchMode::Stages);
    EXPECT_TRUE(dialog.Items().empty());
    EXPECT_FALSE(dialog.lbMissing->isHidden());
    EXPECT_TRUE(dialog.lbMissing->text().contains("stages"))
        << dialog.lbMissing->text().toStdString();
}

}  // namespace
}  // namespace kdr

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <filesystem>
#include <memory>

#include "app/health_input.h"
#include "app/ui/main_window.h"
#include "app/workspace.h"
#include "health/ui/health_view.h"
#include "health/ui/problems_dialog.h"
#include "roster/ui/chars_window.h"
#include "roster/ui/own_name_loader.h"
#include "roster/ui/roster_tables_view.h"
#include "roster/select_def.h"
#include "roster/ui/stages_window.h"
#include "bench/sprite_writer.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

using test::Crlf;

// The sample engine with every file it names, in the characters and stages windows.
class HealthMarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.CopySampleEngine();
        for (const char* c : {"brenna", "kaito", "oswin"})
            dir.Write(std::string("chars/") + c + "/" + c + ".sff",
                      sprite_writer::TinyPortraitFile(), false);
        // Row 2 names a character that is not there, row 3 a stage that is not.
        dir.Write("data/select.def",
                  "[Characters]\nkaito\nbrenna/brenna.def\nghost\noswin, stages/gone.def\n"
                  "[ExtraStages]\nstages/harbor.def\n[Options]\n");
        ws.state.MugenPath = dir.Path();
        ws.state.StartPath = dir.Path();
        Reload();
        chars = std::make_unique<TfChars>(TfChars::Models{ws.roster, ws.state, ws.view}, desktop);
        stages = std::make_unique<TfStages>(TfStages::Models{ws.roster, ws.state}, desktop);
        chars->GridModel()->SetMarks(MarksOf(health, RowTable::Chars));
        stages->GridModel()->SetMarks(MarksOf(health, RowTable::Stages));
        chars->ShowModel();
        stages->ShowModel();
    }

    void Reload() {
        ReloadAll(ws);
        health.RunAll();
    }

    // The severity each row's icon shows, "-" for none; the row's tooltip must agree.
    std::string Marks() {
        std::string marks;
        QAbstractItemModel* model = chars->sgChars->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            const QIcon icon = model->data(index, Qt::DecorationRole).value<QIcon>();
            // The tip is the cell's whole text, then the row's problems when it has any.
            const QModelIndex path = model->index(row, 3);
            const QString tip = model->data(path, Qt::ToolTipRole).toString();
            EXPECT_EQ(icon.isNull(), tip == model->data(path).toString()) << "row " << row;
            if (icon.isNull())
                marks += "-";
            else if (Same(icon, SeverityIcon(Severity::Error)))
                marks += "E";
            else if (Same(icon, SeverityIcon(Severity::Warning)))
                marks += "W";
            else
                marks += "N";
        }
        return marks;
    }

    static bool Same(const QIcon& a, const QIcon& b) {
        return a.pixmap(16).toImage() == b.pixmap(16).toImage();
    }

    std::string Tip(int row) {
        QAbstractItemModel* model = chars->sgChars->model();
        return model->data(model->index(row, 0), Qt::ToolTipRole).toString().toStdString();
    }

    test::TempFolder dir;
    test::FakeDesktop desktop;
    Workspace ws;
    HealthView health{[this] { return HealthInputOf(ws); }, nullptr};
    std::unique_ptr<TfChars> chars;
    std::unique_ptr<TfStages> stages;
};

TEST_F(HealthMarksTest, Marks_FollowInsertDeleteAndReload) {
    EXPECT_EQ(Marks(), "--EE");
    // A row's tip: the cell's whole text, then the row's problems.
    EXPECT_EQ(Tip(2), "ghost\n\nchars/ghost/ghost.def is missing");
    // A row without a name shows the character's own, once it is read.
    Tip(3);
    OwnNameLoader::Shared().WaitForDone();
    QApplication::processEvents();
    EXPECT_EQ(Tip(3), "Oswin\n\nstage stages/gone.def is missing");

    // An insert in front moves the marks with their rows.
    ws.roster.selectedChar = 1;
    chars->btAddRandomClick();
    EXPECT_EQ(ws.roster.chars[1].def, "randomselect");
    EXPECT_EQ(Marks(), "---EE");

    // Deleting the broken character takes its mark away at once.
    ws.roster.selectedChar = 3;
    chars->btDeleteClick();
    EXPECT_EQ(Marks(), "---E");
    EXPECT_EQ(health.Monitor().CountProblems().errors, 1u);

    // A reload checks everything again: a file gone since shows now.
    std::filesystem::remove(dir.Path("chars/kaito/kaito.def"));
    Reload();
    chars->ShowModel();
    EXPECT_EQ(Marks(), "E-EE");

    // The stages grid marks its rows the same way.
    ws.roster.stages.push_back({"Gone", "stages/none.def"});
    stages->ShowModel();
    QAbstractItemModel* model = stages->sgStages->model();
    EXPECT_TRUE(model->data(model->index(0, 0), Qt::DecorationRole).isNull());
    EXPECT_EQ(model->data(model->index(1, 1), Qt::ToolTipRole).toString().toStdString(),
              "stages/none.def\n\nstage stages/none.def is missing");
}

// Disable and Enable: the row stays in its place, greyed and unchecked, and a save writes it
// as one comment line there.
TEST_F(HealthMarksTest, DisableAndEnable_GreyTheRowInPlaceAndDropItsMark) {
    QAbstractItemModel* model = chars->sgChars->model();
    const auto grey = [&](int row) {
        return model->data(model->index(row, 0), Qt::ForegroundRole).value<QColor>() ==
               QColor(Qt::gray);
    };
    ASSERT_NE(chars->findChild<QPushButton*>("btDisable"), nullptr);
    EXPECT_EQ(chars->btDisable->text(), "Disable");
    EXPECT_EQ(chars->btEnable->text(), "Enable");
    ws.roster.selectedChar = 2;
    chars->btDisable->click();
    EXPECT_TRUE(ws.roster.chars[2].disabled);
    EXPECT_EQ(ws.roster.chars[2].def, "ghost");
    EXPECT_TRUE(grey(2));
    EXPECT_FALSE(grey(1));
    EXPECT_EQ(Marks(), "---E") << "a disabled row is a comment to the engine";

    WriteSelectDef(ws.state, ws.roster);
    const std::string saved = dir.Read("data/select.def");
    const std::string rows = Crlf(
        "[Characters]\nkaito\nbrenna/brenna.def\n;ghost,,includestage=1;ghost\n"
        "oswin, stages/gone.def\n[ExtraStages]\n");
    EXPECT_EQ(saved.substr(0, rows.size()), rows) << "one comment line in the row's place";

    chars->btEnable->click();
    EXPECT_FALSE(ws.roster.chars[2].disabled);
    EXPECT_FALSE(grey(2));
    EXPECT_EQ(Marks(), "--EE");

    ws.roster.selectedStage = 0;
    stages->btDisable->click();
    EXPECT_TRUE(ws.roster.stages[0].disabled);
    QAbstractItemModel* stageModel = stages->sgStages->model();
    EXPECT_EQ(stageModel->data(stageModel->index(0, 1), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::gray));
    stages->btEnable->click();
    EXPECT_FALSE(ws.roster.stages[0].disabled);
}

TEST_F(HealthMarksTest, MainWindow_CountsProblemsAndShowsTheRowOfOne) {
    Workspace main;
    test::FakeDesktop mainDesktop;
    TfMain window(main, mainDesktop, dir.Path());
    window.SetLocaleName("pt_BR");  // a first start in Brazilian Portuguese
    window.show();
    QApplication::processEvents();
    window.Health()->WaitForDone();  // the whole check runs beside the window
    QPushButton* counts = window.findChild<QPushButton*>("btProblemas");
    ASSERT_NE(counts, nullptr);
    EXPECT_FALSE(counts->isHidden());
    EXPECT_EQ(counts->text().toStdString(), "2 erros, 0 avisos");

    counts->click();
    ASSERT_TRUE(window.fProblemas->isVisible());
    QTreeWidget* list = window.fProblemas->lvProblemas;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "data/select.def:4");
    EXPECT_EQ(list->topLevelItem(1)->text(3).toStdString(),
              "O cenário stages/gone.def não foi encontrado");
    // The rows' names as the grid shows them: a row without a name shows its character's own,
    // dimmed; the missing character's row has only its def.
    OwnNameLoader::Shared().WaitForDone();
    QApplication::processEvents();
    EXPECT_EQ(list->topLevelItem(0)->text(2).toStdString(), "ghost");
    EXPECT_EQ(list->topLevelItem(1)->text(2).toStdString(), "Oswin");
    EXPECT_EQ(list->topLevelItem(1)->foreground(2).color(), OwnNameColour());
    EXPECT_TRUE(list->topLevelItem(1)->font(2).italic());
    EXPECT_FALSE(list->topLevelItem(0)->font(2).italic());

    main.roster.selectedChar = 0;
    window.fProblemas->lvProblemasDblClick(1);
    EXPECT_EQ(window.CurrentEditor(), window.fChars);
    EXPECT_EQ(main.roster.selectedChar, 3u);
    EXPECT_EQ(window.fChars->sgChars->currentIndex().row(), 3);

    // A fixed row drops out of the count at once.
    main.roster.selectedChar = 2;
    window.fChars->btDeleteClick();
    EXPECT_EQ(counts->text().toStdString(), "1 erro, 0 avisos");
    EXPECT_EQ(list->topLevelItemCount(), 1) << "the open list follows";
}

}  // namespace
}  // namespace kdr

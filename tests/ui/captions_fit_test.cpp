// Every caption shows its whole text at the windows' first size: labels, check boxes, radio
// buttons, buttons, group titles and page tabs; and the roster grid's narrow columns show
// their values whole. (A name or path longer than its column shows whole in the cell's tip.)
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <cmath>
#include <memory>

#include "app/ui/main_window.h"
#include "app/workspace.h"
#include "config/ui/setup_window.h"
#include "fight/ui/fight_edit_dialog.h"
#include "fight/ui/mfight_window.h"
#include "motif/ui/msystem_window.h"
#include "packs/ui/options_window.h"
#include "packs/ui/screen_packs_window.h"
#include "roster/ui/addchar_dialog.h"
#include "roster/ui/auto_search_dialog.h"
#include "roster/ui/chars_window.h"
#include "roster/ui/stages_window.h"
#include "support/sample_window.h"
#include "translation/translation.h"

namespace kdr {
namespace {

// Falls back to the class name for a widget without an object name, so that a failure still says
// what kind of widget it was.
std::string Name(const QWidget* w) {
    const QString name = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
    return name.toStdString();
}

// The captions of `root` and its children (what is visible of them) that do not fit.
std::vector<std::string> Clipped(QWidget* root) {
    std::vector<std::string> clipped;
    // Records a caption only when it needs more than it has; an exact fit passes. A need of 120 in
    // a width of 118 gives a line ending in "needs 120 has 118".
    const auto report = [&](const QWidget* w, const QString& text, int need, int have) {
        if (need > have) {
            clipped.push_back(Name(w) + " \"" + text.toStdString() + "\" needs " +
                              std::to_string(need) + " has " + std::to_string(have));
        }
    };
    // The search goes down through all levels but leaves out `root` itself.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Visibility is taken relative to `root`, so a page can be measured by itself. Widgets on
        // a tab page that is not the current one are hidden and drop out here, which is why
        // ClippedOnEveryPage turns the pages.
        if (!w->isVisibleTo(root) || w->width() <= 0)
            continue;
        const QFontMetricsF metrics(w->font());
        const auto advance = [&](const QString& text) {
            // Rounds up to whole pixels, since widget widths are integers: a text 41.2 wide needs
            // 42.
            return static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
        };
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            // One line's advance says nothing about a label that wraps or that holds markup, so
            // these are passed over.
            if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text))
                continue;
            // The contents rectangle already excludes the frame; the margin counts on both sides,
            // the indent once. A negative indent means that Qt chooses it, and max() counts it as
            // 0. For example, 100 wide with margin 2 and indent -1 leaves 96.
            const int have =
                label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
            report(w, text, advance(text), have);
        } else if (qobject_cast<QCheckBox*>(w) != nullptr ||
                   qobject_cast<QRadioButton*>(w) != nullptr) {
            // The size hint includes the indicator and its gap, which the bare text advance would
            // miss. The static cast holds because both classes derive from QAbstractButton.
            const auto* button = static_cast<QAbstractButton*>(w);
            if (!button->text().isEmpty())
                report(w, button->text(), button->sizeHint().width(), button->width());
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            if (push->text().isEmpty() || push->objectName() == "btFoco")
                continue;
            const int margin = push->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push);
            // An icon takes its width and 4 pixels of gap: a 16 pixel icon adds 20 to the text and
            // the style's margin.
            const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
            report(w, push->text(), advance(push->text()) + icon + margin, push->width());
        } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
            if (!tool->text().isEmpty())
                report(w, tool->text(), advance(tool->text()), tool->width());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().isEmpty())
                continue;
            // The style places the title, so it is asked for the rectangle. The text and the
            // sub-controls have to be set before the call, because a check box in front of the
            // title moves it to the right.
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            if (group->isCheckable())
                option.subControls |= QStyle::SC_GroupBoxCheckBox;
            const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                               QStyle::SC_GroupBoxLabel, group);
            // QRect::right() is the last pixel inside, hence the + 1: a title from 8 with width 60
            // has right() 67 and needs 68.
            report(w, group->title(), title.right() + 1, group->width());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect tab = tabs->tabRect(i);
                // What counts is where each tab ends within the bar, so a row of tabs that is too
                // long reports those running past the edge.
                report(w, tabs->tabText(i), tab.right() + 1, tabs->width());
            }
        }
    }
    return clipped;
}

// Every page of every page control below `root`, each shown once.
std::vector<std::string> ClippedOnEveryPage(QWidget* root) {
    std::vector<std::string> clipped = Clipped(root);
    for (QTabWidget* pages : root->findChildren<QTabWidget*>()) {
        // Remembered and set again after the loop, so that the caller finds the page it had open.
        const int shown = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            // Lets the newly shown page be laid out before its widths are read.
            QApplication::processEvents();
            for (const std::string& c : Clipped(pages->widget(i)))
                clipped.push_back(pages->tabText(i).toStdString() + ": " + c);
        }
        pages->setCurrentIndex(shown);
    }
    // unique() removes equal neighbours only, so the sort has to come first. Equal lines arise
    // when widgets share a name, a caption and a width.
    std::sort(clipped.begin(), clipped.end());
    clipped.erase(std::unique(clipped.begin(), clipped.end()), clipped.end());
    return clipped;
}

class CaptionsFitTest : public test::SampleWindowTest {
protected:
    // Every caption in the language, as the options switch it.
    void Choose(Language language) {
        // The enum value serves as the combo box index, so the entries of cbIdioma have to stand
        // in the order of Language.
        window->fOpcoes->cbIdioma->setCurrentIndex(static_cast<int>(language));
        QApplication::processEvents();
    }
};

TEST_F(CaptionsFitTest, EveryEditorWindowAtTheMainWindowsFirstSize) {
    // The widths below mean something only at this size, so another first size ends the test at
    // once.
    ASSERT_EQ(window->size(), QSize(802, 575));
    for (Language language : kLanguages) {
        Choose(language);
        const char* code = LanguageCode(language);
        EXPECT_EQ(Clipped(window.get()), std::vector<std::string>{}) << code << ", main window";
        const struct {
            QToolButton* nav;
            QWidget* editor;
        } editors[] = {
            {window->btAbreChars, window->fChars},
            {window->btAbreStages, window->fStages},
            {window->btAbreMugen, window->fSetup},
            {window->btAbreSystem, window->fMSystem},
            {window->btAbreFight, window->fMFight},
            {window->btAbreScreenpacks, window->fScreenPacks},
            {window->btAbreOpcoes, window->fOpcoes},
        };
        for (const auto& e : editors) {
            // The editor has to be the shown one and laid out before it is measured.
            e.nav->click();
            QApplication::processEvents();
            // Compared with an empty vector instead of asking empty(), so that a failure prints
            // each clipped caption.
            EXPECT_EQ(ClippedOnEveryPage(e.editor), std::vector<std::string>{})
                << code << ", " << Name(e.editor);
        }
    }
}

TEST_F(CaptionsFitTest, OrderAndIncludeColumnsShowTheirValuesWhole) {
    ws.roster.chars[0].order = "10";
    ws.roster.chars[0].include = "X";
    // The two values were written straight into the model; the grid takes them over here.
    window->fChars->ShowModel();
    QTableView* grid = window->fChars->sgChars;
    // The padding on each side of a cell's text. With a margin of 3, a text 14.3 wide needs 14.3 +
    // 6 + 1 for the grid line = 21.3, so a column of 21 is too narrow and one of 22 is enough.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const QFontMetricsF fm(grid->font());  // the grid elides a text a fraction too wide
    for (int column : {2, 5}) {
        const QString text = grid->model()->index(0, column).data().toString();
        const int gridLine = grid->showGrid() ? 1 : 0;
        EXPECT_LE(fm.horizontalAdvance(text) + 2 * margin + gridLine, grid->columnWidth(column))
            << text.toStdString();
        // The tip starts with the cell's whole text (the row's problems may follow it).
        EXPECT_TRUE(
            grid->model()->index(0, column).data(Qt::ToolTipRole).toString().startsWith(text))
            << text.toStdString();
    }
}

TEST_F(CaptionsFitTest, EveryDialogAtItsSize) {
    // The original captions stay as the dialogs were laid out with them.
    for (Language language : kLanguages) {
        if (language == Language::Original)
            continue;
        Choose(language);
        const char* code = LanguageCode(language);
        TfAutoSearch* search = window->fAutoSearch;
        search->FormShow(SearchMode::Characters);
        // The button toggles the panel, so a single click opens it only from the closed state.
        if (language == Language::English)
            search->btFiltro->click();  // the filter panel open: the dialog at its wide size
        // Shown, and its events processed, so that the layout has given the widgets their final
        // widths before Clipped reads them.
        search->show();
        QApplication::processEvents();
        EXPECT_EQ(Clipped(search), std::vector<std::string>{}) << code << ", automatic search";
        search->hide();

        // Has to be set before AbrirAlterar prepares the dialog.
        ws.options.ExtraInfo = true;  // the add dialog at its tall size, with the Extra Info
        window->fAddchar->AbrirAlterar();
        window->fFightEdit->Prepare("Lifebar", "p1.range.x", "0,-127");
        // The list's type is spelled out because the two pointers have different classes, from
        // which a bare braced list could deduce no common type.
        for (QDialog* dialog :
             std::initializer_list<QDialog*>{window->fAddchar, window->fFightEdit}) {
            dialog->show();
            QApplication::processEvents();
            EXPECT_EQ(Clipped(dialog), std::vector<std::string>{}) << code << ", " << Name(dialog);
            dialog->hide();
        }
    }
}

}  // namespace
}  // namespace kdr

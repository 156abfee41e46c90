/*
 * Checks that the texts shown by the windows, dialogs and messages follow the chosen language,
 * with the translation table as the measure. The fixture starts the main window on a copy of the
 * sample engine and switches languages through the options list. VisitTexts then walks the
 * widgets, and ForeignTexts gathers what the table does not explain. Texts outside that walk, such
 * as drawn labels, file dialog titles and recorded messages, are brought up and checked one by
 * one. Other tests cover the choice made at a first start, what kdr.ini keeps, Alt shortcuts, the
 * user's own translations and Qt's own buttons. The translator is reached through a global
 * function, so its language has to be set by starting a window or choosing one before texts are
 * judged.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include <QDialog>

#include <QAbstractButton>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "app/ui/main_window.h"
#include "app/workspace.h"
#include "config/engine_config.h"
#include "config/ui/setup_window.h"
#include "fight/ui/fight_edit_dialog.h"
#include "health/ui/health_view.h"
#include "health/ui/problems_dialog.h"
#include "motif/ui/msystem_window.h"
#include "motif/ui/preview_window.h"
#include "packs/ui/options_window.h"
#include "platform/codepage.h"
#include "roster/ui/addchar_dialog.h"
#include "roster/ui/auto_search_dialog.h"
#include "roster/ui/chars_window.h"
#include "roster/ui/stages_window.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"
#include "translation/translation.h"
#include "ui/ui_language.h"

namespace kdr {
namespace {

// Texts made of digits and signs alone, such as "..." or "=", need no translation, and this is how
// the checks leave them out.
bool HasLetters(const QString& text) {
    for (const QChar c : text) {
        if (c.isLetter())
            return true;
    }
    return false;
}

// Holds one main window over a temporary engine folder, with the helpers that start it, switch its
// language and collect its texts. The helpers work on `window`, so a test calls Start or fills
// `window` itself before using them.
class LanguageTest : public ::testing::Test {
protected:
    // The sample engine as start folder; `settings` into kdr.ini unless empty (a first start).
    void Start(const std::string& settings, const std::string& locale = "pt_BR") {
        dir.CopySampleEngine();
        if (!settings.empty())
            dir.Write("kdr.ini", settings);
        // The folder must be filled before the window is built, and the locale set before it
        // shows, so that the start does not depend on the machine's own locale.
        window = std::make_unique<TfMain>(ws, desktop, dir.Path());
        window->SetLocaleName(locale);
        window->SetExitHandler([](int) {});
        window->show();
        QApplication::processEvents();
        // The start's check of the installation runs beside the window and, once done, puts
        // its counts on btProblemas: the windows' texts are whole only after it.
        window->Health()->WaitForDone();
        // Lets the events posted by the finished check run, so that its counts are on the button
        // before a test reads texts.
        QApplication::processEvents();
    }

    void Choose(Language language) {
        // The list's rows stand in the order of the Language values, with the original captions at
        // index 0. Choosing the language that is already current emits no change signal and so
        // does nothing.
        window->fOpcoes->cbIdioma->setCurrentIndex(static_cast<int>(language));
        QApplication::processEvents();
    }

    // Every text of every window and dialog that is neither from the table in the current
    // language nor free of words (numbers, "...", "=").
    // A tip that names the keys of a shortcut ("Ctrl+S", "Ctrl+Shift+Z, Ctrl+Y") shows key
    // names, which stay as they are in every language.
    static bool IsKeyNames(const QString& text) {
        // "Ctrl+Shift+Z, Ctrl+Y" is split into two shortcuts, and each must be a key sequence by
        // itself.
        const QStringList parts = text.split(", ");
        for (const QString& part : parts) {
            const QKeySequence keys = QKeySequence::fromString(part, QKeySequence::NativeText);
            // Each part is read as a shortcut and written out again, and it must come back
            // unchanged. An ordinary word fails here, and so does an empty text, which splits into
            // one empty part.
            if (keys.isEmpty() || keys[0].key() == Qt::Key_unknown ||
                keys.toString(QKeySequence::NativeText) != part)
                return false;
        }
        return !parts.isEmpty();
    }

    // Whether the text is the table's in the current language, and not the English a row without
    // that language falls back to.
    static bool FromTheTable(const std::string& text, const std::string& control = {}) {
        // The translator's answer alone is not enough in the translated languages, because it may
        // accept the English text that a row falls back to.
        if (!UiTranslator().IsShownText(text, control))
            return false;
        const Language language = UiTranslator().language();
        // English texts are right in English, and the original captions have no missing
        // translation to look for, so the fallback search below applies to the other languages.
        if (language == Language::English || language == Language::Original)
            return true;
        for (const UiText& row : UiTexts()) {
            // A row without a text in this language is shown in English. Reporting that English
            // text turns a gap in the table into a failing test.
            if (TextIn(row, language) == nullptr && text == row.english)
                return false;
        }
        return true;
    }

    // Returns one line for each text that fails, as "control.place: text". Comparing the whole
    // list with an empty one makes a failure print every offender at once. A `return` inside the
    // callback skips one text and the walk goes on.
    std::vector<std::string> ForeignTexts() {
        std::vector<std::string> foreign;
        VisitTexts(window.get(), [&](QWidget* control, QObject*, const QByteArray& place,
                                     const QString& text, const TextSetter&) {
            if (place == "tip" && IsKeyNames(text))
                return;
            // The main window's title ends in "*" while there are unsaved changes.
            if (place == "title" && control == window.get() && text.endsWith('*')) {
                // The star is cut off before the title is looked up, since the table holds the
                // title without it.
                if (!FromTheTable(text.chopped(1).toStdString()))
                    foreign.push_back("title: " + text.toStdString());
                return;
            }
            if (HasLetters(text) &&
                !FromTheTable(text.toStdString(), control->objectName().toStdString())) {
                foreign.push_back(control->objectName().toStdString() + "." + place.toStdString() +
                                  ": " + text.toStdString());
            }
        });
        return foreign;
    }

    // Every text by control and place, in the order of the windows' children, for comparing
    // two states of the windows.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        VisitTexts(window.get(), [&](QWidget* control, QObject*, const QByteArray& place,
                                     const QString& text, const TextSetter&) {
            texts.push_back(control->objectName().toStdString() + "." + place.toStdString() + ": " +
                            text.toStdString());
        });
        return texts;
    }

    // The entries that only one of two lists of texts holds, marked "-" for `before` and "+"
    // for `after`: a short message where the whole lists would be hundreds of lines.
    static std::vector<std::string> Differences(std::vector<std::string> before,
                                                std::vector<std::string> after) {
        // set_difference needs both lists sorted, and the lists are taken by value so that the
        // caller's order survives. Repeated entries are counted: a text found twice before and
        // once after gives one "-" line.
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        std::vector<std::string> gone;
        std::vector<std::string> added;
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                            std::back_inserter(gone));
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                            std::back_inserter(added));
        std::vector<std::string> differences;
        for (const std::string& entry : gone)
            differences.push_back("- " + entry);
        for (const std::string& entry : added)
            differences.push_back("+ " + entry);
        return differences;
    }

    // The texts that only some states show: the titles of both modes of the add dialog and of
    // both screens of the preview, the automatic search's list, every value of the track bars.
    void ExpectEveryStateInTheTable(const char* language) {
        // The steps follow on from each other on the same open window, and the language name in
        // each message tells which pass failed.
        EXPECT_EQ(ForeignTexts(), std::vector<std::string>{}) << language << ", at start";
        window->fAddchar->AbrirAdicionar();
        EXPECT_EQ(ForeignTexts(), std::vector<std::string>{}) << language << ", add mode";
        window->fAddchar->AbrirAlterar();
        EXPECT_EQ(ForeignTexts(), std::vector<std::string>{}) << language << ", change mode";
        window->fAutoSearch->FormShow(SearchMode::Characters);
        EXPECT_EQ(ForeignTexts(), std::vector<std::string>{}) << language << ", search";
        // The preview's title depends on its mode, so each mode is opened and read in turn.
        for (PreviewMode mode : {PreviewMode::Select, PreviewMode::Versus}) {
            window->fPreview->Abrir(mode, QRect());
            EXPECT_EQ(ForeignTexts(), std::vector<std::string>{}) << language << ", preview";
        }
        window->fPreview->close();
        // Every file dialog of every window, each one cancelled.
        desktop.picks.clear();
        // The buttons are found by the start of their names, so a new chooser that follows the
        // naming is covered without a change here. No answers are scripted, so each dialog counts
        // as cancelled.
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            const QString name = button->objectName();
            if (name.startsWith("btPesq") || name.startsWith("Button") || name == "btAddStage" ||
                name == "btAddpack" || name == "btMugenPath" || name == "btAddChar") {
                button->click();
            }
        }
        // Guards the loop above: if the names stopped matching, there would be few dialogs to
        // check and the test would pass for nothing.
        EXPECT_GT(desktop.picks.size(), 30u);
        for (const test::FakeDesktop::Pick& pick : desktop.picks) {
            // The desktop receives its texts in Windows-1252, while the table is compared in
            // UTF-8.
            EXPECT_TRUE(FromTheTable(Cp1252ToUtf8(pick.title))) << language << ": " << pick.title;
            std::size_t from = 0;
            // A filter is a row of pieces split by "|", a description and then its pattern.
            // "Escenario (*.def)|*.def" gives part 0, "Escenario (*.def)", which must be in the
            // table, and part 1, "*.def", which is skipped. After the last bar `from` becomes npos
            // and ends the loop.
            for (int part = 0; from != std::string::npos; ++part) {
                const std::size_t bar = pick.filter.find('|', from);
                const std::string piece =
                    pick.filter.substr(from, bar == std::string::npos ? bar : bar - from);
                if (part % 2 == 0 && !piece.empty()) {
                    EXPECT_TRUE(FromTheTable(Cp1252ToUtf8(piece))) << language << ": " << piece;
                }
                from = bar == std::string::npos ? bar : bar + 1;
            }
        }
        for (const TrackBarLabel& entry : TrackBarLabels()) {
            auto* bar = window->fSetup->findChild<QSlider*>(entry.bar);
            auto* label = window->fSetup->findChild<QLabel*>(entry.label);
            // A failed assertion leaves this helper, not the test that called it, so the remaining
            // steps for this language are skipped.
            ASSERT_TRUE(bar != nullptr && label != nullptr) << entry.bar;
            const int was = bar->value();
            // The label is written anew as the bar moves, so every value has to be set to see
            // every text. Labels that show just a number are passed over.
            for (int v = bar->minimum(); v <= bar->maximum(); ++v) {
                bar->setValue(v);
                const std::string text = label->text().toStdString();
                if (HasLetters(label->text())) {
                    EXPECT_TRUE(FromTheTable(text)) << language << ": " << text;
                }
            }
            // Puts the setting back, so that the next language starts from the same values.
            bar->setValue(was);
        }
        ExpectDrawnTextsInTheTable(language);
    }

    // The texts the windows draw or show themselves: the preview's labels, the names of the
    // keys, the problem list and the rows' tips, and every message, question and error.
    void ExpectDrawnTextsInTheTable(const char* language) {
        // The preview paints these labels itself, so they are asked for through OwnLabels. The
        // list must not be empty, or the loop would check nothing.
        for (PreviewMode mode : {PreviewMode::Select, PreviewMode::Versus}) {
            window->fPreview->Abrir(mode, QRect());
            EXPECT_FALSE(window->fPreview->OwnLabels().isEmpty());
            for (const QString& label : window->fPreview->OwnLabels())
                EXPECT_TRUE(FromTheTable(label.toStdString()))
                    << language << ": " << label.toStdString();
        }
        window->fPreview->close();

        int keys = 0;
        for (QLabel* label : window->fSetup->findChildren<QLabel*>()) {
            const QString name = label->objectName();
            // Two name tests pick out the key labels: the name starts with a player's prefix and
            // also contains "Key" or "Joy".
            if (!name.startsWith("lbP1") && !name.startsWith("lbP2"))
                continue;
            if (!name.contains("Key") && !name.contains("Joy"))
                continue;
            ++keys;
            const QString text = label->text();
            // A letter or sign is its key's print; "( 59 )" a code without a name.
            if (text.size() > 1 && !text.startsWith("( ")) {
                // Key names are looked up under a control name of their own instead of the label's
                // name.
                EXPECT_TRUE(FromTheTable(text.toStdString(), kKeyNameControl))
                    << language << ": " << name.toStdString() << " " << text.toStdString();
            }
        }
        // Makes sure that the name tests above still find the labels. Without the count, renamed
        // labels would make the loop pass with nothing checked.
        EXPECT_EQ(keys, 44);

        window->btProblemasClick();
        ASSERT_TRUE(window->fProblemas->isVisible());
        QTreeWidget* list = window->fProblemas->lvProblemas;
        // The caller has put faulty rows and a bad setting into the model, so a shorter list means
        // that some kind of problem was not reported and its text would go unchecked.
        EXPECT_GE(list->topLevelItemCount(), 8);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            EXPECT_TRUE(FromTheTable(item->toolTip(0).toStdString())) << language;
            EXPECT_TRUE(FromTheTable(item->text(3).toStdString()))
                << language << ": " << item->text(3).toStdString();
        }
        EXPECT_EQ(ForeignTexts(), std::vector<std::string>{}) << language << ", problems";
        window->fProblemas->close();
        QAbstractItemModel* grid = window->fChars->sgChars->model();
        for (int row = 0; row < grid->rowCount(); ++row) {
            // The cell's own text (a name), then the row's problems.
            const QModelIndex cell = grid->index(row, 0);
            const QString text = grid->data(cell, Qt::DisplayRole).toString();
            const QString tip = grid->data(cell, Qt::ToolTipRole).toString();
            if (!tip.startsWith(text + "\n\n"))
                continue;
            for (const QString& line : tip.mid(text.size() + 2).split('\n'))
                EXPECT_TRUE(FromTheTable(line.toStdString()))
                    << language << ": " << line.toStdString();
        }

        // A refused drop and the unsaved-changes question (cancelled).
        window->btAbreCharsClick();
        // The events below just point to this data and do not take it over, so it is deleted here,
        // after both have been handled.
        auto* data = new QMimeData();
        // The path lies outside the engine folder, which is what makes the window refuse the drop
        // and show a message.
        data->setUrls({QUrl::fromLocalFile(QDir::tempPath() + "/elsewhere/kfm.def")});
        QTableView* chars = window->fChars->sgChars;
        // A point just inside the first row, so that the events land on a row and not on the empty
        // part of the grid.
        const QPoint at(5, chars->rowViewportPosition(0) + 2);
        // The enter event goes before the drop, in the order in which a real drag delivers them.
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chars->viewport(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chars->viewport(), &drop);
        delete data;
        // An added slot is an unsaved change, and without one there would be no question to ask.
        // The answer Cancel must keep the changes, so the result is false.
        window->fChars->btAddSpace->click();
        desktop.saveAnswers = {SaveChoice::Cancel};
        EXPECT_FALSE(window->MayDiscardChanges());
        ASSERT_FALSE(desktop.messages.empty());
        ASSERT_FALSE(desktop.saveQuestions.empty());
        for (const auto* shown : {&desktop.messages, &desktop.errors, &desktop.saveQuestions,
                                  &desktop.confirmQuestions}) {
            for (const std::string& text : *shown)
                EXPECT_TRUE(FromTheTable(Cp1252ToUtf8(text))) << language << ": " << text;
        }
        // The records are emptied for the next language, whose table would otherwise be held
        // against the texts of this one. It also keeps the two assertions above honest, as each
        // pass has to produce its own message and question.
        desktop.messages.clear();
        desktop.errors.clear();
        desktop.saveQuestions.clear();
        desktop.confirmQuestions.clear();
    }

    // With KDR_SCREENSHOTS naming a folder, the main window with each editor goes there.
    void Grab(const char* language) {
        // Without the variable nothing is opened or saved, so an ordinary run skips the pictures.
        const QString folder = qEnvironmentVariable("KDR_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // The editors are opened through the main window's own button handlers, held as member
        // pointers next to the name that goes into the file name.
        const std::pair<void (TfMain::*)(), const char*> editors[] = {
            {&TfMain::btAbreCharsClick, "characters"},
            {&TfMain::btAbreStagesClick, "stages"},
            {&TfMain::btAbreMugenClick, "mugen-cfg"},
            {&TfMain::btAbreSystemClick, "system-def"},
            {&TfMain::btAbreFightClick, "fight-def"},
            {&TfMain::btAbreScreenpacksClick, "screenpacks"},
            {&TfMain::btAbreOpcoesClick, "options"},
        };
        for (const auto& [open, name] : editors) {
            (window.get()->*open)();
            QApplication::processEvents();
            window->grab().save(folder + "/" + language + "-" + name + ".png");
        }
        // Every page of the two windows with pages.
        const std::pair<void (TfMain::*)(), const char*> paged[] = {
            {&TfMain::btAbreMugenClick, "pgSetup"},
            {&TfMain::btAbreSystemClick, "pgSystem"},
            {&TfMain::btAbreSystemClick, "PageControl3"}};
        for (const auto& [open, name] : paged) {
            (window.get()->*open)();
            auto* pages = window->findChild<QTabWidget*>(name);
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                // PageControl3 is paged inside another page control, so page 3 of pgSystem is
                // brought to the front before the picture is taken.
                if (std::string_view(name) == "PageControl3")
                    window->findChild<QTabWidget*>("pgSystem")->setCurrentIndex(3);
                QApplication::processEvents();
                window->grab().save(folder + "/" + language + "-" + name + "-" +
                                    QString::number(i) + ".png");
            }
            // Goes back to the first page, so that the next language's pictures and checks do not
            // begin on the last one.
            pages->setCurrentIndex(0);
        }
        ws.options.ExtraInfo = true;
        window->fAddchar->AbrirAlterar();
        window->fAddchar->adjustSize();
        window->fAddchar->grab().save(folder + "/" + language + "-add-character.png");
        window->fAutoSearch->FormShow(SearchMode::Characters);
        window->fAutoSearch->btFiltroClick();
        window->fAutoSearch->grab().save(folder + "/" + language + "-auto-search.png");
        // Leaves the characters editor open, whichever editor was pictured last.
        window->btAbreCharsClick();
    }

    // The window works on the three members above it and is declared last, so it is destroyed
    // before them. It is a pointer because it can be built just when the folder has its files, and
    // because one test builds it several times.
    test::TempFolder dir;
    test::FakeDesktop desktop;
    Workspace ws;
    std::unique_ptr<TfMain> window;
};

TEST_F(LanguageTest, EveryTextOfEveryWindowIsFromTheTable_InEachLanguage) {
    Start("[KDR]\nLanguage=original\n");
    // Rows with a fault of each kind, for the problem list and the rows' tips.
    const auto row = [](std::string def, std::string stage, std::string music, std::string order) {
        // Makes a row whose `include` is set to "X" in each case, while the caller gives the
        // fields that differ.
        CharRow r;
        r.name = "Gone";
        r.def = std::move(def);
        r.stage = std::move(stage);
        r.music = std::move(music);
        r.order = std::move(order);
        r.include = "X";
        return r;
    };
    // Both rows go in at the front, so the one inserted second, with the missing files, ends up as
    // row 0 and the "kfm" row as row 1.
    ws.roster.chars.insert(ws.roster.chars.begin(), row("kfm", "", "", ""));
    ws.roster.chars.insert(ws.roster.chars.begin(),
                           row("gone/gone.def", "stages/gone.def", "sound/gone.mp3", "x"));
    ws.roster.ArcadeMaxMatches[0] = "many";
    // The model was changed directly and not through a window, so the check has to be run again
    // and awaited, and the grid shown again, before any tip or count can match the new rows.
    window->Health()->RunAllLater();
    window->Health()->WaitForDone();
    window->fChars->ShowModel();
    // One window goes through all the languages, so each pass also tests the switch from the
    // language before it.
    for (Language language : kLanguages) {
        Choose(language);
        ExpectEveryStateInTheTable(LanguageCode(language));
        Grab(LanguageCode(language));
    }
}

TEST_F(LanguageTest, FirstStart_TakesTheLanguageOfTheLocaleAndStoresIt) {
    const struct {
        const char* locale;
        const char* code;
        QString play;
        QString setupTab;
    } cases[] = {
        {"en_US", "en", "Play", "Options"},
        {"C", "en", "Play", "Options"},
        {"de_DE", "en", "Play", "Options"},
        {"es_MX", "es", "Jugar", "Opciones"},
        {"pt_BR", "pt_BR", "Jogar", QString::fromUtf8("Opções")},
        {"pt_PT", "pt_BR", "Jogar", QString::fromUtf8("Opções")},
        {"it_IT", "it", "Gioca", "Opzioni"},
    };
    for (const auto& c : cases) {
        // Each case has its own folder, workspace and window. A shared folder would hold the
        // kdr.ini of the case before, and the start would no longer be a first one.
        test::TempFolder start;
        start.CopySampleEngine();
        Workspace w;
        test::FakeDesktop d;
        TfMain main(w, d, start.Path());
        main.SetLocaleName(c.locale);
        main.show();
        EXPECT_EQ(main.btJogar->text(), c.play) << c.locale;
        EXPECT_EQ(main.fSetup->findChild<QTabWidget*>("pgSetup")->tabText(0), c.setupTab)
            << c.locale;
        // A kdr.ini without the key shows the original captions: a first start writes it.
        EXPECT_NE(start.Read("kdr.ini").find(std::string("Language=") + c.code + "\r\n"),
                  std::string::npos)
            << c.locale;
    }
}

// A first start under each locale: the seven pages show only their language's texts, none of
// the original captions (Italian words and misspellings among them) that the language writes
// otherwise.
TEST_F(LanguageTest, FirstStart_SevenPagesInTheLocalesLanguageWithNoneOfTheOriginalCaptions) {
    const struct {
        const char* locale;
        Language language;
    } cases[] = {{"pt_BR", Language::Portuguese},
                 {"it_IT", Language::Italian},
                 {"es_ES", Language::Spanish},
                 {"en_US", Language::English}};
    for (const auto& c : cases) {
        // Collects the original captions that must not appear in this language. Two passes are
        // needed: one row's translation can equal another row's original caption, so erasing while
        // still filling could miss a caption that is added later.
        std::set<std::string> originalOnly;
        for (const UiText& row : UiTexts())
            originalOnly.insert(row.original);
        for (const UiText& row : UiTexts())
            originalOnly.erase(TextIn(row, c.language));
        // Two captions known to be in the original alone must be left in the set. This shows that
        // the set was really filled and that the search below can find something.
        ASSERT_NE(originalOnly.count("Directoy"), 0u);
        ASSERT_NE(originalOnly.count("Opizoni"), 0u);

        test::TempFolder start;
        start.CopySampleEngine();
        // Start is not used here, as it works in the fixture's single folder, where the second
        // case would find the settings stored by the first. The window still goes into the
        // fixture's member, because ForeignTexts reads that one.
        window = std::make_unique<TfMain>(ws, desktop, start.Path());
        window->SetLocaleName(c.locale);
        window->SetExitHandler([](int) {});
        window->show();
        QApplication::processEvents();
        window->Health()->WaitForDone();
        QApplication::processEvents();
        // Stops at once if the locale led to another language, since the table checks below would
        // then judge the texts by the wrong one.
        ASSERT_EQ(UiTranslator().language(), c.language) << c.locale;
        for (void (TfMain::*open)() :
             {&TfMain::btAbreCharsClick, &TfMain::btAbreStagesClick, &TfMain::btAbreMugenClick,
              &TfMain::btAbreSystemClick, &TfMain::btAbreFightClick,
              &TfMain::btAbreScreenpacksClick, &TfMain::btAbreOpcoesClick}) {
            (window.get()->*open)();
            QApplication::processEvents();
            EXPECT_EQ(ForeignTexts(), std::vector<std::string>{})
                << c.locale << ", " << window->lbTitulo->text().toStdString();
            VisitTexts(window.get(), [&](QWidget* control, QObject*, const QByteArray& place,
                                         const QString& text, const TextSetter&) {
                // A text can pass the table check and still be an original caption, so each one is
                // also looked up in the forbidden set.
                EXPECT_EQ(originalOnly.count(text.toStdString()), 0u)
                    << c.locale << ": " << control->objectName().toStdString() << "."
                    << place.toStdString() << " " << text.toStdString();
            });
        }
        // The window goes before its workspace is replaced and before the temporary folder of this
        // round is removed.
        window.reset();
        ws = Workspace();
    }
}

TEST_F(LanguageTest, StoredSettingsWithoutTheKey_KeepTheOriginalCaptions) {
    // The file exists but has no Language key, so this is not a first start. The locale is English
    // on purpose: the captions must stay the original ones in spite of it.
    Start("[KDR]\nWindow=0\n", "en_US");
    EXPECT_EQ(window->btJogar->text(), "Jogar");
    EXPECT_EQ(window->lbTitulo->text(), "Personaggi");
    EXPECT_EQ(window->fOpcoes->cbIdioma->currentIndex(), 0);
    // Saving must not add the key either, or the next start would no longer meet a file without
    // it.
    window->btSalvarClick();
    EXPECT_EQ(dir.Read("kdr.ini").find("Language="), std::string::npos)
        << "the file keeps its look";
}

TEST_F(LanguageTest, OptionsSwitchAtOnceAndBack_ToTheSameTextsAsAtTheStart) {
    Start("[KDR]\nLanguage=original\nWindow=2\n");
    // Window=2 makes the start open the Mugen.cfg editor, and this list of texts is the measure
    // for the way back.
    const auto atStart = Texts();
    Choose(Language::Spanish);
    EXPECT_EQ(window->btJogar->text(), "Jugar");
    EXPECT_EQ(window->fChars->windowTitle(), "Personajes");
    EXPECT_EQ(window->lbTitulo->text(), "Mugen.cfg");
    EXPECT_EQ(window->fSetup->findChild<QLabel*>("lbDifficulty")->text(), "Dificultad");
    EXPECT_EQ(window->fMSystem->findChild<QTabWidget*>("pgSystem")->tabText(2),
              QString::fromUtf8("Título"));
    EXPECT_EQ(ws.options.Language, "es");
    EXPECT_NE(dir.Read("kdr.ini").find("Language=es\r\n"), std::string::npos)
        << "kept at once, before any save";
    // The title above the editor was the file name "Mugen.cfg", which no language changes. An
    // editor with a translated title is opened to see the heading change too.
    window->btAbreCharsClick();
    EXPECT_EQ(window->lbTitulo->text(), "Personajes");
    Choose(Language::English);
    EXPECT_EQ(window->lbTitulo->text(), "Characters");
    EXPECT_EQ(window->fChars->findChild<QPushButton*>("btAddChar")->text(), "Character");
    EXPECT_EQ(window->fChars->findChild<QPushButton*>("btAddSpace")->text(), "Empty Slot");
    Choose(Language::Original);
    // Returns to the editor that was open at the start, because the heading shows the open
    // editor's title and would differ otherwise.
    window->btAbreMugenClick();
    const auto now = Texts();
    // Differences ignores order and gives a short message. The plain comparison after it catches
    // the same texts in a changed order.
    EXPECT_EQ(Differences(atStart, now), std::vector<std::string>{});
    EXPECT_TRUE(now == atStart) << "the same texts in another order";
    EXPECT_NE(dir.Read("kdr.ini").find("Language=original\r\n"), std::string::npos);
}

// In every language each caption of a dialog has an Alt-letter shortcut of its own, no two
// the same; the marks are no part of the texts the table holds.
TEST_F(LanguageTest, DialogsHaveAltShortcutsWithoutClashesInEveryLanguage) {
    Start("[KDR]\nLanguage=original\n");
    for (Language language : {Language::Original, Language::English, Language::Spanish}) {
        Choose(language);
        for (QDialog* dialog : std::initializer_list<QDialog*>{
                 window->fAddchar, window->fAutoSearch, window->fFightEdit}) {
            // exec blocks until the dialog closes, so the closing is queued first and runs inside
            // the dialog's own event loop.
            QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
            dialog->exec();  // a showing gives the captions as they are now their marks
            // Maps each letter to the button that took it first, within one dialog and one
            // language. The same letter may be used again in another dialog.
            std::map<QChar, std::string> taken;
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                const QString text = button->text();
                const bool letters = std::any_of(text.begin(), text.end(),
                                                 [](QChar c) { return c.isLetterOrNumber(); });
                // A picker's "..." has no letter to give.
                if (qobject_cast<QToolButton*>(button) != nullptr || !letters ||
                    button->objectName() == "btFoco")
                    continue;
                const std::string name = button->objectName().toStdString();
                // "&Save" gives the sequence Alt+S, whose last character, in lower case, is the
                // letter to compare. A caption without a mark gives an empty sequence and fails.
                const QKeySequence key = QKeySequence::mnemonic(button->text());
                ASSERT_FALSE(key.isEmpty())
                    << name << " \"" << button->text().toStdString() << "\"";
                const QChar letter = key.toString().back().toLower();
                // emplace does not replace an entry, so on a clash `taken[letter]` still names the
                // first button and the message can show both.
                EXPECT_TRUE(taken.emplace(letter, name).second)
                    << name << " and " << taken[letter] << " share Alt+"
                    << QString(letter).toStdString() << " in "
                    << dialog->objectName().toStdString();
            }
        }
        // The walk must deliver captions without their "&", or they would not be found in the
        // table and would be listed here.
        EXPECT_EQ(ForeignTexts(), std::vector<std::string>{})
            << "the marks are no text of their own";
    }
}

TEST_F(LanguageTest, FreeTextListsKeepTheUsersValueWhileTheirItemsChange) {
    Start("[KDR]\nLanguage=original\n");
    QComboBox* race = window->fAddchar->edRace;
    // The typed text is the user's value and not a caption. After the switch item 0 reads "Human",
    // yet the field must still hold "Umano", and likewise "Tiny" in the other list.
    race->setEditText("Umano");
    QComboBox* size = window->fAddchar->edSize;
    size->setEditText("Tiny");
    Choose(Language::English);
    EXPECT_EQ(race->itemText(0), "Human");
    EXPECT_EQ(race->currentText(), "Umano");
    EXPECT_EQ(size->currentText(), "Tiny");
}

TEST_F(LanguageTest, TranslateTexts_WinOverTheLanguage) {
    // Sets three sources against each other: the [Translate] texts, the English that stands in for
    // missing keys of the named controls, and Spanish for the rest.
    Start(
        "[KDR]\nLanguage=es\n"
        "[Translate]\nTranslate=1\nplay=Jouer\nsetup.rules=Regeln\n");
    EXPECT_EQ(window->btJogar->text(), "Jouer");
    EXPECT_EQ(window->btSalvar->text(), "Save") << "a missing key of the named controls is English";
    EXPECT_EQ(window->btAbreStages->text(), "Stages");
    QTabWidget* pages = window->fSetup->findChild<QTabWidget*>("pgSetup");
    EXPECT_EQ(pages->tabText(1), "Regeln");
    EXPECT_EQ(pages->tabText(2), "Config") << "other keys follow the language";
    EXPECT_EQ(pages->tabText(3), QString::fromUtf8("Depuración"));
    auto* lose = window->fSetup->findChild<QComboBox*>("cbOptionsLoseko");
    // Choosing the row sets `teamLoseOnKo` to 1. The switch to English then refills the list, and
    // the index changes during that refill must not reach the setting.
    lose->setCurrentIndex(1);
    Choose(Language::English);
    EXPECT_EQ(window->btJogar->text(), "Jouer");
    EXPECT_EQ(pages->tabText(1), "Regeln");
    EXPECT_EQ(pages->tabText(3), "Debug");
    EXPECT_EQ(ws.config.teamLoseOnKo, 1) << "the refilled list keeps the choice";
    EXPECT_EQ(lose->currentIndex(), 1);
    EXPECT_EQ(lose->itemText(1), "AI keep fighting");
}

TEST_F(LanguageTest, DialogTitlesFiltersAndMessagesFollowTheLanguage) {
    Start("[KDR]\nLanguage=es\n");
    // No answer is scripted, so the dialog is cancelled, but its title and filter are recorded all
    // the same.
    window->fStages->btAddStageClick();
    ASSERT_FALSE(desktop.picks.empty());
    // The literal is split because a hex escape takes in every hex digit that follows: in
    // "\xF1adir" the letters "a" and "d" would become part of the number. F1 is "ñ" in
    // Windows-1252, the encoding in which the desktop gets its texts.
    EXPECT_EQ(desktop.picks.back().title,
              "A\xF1"
              "adir escenario");
    EXPECT_EQ(desktop.picks.back().filter, "Escenario (*.def)|*.def");
    window->fOpcoes->btBackupMugenClick();
    ASSERT_FALSE(desktop.messages.empty());
    EXPECT_EQ(desktop.messages.back(), "Copia de seguridad restaurada");
}

// Qt's own texts, the standard buttons of the message boxes (the unsaved-changes question's
// Save, Discard and Cancel) and the file dialog, come from Qt's translations.
TEST_F(LanguageTest, QtsOwnButtonsAndFileDialogFollowTheLanguage) {
    Start("[KDR]\nLanguage=original\n");
    const auto buttons = [] {
        // A new box and a new file dialog are built at each call, so that their texts are made
        // under the language in force at that moment.
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QStringList texts;
        for (QAbstractButton* button : box.buttons())
            texts << box.button(box.standardButton(button))->text().remove('&');
        // The order of a message box's buttons depends on the platform, so the captions are
        // sorted. That is why Italian is expected as "Annulla", "Salva", "Scarta", although
        // Spanish has the discard button second. The file name label is added after the sorting
        // and so stays last.
        texts.sort();
        QFileDialog dialog;
        // The system's own file dialog has no Qt labels to search, so Qt's version is asked for.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->objectName() == "fileNameLabel")
                texts << label->text().remove('&');
        }
        return texts;
    };
    const QStringList english = {"Cancel", "Discard", "Save", "File name:"};
    EXPECT_EQ(buttons(), english) << "the original captions keep Qt's English";
    const struct {
        Language language;
        QStringList texts;
    } cases[] = {
        {Language::Spanish, {"Cancelar", "Descartar", "Guardar", "Nombre de fichero:"}},
        {Language::Portuguese, {"Cancelar", "Descartar", "Salvar", "Nome do arquivo:"}},
        {Language::Italian, {"Annulla", "Salva", "Scarta", "Nome del file:"}},
        {Language::English, english},
    };
    // English comes last, after three translated languages, which shows that Qt's own texts also
    // find their way back.
    for (const auto& c : cases) {
        Choose(c.language);
        EXPECT_EQ(buttons(), c.texts)
            << LanguageCode(c.language) << ": " << buttons().join("/").toStdString();
    }
}

}  // namespace
}  // namespace kdr

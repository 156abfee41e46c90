/*
 * Runs the main window against a temporary engine folder and a fake desktop, and checks what the
 * user sees, what is written to disk and what the desktop was asked to do. Most tests fill the
 * folder first and then start the window, because the start reads kdr.ini and the engine files
 * from there. After that they click real controls or change the shared workspace directly, and
 * compare captions, kdr.ini text and the calls the fake desktop recorded. Exit requests go to a
 * handler that notes the code, so a test can go on after the program would have ended.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/settings.h"
#include "app/screen_pack_load.h"
#include "app/ui/main_window.h"
#include "app/workspace.h"
#include "config/ui/setup_window.h"
#include "fight/ui/fight_edit_dialog.h"
#include "fight/ui/mfight_window.h"
#include "motif/ui/msystem_window.h"
#include "motif/ui/preview_window.h"
#include "packs/ui/options_window.h"
#include "packs/ui/screen_packs_window.h"
#include "platform/fs.h"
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

// Looks for a descendant with both this object name and this type, so a control of the right name
// but another class also counts as missing. The check does not stop the test, since a function
// that returns a value cannot use ASSERT: a caller gets null back after the failure is recorded.
template <typename T>
T* Find(QWidget* root, const char* name) {
    T* found = root->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << "no control named " << name;
    return found;
}

// Members are destroyed in reverse order, so the window goes before the workspace, desktop and
// folder it was built on. Keep it declared after those three.
class MainWindowTest : public ::testing::Test {
protected:
    // A copy of the sample engine folder that is also the start folder, with kdr.ini holding
    // `settings`.
    void Engine(const std::string& settings = "") {
        dir.CopySampleEngine();
        // Without settings no kdr.ini is written here, and the window then goes through its first
        // start and creates the file itself.
        if (!settings.empty())
            dir.Write("kdr.ini", settings);
    }

    // The locale and the exit handler have to be in place before show(), because showing the
    // window runs the start: it picks the language, reads the files and may already ask to exit.
    void Start() {
        window = std::make_unique<TfMain>(ws, desktop, dir.Path());
        // A first start in a Brazilian locale: the windows speak Brazilian Portuguese.
        window->SetLocaleName("pt_BR");
        window->SetExitHandler([this](int code) { exits.push_back(code); });
        window->show();
        // Lets queued events such as layout and painting run, so that sizes and texts are settled
        // before a test looks at them.
        QApplication::processEvents();
    }

    test::TempFolder dir;
    test::FakeDesktop desktop;
    // Shared with the window: tests read it to see what a click changed, and write to it to set up
    // a state without going through the controls.
    Workspace ws;
    std::unique_ptr<TfMain> window;
    // Exit codes in the order they were asked for; empty means the program is still running.
    std::vector<int> exits;
};

#ifndef _WIN32
// The core finds the user's settings folder from the environment; the desktop program names
// the same folder to Qt (its application name): both give one place.
TEST(SettingsLocation, CoreAndQtNameTheSameUserFolder) {
    // The application names and the environment belong to the whole process, so they are kept here
    // and put back at the end for the tests that follow.
    const QString appName = QCoreApplication::applicationName();
    const QString orgName = QCoreApplication::organizationName();
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME"), home = qgetenv("HOME");
    QCoreApplication::setApplicationName(kSettingsAppName);
    // Qt puts the organization name, when there is one, as a folder above the application name.
    // With it empty the path ends in the application name alone.
    QCoreApplication::setOrganizationName(QString());
    test::TempFolder user;
    // Covers both places the configuration root can come from: XDG_CONFIG_HOME when it is set, and
    // the default under HOME when it is not.
    for (const bool withXdg : {true, false}) {
        qputenv("HOME", QByteArray::fromStdString(user.Path()));
        if (withXdg)
            qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(user.Path() + "conf"));
        else
            qunsetenv("XDG_CONFIG_HOME");
        const QString qt = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        // Qt gives the folder without a final slash and the core gives it with one, hence the
        // added "/".
        EXPECT_EQ(UserSettingsFolder(), qt.toStdString() + "/") << withXdg;
    }
    qputenv("XDG_CONFIG_HOME", xdg);
    qputenv("HOME", home);
    QCoreApplication::setApplicationName(appName);
    QCoreApplication::setOrganizationName(orgName);
}
#endif

// The expected texts are Brazilian Portuguese because Start sets that locale and no kdr.ini names
// another language.
TEST_F(MainWindowTest, ControlsHaveTheirNamesAndCaptions) {
    Engine();
    Start();
    const struct {
        const char* name;
        QString caption;
    } buttons[] = {
        {"btAbreChars", "Personagens"},
        {"btAbreStages", QString::fromUtf8("Cenários")},
        {"btAbreMugen", "mugen.cfg"},
        {"btAbreSystem", "system.def"},
        {"btAbreFight", "fight.def"},
        {"btAbreScreenpacks", "Screenpacks"},
        {"btAbreOpcoes", QString::fromUtf8("Opções")},
    };
    for (const auto& b : buttons) {
        auto* button = Find<QToolButton>(window.get(), b.name);
        // A fatal check, since the next lines dereference the pointer.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), b.caption);
        EXPECT_EQ(button->size(), QSize(73, 65)) << b.name;
    }
    EXPECT_EQ(Find<QPushButton>(window.get(), "btJogar")->text(), "Jogar");
    EXPECT_EQ(Find<QPushButton>(window.get(), "btSalvar")->text(), "Salvar");
    EXPECT_EQ(Find<QLabel>(window.get(), "Label2")->text(), "Screenpack");
    // The result is not needed: the lookup itself fails the test when the label is missing.
    Find<QLabel>(window.get(), "lbScreenPack");
    Find<QLabel>(window.get(), "lbTitulo");
    // In milliseconds, so the timer fires once a second while it runs.
    EXPECT_EQ(window->Timer1->interval(), 1000);

    const struct {
        QWidget* form;
        const char* name;
        const char* caption;
    } forms[] = {
        {window->fChars, "TfChars", "Personagens"},
        {window->fStages, "TfStages", "Cenários"},
        {window->fSetup, "TfSetup", "mugen.cfg"},
        {window->fMSystem, "TfMSystem", "system.def"},
        {window->fMFight, "TfMFight", "fight.def"},
        {window->fScreenPacks, "TfScreenPacks", "Screenpacks"},
        {window->fOpcoes, "TfOpcoes", "Opções"},
        {window->fAddchar, "TfAddchar", "Adicionar"},
        {window->fPreview, "TfPreview", "Prévia"},
    };
    for (const auto& f : forms) {
        ASSERT_NE(f.form, nullptr) << f.name;
        EXPECT_EQ(f.form->objectName(), f.name);
        EXPECT_EQ(f.form->windowTitle(), QString::fromUtf8(f.caption));
    }
    EXPECT_FALSE(window->fAddchar->isVisible());
    EXPECT_FALSE(window->fPreview->isVisible());
    EXPECT_EQ(window->fPreview->parentWidget(), window.get()) << "a tool window of the main window";
}

TEST_F(MainWindowTest, FirstStartInEngineFolder_ShowsCharactersAndCreatesSettings) {
    Engine();
    Start();
    // Compares the whole file, so a first start must store exactly the engine path and the
    // language, with CRLF line ends, and no other key.
    EXPECT_EQ(dir.Read("kdr.ini"),
              "[MUGEN]\r\nPath=" + dir.Path() + "\r\n[KDR]\r\nLanguage=pt_BR\r\n");
    EXPECT_EQ(window->CurrentEditor(), window->fChars);
    EXPECT_EQ(window->lbTitulo->text(), "Personagens");
    EXPECT_EQ(window->size(), QSize(802, 575));
    // The offscreen platform keeps windows on its screen, so -2, -2 shows as the state only.
    EXPECT_EQ(ws.state.Left, "-2");
    EXPECT_EQ(ws.state.Top, "-2");
    EXPECT_FALSE(window->isMaximized());
    // The timer runs on the screenpack and options pages only, and the start page here is the
    // characters one.
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(window->fOpcoes->btMugenPath->text(), QString::fromStdString(dir.Path()));
    EXPECT_TRUE(exits.empty());
    EXPECT_TRUE(desktop.errors.empty());
}

// The windows' first reading backs up each engine file it reads, with the Backup option on;
// a screenpack loaded later gets the backups of its own files.
TEST_F(MainWindowTest, FirstStart_BacksUpTheEngineFilesItReads) {
    Engine();
    Start();
    for (const char* backup : {"data/backup (mugen.cfg).txt", "data/backup (system.def).txt",
                               "data/backup (select.def).txt", "data/backup (fight.def).txt"})
        EXPECT_TRUE(dir.Exists(backup)) << backup;
    EXPECT_EQ(dir.Read("data/backup (select.def).txt"), dir.Read("data/select.def"));
    // The sample folder holds a second screenpack, but its files are not read at the start, so
    // they get no backup until the pack is loaded below.
    EXPECT_FALSE(dir.Exists("data/nightfall/backup (select.def).txt"));

    // Fills the list and the selection in the workspace directly, so the load is tested without
    // the screenpacks window.
    ws.packs.rows = {{"Nightfall", "data/nightfall/system.def"}};
    ws.packs.selected = 0;
    ASSERT_TRUE(LoadScreenPack(ws));
    EXPECT_EQ(dir.Read("data/nightfall/backup (select.def).txt"),
              dir.Read("data/nightfall/select.def"));
}

// The code in kdr.ini picks the page, its title and whether the timer runs. An unknown code (9)
// and an empty one both fall back to the characters page. No language or locale is set here, so
// the titles differ from those of the pt_BR tests: "Personaggi" here is "Personagens" there.
TEST_F(MainWindowTest, WindowCode_ChoosesTheEditorShownAtStart) {
    const struct {
        std::string code;
        const char* form;
        QString title;
        bool timer;
    } cases[] = {
        {"1", "TfStages", "Stage", false},
        {"2", "TfSetup", "Mugen.cfg", false},
        {"3", "TfMSystem", "System.def", false},
        {"4", "TfMFight", "Fight.def", false},
        {"5", "TfScreenPacks", "Screen Packs", true},
        {"6", "TfOpcoes", "Opizoni", true},
        {"9", "TfChars", "Personaggi", false},
        {"", "TfChars", "Personaggi", false},
    };
    // The code is read only at the start, so each case needs a new folder, workspace, desktop and
    // window. The window is declared last and so is destroyed first.
    for (const auto& c : cases) {
        test::TempFolder start;
        start.CopySampleEngine();
        start.Write("kdr.ini", "[KDR]\nWindow=" + c.code + "\n");
        Workspace w;
        test::FakeDesktop d;
        TfMain main(w, d, start.Path());
        main.SetExitHandler([](int) {});
        main.show();
        EXPECT_EQ(main.CurrentEditor()->objectName(), c.form) << "Window=" << c.code;
        EXPECT_EQ(main.lbTitulo->text(), c.title) << "Window=" << c.code;
        EXPECT_EQ(main.Timer1->isActive(), c.timer) << "Window=" << c.code;
    }
}

// The label gets its text from the workspace with the file syntax taken off: the quotes around the
// name and the "; author" comment go, which leaves "Harborlight (Mara Quill)".
TEST_F(MainWindowTest, Timer_RefreshesAndBlinksThePackLabel) {
    Engine("[KDR]\nWindow=5\n");
    Start();
    ws.state.PackName = "\"Harborlight\"";
    ws.state.PackAuthor = "Mara Quill ; author";
    // Reads the palette again on each call, so it gives the colour of that moment.
    const auto colour = [&] { return window->lbScreenPack->palette().color(QPalette::WindowText); };
    EXPECT_EQ(colour(), QColor(Qt::white));
    // Calls the timer's handler directly instead of waiting a second. One call turns the label
    // from white to grey and the next one turns it back.
    window->Timer1Timer();
    EXPECT_EQ(window->lbScreenPack->text(), "Harborlight (Mara Quill)");
    EXPECT_EQ(colour(), QColor(0xC0, 0xC0, 0xC0));
    window->Timer1Timer();
    EXPECT_EQ(colour(), QColor(Qt::white));
}

TEST_F(MainWindowTest, NavigationButtons_ShowTheirEditorAndSwitchTheTimer) {
    Engine();
    Start();
    // The window starts on the characters page, so that button comes last: by then another page is
    // shown and its click has something to change. Pages with and without the timer alternate at
    // first, which tests both starting and stopping it.
    const struct {
        QToolButton* button;
        QWidget* form;
        QString title;
        std::string code;
        bool timer;
    } cases[] = {
        {window->btAbreScreenpacks, window->fScreenPacks, "Screenpacks", "5", true},
        {window->btAbreStages, window->fStages, QString::fromUtf8("Cenários"), "1", false},
        {window->btAbreOpcoes, window->fOpcoes, QString::fromUtf8("Opções"), "6", true},
        {window->btAbreMugen, window->fSetup, "Mugen.cfg", "2", false},
        {window->btAbreSystem, window->fMSystem, "System.def", "3", false},
        {window->btAbreFight, window->fMFight, "Fight.def", "4", false},
        {window->btAbreChars, window->fChars, "Personagens", "0", false},
    };
    for (const auto& c : cases) {
        c.button->click();
        EXPECT_EQ(window->CurrentEditor(), c.form) << c.code;
        EXPECT_EQ(window->lbTitulo->text(), c.title);
        // The click stores the page's code in the workspace, the same code that kdr.ini gives as
        // Window to choose the page at the next start.
        EXPECT_EQ(ws.state.WindowCode, c.code);
        EXPECT_EQ(window->Timer1->isActive(), c.timer) << c.code;
    }
}

// The title names the page and the engine folder once, then the program without a version
// that --version does not print; "*" (Qt's [*] place) marks unsaved changes.
TEST_F(MainWindowTest, Title_NamesThePageAndTheEngineFolderAndMarksUnsavedChanges) {
    Engine();
    Start();
    // The temporary path ends in a slash, which the title leaves out.
    const QString folder = QString::fromStdString(dir.Path()).chopped(1);
    const QString dash = QString::fromUtf8(" \u2014 ");
    // windowTitle() returns the text as it was set, with the [*] place still in it; Qt puts the
    // star there only on screen, following isWindowModified().
    EXPECT_EQ(window->windowTitle(), "Personagens" + dash + folder + "[*]" + dash + "Kodrane");
    EXPECT_FALSE(window->isWindowModified());
    window->btAbreSystem->click();
    EXPECT_EQ(window->windowTitle(), "System.def" + dash + folder + "[*]" + dash + "Kodrane");
    window->btAbreChars->click();
    // One real click that changes the character list is enough to leave an unsaved change. Saving
    // must clear the mark again.
    QTest::mouseClick(window->fChars->btDown, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(window->isWindowModified());
    window->btSalvar->click();
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->windowTitle().count("Kodrane"), 1);
}

// A long screenpack name takes the room the navigation leaves it and ends in "…", the whole
// name in its tip: the window keeps its first size as its smallest.
TEST_F(MainWindowTest, LongHeaderTexts_AreElidedAndNeverWidenTheWindow) {
    Engine();
    Start();
    ws.state.PackName = std::string(200, 'W');
    ws.state.PackAuthor = "an author with a long name as well";
    // The label takes over a changed name when the timer's handler runs, so it is called here by
    // hand.
    window->Timer1Timer();
    QApplication::processEvents();
    // 802 is the width the window has at its first start. A larger minimum would mean that the
    // long name had pushed the window wider.
    EXPECT_LE(window->minimumSizeHint().width(), 802);
    EXPECT_LE(window->centralWidget()->minimumSizeHint().width(), 802);
    EXPECT_TRUE(window->lbScreenPack->text().endsWith(QChar(0x2026)))
        << window->lbScreenPack->text().toStdString();
    EXPECT_EQ(window->lbScreenPack->toolTip().toStdString(), PackCaption(ws.state));
    // With the Ignored policy the layout leaves the button's text width out of the minimum, so a
    // long text there cannot widen the window either.
    EXPECT_EQ(window->btProblemas->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    // With twice the width more of the name has to fit, so the text must be cut again from the
    // full name and not from the shortened one.
    window->resize(1600, 600);
    QApplication::processEvents();
    EXPECT_GT(window->lbScreenPack->text().size(), 20) << "a wider window shows more of it";
}

// The dialogs look as dialogs: no minimise or maximise button, room along their borders, and
// Enter presses a default button.
TEST_F(MainWindowTest, Dialogs_HaveMarginsNoMinMaxButtonsAndADefaultButton) {
    Engine();
    Start();
    for (QDialog* dialog : std::initializer_list<QDialog*>{window->fAddchar, window->fAutoSearch,
                                                           window->fFightEdit}) {
        const std::string name = dialog->objectName().toStdString();
        const Qt::WindowFlags flags = dialog->windowFlags();
        // With this flag Qt adds no title bar buttons of its own accord, so the window has just
        // those that are asked for by name, here the close button.
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << name;
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint)) << name;
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint)) << name;
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << name;
        ASSERT_NE(dialog->layout(), nullptr) << name;
        const QMargins margins = dialog->layout()->contentsMargins();
        // The smallest of the four sides is compared, so one side without room is enough to fail.
        EXPECT_GE(std::min({margins.left(), margins.top(), margins.right(), margins.bottom()}), 6)
            << name;
        const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(),
                                [](const QPushButton* b) { return b->isDefault(); }))
            << name << " has a default button";
    }
}

// The folder stays empty and no answer is queued for the folder dialog, which the fake desktop
// treats as cancelled. The start then asks to exit with code 1.
TEST_F(MainWindowTest, NoEngineFolderAndDialogCancelled_EndsAtStartWritingNothing) {
    Start();
    ASSERT_EQ(desktop.picks.size(), 1u);
    EXPECT_EQ(exits, std::vector<int>{1});
    // Another paint must not run the start again and ask for a second exit.
    window->repaint();
    EXPECT_EQ(exits, std::vector<int>{1}) << "the program ends once";
    EXPECT_FALSE(dir.Exists("kdr.ini")) << "a cancelled search stores no engine folder";
    // The user's settings folder is the other place kdr.ini can live, and it must stay untouched
    // too.
    EXPECT_FALSE(kdr::fs::FileExists(UserSettingsFolder() + "kdr.ini"));
}

TEST_F(MainWindowTest, SaveAndPlay_WriteSettingsAndStartTheEngine) {
    Engine("[KDR]\nLeft=15\nTop=25\n");
    Start();
    // The saved place is the inner window's, as Save takes it (the frame lies around it).
    EXPECT_EQ(window->geometry().topLeft(), QPoint(15, 25));
    window->showMaximized();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(ws.state.Maximized, "1");
    // The value still has a file comment behind it and is relative to the engine folder. The
    // engine gets it without the comment and without "data/": "data/nightfall/system.def ; second
    // pack" becomes "nightfall/system.def", as the last argument, right after "-r".
    ws.state.MotifPath = "data/nightfall/system.def ; second pack";

    window->btJogar->click();
    ASSERT_EQ(desktop.starts.size(), 1u);
    EXPECT_EQ(desktop.starts[0].arguments.back(), "nightfall/system.def");
    EXPECT_EQ(desktop.starts[0].arguments[desktop.starts[0].arguments.size() - 2], "-r");
    EXPECT_EQ(desktop.starts[0].workingFolder, dir.Path());
    EXPECT_TRUE(exits.empty()) << "without AutoClose the tool goes on";
    // Only Play was clicked, so finding the settings in the file shows that Play saves before the
    // tool goes on.
    const std::string ini = dir.Read("kdr.ini");
    EXPECT_NE(ini.find("Maximizado=1\r\n"), std::string::npos) << ini;
    // Maximised, the window keeps the place it returns to: the one it was started at.
    EXPECT_NE(ini.find("Left=15\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Top=25\r\n"), std::string::npos) << ini;

    // The fake desktop records an attempt even when it fails, so the second one is starts[1]. The
    // failure is shown as an error naming the program.
    desktop.startSucceeds = false;
    window->btJogar->click();
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0], "Unable to start " + desktop.starts[1].program);
}

// `kdr set options.AutoClose=true` while the window is open writes kdr.ini; the window's Save
// keeps that value (the window left the option as it was), writes its own change, and the
// options window shows the value now in the file.
TEST_F(MainWindowTest, SettingsChangedByAnotherProgram_SaveKeepsThemAndShowsThem) {
    Engine("[KDR]\nAutoClose=0\nExtraInfo=0\n");
    Start();
    ASSERT_FALSE(window->fOpcoes->ckAutoClose->isChecked());
    std::string ini = dir.Read("kdr.ini");
    const std::size_t at = ini.find("AutoClose=0");
    ASSERT_NE(at, std::string::npos) << ini;
    // 11 is the length of "AutoClose=0"; the rest of the file stays as the window wrote it.
    ini.replace(at, 11, "AutoClose=1");
    dir.Write("kdr.ini", ini, false);
    // A change of the window's own, to a different option, so the save has two changes to bring
    // together.
    window->fOpcoes->ckExtraInfo->click();
    window->btSalvar->click();
    // The message part is evaluated only when the check fails, and then the list has a first
    // element.
    EXPECT_TRUE(desktop.errors.empty()) << desktop.errors.front();
    ini = dir.Read("kdr.ini");
    EXPECT_NE(ini.find("AutoClose=1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("ExtraInfo=1\r\n"), std::string::npos) << ini;
    EXPECT_TRUE(ws.options.AutoClose);
    EXPECT_TRUE(window->fOpcoes->ckAutoClose->isChecked());
}

// With AutoClose the tool ends with code 0 after starting the engine. The Maximizado=1 it started
// with is written back as 0, whereas Play without AutoClose keeps a maximised window's 1.
TEST_F(MainWindowTest, PlayWithAutoClose_MinimisesSavesNotMaximisedAndEnds) {
    Engine("[KDR]\nMaximizado=1\nAutoClose=1\n");
    Start();
    EXPECT_TRUE(window->fOpcoes->ckAutoClose->isChecked());
    window->btJogar->click();
    EXPECT_EQ(desktop.starts.size(), 1u);
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_NE(dir.Read("kdr.ini").find("Maximizado=0\r\n"), std::string::npos);
}

// Turning Translate on overrides the locale: "play" takes the text given in the file, and the
// texts that the file does not give become English, not the Portuguese of pt_BR.
TEST_F(MainWindowTest, Translation_RunsBeforeTheTitleIsSetAndOnlyWhenOn) {
    Engine("[Translate]\nTranslate=1\nplay=Jouer\n");
    Start();
    EXPECT_EQ(window->btJogar->text(), "Jouer");
    EXPECT_EQ(window->btSalvar->text(), "Save");
    EXPECT_EQ(window->fChars->windowTitle(), "Characters");
    EXPECT_EQ(window->btAbreChars->text(), "Characters");
    // The title is copied from a caption, so the translation has to run first or the old text
    // would stay there.
    EXPECT_EQ(window->lbTitulo->text(), "Characters") << "the title shows the translated caption";
    EXPECT_EQ(window->fOpcoes->ckAutoClose->text(), "Close KDR when game start");

    test::TempFolder other;
    other.CopySampleEngine();
    // The "play" text is there again, so the unchanged "Jogar" shows that the section is ignored
    // as a whole when Translate is not a number.
    other.Write("kdr.ini", "[Translate]\nTranslate=x\nplay=Jouer\n");
    Workspace w;
    test::FakeDesktop d;
    TfMain main(w, d, other.Path());
    main.show();
    EXPECT_EQ(main.btJogar->text(), "Jogar") << "a Translate that is not a number is off";
    EXPECT_EQ(main.lbTitulo->text(), "Personaggi");
}

// Windows and controls are found by their names at run time, so the compiler cannot notice a
// renamed control. This walk through the whole table does.
TEST_F(MainWindowTest, TranslationTable_NamesOnlyControlsThatExist) {
    Engine();
    Start();
    for (const TranslationRow& row : TranslationTable()) {
        for (const TranslationTarget& target : row.targets) {
            QWidget* form = window->WindowNamed(target.window);
            ASSERT_NE(form, nullptr) << row.key << ": no window " << target.window;
            // A target without a control means the window itself, whose existence was just
            // checked.
            if (target.control.empty())
                continue;
            EXPECT_NE(form->findChild<QWidget*>(QString::fromStdString(target.control)), nullptr)
                << row.key << ": " << target.window << " has no control " << target.control;
        }
    }
}

// Only "teamlose" has a text of its own in the file. It replaces one entry of the combo box, while
// the entry beside it keeps the English default.
TEST_F(MainWindowTest, Translation_EveryControlShowsTheEnglishText) {
    Engine("[Translate]\nTranslate=1\nteamlose=Team loses\n");
    Start();
    auto* lose = Find<QComboBox>(window->fSetup, "cbOptionsLoseko");
    ASSERT_EQ(lose->count(), 2);
    EXPECT_EQ(lose->itemText(0), "Team loses");
    EXPECT_EQ(lose->itemText(1), "AI keep fighting");
    EXPECT_EQ(Find<QLabel>(window->fMSystem, "lbScale3")->text(), "Scale %");
    EXPECT_EQ(Find<QPushButton>(window->fOpcoes, "btBackupSystem")->text(), "Restore System.def");
    // The text can contain an "&" that marks the shortcut letter, so it is taken out before
    // comparing.
    EXPECT_EQ(WithoutMnemonic(Find<QPushButton>(window->fAutoSearch, "btFiltro")->text()),
              "Filter >>");
    EXPECT_EQ(window->fAutoSearch->windowTitle(), "Automatic");
    EXPECT_EQ(Find<QRadioButton>(window->fMSystem, "ckPasta")->text(), "Folder");
    EXPECT_EQ(Find<QGroupBox>(window->fSetup, "gbTeamMode")->title(), "Team Mode");
}

// A folder that does not look like an engine folder: the start says what it lacks, and Save
// is off with the reason in its tip (instead of writing nothing and clearing the "*").
TEST_F(MainWindowTest, NotAnEngineFolder_StartSaysWhatIsMissingAndSaveIsOff) {
    // An empty file is enough for the start to take this folder as the engine's without asking for
    // one, while data/ is still missing.
    dir.Write("mugen.exe", "");
    Start();
    EXPECT_EQ(desktop.errors, std::vector<std::string>{});
    // The desktop gets its text in a one-byte encoding, where \xE3 is "ã". The tip below comes
    // from a QString and is therefore compared as UTF-8.
    EXPECT_EQ(desktop.messages,
              std::vector<std::string>{"A pasta " + dir.Path() +
                                       " n\xE3o parece uma pasta do motor: n\xE3o tem data/"});
    EXPECT_FALSE(window->btSalvar->isEnabled());
    EXPECT_EQ(window->btSalvar->toolTip().toStdString(),
              "A pasta do motor " + dir.Path() + " não tem data/, então nada pode ser salvo");
    // And it looks off: the button is drawn unlike the same button when it works.
    const QImage off = window->btSalvar->grab().toImage();
    // Enabled only to take the second picture; the first was taken while the button was off.
    window->btSalvar->setEnabled(true);
    EXPECT_NE(window->btSalvar->grab().toImage(), off);
}

#ifndef _WIN32
// A read-only installation started in its own folder (kdr.ini cannot be written): everything
// is read and shown, in the locale's language, and Save is off with the reason in its tip.
TEST_F(MainWindowTest, ReadOnlyFolder_OpensReadOnlyWithEverythingShown) {
    namespace stdfs = std::filesystem;
    Engine();
    // Folders need the execute bit to be entered, so the files inside can still be read, but
    // without the write bit nothing can be created: neither kdr.ini nor backups. The test needs an
    // ordinary user, since root is not held back by these bits.
    const auto readOnly = stdfs::perms::owner_read | stdfs::perms::owner_exec;
    for (const char* file : {"data/mugen.cfg", "data/system.def", "data/select.def",
                             "data/fight.def"})
        stdfs::permissions(dir.Path(file), stdfs::perms::owner_read);
    stdfs::permissions(dir.Path("data"), readOnly);
    stdfs::permissions(dir.Path(), readOnly);
    // Does by hand what Start does, because this test needs a Spanish locale and has to restore
    // the permissions right after the start.
    window = std::make_unique<TfMain>(ws, desktop, dir.Path());
    window->SetLocaleName("es_ES");
    window->SetExitHandler([this](int code) { exits.push_back(code); });
    window->show();
    QApplication::processEvents();
    // Restored before the first check: a fatal failure leaves the test at once, and the temporary
    // folder could not be emptied while it is read-only.
    stdfs::permissions(dir.Path(), stdfs::perms::owner_all);
    stdfs::permissions(dir.Path("data"), stdfs::perms::owner_all);

    EXPECT_EQ(desktop.errors, std::vector<std::string>{});
    EXPECT_EQ(exits, std::vector<int>{});
    EXPECT_EQ(window->btJogar->text(), "Jugar");
    ASSERT_FALSE(ws.roster.chars.empty());
    // The first character comes from select.def and the label below from system.def, which shows
    // that both were read.
    EXPECT_EQ(ws.roster.chars[0].def, "kaito");
    EXPECT_EQ(window->lbScreenPack->text(), "Harborlight (Mara Quill)");
    // In the locale's language, the reason too; the system's own words as it gave them.
    const std::string reason =
        "No se puede escribir en " + dir.Path() + "kdr.ini: Permission denied";
    EXPECT_EQ(desktop.messages, std::vector<std::string>{
                                    "Abierto solo para lectura, no se guardar\xE1 nada: " + reason});
    EXPECT_FALSE(window->btSalvar->isEnabled());
    EXPECT_EQ(window->btSalvar->toolTip(),
              QString::fromUtf8("No se puede escribir en ") +
                  QString::fromStdString(dir.Path() + "kdr.ini: Permission denied"));
    EXPECT_FALSE(dir.Exists("kdr.ini"));

    // Changes that cannot be saved: closing asks only whether to discard them.
    ws.config.life = "77";
    // The answers are used in order: the first refuses to discard, so closing is not allowed, and
    // the second accepts.
    desktop.confirmAnswers = {false, true};
    EXPECT_FALSE(window->MayDiscardChanges());
    EXPECT_TRUE(window->MayDiscardChanges());
    EXPECT_EQ(desktop.confirmQuestions.size(), 2u);
    // The literal is split after \xBF because a hex escape takes in as many hex digits as follow,
    // and the "D" of the next word is one.
    EXPECT_EQ(desktop.confirmQuestions[0],
              "Esta instalaci\xF3n est\xE1 abierta solo para lectura: los cambios no se pueden "
              "guardar. \xBF" "Descartarlos?");
    // The usual question, whether to save first, must not appear when saving is impossible.
    EXPECT_TRUE(desktop.saveQuestions.empty());
}
#endif

// An engine file that is there and cannot be read: the error names it with the reason, the
// rest is shown, and nothing is saved.
TEST_F(MainWindowTest, UnreadableFile_ErrorNamesItAndSaveIsOff) {
    Engine("[KDR]\nWindow=0\n");
    // Makes reads of this one path fail with EACCES without touching the real permissions.
    fs::SetReadFailureForTesting(dir.Path("data/fight.def"), EACCES);
    Start();
    // Zero ends the simulated failure. The file can be read again from here on, so Save staying
    // off below is due to what the start found.
    fs::SetReadFailureForTesting(dir.Path("data/fight.def"), 0);
    ASSERT_EQ(desktop.errors.size(), 1u);
    // rfind with position 0 looks only at the beginning, so a result of 0 means the message starts
    // with this text.
    EXPECT_EQ(desktop.errors[0].rfind("data/fight.def: Cannot open file ", 0), 0u)
        << desktop.errors[0];
    EXPECT_NE(desktop.errors[0].find("Permission denied"), std::string::npos);
    EXPECT_EQ(ws.roster.chars[0].def, "kaito");
    EXPECT_FALSE(window->btSalvar->isEnabled());
    EXPECT_EQ(window->btSalvar->toolTip().toStdString(), desktop.errors[0]);
    const std::string settings = dir.Read("kdr.ini");
    // Play normally saves the settings, so the file is compared before and after the click.
    window->btJogar->click();
    EXPECT_EQ(dir.Read("kdr.ini"), settings) << "Play writes nothing either";
}

TEST_F(MainWindowTest, SaveRefused_ShowsTheMessage) {
    Engine("[KDR]\nWindow=0\n");
    Start();
    window->fOpcoes->ckBackup->click();
    EXPECT_FALSE(ws.options.Backup) << "the check box edits the option";
    // Only kdr.ini is made read-only, and only after the start, so Save is still enabled and the
    // failure comes while writing.
    std::filesystem::permissions(dir.Path("kdr.ini"), std::filesystem::perms::owner_read);
    window->btSalvar->click();
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0], "Unable to write to " + dir.Path() + "kdr.ini: Permission denied");
    std::filesystem::permissions(dir.Path("kdr.ini"), std::filesystem::perms::owner_all);
    // The same change is saved at the second try, which shows that the refused save did not drop
    // it.
    window->btSalvar->click();
    EXPECT_NE(dir.Read("kdr.ini").find("Backup=0\r\n"), std::string::npos);

    // A file another program changed while the window was open is not written over.
    const std::string changed = dir.Read("data/mugen.cfg") + "; edited by hand\r\n";
    dir.Write("data/mugen.cfg", changed, false);
    // Clears the message of the first refusal, so the count below is about this save alone.
    desktop.errors.clear();
    window->btSalvar->click();
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0],
              "data/mugen.cfg was changed by another program since it was "
              "read: reload it before saving");
    EXPECT_EQ(dir.Read("data/mugen.cfg"), changed);
}

// A screenpack without title.offset leaves the preview's title fields empty, so every drawing
// of the open preview stops with the integer message. Each window that reads the files again
// redraws the preview: the message reaches the user and the program goes on.
TEST_F(MainWindowTest, RedrawAfterEveryReload_ReportsABadPreviewFieldAndGoesOn) {
    Engine("[Screenpacks]\nsp1=Nightfall;data/nightfall/system.def\n");
    // Takes the first title.offset line out of both system.def files and puts the given line
    // directly under [Select Info]. An empty line just removes the key. Both files are changed so
    // that the result is the same whichever screenpack is in use.
    const auto setTitleOffset = [&](const std::string& line) {
        for (const char* file : {"data/system.def", "data/nightfall/system.def"}) {
            std::string text = dir.Read(file);
            // The length runs from the key up to and including its newline: with the key at 100
            // and the newline at 120, 21 characters go.
            if (const std::size_t at = text.find("title.offset"); at != std::string::npos)
                text.erase(at, text.find('\n', at) + 1 - at);
            const std::size_t section = text.find("[Select Info]");
            // This leaves only the lambda, not the test, and works because the lambda returns
            // nothing.
            ASSERT_NE(section, std::string::npos) << file;
            text.insert(text.find('\n', section) + 1, line);
            dir.Write(file, text, false);
        }
    };
    // A screenpack without the key draws its title where the engine puts it, without a word.
    setTitleOffset("");
    Start();
    window->fMSystem->btPreviewSelect->click();
    ASSERT_TRUE(window->fPreview->isVisible());
    EXPECT_TRUE(desktop.errors.empty());

    // A value that is there and no number is reported after each reload, naming its file.
    setTitleOffset("title.offset = x,20\r\n");
    const std::string bad = ", [Select Info] title.offset: 'x' is not a valid integer value";

    // The order matters. The start backed up data/system.def before the bad line was written, but
    // a screenpack's files are backed up when it is loaded. After Load the restore therefore
    // brings back a file that still has the bad value.
    const struct {
        const char* action;
        std::function<void()> run;
    } reloads[] = {
        {"Load", [&] { window->fScreenPacks->btLoad->click(); }},
        {"restore of system.def", [&] { window->fOpcoes->btBackupSystem->click(); }},
        {"engine folder",
         [&] {
             // Queues the answer for the folder dialog before the click that opens it: the user
             // picks the program file in the same engine folder.
             desktop.pickAnswers.push_back(dir.Path("mugen.exe"));
             window->fOpcoes->btMugenPath->click();
         }},
    };
    for (const auto& reload : reloads) {
        // Cleared before each action, so exactly one error means that this reload redrew the
        // preview and reported the value once.
        desktop.errors.clear();
        reload.run();
        ASSERT_EQ(desktop.errors.size(), 1u) << reload.action;
        // Only the end is compared, so either screenpack's system.def may stand at the front of
        // the message.
        EXPECT_TRUE(desktop.errors[0].ends_with("system.def" + bad)) << desktop.errors[0];
        EXPECT_TRUE(window->fPreview->isVisible()) << reload.action;
    }
    // Of the three actions only the restore has something to tell the user, and it does so
    // although the redraw failed.
    EXPECT_EQ(desktop.messages, std::vector<std::string>{"Backup Restaurado"});
    EXPECT_TRUE(exits.empty());
}

}  // namespace
}  // namespace kdr

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "app/main_window.h"
#include "app/workspace.h"
#include "config/setup_window.h"
#include "fight/mfight_window.h"
#include "motif/msystem_window.h"
#include "motif/preview_window.h"
#include "packs/opcoes_window.h"
#include "packs/screen_packs_window.h"
#include "roster/addchar_dialog.h"
#include "roster/chars_window.h"
#include "roster/stages_window.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

template <typename T>
T* Find(QWidget* root, const char* name) {
    T* found = root->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << "no control named " << name;
    return found;
}

// A start reads the motif that mugen.cfg names and stops at one that is missing: this one holds
// the scales that a read needs.
void WriteMotif(const test::TempFolder& engine) {
    engine.Write("data/system.def",
                 "[Select Info]\nportrait.scale = 1,1\n"
                 "p1.face.scale = 1,1\np2.face.scale = 1,1\n");
}

class MainWindowTest : public ::testing::Test {
protected:
    // An engine folder that is also the start folder, with kdr.ini holding `settings`.
    void Engine(const std::string& settings = "") {
        dir.Write("mugen.exe", "#!/bin/sh\n", false);
        WriteMotif(dir);
        if (!settings.empty())
            dir.Write("kdr.ini", settings);
    }

    void Start() {
        window = std::make_unique<TfMain>(ws, desktop, dir.Path());
        window->SetExitHandler([this](int code) { exits.push_back(code); });
        window->show();
        QApplication::processEvents();
    }

    test::TempFolder dir;
    test::FakeDesktop desktop;
    Workspace ws;
    std::unique_ptr<TfMain> window;
    std::vector<int> exits;
};

TEST_F(MainWindowTest, ControlsHaveTheirNamesAndCaptions) {
    Engine();
    Start();
    EXPECT_EQ(window->windowTitle(), "Kodrane 3.f");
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
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), b.caption);
        EXPECT_EQ(button->size(), QSize(73, 65)) << b.name;
    }
    EXPECT_EQ(Find<QPushButton>(window.get(), "btJogar")->text(), "Jogar");
    EXPECT_EQ(Find<QPushButton>(window.get(), "btSalvar")->text(), "Salvar");
    EXPECT_EQ(Find<QLabel>(window.get(), "Label2")->text(), "ScreenPack");
    Find<QLabel>(window.get(), "lbScreenPack");
    Find<QLabel>(window.get(), "lbTitulo");
    EXPECT_EQ(window->Timer1->interval(), 1000);

    const struct {
        QWidget* form;
        const char* name;
        const char* caption;
    } forms[] = {
        {window->fChars, "TfChars", "Personaggi"},
        {window->fStages, "TfStages", "Stage"},
        {window->fSetup, "TfSetup", "mugen.cfg"},
        {window->fMSystem, "TfMSystem", "system.def"},
        {window->fMFight, "TfMFight", "fight.def"},
        {window->fScreenPacks, "TfScreenPacks", "fScreenPacks"},
        {window->fOpcoes, "TfOpcoes", "Opizoni"},
        {window->fAddchar, "TfAddchar", "Aggiungere"},
        {window->fPreview, "TfPreview", "Anteprima"},
    };
    for (const auto& f : forms) {
        ASSERT_NE(f.form, nullptr) << f.name;
        EXPECT_EQ(f.form->objectName(), f.name);
        EXPECT_EQ(f.form->windowTitle(), f.caption);
    }
    EXPECT_FALSE(window->fAddchar->isVisible());
    EXPECT_FALSE(window->fPreview->isVisible());
}

TEST_F(MainWindowTest, FirstStartInEngineFolder_ShowsCharactersAndCreatesSettings) {
    Engine();
    Start();
    EXPECT_EQ(dir.Read("kdr.ini"), "[MUGEN]\r\nPath=" + dir.Path() + "\r\n");
    EXPECT_EQ(window->CurrentEditor(), window->fChars);
    EXPECT_EQ(window->lbTitulo->text(), "Personaggi");
    EXPECT_EQ(window->size(), QSize(802, 575));
    // The offscreen platform keeps windows on its screen, so -2, -2 shows as the state only.
    EXPECT_EQ(ws.state.Left, "-2");
    EXPECT_EQ(ws.state.Top, "-2");
    EXPECT_FALSE(window->isMaximized());
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(window->fOpcoes->btMugenPath->text(), QString::fromStdString(dir.Path()).toLower());
    EXPECT_TRUE(exits.empty());
    EXPECT_TRUE(desktop.errors.empty());
}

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
    for (const auto& c : cases) {
        test::TempFolder start;
        start.Write("mugen.exe", "", false);
        start.Write("kdr.ini", "[KDR]\nWindow=" + c.code + "\n");
        WriteMotif(start);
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

TEST_F(MainWindowTest, Timer_RefreshesAndBlinksThePackLabel) {
    Engine("[KDR]\nWindow=5\n");
    Start();
    ws.state.PackName = "\"Harborlight\"";
    ws.state.PackAuthor = "Mara Quill ; author";
    const auto colour = [&] { return window->lbScreenPack->palette().color(QPalette::WindowText); };
    EXPECT_EQ(colour(), QColor(Qt::white));
    window->Timer1Timer();
    EXPECT_EQ(window->lbScreenPack->text(), "Harborlight (Mara Quill)");
    EXPECT_EQ(colour(), QColor(0xC0, 0xC0, 0xC0));
    window->Timer1Timer();
    EXPECT_EQ(colour(), QColor(Qt::white));
}

TEST_F(MainWindowTest, NavigationButtons_ShowTheirEditorAndSwitchTheTimer) {
    Engine();
    Start();
    const struct {
        QToolButton* button;
        QWidget* form;
        QString title;
        std::string code;
        bool timer;
    } cases[] = {
        {window->btAbreScreenpacks, window->fScreenPacks, "Screen Packs", "5", true},
        {window->btAbreStages, window->fStages, "Stage", "1", false},
        {window->btAbreOpcoes, window->fOpcoes, "Opizoni", "6", true},
        {window->btAbreMugen, window->fSetup, "Mugen.cfg", "2", false},
        {window->btAbreSystem, window->fMSystem, "System.def", "3", false},
        {window->btAbreFight, window->fMFight, "Fight.def", "4", false},
        {window->btAbreChars, window->fChars, "Personaggi", "0", false},
    };
    for (const auto& c : cases) {
        c.button->click();
        EXPECT_EQ(window->CurrentEditor(), c.form) << c.code;
        EXPECT_EQ(window->lbTitulo->text(), c.title);
        EXPECT_EQ(ws.state.WindowCode, c.code);
        EXPECT_EQ(window->Timer1->isActive(), c.timer) << c.code;
    }
}

TEST_F(MainWindowTest, NoEngineFolderAndDialogCancelled_EndsAtFirstPaintingWritingNothingElse) {
    Start();
    ASSERT_EQ(desktop.picks.size(), 1u);
    window->repaint();
    EXPECT_EQ(exits, std::vector<int>{1});
    EXPECT_EQ(dir.Read("kdr.ini"), "[MUGEN]\r\nPath=erro\r\n");
}

TEST_F(MainWindowTest, SaveAndPlay_WriteSettingsAndStartTheEngine) {
    Engine("[KDR]\nLeft=15\nTop=25\n");
    Start();
    EXPECT_EQ(window->pos(), QPoint(15, 25));
    window->showMaximized();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(ws.state.Maximizado, "1");
    ws.state.MotifPath = "data/nightfall/system.def ; second pack";
    dir.Write("data/nightfall/system.def", "");

    window->btJogar->click();
    ASSERT_EQ(desktop.starts.size(), 1u);
    EXPECT_EQ(desktop.starts[0].arguments.back(), "nightfall/system.def");
    EXPECT_EQ(desktop.starts[0].arguments[desktop.starts[0].arguments.size() - 2], "-r");
    EXPECT_EQ(desktop.starts[0].workingFolder, dir.Path());
    EXPECT_TRUE(exits.empty()) << "without AutoClose the tool goes on";
    const std::string ini = dir.Read("kdr.ini");
    EXPECT_NE(ini.find("Maximizado=1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Left=" + std::to_string(window->x()) + "\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Top=" + std::to_string(window->y()) + "\r\n"), std::string::npos) << ini;

    desktop.startSucceeds = false;
    window->btJogar->click();
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0], "Unable to start " + desktop.starts[1].program);
}

TEST_F(MainWindowTest, PlayWithAutoClose_MinimisesSavesNotMaximisedAndEnds) {
    Engine("[KDR]\nMaximizado=1\nAutoClose=1\n");
    Start();
    EXPECT_TRUE(window->fOpcoes->ckAutoClose->isChecked());
    window->btJogar->click();
    EXPECT_EQ(desktop.starts.size(), 1u);
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_NE(dir.Read("kdr.ini").find("Maximizado=0\r\n"), std::string::npos);
}

TEST_F(MainWindowTest, SaveRefused_ShowsTheMessage) {
    Engine("[KDR]\nWindow=0\n");
    Start();
    window->fOpcoes->ckBackup->click();
    EXPECT_FALSE(ws.options.Backup) << "the check box edits the option";
    std::filesystem::permissions(dir.Path("kdr.ini"), std::filesystem::perms::owner_read);
    window->btSalvar->click();
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0], "Unable to write to " + dir.Path() + "kdr.ini");
    std::filesystem::permissions(dir.Path("kdr.ini"), std::filesystem::perms::owner_all);
    window->btSalvar->click();
    EXPECT_NE(dir.Read("kdr.ini").find("Backup=0\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kdr

/*
 * Checks the mugen.cfg settings window in both directions: values in the configuration must appear
 * in the controls, and what a user changes in a control must land in the configuration. Several
 * tests go the whole way, from a file in a temporary folder through ReadMugenCfg to the controls,
 * and through WriteMugenCfg back to exact bytes. The window and the tests share one workspace, so
 * a test that changes the configuration directly calls ShowModel before it looks at the controls.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/workspace.h"
#include "config/mugen_cfg.h"
#include "config/ui/setup_window.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"
#include "ui/spin_edit.h"

namespace kdr {
namespace {

// Searches all levels below root for a control with this object name that is a T. A missing one is
// reported with EXPECT, since ASSERT cannot be used in a function that returns a value; the test
// then goes on with null, which is what the ASSERT_NE after some of the calls stops.
template <typename T>
T* Find(QWidget* root, const QString& name) {
    T* found = root->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << "no control named " << name.toStdString();
    return found;
}

// Finds a control's caption through the label's buddy link, not by position or label name. Labels
// without a buddy are skipped before the name is read. If none matches, the text returned differs
// from the expected caption and names the control, so the failed comparison explains itself.
QString Caption(QWidget* root, const QString& buddyName) {
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->buddy() != nullptr && label->buddy()->objectName() == buddyName)
            return label->text();
    }
    return "(no caption for " + buddyName + ")";
}

// Setting up reads no file: a test that skips ReadSample starts from the default configuration and
// from controls as the window's constructor left them.
class SetupWindowTest : public ::testing::Test {
protected:
    // The sample engine read into the model, shown in the window.
    void ReadSample() {
        dir.CopySampleEngine();
        ws.state.MugenPath = dir.Path();
        // MugenPath has to be set first, because the reading takes its folder from the state;
        // ShowModel comes last, when there is something to show.
        ReadMugenCfg(ws.state, ws.config);
        window.ShowModel();
    }

    test::TempFolder dir;
    test::FakeDesktop desktop;
    Workspace ws;
    // Declared after the workspace and the desktop, which it works on, so it is built after them
    // and destroyed before them.
    TfSetup window{{ws.config, ws.state, ws.view}, desktop};
};

TEST_F(SetupWindowTest, PagesAndControlsHaveTheirNamesCaptionsAndInitialStates) {
    EXPECT_EQ(window.windowTitle(), "mugen.cfg");
    auto* pages = Find<QTabWidget>(&window, "pgSetup");
    ASSERT_NE(pages, nullptr);
    // The order counts as well as the texts, since the view stores the active page as an index: 4
    // is Video and 9 is Keyboard.
    const QStringList captions = {"Opzioni", "Rules",  "Config", "Debug",    "Video",   "Sound",
                                  "Misc",    "Arcade", "Input",  "Keyboard", "Joystick"};
    ASSERT_EQ(pages->count(), captions.size());
    for (int i = 0; i < pages->count(); ++i)
        EXPECT_EQ(pages->tabText(i), captions[i]);
    EXPECT_EQ(pages->currentIndex(), 0);

    // Values from before the first ShowModel. The CD-audio bar alone among the volumes goes down
    // to -1, so the range has to be checked bar by bar.
    const struct {
        const char* name;
        int min, max, value;
    } bars[] = {
        {"tbOptionsDifficulty", 1, 8, 1}, {"tbOptionsTime", 0, 100, 0},
        {"tbOptionsSpeed", -9, 9, 0},     {"tbOptionsWavVol", 0, 100, 30},
        {"tbOptionsMidiVol", 0, 100, 30}, {"tbSoundMasterVol", 0, 255, 30},
        {"tbSoundWavVol", 0, 255, 30},    {"tbSoundMidiVol", 0, 255, 30},
        {"tbSoundMp3Vol", 0, 255, 30},    {"tbSoundModVol", 0, 255, 30},
        {"tbSoundCdaVol", -1, 255, 30},
    };
    for (const auto& b : bars) {
        auto* bar = Find<QSlider>(&window, b.name);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->minimum(), b.min) << b.name;
        EXPECT_EQ(bar->maximum(), b.max) << b.name;
        EXPECT_EQ(bar->value(), b.value) << b.name;
    }
    EXPECT_EQ(window.tbOptionsWavVol->singleStep(), 10);
    EXPECT_EQ(window.tbSoundCdaVol->singleStep(), 10);
    EXPECT_NE(window.tbOptionsDifficulty->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(window.tbOptionsMidiVol->tickPosition(), QSlider::NoTicks);
    // The difficulty bar already stands at 1 here while its label says 0: the labels are not
    // filled from the bars until a value changes or the model is shown.
    for (const char* label : {"lbOptionsDif", "lbOptionsTime", "lbOptionsSpeed", "lbSoundCdaVol"})
        EXPECT_EQ(Find<QLabel>(&window, label)->text(), "0") << label;

    const struct {
        const char* name;
        QString caption;
    } captioned[] = {
        {"tbOptionsDifficulty", "Dificuldade"},
        {"tbOptionsTime", "Tempo"},
        {"tbOptionsSpeed", QString::fromUtf8("Velocità di gioco")},
        {"tbOptionsWavVol", "Wav Volume"},
        {"edOptionsLife", "Vida"},
        {"edMotif", "System (motif)"},
        {"edOptionsVSLife", "Vida do Jogador1 vs Time"},
        {"cbOptionsLoseko", "Se o Jogador1 perder"},
        {"edDefAtk", "Default Attack Life To Power Multiplier"},
        {"edSupTar", "Super Target Defesa Multipla"},
        {"cbConfigHelper", "Aiuto effetti Frame "},
        {"edDebugStage", "Start Stage"},
        {"cbVideoRes", QString::fromUtf8("Resolução")},
        {"cbVideoVretrace", "Vertical Retrace"},
        {"cbSoundCdaDevice", "CD-Audio Device"},
        {"edMiscCache", "Player Cache"},
        {"cbArcadeAiRandcolor", "AI Random Color"},
        {"cbInputFeedBack", "Force Feedback"},
    };
    for (const auto& c : captioned)
        EXPECT_EQ(Caption(&window, c.name), c.caption) << c.name;
    EXPECT_EQ(Find<QLabel>(&window, "lbDifficulty")->text(), "Dificuldade");
    EXPECT_EQ(Find<QLabel>(&window, "lbRes")->text(), QString::fromUtf8("Resolução"));
    EXPECT_EQ(Find<QGroupBox>(&window, "gbTeamMode")->title(), "Modo Time");
    EXPECT_EQ(Find<QPushButton>(&window, "btPesqMotif")->text(), "...");

    const struct {
        const char* name;
        QStringList rows;
    } lists[] = {
        {"cbOptionsLoseko", {"O time perde", "CPU continua lutando"}},
        {"cbVideoRes", {"320x240", "400x300", "640x480", "800x600", "1024x768", "(custom)"}},
        {"cbVideoDepth", {"8", "16", "24", "32"}},
        {"cbVideoVesa", {"Vesa 1", "Vesa 2 - Linear", "Vesa 2 - Banked", "Vesa 3"}},
        {"cbSoundCdaDevice", {"default CD-ROM drive"}},
        {"cbDebugSpeed", {"NO", "YES"}},
    };
    for (const auto& l : lists) {
        auto* list = Find<QComboBox>(&window, l.name);
        ASSERT_NE(list, nullptr);
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->itemText(i);
        EXPECT_EQ(rows, l.rows) << l.name;
        // Having rows does not mean having a choice: until the model is shown, no row is current.
        EXPECT_EQ(list->currentIndex(), -1) << l.name;
    }
    EXPECT_EQ(Find<QComboBox>(&window, "cbSoundWavChan")->count(), 16);
    EXPECT_EQ(Find<QComboBox>(&window, "cbSoundMidiDevice")->itemText(9),
              "Allegro's Digimid driver");
    EXPECT_EQ(Find<QComboBox>(&window, "cbInputP2Joy")->itemText(8), "N64 pad");
    EXPECT_TRUE(window.cbSoundCdaDevice->isEditable());
    EXPECT_FALSE(window.cbSoundWavDevice->isEditable());
    EXPECT_EQ(Find<SpinEdit>(&window, "edOptionsLife")->Text(), "0");

    const struct {
        const char* name;
        const char* caption;
        bool checked;
    } checks[] = {
        {"CheckBox6", "Master", true},
        {"CheckBox5", "Wave", true},
        {"ckSoundPlayMidi", "Midi", false},
        {"ckSoundPlayCda", "CD-Audio", false},
        {"ckInputP1Key", "P1.UseKeyboard", false},
        {"ckInputP2Key", "P2.UseKeyboard", false},
    };
    for (const auto& c : checks) {
        auto* box = Find<QCheckBox>(&window, c.name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), c.caption);
        EXPECT_EQ(box->isChecked(), c.checked) << c.name;
    }
    EXPECT_EQ(Find<QGroupBox>(&window, "gbP2Joy")->title(), "P2.Joystick.type");

    // The name labels show their own names until the first reading; the pads have a picture
    // button for each assignment.
    for (const std::string& name : InputLabels()) {
        auto* label = Find<QLabel>(&window, QString::fromStdString(name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromStdString(name));
        EXPECT_TRUE(label->font().bold() && label->font().italic()) << name;
        // Swaps the two-letter prefix, so lbP1KeyJump leads to sbP1KeyJump. The result is dropped
        // because the check inside Find is all that is wanted.
        Find<QToolButton>(&window, "sb" + QString::fromStdString(name).mid(2));
    }
}

TEST_F(SetupWindowTest, ShowModel_ShowsTheReadSettingsAndNames) {
    ReadSample();
    EXPECT_EQ(window.tbOptionsDifficulty->value(), 4);
    EXPECT_EQ(window.lbOptionsDif->text(), QString::fromUtf8("4 (médio)"));
    EXPECT_EQ(window.lbOptionsTime->text(), "99");
    EXPECT_EQ(window.lbOptionsSpeed->text(), "0 (normal)");
    EXPECT_EQ(window.lbSoundMasterVol->text(), "255");
    EXPECT_EQ(window.lbSoundWavVol->text(), "128");
    EXPECT_EQ(window.lbSoundCdaVol->text(), "off");
    EXPECT_EQ(window.edOptionsLife->Text(), "100");
    EXPECT_EQ(window.edMotif->text(), "data/system.def");
    EXPECT_EQ(window.edDefAtk->text(), ".7");
    EXPECT_EQ(window.cbVideoVesa->currentText(), "Vesa 2 - Linear");
    EXPECT_EQ(window.cbVideoDepth->currentText(), "16");
    EXPECT_EQ(window.cbVideoRes->currentText(), "640x480");
    EXPECT_EQ(window.cbSoundWavChan->currentText(), "12");
    // Both row and text are checked because this list is editable and can show a text that belongs
    // to no row.
    EXPECT_EQ(window.cbSoundCdaDevice->currentIndex(), 0);
    EXPECT_EQ(window.cbSoundCdaDevice->currentText(), "default CD-ROM drive");
    EXPECT_TRUE(window.ckSoundPlayMidi->isChecked());
    EXPECT_FALSE(window.ckSoundPlayCda->isChecked());
    EXPECT_TRUE(window.ckInputP2Key->isChecked());
    EXPECT_EQ(window.cbInputP1Joy->currentText(), "Disable");
    EXPECT_EQ(Find<QLabel>(&window, "lbP1KeyJump")->text(), "UP");
    EXPECT_EQ(Find<QLabel>(&window, "lbP2KeyStart")->text(), "PAD ENTER");
    EXPECT_EQ(Find<QLabel>(&window, "lbP2JoyRight")->text(), "RIGHT");

    // A text the user typed in the CD-audio list is shown back as typed.
    ws.config.cdaDevice = {-1, "D:"};
    // The pair holds a row and a text; with row -1 it is the text that the list has to show.
    window.ShowModel();
    EXPECT_EQ(window.cbSoundCdaDevice->currentText(), "D:");
}

TEST_F(SetupWindowTest, ValueLabelsFollowTheTrackBars) {
    // The words depend on the bar as well as the number: 100 is "none" for the round time but
    // "max" for a volume. On the bars that run to 255, "max" still belongs to 100, so 101 and 255
    // show as plain numbers.
    const struct {
        QSlider* bar;
        QLabel* label;
        int value;
        QString text;
    } cases[] = {
        {window.tbOptionsDifficulty, window.lbOptionsDif, 2, "2 (facil)"},
        {window.tbOptionsDifficulty, window.lbOptionsDif, 3, QString::fromUtf8("3 (médio)")},
        {window.tbOptionsDifficulty, window.lbOptionsDif, 6, "6 (dificil)"},
        {window.tbOptionsTime, window.lbOptionsTime, 100, "none"},
        {window.tbOptionsSpeed, window.lbOptionsSpeed, -9, "-9 (lento)"},
        {window.tbOptionsSpeed, window.lbOptionsSpeed, 9, QString::fromUtf8("9 (rápido)")},
        {window.tbOptionsWavVol, window.lbOptionsWavVol, 0, "off"},
        {window.tbOptionsMidiVol, window.lbOptionsMidiVol, 100, "max"},
        {window.tbSoundMasterVol, window.lbSoundMasterVol, 100, "max"},
        {window.tbSoundWavVol, window.lbSoundWavVol, 255, "255"},
        {window.tbSoundMidiVol, window.lbSoundMidiVol, 0, "off"},
        {window.tbSoundMp3Vol, window.lbSoundMp3Vol, 7, "7"},
        {window.tbSoundModVol, window.lbSoundModVol, 101, "101"},
        {window.tbSoundCdaVol, window.lbSoundCdaVol, -1, "off"},
    };
    // QSlider signals a change only when the value differs from the current one, so each case
    // moves its bar: the difficulty goes 1, 2, 3, 6 and the speed 0, -9, 9. A case added with the
    // value a bar already holds would not exercise the update.
    for (const auto& c : cases) {
        c.bar->setValue(c.value);
        EXPECT_EQ(c.label->text(), c.text) << c.bar->objectName().toStdString() << " " << c.value;
    }
    // The model keeps the number behind the word: "off" is -1 here, though it is 0 for the other
    // volumes. The difficulty is 6 because that was its last case.
    EXPECT_EQ(ws.config.cdaVolume, -1);
    EXPECT_EQ(ws.config.difficulty, 6);
}

TEST_F(SetupWindowTest, ResolutionPresetsWorkBothWays) {
    // Row 3 is 800x600, and choosing it fills both size fields.
    window.cbVideoRes->setCurrentIndex(3);
    EXPECT_EQ(window.edVideoWidth->text(), "800");
    EXPECT_EQ(window.edVideoHeight->text(), "600");
    EXPECT_EQ(window.cbVideoRes->currentText(), "800x600");
    EXPECT_EQ(ws.config.width, "800");

    window.edVideoWidth->selectAll();
    // 700x600 matches no row, so the list keeps showing the last preset that did.
    QTest::keyClicks(window.edVideoWidth, "700");
    EXPECT_EQ(ws.config.width, "700");
    EXPECT_EQ(window.cbVideoRes->currentText(), "800x600");
    window.edVideoWidth->selectAll();
    QTest::keyClicks(window.edVideoWidth, "640");
    window.edVideoHeight->selectAll();
    // The pair is compared as the keys arrive: 640 with 600 matches nothing, nor does 640 with 4
    // or 48, and the last key makes 640x480, which is row 2.
    QTest::keyClicks(window.edVideoHeight, "480");
    EXPECT_EQ(window.cbVideoRes->currentText(), "640x480");
    EXPECT_EQ(ws.config.resolutionPreset, 2);

    // Row 5, "(custom)", has no size of its own, so the fields keep theirs. The preset must stay 5
    // and not jump back to row 2, although 640x480 is that row's size.
    window.cbVideoRes->setCurrentIndex(5);
    EXPECT_EQ(window.edVideoWidth->text(), "640");
    EXPECT_EQ(window.edVideoHeight->text(), "480");
    EXPECT_EQ(ws.config.resolutionPreset, 5);
}

TEST_F(SetupWindowTest, TypingInsideASizeField_KeepsTextAndCursorAsTyped) {
    ws.config.width = "40";
    ws.config.height = "480";
    // Preset 3 does not fit 40x480 on purpose: the list can then reach 640x480 only by following
    // the typing.
    ws.config.resolutionPreset = 3;
    window.ShowModel();
    QLineEdit* width = window.edVideoWidth;
    width->setFocus();
    width->setCursorPosition(0);
    QTest::keyClick(width, Qt::Key_6);
    EXPECT_EQ(width->text(), "640");
    // Typing 6 before 40 leaves the cursor at 1. If the window set the field's text again on each
    // change, QLineEdit would move the cursor to the end, at 3.
    EXPECT_EQ(width->cursorPosition(), 1);
    EXPECT_EQ(window.cbVideoRes->currentText(), "640x480") << "the preset follows";

    width->setCursorPosition(0);
    QTest::keyClick(width, Qt::Key_1);
    // The 2 lands behind the 1 only if the cursor survived the first key: 640, then 1640, then
    // 12640.
    QTest::keyClick(width, Qt::Key_2);
    EXPECT_EQ(width->text(), "12640");
    EXPECT_EQ(width->cursorPosition(), 2);
    EXPECT_EQ(ws.config.width, "12640");
    EXPECT_EQ(window.cbVideoRes->currentText(), "640x480") << "no pair matches: it stays";

    QLineEdit* height = window.edVideoHeight;
    height->setFocus();
    // Typed in the middle this time: 0 at position 1 of 480 gives 4080, with the cursor at 2.
    height->setCursorPosition(1);
    QTest::keyClick(height, Qt::Key_0);
    EXPECT_EQ(height->text(), "4080");
    EXPECT_EQ(height->cursorPosition(), 2);
    EXPECT_EQ(ws.config.height, "4080");
}

TEST_F(SetupWindowTest, Choosers_PutTheFileRelativeToTheEngineFolder) {
    ReadSample();
    desktop.pickAnswers = {dir.Path() + "data/nightfall/system.def", std::nullopt,
                           dir.Path() + "stages/quarry.def"};
    // Takes the first of the three queued answers; the empty one in the middle stands for a
    // cancelled chooser.
    window.btPesqMotif->click();
    ASSERT_EQ(desktop.picks.size(), 1u);
    EXPECT_EQ(desktop.picks[0].title, "Motif (system.def)");
    EXPECT_EQ(desktop.picks[0].filter, "*.def|*.def");
    EXPECT_EQ(desktop.picks[0].startFolder, dir.Path() + "data/");
    EXPECT_EQ(window.edMotif->text(), "data/nightfall/system.def");
    EXPECT_EQ(ws.config.motif, "data/nightfall/system.def");

    window.btPesqStage->click();  // cancelled
    EXPECT_EQ(window.edDebugStage->text(), "stages/harbor.def");
    window.btPesqStage->click();
    // The cancelled chooser is recorded too, so the third one is at index 2.
    ASSERT_EQ(desktop.picks.size(), 3u);
    // The title holds á as the single byte E1, not as UTF-8, unlike the captions that are compared
    // through fromUtf8. The escape ends by itself because the r after it is no hex digit.
    EXPECT_EQ(desktop.picks[2].title, "Cen\xE1rio");
    EXPECT_EQ(desktop.picks[2].filter, "Cen\xE1rio (*.def)|*.def|");
    EXPECT_EQ(desktop.picks[2].startFolder, dir.Path() + "stages/");
    EXPECT_EQ(window.edDebugStage->text(), "stages/quarry.def");
    EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(SetupWindowTest, MasterAndWaveStayChecked) {
    // A click would normally clear a checked box; these two must be checked again afterwards,
    // while the Mod box below toggles as usual and reaches the model.
    window.CheckBox5->click();
    window.CheckBox6->click();
    EXPECT_TRUE(window.CheckBox5->isChecked());
    EXPECT_TRUE(window.CheckBox6->isChecked());
    window.ckSoundPlayMod->click();
    EXPECT_TRUE(ws.config.playMod);
}

// What the user changes in the window is what the next save writes, comments kept.
TEST_F(SetupWindowTest, EditedControls_AreWhatTheNextSaveWrites) {
    ReadSample();
    window.tbOptionsDifficulty->setValue(6);
    window.edOptionsLife->selectAll();
    QTest::keyClicks(window.edOptionsLife, "120");
    window.edDefAtk->selectAll();
    QTest::keyClicks(window.edDefAtk, "0.9");
    window.cbVideoVesa->setCurrentIndex(3);
    // A row number is not always what the file gets: row 7 here is written as SB16, and row 5 of
    // the P2 pad list as 20, while row 3 of the Vesa list is written as 3.
    window.cbSoundWavDevice->setCurrentIndex(7);
    // The sample has Midi on and the P1 keyboard on, so one click on each turns it off and the
    // file gets 0.
    window.ckSoundPlayMidi->click();
    window.ckInputP1Key->click();
    window.cbInputP2Joy->setCurrentIndex(5);
    // The top of the bar means no limit, and the file holds that as -1, not 100.
    window.tbOptionsTime->setValue(100);
    window.cbSoundCdaDevice->lineEdit()->selectAll();
    QTest::keyClicks(window.cbSoundCdaDevice->lineEdit(), "E:");
    window.cbVideoRes->setCurrentIndex(4);
    WriteMugenCfg(ws.state, ws.config);

    const std::string saved = dir.Read("data/mugen.cfg");
    for (const char* line : {
             "\r\nDifficulty=6;1 (easiest) to 8 (hardest)\r\n",
             "\r\nLife=120;percentage of the normal life\r\n",
             "\r\nTime=-1;round time, -1 for no time limit\r\n",
             "\r\nDefault.Attack.LifeToPowerMul=0.9\r\n",
             "\r\nWidth=1024\r\nHeight=768\r\n",
             "\r\nVesamode=3;1, Linear, Banked or 3\r\n",
             "\r\nWavDevice=SB16\r\n",
             "\r\nPlayMIDI=0\r\n",
             "\r\nCDADevice=E:;blank for the default drive\r\n",
             "\r\nP1.UseKeyboard=0\r\nP2.UseKeyboard = 1\r\n",
             "\r\nP2.Joystick.type=20\r\n",
             // The controls left alone keep their lines as they are.
             "\r\nmotif = data/system.def   ;screenpack to use\r\n",
         }) {
        // Each text starts and ends with a line break, so it matches whole lines, comment
        // included, and a text of two lines also fixes their order. Lines that were rewritten have
        // no blanks around the equals sign, while the untouched motif and P2.UseKeyboard lines
        // keep theirs.
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    }
}

// A file of a later release without most keys: showing it on every page puts nothing back into
// the model, so a save right after writes nothing.
TEST_F(SetupWindowTest, FileWithoutMostKeys_ShownOnEveryPage_SavesNothing) {
    const std::string cfg = test::Crlf(
        "[Options]\nDifficulty = 4 ;hard\nmotif = data/system.def\n"
        "[Video Win]\nWidth = 640\n[Sound Win]\nWavVolume = 128\n");
    dir.Write("data/mugen.cfg", cfg, false);
    ws.state.MugenPath = dir.Path();
    ReadMugenCfg(ws.state, ws.config);
    // A copy taken before the window shows anything. A control that signals a change while it is
    // being filled would write to the model, and the comparison after the loop would see it.
    const EngineConfig read = ws.config;
    window.ShowModel();
    window.show();
    auto* pages = Find<QTabWidget>(&window, "pgSetup");
    ASSERT_NE(pages, nullptr);
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        // Lets each page's show and paint events run before the next page is chosen, so that what
        // they trigger falls inside the test.
        QApplication::processEvents();
    }
    EXPECT_TRUE(ws.config == read) << "showing the window changed the model";
    WriteMugenCfg(ws.state, ws.config);
    EXPECT_EQ(dir.Read("data/mugen.cfg"), cfg);
}

// A mugen.cfg written in Japanese, with its comments behind full-width semicolons the engine
// does not know: the window opens with each leading number, a value without one shows the
// default; shown on every page and saved, the file stays byte for byte, and a control the user
// moves writes its own line only, with the comment behind its new number.
TEST_F(SetupWindowTest, NumbersWithCommentsTheReaderDoesNotKnow_ShowAsTheEngineReadsThem) {
    // The full-width semicolon is the two bytes 81 and G, neither of them an ASCII semicolon.
    // WavVolume has no leading number at all. The literal is broken between \x83 and E because E
    // is a hex digit and would be taken into the escape.
    const std::string cfg = test::Crlf(
        "[Options]\nDifficulty = 6\x81G\x93\xEF\x88\xD5\x93x\nWavVolume = "
        "\x81i\x89\xB9\x97\xCA\x81j\n"
        "motif = data/system.def\n[Sound]\nSound = 1\x81G\x81i\x83T\x83"
        "E\x83\x93\x83h\x81j\n");
    dir.Write("data/mugen.cfg", cfg, false);
    ws.state.MugenPath = dir.Path();
    ReadMugenCfg(ws.state, ws.config);
    window.ShowModel();
    window.show();
    EXPECT_EQ(window.tbOptionsDifficulty->value(), 6);
    // Compared with a fresh EngineConfig and not with a number, so the test follows the default if
    // it changes.
    EXPECT_EQ(window.tbOptionsWavVol->value(), EngineConfig().optionsWavVolume);
    EXPECT_EQ(window.cbSound->currentIndex(), 1);
    auto* pages = Find<QTabWidget>(&window, "pgSetup");
    ASSERT_NE(pages, nullptr);
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QApplication::processEvents();
    }
    WriteMugenCfg(ws.state, ws.config);
    // The default shown for WavVolume must not be written over the text in the file.
    EXPECT_EQ(dir.Read("data/mugen.cfg"), cfg);
    window.tbOptionsDifficulty->setValue(3);
    WriteMugenCfg(ws.state, ws.config);
    std::string expected = cfg;
    // 22 is the length in bytes of the text searched for: 14 for "Difficulty = 6" and 8 for the
    // semicolon and comment. It has to change with that text. The new line is two bytes shorter,
    // as the blanks around the equals sign go.
    expected.replace(expected.find("Difficulty = 6\x81G\x93\xEF\x88\xD5\x93x"), 22,
                     "Difficulty=3\x81G\x93\xEF\x88\xD5\x93x");
    EXPECT_EQ(dir.Read("data/mugen.cfg"), expected);
}

TEST_F(SetupWindowTest, ActivePageIsTheStoredOne) {
    ws.view.WinSetup = 4;
    window.ShowModel();
    EXPECT_EQ(window.pgSetup->currentIndex(), 4);
    // Eleven pages have the indexes 0 to 10, so 11 is just past the end. The window falls back to
    // the first page and also corrects the stored index.
    ws.view.WinSetup = 11;
    window.ShowModel();
    EXPECT_EQ(window.pgSetup->currentIndex(), 0);
    EXPECT_EQ(ws.view.WinSetup, 0);
    window.pgSetup->setCurrentIndex(9);
    EXPECT_EQ(ws.view.WinSetup, 9);
}

// mugen.cfg in GBK: its texts show as written, a typed text goes into the model in GBK, and one
// GBK cannot hold is refused with a message naming the key, the field keeping its text.
TEST_F(SetupWindowTest, TextsInMugenCfgsCodePage_TypedTextRefusedWhenTheCodePageLacksIt) {
    dir.CopySampleEngine();
    std::string cfg = dir.Read("data/mugen.cfg");
    const std::string stage = "StartStage = stages/harbor.def";
    // Stops the test if the sample's line has changed, as replace throws when it is given npos as
    // a position.
    ASSERT_NE(cfg.find(stage), std::string::npos);
    cfg.replace(cfg.find(stage), stage.size(), "StartStage = stages/\xBD\xD6\xBB\xFA.def");
    dir.Write("data/mugen.cfg", cfg, false);
    ws.state.MugenPath = dir.Path();
    ReadMugenCfg(ws.state, ws.config);
    window.ShowModel();
    // The test names no code page itself; the byte checks below make sense only if the file was
    // taken as GBK.
    ASSERT_EQ(ws.config.codePage, CodePage::Gbk);
    auto* edit = window.findChild<QLineEdit*>("edDebugStage");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString::fromUtf8("stages/\xE8\xA1\x97\xE6\x9C\xBA.def"));
    // Sends a key press that carries the text itself, since these characters have no key code of
    // their own. sendEvent returns after the field has handled it, so the model can be checked at
    // once.
    const auto type = [&](const char* utf8) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(utf8));
        QApplication::sendEvent(edit, &press);
    };
    edit->setFocus();
    // Puts the cursor at the end with nothing selected, so the typed character goes behind ".def"
    // and replaces nothing.
    edit->end(false);
    type("\xE6\xA8\xA1");  // 模
    // The field takes the character as UTF-8 text, three bytes, and the model gets its two GBK
    // bytes.
    EXPECT_EQ(ws.config.startStage, "stages/\xBD\xD6\xBB\xFA.def\xC4\xA3");
    type("\xED\x95\x9C");  // Korean
    EXPECT_EQ(ws.config.startStage, "stages/\xBD\xD6\xBB\xFA.def\xC4\xA3");
    // Refusing a character undoes that key alone: the one typed before it stays in the field and
    // in the model.
    EXPECT_EQ(edit->text(), QString::fromUtf8("stages/\xE8\xA1\x97\xE6\x9C\xBA.def\xE6\xA8\xA1"));
    // Exactly one message for the two keys, so the accepted character raised none.
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0],
              "The text of [Debug] StartStage cannot be written in the code page of mugen.cfg "
              "(GBK)");
}

}  // namespace
}  // namespace kdr

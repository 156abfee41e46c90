#include <gtest/gtest.h>

#include <set>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "app/workspace.h"
#include "bench/sprite_writer.h"
#include "motif/system_def.h"
#include "motif/ui/msystem_window.h"
#include "motif/ui/preview_window.h"
#include "portrait/ui/portrait_view.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"
#include "ui/spin_edit.h"

namespace kdr {
namespace {

// Gives null after a non-fatal failure when no control has the name. Most callers here read
// through the result at once.
template <typename T>
T* Find(QWidget* root, const std::string& name) {
    T* found = root->findChild<T*>(QString::fromStdString(name));
    EXPECT_NE(found, nullptr) << "no control named " << name;
    return found;
}

// The motif window and its preview on the sample engine folder, read as a start would.
class MotifWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.CopySampleEngine();
        ws.state.MugenPath = dir.Path();
        ws.state.MotifPath = "data/system.def";
        ws.state.Loading = true;
        ReadSystemDef(ws.state, ws.view.AutoScale, ws.motif);
        ws.state.Loading = false;
        for (const char* def : {"kaito", "brenna/brenna.def", "randomselect", "blank", "oswin"}) {
            CharRow row;
            row.name = std::string("Name of ") + def;
            row.def = def;
            ws.roster.chars.push_back(row);
        }
        ws.roster.chars.erase(ws.roster.chars.begin());
        motif = std::make_unique<TfMSystem>(
            TfMSystem::Models{ws.motif, ws.state, ws.packs, ws.view}, desktop);
        preview = std::make_unique<TfPreview>(
            TfPreview::Models{ws.motif, ws.roster, ws.state, ws.view}, desktop);
        motif->SetPreview(preview.get());
        preview->SetMotifWindow(motif.get());
        motif->ShowModel();
        motif->resize(900, 650);
        motif->show();
    }

    // Types `text` into a number field as the user would, replacing what it holds.
    void Type(SpinEdit* spin, const QString& text) {
        spin->selectAll();
        // Clears the selected text first, so an empty `text` leaves the field empty. The field
        // passes through each half-typed value on the way, as it does under a real user.
        QTest::keyClick(spin, Qt::Key_Backspace);
        QTest::keyClicks(spin, text);
        // Makes sure that the field took the text unchanged. A failure ends only this helper, not
        // the test that called it.
        ASSERT_EQ(spin->Text(), text);
    }

    // Types a character as a keyboard of its language would give it.
    static void TypeText(QWidget* field, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
    }

    // Chooses a template as the drop-down list does, also the one already shown.
    // The portraits asked for have been decoded and their arrival handled.
    static void Arrive() {
        PortraitLoader::Shared().WaitForDone();
        QCoreApplication::processEvents();
    }

    // Chooses a template as the drop-down list does, also the one already shown.
    void ChooseTemplate(int index) {
        motif->cbModelos->setCurrentIndex(index);
        // Setting the index from code does not send `activated`, which Qt keeps for the user's
        // choice, so it is sent by hand. This also covers an index that is already shown, where
        // setCurrentIndex changes nothing.
        emit motif->cbModelos->activated(index);
    }

    // The windows are declared after the workspace and desktop they work on, so they are destroyed
    // before them.
    test::TempFolder dir;
    test::FakeDesktop desktop;
    Workspace ws;
    std::unique_ptr<TfMSystem> motif;
    std::unique_ptr<TfPreview> preview;
};

// Shown on every page, the motif puts nothing back into the model: a save right after the
// read leaves system.def as it was.
TEST_F(MotifWindowTest, ShownOnEveryPage_SaveLeavesTheFileAsItWas) {
    const std::string before = dir.Read("data/system.def");
    // Visiting each page gives its controls the chance to send change signals on being shown, the
    // usual way for a window to alter a model unasked.
    for (int i = 0; i < motif->pgSystem->count(); ++i) {
        motif->pgSystem->setCurrentIndex(i);
        QApplication::processEvents();
    }
    WriteSystemDef(ws.state, ws.motif);
    EXPECT_EQ(dir.Read("data/system.def"), before);
}

TEST_F(MotifWindowTest, EveryFieldHasItsControlShowingTheModel) {
    EXPECT_EQ(motif->windowTitle(), "system.def");
    const QStringList pages = {"Info / Files",        "Music",
                               "Title Screen",        "Select Screen",
                               "Versus Screen",       "Demo / Continue / Game Over",
                               "Win / End / Credits", "Options"};
    ASSERT_EQ(motif->pgSystem->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(motif->pgSystem->tabText(i), pages[i]);
    const QStringList inner = {"Select Info", "Player 1", "Player 2", "Select Preview"};
    ASSERT_EQ(motif->PageControl3->count(), inner.size());
    for (int i = 0; i < inner.size(); ++i)
        EXPECT_EQ(motif->PageControl3->tabText(i), inner[i]);

    // The versus positions, scales and name positions show in their number fields only.
    const std::set<std::string> viaNumbers = {"edVersusP1Pos",     "edVersusP2Pos",
                                              "edVersusP1Scale",   "edVersusP2Scale",
                                              "edVersusP1NamePos", "edVersusP2NamePos"};
    for (const MotifTextField& f : MotifTextFields()) {
        const std::string name = f.name;
        if (viaNumbers.contains(name)) {
            EXPECT_EQ(motif->findChild<QLineEdit*>(QString::fromStdString(name)), nullptr) << name;
            continue;
        }
        const bool preview = name.rfind("edPrev", 0) == 0;
        const QString shown = preview ? Find<SpinEdit>(motif.get(), name)->Text()
                                      : Find<QLineEdit>(motif.get(), name)->text();
        EXPECT_EQ(shown.toStdString(), ws.motif.*f.field) << name;
    }
    for (const MotifFlagField& f : MotifFlagFields())
        EXPECT_EQ(Find<QCheckBox>(motif.get(), f.name)->isChecked(), ws.motif.*f.field) << f.name;
    EXPECT_EQ(motif->cbP2CurBlink->currentText(), "YES");
    EXPECT_EQ(motif->edTitleArcade->text(), "ARCADE");
    EXPECT_EQ(motif->edP2TeamValueSpacing->text(), "-6,0");
    EXPECT_EQ(motif->edPrevCellScaleX->objectName(), "edPrevCellScaleX");
    EXPECT_EQ(motif->cbModelos->currentIndex(), -1);
    EXPECT_EQ(motif->cbModelos->count(), 9);
    EXPECT_FALSE(motif->edPrevCellScaleX->isEnabled());  // Auto on

    QTest::keyClicks(motif->edWinText, "!");
    EXPECT_EQ(ws.motif.winWinTextText, "Well fought!!");
    motif->ckContinue->click();
    EXPECT_FALSE(ws.motif.continueEnabled);
    motif->cbP2CurBlink->setCurrentIndex(0);
    EXPECT_EQ(ws.motif.selectP2CursorBlink, 0);
}

// In a wide window the fields of paths and names take the width; those of a few numbers keep
// the width that shows them.
TEST_F(MotifWindowTest, ShortValueFieldsDoNotStretchWithTheWindow) {
    motif->resize(1600, 800);
    motif->show();
    const auto width = [&](const char* name, int page) {
        motif->findChild<QTabWidget*>("pgSystem")->setCurrentIndex(page);
        QApplication::processEvents();
        auto* field = motif->findChild<QLineEdit*>(name);
        EXPECT_NE(field, nullptr) << name;
        return field == nullptr ? 0 : field->width();
    };
    EXPECT_GT(width("edFilesSpr", 0), 600);
    motif->findChild<QTabWidget*>("PageControl3")->setCurrentIndex(1);  // player 1
    const int offset = width("edP1FaceOffset", 3);
    EXPECT_LT(offset, 250);
    const QFontMetrics metrics(motif->font());
    EXPECT_GE(offset, metrics.horizontalAdvance("-320,-240")) << "a value of numbers shows whole";
    motif->hide();
}

TEST_F(MotifWindowTest, ActivePageFollowsTheViewSettings) {
    ws.view.WinSystem = 4;
    motif->ShowModel();
    EXPECT_EQ(motif->pgSystem->currentIndex(), 4);
    // There are eight pages, 0 to 7, so 12 is out of range and the first page is shown instead.
    ws.view.WinSystem = 12;
    motif->ShowModel();
    EXPECT_EQ(motif->pgSystem->currentIndex(), 0);
    // A page change is written back to the view settings, so the page can be shown again later.
    motif->pgSystem->setCurrentIndex(6);
    EXPECT_EQ(ws.view.WinSystem, 6);
}

TEST_F(MotifWindowTest, PickersFillTheirFieldRelativeToTheirBase) {
    desktop.pickAnswers = {dir.Path() + "data/kfm/kfm.sff", dir.Path() + "font/f-4x6.fnt",
                           std::nullopt};
    motif->btPesqSprite->click();
    EXPECT_EQ(motif->edFilesSpr->text(), "kfm/kfm.sff");
    EXPECT_EQ(ws.motif.filesSpr, "kfm/kfm.sff");
    ASSERT_EQ(desktop.picks.size(), 1u);
    EXPECT_EQ(desktop.picks[0].title, "Sprites (.sff)");
    EXPECT_EQ(desktop.picks[0].filter, "*.sff|*.sff");
    EXPECT_EQ(desktop.picks[0].startFolder, dir.Path() + "data/");

    motif->btPesqFont9->click();
    EXPECT_EQ(ws.motif.filesFont9, "font/f-4x6.fnt");
    EXPECT_EQ(desktop.picks[1].startFolder, dir.Path() + "font/");

    motif->btPesqMusicVersus->click();  // cancelled
    EXPECT_EQ(ws.motif.musicVsBgm, "sound/hl-versus.mp3");
    EXPECT_EQ(desktop.picks[2].title, "M\xfasica");
    EXPECT_EQ(desktop.picks[2].filter, "M\xfasicas (*.mp3;*.mid;*.mod)|*.mp3;*.mid;*.mod|");
}

// The name belongs to the loaded pack: its row takes it whichever row is selected (found by its
// path in another spelling), and a list without that pack keeps every name.
TEST_F(MotifWindowTest, NameRenamesTheLoadedScreenpackOnlyUnlessLoading) {
    ws.packs.rows = {{"Other", "data/nightfall/system.def"}, {"Loaded", "DATA\\System.def"}};
    ws.packs.selected = 0;
    QTest::keyClicks(motif->edInfoName, "X");
    EXPECT_EQ(ws.packs.rows[1].name, "HarborlightX");
    EXPECT_EQ(ws.packs.rows[0].name, "Other");
    ws.state.Loading = true;
    QTest::keyClicks(motif->edInfoName, "Y");
    EXPECT_EQ(ws.motif.infoName, "HarborlightXY");
    EXPECT_EQ(ws.packs.rows[1].name, "HarborlightX");
    ws.state.Loading = false;
    ws.packs.rows = {{"Other", "data/nightfall/system.def"}};
    QTest::keyClicks(motif->edInfoName, "Z");
    EXPECT_EQ(ws.packs.rows[0].name, "Other");
}

// A system.def in Shift-JIS: the fields show its texts as written, a typed text goes into the
// model in Shift-JIS, and one the code page cannot hold is refused with a message naming the
// key while the field and the model keep the text they had.
TEST_F(MotifWindowTest, TextsInSystemDefsCodePage_TypedTextRefusedWhenTheCodePageLacksIt) {
    ws.motif.codePage = CodePage::ShiftJis;
    ws.motif.infoName = "\x83\x6E\x81\x5B\x83\x6F\x81\x5B";  // ハーバー
    motif->ShowModel();
    QLineEdit* name = Find<QLineEdit>(motif.get(), "edInfoName");
    EXPECT_EQ(name->text(), QString::fromUtf8("\xE3\x83\x8F\xE3\x83\xBC\xE3\x83\x90\xE3\x83\xBC"));
    name->setFocus();
    name->end(false);
    TypeText(name, QString::fromUtf8("\xE3\x83\x88"));  // ト
    EXPECT_EQ(ws.motif.infoName, "\x83\x6E\x81\x5B\x83\x6F\x81\x5B\x83\x67");
    EXPECT_TRUE(desktop.errors.empty());

    TypeText(name, QString::fromUtf8("\xED\x95\x9C"));  // Korean
    EXPECT_EQ(ws.motif.infoName, "\x83\x6E\x81\x5B\x83\x6F\x81\x5B\x83\x67");
    EXPECT_EQ(name->text(), QString::fromUtf8("\xE3\x83\x8F\xE3\x83\xBC\xE3\x83\x90\xE3\x83\xBC"
                                              "\xE3\x83\x88"));
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0],
              "The text of [Info] name cannot be written in the code page of system.def "
              "(Shift-JIS)");
}

TEST_F(MotifWindowTest, TemplateAndAutoScale) {
    motif->edPrevCellScaleX->SetText("33");
    ChooseTemplate(2);  // "24 chars", cells of 23
    EXPECT_EQ(motif->edPrevIconCols->Text(), "3");
    EXPECT_EQ(ws.motif.previewRows, "8");
    EXPECT_EQ(motif->edPrevCellScaleX->Text(), "85");
    EXPECT_EQ(ws.motif.previewPortraitScaleY, "85");

    motif->ckAutoScale->click();
    EXPECT_FALSE(ws.view.AutoScale);
    EXPECT_TRUE(motif->edPrevCellScaleX->isEnabled());
    ChooseTemplate(0);  // cells of 27, scale left alone
    EXPECT_EQ(ws.motif.previewPortraitScaleX, "85");
    motif->ckAutoScale->click();
    EXPECT_EQ(motif->edPrevCellScaleX->Text(), "100");
    EXPECT_FALSE(motif->edPrevCellScaleY->isEnabled());
}

TEST_F(MotifWindowTest, ChoosingTheSameTemplateAgain_UndoesADrag) {
    motif->btPreviewSelect->click();
    ChooseTemplate(0);  // "10 chars": the grid at (90, 170)
    const QImage applied = preview->Picture();
    preview->ImageMouseMove(Qt::LeftButton, 100, 180);
    preview->ImageMouseMove(Qt::LeftButton, 110, 185);
    preview->ImageMouseMove(Qt::NoButton, 110, 185);
    ASSERT_EQ(ws.motif.previewPosX, "100");
    ChooseTemplate(0);
    EXPECT_EQ(ws.motif.previewPosX, "90");
    EXPECT_EQ(motif->edPrevIconPosY->Text(), "170");
    EXPECT_EQ(preview->Picture(), applied);
}

TEST_F(MotifWindowTest, NumberFieldsAndTheirKeysFieldsShowOneValue) {
    motif->ckAutoScale->click();
    Type(motif->edPrevCellScaleX, "50");
    Type(motif->edPrevCellScaleY, "75");
    EXPECT_EQ(motif->edSelectPortScale->text(), "0.5,0.75");
    EXPECT_EQ(ws.motif.selectPortraitScale, "0.5,0.75");
    Type(motif->edPrevIconPosX, "91");
    EXPECT_EQ(ws.motif.selectPos, "91,170");
    EXPECT_EQ(motif->edSelectPos->text(), "91,170");

    // A beginning of a number leaves the key; an empty percentage is the scale of 1 a missing
    // key reads as.
    Type(motif->edPrevVsP1ScaleX, "-");
    EXPECT_TRUE(desktop.errors.empty());
    Type(motif->edPrevVsP1ScaleX, "");
    EXPECT_TRUE(ws.motif.vsP1Scale.starts_with("1,")) << ws.motif.vsP1Scale;
    EXPECT_TRUE(desktop.errors.empty());

    // Typed into the key's field, the number fields follow.
    motif->edCellSize->setFocus();
    motif->edCellSize->selectAll();
    QTest::keyClicks(motif->edCellSize, "30,31");
    EXPECT_EQ(ws.motif.previewCellSizeX, "30");
    EXPECT_EQ(motif->edPrevIconSizeY->Text(), "31");
    // The versus page shows each value once: its number fields.
    EXPECT_EQ(motif->findChild<QLineEdit*>("edVersusP1Pos"), nullptr);
    EXPECT_NE(motif->findChild<SpinEdit*>("edPrevVsP1PosX"), nullptr);
}

TEST_F(MotifWindowTest, PreviewOpensDrawsZoomsAndDrags) {
    motif->btPreviewSelect->click();
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), "Preview - Select Screen");
    EXPECT_EQ(preview->State().zoom, 1);
    EXPECT_EQ(preview->size(), QSize(320, 240));
    // The first cell at (90, 170) is gray, the screen around it black.
    EXPECT_EQ(preview->Picture().pixelColor(100, 190), QColor(128, 128, 128));
    EXPECT_EQ(preview->Picture().pixelColor(85, 190), QColor(Qt::black));

    motif->btZoomSelect->click();
    EXPECT_EQ(preview->State().zoom, 2);
    EXPECT_EQ(preview->size(), QSize(640, 480));
    EXPECT_EQ(preview->Picture().pixelColor(185, 345), QColor(128, 128, 128));

    // Grab the grid at zoom 2 and move it 7 pixels right and 4 down.
    preview->ImageMouseMove(Qt::LeftButton, 200, 350);
    EXPECT_EQ(preview->State().dragged, "icon");
    preview->ImageMouseMove(Qt::LeftButton, 207, 354);
    EXPECT_EQ(ws.motif.previewPosX, "93");
    EXPECT_EQ(motif->edPrevIconPosX->Text(), "93");
    EXPECT_EQ(ws.motif.previewPosY, "172");
    EXPECT_EQ(preview->Picture().pixelColor(182, 345), QColor(Qt::black));
    EXPECT_EQ(preview->Picture().pixelColor(188, 345), QColor(128, 128, 128));
    preview->ImageMouseMove(Qt::NoButton, 207, 354);
    EXPECT_EQ(preview->State().dragged, "");

    preview->Zoom1->trigger();
    EXPECT_EQ(preview->State().zoom, 1);
    EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(MotifWindowTest, PreviewIsAToolWindowKeptOnTheScreenAtEveryZoom) {
    // The mask leaves only the window type, without the separate hint flags that the next check
    // looks at.
    EXPECT_EQ(preview->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(preview->windowFlags() & Qt::WindowStaysOnTopHint)
        << "above the main window only, not above the tool's dialogs";
    const QRect screen = motif->screen()->availableGeometry();
    // Opened low and to the right, where zoom 2 would reach past the screen's corner.
    motif->move(screen.right() - 500, screen.bottom() - 350);
    motif->btPreviewSelect->click();
    EXPECT_TRUE(screen.contains(preview->frameGeometry())) << "zoom 1";
    motif->btZoomSelect->click();
    // Makes sure that the preview really grew, as otherwise the next check would pass at zoom 1.
    ASSERT_EQ(preview->size(), QSize(640, 480));
    EXPECT_TRUE(screen.contains(preview->frameGeometry())) << "zoom 2";
    // Opening the other screen places the window anew, so its place is checked again.
    motif->btPreviewVersus->click();
    EXPECT_TRUE(screen.contains(preview->frameGeometry())) << "versus";
}

TEST_F(MotifWindowTest, PreviewDrawsPortraitsOverBoxesThatStayDraggable) {
    // Small portrait: one colour; big one: its left half A, its right half B, so a turned face
    // shows A on its right.
    const QColor small(10, 200, 30), a(200, 20, 220), b(250, 250, 0);
    std::vector<sprite_writer::V2Sprite> sprites(2);
    sprites[0].group = sprites[1].group = 9000;
    sprites[1].image = 1;
    sprites[0].picture = {27, 27, std::vector<std::uint8_t>(27 * 27, 1)};
    sprites[1].picture = {120, 140, {}};
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 120; ++x)
            sprites[1].picture.indexes.push_back(x < 60 ? 2 : 3);
    std::vector<sprite_writer::V2Palette> palettes(1);
    const QColor colours[] = {small, a, b};
    for (int i = 0; i < 3; ++i) {
        palettes[0].colours[(i + 1) * 3] = static_cast<std::uint8_t>(colours[i].red());
        palettes[0].colours[(i + 1) * 3 + 1] = static_cast<std::uint8_t>(colours[i].green());
        palettes[0].colours[(i + 1) * 3 + 2] = static_cast<std::uint8_t>(colours[i].blue());
    }
    dir.Write("chars/solid/solid.def", "[Files]\nsprite = solid.sff\n");
    dir.Write("chars/solid/solid.sff", sprite_writer::WriteSffV2(sprites, palettes), false);
    ws.roster.chars[0].def = "solid";  // the first cell and the first face
    ws.roster.chars[1].def = "solid";  // the second face

    ASSERT_TRUE(Find<QCheckBox>(motif.get(), "ckShowRetratos")->isChecked());
    EXPECT_EQ(motif->ckShowRetratos->text(), "Show portraits");
    motif->btPreviewSelect->click();
    // The portraits are decoded off the interface thread: the first drawing shows the boxes,
    // and each portrait shows when it has arrived.
    EXPECT_EQ(preview->Shown().pixelColor(90, 170), QColor(Qt::white)) << "the cell's frame";
    Arrive();
    // The grid's first cell at (90, 170), portrait offset 0,0: its first pixel is the face's.
    EXPECT_EQ(preview->Shown().pixelColor(90, 170), small);
    EXPECT_EQ(preview->Shown().pixelColor(89, 170), QColor(Qt::black));
    EXPECT_EQ(preview->Picture().pixelColor(100, 190), QColor(128, 128, 128)) << "boxes below";
    // Player 1 at 18,13 faces right; player 2 at 302,13 faces left and ends at 302.
    EXPECT_EQ(preview->Shown().pixelColor(20, 20), a);
    EXPECT_EQ(preview->Shown().pixelColor(300, 20), a);
    EXPECT_EQ(preview->Shown().pixelColor(184, 20), b);

    // The boxes are what the mouse takes, under the portraits too.
    preview->ImageMouseMove(Qt::LeftButton, 100, 190);
    EXPECT_EQ(preview->State().dragged, "icon");
    preview->ImageMouseMove(Qt::LeftButton, 103, 190);
    EXPECT_EQ(ws.motif.previewPosX, "93");
    EXPECT_EQ(preview->Shown().pixelColor(93, 170), small);
    preview->ImageMouseMove(Qt::NoButton, 103, 190);

    motif->ckShowRetratos->click();
    EXPECT_FALSE(ws.view.PreviewPortraits);
    EXPECT_EQ(preview->Shown(), preview->Picture());

    motif->ckShowRetratos->click();
    motif->btPreviewVersus->click();
    Arrive();
    // Versus: player 1 at 20,30 facing right, player 2 at 300,30 facing left.
    EXPECT_EQ(preview->Shown().pixelColor(22, 32), a);
    EXPECT_EQ(preview->Shown().pixelColor(298, 32), a);
    EXPECT_EQ(preview->Picture().pixelColor(40, 100), QColor(0, 0, 255));
    EXPECT_TRUE(desktop.errors.empty());
}

// A portrait larger than the cache keeps (128 pixels a side for a small one) is drawn at the
// sprite's own size, as the engine draws it, from the reduced picture.
TEST_F(MotifWindowTest, PreviewDrawsALargePortraitAtItsOwnSize) {
    const QColor colour(10, 200, 30);
    std::vector<sprite_writer::V2Sprite> sprites(1);
    sprites[0].group = 9000;
    sprites[0].picture = {256, 256, std::vector<std::uint8_t>(256 * 256, 1)};
    std::vector<sprite_writer::V2Palette> palettes(1);
    palettes[0].colours[3] = 10, palettes[0].colours[4] = 200, palettes[0].colours[5] = 30;
    dir.Write("chars/large/large.def", "[Files]\nsprite = large.sff\n");
    dir.Write("chars/large/large.sff", sprite_writer::WriteSffV2(sprites, palettes), false);
    ws.roster.chars[0].def = "large";
    motif->btPreviewSelect->click();
    Arrive();
    // The first cell at (90, 170), the cell scale 100 %: the picture reaches past 90 + 128.
    EXPECT_EQ(preview->Shown().pixelColor(90, 170), colour);
    EXPECT_EQ(preview->Shown().pixelColor(300, 235), colour);
}

TEST_F(MotifWindowTest, DragOfThePlayer2NameAndTheVersusScreen) {
    motif->btPreviewSelect->click();
    // The player 2 name, right-aligned at 310 as the engine writes it: a maroon box from 210
    // to 310, which follows the mouse.
    ASSERT_EQ(preview->Picture().pixelColor(300, 157), QColor(128, 0, 0));
    preview->ImageMouseMove(Qt::LeftButton, 300, 157);
    preview->ImageMouseMove(Qt::LeftButton, 295, 157);
    EXPECT_EQ(ws.motif.previewP2NameOffsetX, "305");

    motif->btPreviewVersus->click();
    EXPECT_EQ(preview->windowTitle(), "Preview - Versus Screen");
    ASSERT_EQ(preview->Picture().pixelColor(40, 100), QColor(0, 0, 255));
    preview->ImageMouseMove(Qt::LeftButton, 40, 100);
    preview->ImageMouseMove(Qt::LeftButton, 30, 110);
    EXPECT_EQ(ws.motif.previewVsP1PosX, "10");
    EXPECT_EQ(motif->edPrevVsP1PosY->Text(), "40");
}

TEST_F(MotifWindowTest, NothingRedrawsWhileLoadingOrAfterTheClose) {
    motif->btPreviewSelect->click();
    const QImage first = preview->Picture();
    ws.state.Loading = true;
    Type(motif->edPrevIconPosX, "10");
    EXPECT_EQ(preview->Picture(), first);
    ws.state.Loading = false;
    // Clearing the field, the lone minus and the negative number must each leave the picture as it
    // was, while the 10 that follows changes it.
    Type(motif->edPrevIconPosX, "-5");
    EXPECT_EQ(preview->Picture(), first);
    Type(motif->edPrevIconPosX, "10");
    EXPECT_NE(preview->Picture(), first);

    preview->close();
    EXPECT_FALSE(preview->State().open);
    // Kept for comparison: neither typing nor a template may touch the picture of a closed
    // preview, though the model goes on changing.
    const QImage closed = preview->Picture();
    Type(motif->edPrevIconPosX, "150");
    ChooseTemplate(8);
    EXPECT_EQ(preview->Picture(), closed);
    EXPECT_TRUE(desktop.errors.empty());

    // Selecting the Select Preview page opens the preview again.
    motif->pgSystem->setCurrentIndex(3);
    motif->PageControl3->setCurrentIndex(3);
    EXPECT_TRUE(preview->isVisible());
    // The picture is drawn afresh on opening and so shows the edits made while the preview was
    // closed.
    EXPECT_NE(preview->Picture(), closed);
}

TEST_F(MotifWindowTest, SelectPreviewPageOpensThePreviewOnlyWhenItIsHidden) {
    motif->pgSystem->setCurrentIndex(3);
    motif->PageControl3->setCurrentIndex(3);
    ASSERT_TRUE(preview->isVisible());
    // Zoom 2 serves as a mark. A preview opened for the first time is at zoom 1, so finding 2
    // after leaving the page and coming back shows that the open window was left alone.
    motif->btZoomSelect->click();
    motif->PageControl3->setCurrentIndex(0);
    motif->PageControl3->setCurrentIndex(3);
    EXPECT_EQ(preview->State().zoom, 2);
}

}  // namespace
}  // namespace kdr

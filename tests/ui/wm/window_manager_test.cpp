// The windows on an X11 screen with a window manager, which frames, places and stacks them as
// a user's desktop does. Run through run_under_window_manager, which starts Xvfb and openbox.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "app/ui/main_window.h"
#include "app/ui/qt_desktop.h"
#include "app/workspace.h"
#include "fight/ui/fight_edit_dialog.h"
#include "motif/ui/msystem_window.h"
#include "motif/ui/preview_window.h"
#include "roster/ui/stages_window.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

// The client windows from bottom to top, as the window manager stacks them.
std::vector<WId> Stacking() {
    QProcess xprop;
    xprop.start("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    xprop.waitForFinished(5000);
    std::vector<WId> ids;
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    const QRegularExpression id("0x[0-9a-fA-F]+");
    for (auto match = id.globalMatch(out); match.hasNext();)
        ids.push_back(match.next().captured().toULongLong(nullptr, 16));
    return ids;
}

std::ptrdiff_t Level(const std::vector<WId>& stacking, const QWidget* window) {
    const auto at = std::find(stacking.begin(), stacking.end(), window->winId());
    return at == stacking.end() ? -1 : at - stacking.begin();
}

// The window with the frame the window manager gave it, as the window system reports it.
QRect Frame(const QWidget* window) {
    return window->windowHandle()->frameGeometry();
}

// Waits until the window manager has framed `window` and stopped moving it.
void WaitForFrame(QWidget* window) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Framed: a title bar above the inner area, which has its size.
    const auto framed = [window] {
        const QRect inner = window->geometry();
        const QRect outer = Frame(window);
        return inner.size() == window->size() && inner.width() > 1 && outer.contains(inner) &&
               outer.top() < inner.top();
    };
    ASSERT_TRUE(QTest::qWaitFor(framed, 5000))
        << window->objectName().toStdString() << " got no frame";
    QRect last;
    for (int i = 0; i < 20 && Frame(window) != last; ++i) {
        last = Frame(window);
        QTest::qWait(100);
    }
}

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X11 screen with a window manager";
        dir.CopySampleEngine();
    }

    // Starts the tool in the engine folder, as a new run of the program does.
    void Start() {
        window.reset();
        ws = std::make_unique<Workspace>();
        window = std::make_unique<TfMain>(*ws, desktop, dir.Path());
        window->SetExitHandler([](int) {});
        window->show();
        WaitForFrame(window.get());
    }

    QRect Screen() const { return window->screen()->availableGeometry(); }

    test::TempFolder dir;
    test::FakeDesktop desktop;
    std::unique_ptr<Workspace> ws;
    std::unique_ptr<TfMain> window;
};

TEST_F(WindowManagerTest, SaveAndRestart_PutTheWindowBackWhereItWas) {
    dir.Write("kdr.ini", "[KDR]\nLeft=200\nTop=150\n");
    Start();
    const QRect first = Frame(window.get());
    EXPECT_EQ(window->geometry().topLeft(), QPoint(200, 150));
    for (int round = 1; round <= 3; ++round) {
        window->btSalvar->click();
        Start();
        EXPECT_EQ(Frame(window.get()), first) << "after save and restart " << round;
    }
    EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(WindowManagerTest, PlaceOffTheScreen_IsBroughtBackWholeAndStays) {
    for (const char* place : {"Left=100\nTop=-400\n", "Left=-2000\nTop=300\n",
                              "Left=5000\nTop=5000\n", "Left=1200\nTop=700\n", ""}) {
        dir.Write("kdr.ini", std::string("[KDR]\n") + place);
        Start();
        const QRect frame = Frame(window.get());
        EXPECT_TRUE(Screen().contains(frame))
            << place << " the whole window with its frame on the screen";
        window->btSalvar->click();
        Start();
        EXPECT_EQ(Frame(window.get()), frame) << place << " the place it was brought to stays";
    }
}

TEST_F(WindowManagerTest, PreviewBesideTheMainWindowAboveItOnItsPageBelowDialogsOnTheScreen) {
    dir.Write("kdr.ini", "[KDR]\nLeft=400\nTop=250\nWindow=3\n");
    Start();
    TfMSystem* motif = window->fMSystem;
    TfPreview* preview = window->fPreview;
    motif->btPreviewSelect->click();
    WaitForFrame(preview);
    EXPECT_TRUE(Screen().contains(Frame(preview))) << "zoom 1";
    EXPECT_FALSE(Frame(preview).intersects(Frame(window.get())))
        << "beside the main window, over none of its fields";

    // Another page of the main window: the preview does not float above it; it comes back
    // with its page.
    window->btAbreChars->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isVisible(); }, 2000));
    window->btAbreSystem->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 2000));
    WaitForFrame(preview);
    motif->btZoomSelect->click();
    WaitForFrame(preview);
    EXPECT_EQ(preview->size(), QSize(640, 480));
    EXPECT_TRUE(Screen().contains(Frame(preview))) << "zoom 2 on a 1280x800 screen";

    window->activateWindow();
    QTest::qWait(300);
    std::vector<WId> withMain = Stacking();
    EXPECT_GT(Level(withMain, preview), Level(withMain, window.get()))
        << "the preview floats above the main window";

    // The fight value dialog comes up where the zoomed preview lies: it must be above it.
    TfFightEdit* dialog = window->fFightEdit;
    dialog->Prepare("Lifebar", "p1.pos", "1,1");
    std::ptrdiff_t dialogLevel = -1, previewLevel = -1;
    QString actions;
    QTimer::singleShot(0, [&] {
        WaitForFrame(dialog);
        QProcess xprop;
        xprop.start("xprop", {"-id", QString::number(dialog->winId()), "_NET_WM_ALLOWED_ACTIONS", "_MOTIF_WM_HINTS"});
        xprop.waitForFinished(5000);
        actions = QString::fromLatin1(xprop.readAllStandardOutput());
        (void)QTest::qWaitFor(
            [&] {
                const std::vector<WId> stacking = Stacking();
                dialogLevel = Level(stacking, dialog);
                previewLevel = Level(stacking, preview);
                return dialogLevel >= 0;
            },
            3000);
        dialog->reject();
    });
    dialog->exec();
    ASSERT_GE(dialogLevel, 0) << "the dialog is stacked by the window manager";
    EXPECT_GT(dialogLevel, previewLevel) << "the tool's own dialogs come up above the preview";
    EXPECT_TRUE(actions.contains("_NET_WM_ACTION_CLOSE")) << actions.toStdString();
    EXPECT_FALSE(actions.contains("MAXIMIZE")) << "a dialog is not maximised";
    // The frame's buttons, as the window asks the window manager for them: the decorations of
    // _MOTIF_WM_HINTS hold neither the minimise (0x20) nor the maximise (0x40) button.
    const QRegularExpression hints("_MOTIF_WM_HINTS\\S* = (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)");
    const QRegularExpressionMatch match = hints.match(actions);
    ASSERT_TRUE(match.hasMatch()) << actions.toStdString();
    const unsigned decorations = match.captured(3).toUInt(nullptr, 16);
    EXPECT_EQ(decorations & 0x60u, 0u) << "no minimise or maximise button on a dialog's frame";
}

// The shared file dialog of Add Stage closes back into the main window: Ctrl+Z right after it
// undoes the stage added, as the Undo button does.
TEST_F(WindowManagerTest, CtrlZRightAfterTheFileDialogOfAddStageUndoesIt) {
    QtDesktop qtDesktop;
    Workspace workspace;
    TfMain main(workspace, qtDesktop, dir.Path());
    main.SetExitHandler([](int) {});
    main.show();
    WaitForFrame(&main);
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.btAbreStages->click();
    const std::size_t stages = workspace.roster.stages.size();
    // The dialog is answered from a timer that looks for it, as a user would once it is up.
    bool picked = false;
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        answer.stop();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (name == nullptr)
            return;
        name->setText(QString::fromStdString(dir.Path("stages/belltower.def")));
        picked = true;
        static_cast<QDialog*>(dialog)->accept();
        if (dialog->isVisible())
            static_cast<QDialog*>(dialog)->done(QDialog::Rejected);
    });
    answer.start();
    QTest::mouseClick(main.fStages->btAddStage, Qt::LeftButton);
    ASSERT_TRUE(picked);
    ASSERT_EQ(workspace.roster.stages.size(), stages + 1);
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }, 3000);
    QTest::qWait(200);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &main, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(workspace.roster.stages.size(), stages);
}

}  // namespace
}  // namespace kdr

/*
 * Adds characters and stages from archives through the real main window and checks the roster, the
 * files on disk and the undo steps that result. The fixture starts the program on a copy of the
 * sample engine and writes the archives into a second folder beside it. Opening an archive blocks
 * in a modal dialog, so a test sets up the answers before it acts: queued picks and confirmations
 * in the fake desktop, and timers that press the buttons of the Qt dialogs. Refusals are read from
 * the errors the desktop recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/ui/main_window.h"
#include "app/ui/undo_hub.h"
#include "app/workspace.h"
#include "roster/ui/addchar_dialog.h"
#include "roster/ui/archive_dialog.h"
#include "roster/ui/chars_window.h"
#include "roster/ui/stages_window.h"
#include "support/archive_writer.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"
#include "ui/qt_text.h"

namespace kdr {
namespace {

// The def of each row in table order. Tests keep one such list from before an action and compare
// it afterwards, which shows a changed order as well as added or missing rows.
std::vector<std::string> Defs(const CharTable& table) {
    std::vector<std::string> defs;
    for (const CharRow& row : table)
        defs.push_back(row.def);
    return defs;
}

// The main window over the sample engine, and archives downloaded beside it.
class ArchiveAddTest : public ::testing::Test {
protected:
    // The engine has to be in place before the window is made, as the window is started on that
    // folder. In two.zip the second character lies one folder deeper than the first, which matters
    // to the test that keeps it zipped.
    void SetUp() override {
        dir.CopySampleEngine();
        std::vector<test::ArchiveItem> two = test::CharacterItems("ryo", "ryo", "SFF");
        const auto more = test::CharacterItems("Pack/ken", "ken", "SFF");
        two.insert(two.end(), more.begin(), more.end());
        test::WriteArchive(downloads.Path("two.zip"), two);
        test::WriteArchive(
            downloads.Path("temple.7z"),
            {{"stages/temple.def", "[Info]\nname = Temple\n[BGdef]\nspr = stages/temple.sff\n"},
             {"stages/temple.sff", "SFF"}},
            "7zip");
        // A complete character stands beside the entry that climbs out of the folder, so a test
        // can tell that the archive is refused as a whole.
        std::vector<test::ArchiveItem> evil = test::CharacterItems("evil", "evil", "SFF");
        evil.push_back({"../evil.txt", "x"});
        test::WriteArchive(downloads.Path("evil.zip"), evil);

        window = std::make_unique<TfMain>(ws, desktop, dir.Path());
        window->SetExitHandler([](int) {});
        window->show();
        QApplication::processEvents();
    }
    // Runs `action`, which opens the archive dialog, and presses its OK once it shows; the
    // dialog's list as it was shown.
    QStringList AcceptDialog(const std::function<void()>& action, bool zipped = false) {
        QStringList shown;
        // Queued before the action because the action does not return while the dialog is open;
        // the dialog's own event loop runs this. If no dialog opens, processEvents() below runs it
        // instead, while the captured locals still live, and the assertion fails.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfFromArchive*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // The list is read before OK is pressed, while the dialog is sure to be there.
            for (int i = 0; i < dialog->lbDefs->count(); ++i)
                shown << (dialog->lbDefs->item(i)->checkState() == Qt::Checked ? "[x] " : "[ ] ") +
                             dialog->lbDefs->item(i)->text();
            dialog->ckZipped->setChecked(zipped);
            dialog->btOK->click();
        });
        action();
        QApplication::processEvents();
        return shown;
    }
    // Plays a file dragged from outside onto the given row. The point lies just inside the row's
    // top left corner, and the events go to the viewport because that is the widget of a table
    // view that receives them. The drop is sent only if the enter event was accepted.
    void Drop(QTableView* grid, const std::string& file, int row) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
        const QPoint at(5, grid->rowViewportPosition(row) + 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &drop);
        QApplication::processEvents();
    }

    // Members are destroyed from last to first: the window goes before the workspace and the
    // desktop it was given, and the folders are removed last.
    test::TempFolder dir, downloads;
    test::FakeDesktop desktop;
    Workspace ws;
    std::unique_ptr<TfMain> window;
};

TEST_F(ArchiveAddTest, TheButtonUnpacksThePickedCharactersAsOneUndoStep) {
    for (QWidget* page :
         {static_cast<QWidget*>(window->fChars), static_cast<QWidget*>(window->fStages)}) {
        auto* button = page->findChild<QPushButton*>("btFromArchive");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), ToQt("From archive\x85"));
    }
    const std::vector<std::string> read = Defs(ws.roster.chars);
    // The new rows go in from the selected index on: ryo lands at 1 and ken at 2.
    ws.roster.selectedChar = 1;
    desktop.pickAnswers.push_back(downloads.Path("two.zip"));
    const QStringList shown = AcceptDialog([&] { window->fChars->btFromArchive->click(); });
    EXPECT_EQ(shown,
              (QStringList{"[x] ryo/ryo.def <ryo Shown", "[x] Pack/ken/ken.def <ken Shown"}));
    ASSERT_EQ(desktop.picks.size(), 1u);
    EXPECT_EQ(desktop.picks[0].filter, "Archives (*.zip;*.7z;*.rar)|*.zip;*.7z;*.rar");
    ASSERT_EQ(ws.roster.chars.size(), read.size() + 2);
    EXPECT_EQ(ws.roster.chars[1].def, "ryo");
    // The outer folder of the archive is dropped: Pack/ken/ken.def is unpacked to chars/ken and
    // its row is just "ken".
    EXPECT_EQ(ws.roster.chars[2].def, "ken");
    EXPECT_EQ(window->fChars->sgChars->model()->index(2, 0).data().toString(), "ken Shown");
    EXPECT_TRUE(dir.Exists("chars/ken/sprites/ken.sff"));
    // One undo takes back both rows. The unpacked folders stay on disk, which is why the same
    // archive leads to a question below.
    window->History()->Undo();
    EXPECT_EQ(Defs(ws.roster.chars), read);

    // Again: what is there is replaced only after the question, and a No changes nothing.
    desktop.confirmAnswers.push_back(false);
    desktop.pickAnswers.push_back(downloads.Path("two.zip"));
    AcceptDialog([&] { window->fChars->btFromArchive->click(); });
    // A single question is asked for the archive, and its No leaves out both characters.
    ASSERT_EQ(desktop.confirmQuestions.size(), 1u);
    EXPECT_NE(desktop.confirmQuestions[0].find("chars/ryo"), std::string::npos);
    EXPECT_EQ(Defs(ws.roster.chars), read);

    // Kept zipped: ken's .def lies too deep for the engine to read it zipped.
    AcceptDialog([&] { window->fChars->AddArchive(downloads.Path("two.zip")); }, true);
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_NE(desktop.errors[0].find("Pack/ken/ken.def cannot be read zipped"), std::string::npos);
    EXPECT_FALSE(dir.Exists("chars/two.zip"));
    test::WriteArchive(downloads.Path("ryo.zip"), test::CharacterItems("ryo", "ryo", "SFF"));
    ws.roster.selectedChar = 1;
    AcceptDialog([&] { window->fChars->AddArchive(downloads.Path("ryo.zip")); }, true);
    // Kept zipped, the character's row names the archive itself, and the file in chars is a byte
    // for byte copy of the download.
    EXPECT_EQ(ws.roster.chars[1].def, "ryo.zip");
    EXPECT_EQ(dir.Read("chars/ryo.zip"), downloads.Read("ryo.zip"));
    EXPECT_EQ(Defs(ws.roster.chars).size(), read.size() + 1);
}

TEST_F(ArchiveAddTest, DroppedArchivesAreAddedOrRefusedWithTheirReason) {
    const std::size_t stages = ws.roster.stages.size();
    const QStringList shown =
        AcceptDialog([&] { Drop(window->fStages->sgStages, downloads.Path("temple.7z"), 0); });
    EXPECT_EQ(shown, QStringList{"[x] stages/temple.def <Temple"});
    ASSERT_EQ(ws.roster.stages.size(), stages + 1);
    EXPECT_EQ(ws.roster.stages[0].def, "stages/temple.def");
    EXPECT_EQ(dir.Read("stages/temple.sff"), "SFF");

    const std::vector<std::string> read = Defs(ws.roster.chars);
    // Called without AcceptDialog because the refusal must come before the dialog opens; a dialog
    // here would wait for an answer that nobody gives.
    Drop(window->fChars->sgChars, downloads.Path("evil.zip"), 0);
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_NE(desktop.errors[0].find("../evil.txt would land outside its folder"),
              std::string::npos)
        << desktop.errors[0];
    EXPECT_EQ(Defs(ws.roster.chars), read);
    EXPECT_FALSE(dir.Exists("chars/evil"));
}

// An archive of more than a few MB shows the progress of its unpacking, with a Cancel that
// leaves nothing behind; once through, its rows are a step of their own, which the next action
// does not join.
TEST_F(ArchiveAddTest, ABigArchiveShowsItsProgressAndCancelLeavesNothing) {
    std::vector<test::ArchiveItem> big = test::CharacterItems("big", "big", "SFF");
    // 6 << 20 is 6,291,456 bytes, enough for the progress to appear.
    big.push_back({"big/big.snd", std::string(std::size_t{6} << 20, 'b')});
    test::WriteArchive(downloads.Path("big.zip"), big);
    const std::vector<std::string> read = Defs(ws.roster.chars);
    // Sorted because a directory iterator gives its entries in no fixed order, and two listings
    // are compared.
    const auto tree = [&] {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path("chars")))
            out.push_back(e.path().generic_string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> before = tree();

    // Presses OK in the archive dialog as a user does, then, with `cancel`, Cancel in the
    // progress once it shows; what the progress said.
    const auto add = [&](bool cancel) {
        QString shown;
        // A repeating timer, as two windows come one after the other: a tick that finds the
        // archive dialog presses its OK, and later ticks look for the progress. At interval 0 it
        // fires whenever the event loop has nothing else to do.
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<TfFromArchive*>(QApplication::activeModalWidget())) {
                QTest::mouseClick(dialog->btOK, Qt::LeftButton);
                return;
            }
            for (QProgressDialog* progress : window->findChildren<QProgressDialog*>()) {
                // A progress not yet on screen is passed over. Once its text is recorded the rest
                // is skipped, so Cancel is pressed at most once.
                if (!progress->isVisible() || !shown.isEmpty())
                    continue;
                shown = progress->labelText();
                if (cancel)
                    progress->cancel();
            }
        });
        poll.start();
        desktop.pickAnswers.push_back(downloads.Path("big.zip"));
        QTest::mouseClick(window->fChars->btFromArchive, Qt::LeftButton);
        poll.stop();
        QApplication::processEvents();
        return shown;
    };
    ws.roster.selectedChar = 1;
    EXPECT_EQ(add(true), ToQt("Unpacking\x85"));
    EXPECT_EQ(Defs(ws.roster.chars), read);
    // The same entries as before means that neither a half unpacked folder nor a temporary file is
    // left in chars.
    EXPECT_EQ(tree(), before);
    EXPECT_TRUE(desktop.errors.empty());

    ws.roster.selectedChar = 1;
    EXPECT_EQ(add(false), ToQt("Unpacking\x85"));
    ASSERT_EQ(ws.roster.chars.size(), read.size() + 1);
    EXPECT_EQ(ws.roster.chars[1].def, "big");
    EXPECT_EQ(std::filesystem::file_size(dir.Path("chars/big/big.snd")), std::size_t{6} << 20);
    const std::vector<std::string> added = Defs(ws.roster.chars);
    QTest::mouseClick(window->fChars->btDown, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(ws.roster.chars[2].def, "big");
    // The first undo takes back just the move down, so "big" is at 1 again; the second removes its
    // row.
    window->History()->Undo();
    EXPECT_EQ(Defs(ws.roster.chars), added);
    window->History()->Undo();
    EXPECT_EQ(Defs(ws.roster.chars), read);
}

TEST_F(ArchiveAddTest, ExtraInfoOfAZippedCharacterIsShownAndNeverWritten) {
    // Written straight into the engine's chars folder, as if the character had been kept zipped
    // earlier. Its bytes are read first, to be compared after the save.
    test::WriteArchive(dir.Path("chars/info.zip"), {{"info/info.def",
                                                     "[Info]\nname = Info\n[Files]\ncns = i.cns\n"
                                                     "[Extra Info]\nGame = Quarry\n"}});
    const std::string before = dir.Read("chars/info.zip");
    ws.options.ExtraInfo = true;
    ws.roster.chars[0].def = "info.zip";
    TfAddchar* dialog = window->fAddchar;
    dialog->AbrirAlterar();
    EXPECT_EQ(dialog->edGame->currentText(), "Quarry");
    // Saving gives a message instead of an error, and the archive must stay the same to the byte.
    dialog->btSalvar->click();
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_NE(desktop.messages[0].find("not written into an archive"), std::string::npos);
    EXPECT_EQ(dir.Read("chars/info.zip"), before);
}

}  // namespace
}  // namespace kdr

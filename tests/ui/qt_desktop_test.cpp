#include "app/ui/qt_desktop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "support/temp_folder.h"

namespace kdr {
namespace {

// The filters of the windows' pickers as the file dialog shows them: each pattern once, and
// the dialog finds the patterns in the last parentheses, split at blanks.
TEST(QtDesktop, NameFilters_ShowEachPatternOnce) {
    const struct {
        std::string filter;
        QStringList shown;
    } cases[] = {
        {"Personagem (*.def)|*.def", {"Personagem (*.def)"}},
        {"Cen\xE1rio (*.def)|*.def|", {QString::fromUtf8("Cenário (*.def)")}},
        {"*.def|*.def", {"*.def"}},
        {"mugen.exe|mugen.exe", {"mugen.exe"}},
        {"M\xFAsicas (*.mp3;*.mid;*.mod)|*.mp3;*.mid;*.mod|",
         {QString::fromUtf8("Músicas (*.mp3 *.mid *.mod)")}},
        {"Screenpack|*.def|All|*.*", {"Screenpack (*.def)", "All (*.*)"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtDesktop::NameFilters(c.filter), c.shown) << c.filter;
}

// Each picker opens with the name chosen last in it, and another picker's choice never shows in
// its name field.
TEST(QtDesktop, PickFile_OpensWithoutAnotherPickersFileName) {
    test::TempFolder dir;
    dir.Write("chars/kfm/kfm.def", "[Info]\n");
    dir.Write("stages/harbor.def", "[Info]\n");
    QtDesktop desktop;
    QString shownName;
    const auto pick = [&](const std::string& title, const std::string& folder,
                          const std::function<void(QFileDialog*)>& answer) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            shownName = name->text();
            answer(dialog);
        });
        return desktop.PickFile(title, "Def (*.def)|*.def", dir.Path() + folder);
    };
    const auto choose = [&](const std::string& file) {
        return [&, file](QFileDialog* dialog) {
            dialog->selectFile(QString::fromStdString(dir.Path() + file));
            QMetaObject::invokeMethod(dialog, "accept");
        };
    };
    const auto cancel = [](QFileDialog* dialog) { dialog->reject(); };

    EXPECT_TRUE(pick("Add Character", "chars/kfm/", choose("chars/kfm/kfm.def")).has_value());
    EXPECT_FALSE(pick("Add Stage", "stages/", cancel).has_value());
    EXPECT_EQ(shownName, "") << "no character's file name in the stage picker";
    EXPECT_FALSE(pick("Add Character", "chars/kfm/", cancel).has_value());
    EXPECT_EQ(shownName, "kfm.def") << "the picker's own last choice stays preset";
}

}  // namespace
}  // namespace kdr

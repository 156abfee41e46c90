#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "app/ui/main_window.h"
#include "app/workspace.h"
#include "roster/ui/chars_window.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

// `kodrane DIR`: the folder named on the command line is the engine folder, wherever the
// program starts and whatever kdr.ini says, and no dialog asks for mugen.exe.
TEST(EngineArgument, StartOutsideTheEngineFolder_ReadsTheNamedFolderWithoutDialog) {
    test::TempFolder start, engine;
    engine.CopySampleEngine();
    start.Write("kdr.ini", "[Mugen]\nPath=erro\n");
    std::string named = engine.Path();
    named.pop_back();  // as typed in a terminal, without the separator at the end

    Workspace ws;
    test::FakeDesktop desktop;
    std::vector<int> exits;
    auto window = std::make_unique<TfMain>(ws, desktop, start.Path());
    window->SetExitHandler([&](int code) { exits.push_back(code); });
    window->SetEngineFolder(named);
    window->show();
    QApplication::processEvents();
    window->repaint();

    EXPECT_TRUE(desktop.picks.empty()) << "the file dialog showed: " << desktop.picks[0].title;
    EXPECT_TRUE(desktop.errors.empty()) << desktop.errors.front();
    EXPECT_TRUE(exits.empty()) << "the program ended at its first painting";
    EXPECT_EQ(ws.state.MugenPath, engine.Path());
    EXPECT_EQ(ws.state.StartPath, start.Path());
    ASSERT_FALSE(ws.roster.chars.empty());
    EXPECT_EQ(ws.roster.chars[0].def, "kaito") << "the sample's roster was not read";
    EXPECT_FALSE(window->lbScreenPack->text().isEmpty()) << "the sample's system.def was not read";
    EXPECT_EQ(start.Read("kdr.ini"), test::Crlf("[Mugen]\nPath=erro\n"))
        << "the start writes nothing";

    // Saving remembers the folder, as kdr resave --engine DIR does.
    window->btSalvar->click();
    EXPECT_NE(start.Read("kdr.ini").find("ath=" + engine.Path() + "\r\n"), std::string::npos)
        << start.Read("kdr.ini");
}

}  // namespace
}  // namespace kdr

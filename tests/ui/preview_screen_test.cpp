#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ui/main_window.h"
#include "app/ui/preview_screens.h"
#include "app/workspace.h"
#include "bench/sprite_writer.h"
#include "motif/ui/msystem_window.h"
#include "motif/ui/preview_window.h"
#include "portrait/ui/portrait_view.h"
#include "roster/ui/chars_window.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

QImage AsImage(const RgbaImage& image) {
    return QImage(image.pixels.data(), image.width, image.height, image.width * 4,
                  QImage::Format_RGBA8888)
        .convertToFormat(QImage::Format_RGB32);
}

// The sample engine folder with its screenpack laid out for a 1280 x 720 screen: the grid of
// 2 x 5 cells of 100 units, 10 apart, from 700,300, clear of the faces' and names' boxes.
class PreviewScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.CopySampleEngine();
        std::string system = dir.Read("data/system.def");
        const auto replace = [&](const std::string& from, const std::string& to) {
            const std::size_t at = system.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            system.replace(at, from.size(), to);
        };
        replace("[Info]\r\n", "[Info]\r\nlocalcoord = 1280,720\r\n");
        replace("pos = 90,170", "pos = 700,300");
        replace("cell.size = 27,27", "cell.size = 100,100");
        replace("cell.spacing = 2", "cell.spacing = 10");
        dir.Write("data/system.def", system, false);
    }

    void Start() {
        window = std::make_unique<TfMain>(ws, desktop, dir.Path());
        window->show();
        QApplication::processEvents();
        preview = window->fPreview;
    }

    // The portraits asked for have been decoded and their arrival drawn.
    static void Arrive() {
        PortraitLoader::Shared().WaitForDone();
        QApplication::processEvents();
    }

    // The engine's picture of the select screen at the preview's size, drawn apart.
    QImage Engine() {
        const int z = preview->State().zoom;
        PreviewScreens screens(ws);
        return AsImage(screens.Draw(PreviewMode::Select, 320 * z, 240 * z).image);
    }
    // What the preview shows of its picture at its zoom.
    QImage Shown() const {
        const int z = preview->State().zoom;
        return preview->Shown().copy(0, 0, 320 * z, 240 * z);
    }

    test::TempFolder dir;
    test::FakeDesktop desktop;
    Workspace ws;
    std::unique_ptr<TfMain> window;
    TfPreview* preview = nullptr;
};

// One pixel of a drag at zoom 2 on a 1280-unit screen is two units: the picture's scale is
// 640 / 1280.
TEST_F(PreviewScreenTest, DragMovesTheGridByTheUnitsOfThePictureScale) {
    Start();
    window->fMSystem->btPreviewSelect->click();
    window->fMSystem->btZoomSelect->click();
    ASSERT_EQ(preview->State().zoom, 2);
    // The first cell, from unit 700 to 800, is pixels 350 to 400; the next starts at unit 810.
    EXPECT_EQ(preview->Picture().pixelColor(360, 160), QColor(128, 128, 128));
    EXPECT_EQ(preview->Picture().pixelColor(402, 160), QColor(Qt::black));
    EXPECT_EQ(preview->Picture().pixelColor(405, 160), QColor(Qt::white)) << "cell 1's frame";
    preview->ImageMouseMove(Qt::LeftButton, 360, 160);
    EXPECT_EQ(preview->State().dragged, "icon");
    preview->ImageMouseMove(Qt::LeftButton, 361, 160);
    EXPECT_EQ(ws.motif.previewPosX, "702");
    EXPECT_EQ(ws.motif.previewPosY, "300");
    preview->ImageMouseMove(Qt::LeftButton, 358, 157);
    EXPECT_EQ(ws.motif.previewPosX, "696");
    EXPECT_EQ(ws.motif.previewPosY, "294");
    preview->ImageMouseMove(Qt::NoButton, 358, 157);
    EXPECT_EQ(ws.motif.selectPos, "696,294") << "the drag is the key's edit";
    EXPECT_TRUE(desktop.errors.empty());
}

// The picture shown is the engine's; the boxes stand over it as outlines while Boxes is on.
TEST_F(PreviewScreenTest, ShowsTheEnginesPictureWithTheBoxesOverIt) {
    Start();
    window->fMSystem->btPreviewSelect->click();
    Arrive();
    ASSERT_NE(preview->Boxes1, nullptr);
    EXPECT_EQ(preview->Boxes1->text(), "Boxes");
    ASSERT_TRUE(preview->Boxes1->isChecked());
    // The first cell's outline, 25 pixels a side from 175,75 at zoom 1.
    EXPECT_EQ(preview->Shown().pixelColor(175, 85), QColor(Qt::white));
    EXPECT_NE(preview->Shown(), preview->Picture());

    preview->Boxes1->trigger();
    EXPECT_FALSE(preview->State().boxes);
    EXPECT_EQ(Shown(), Engine());
    // The mouse still takes the boxes, where the engine's picture shows.
    preview->ImageMouseMove(Qt::LeftButton, 185, 85);
    EXPECT_EQ(preview->State().dragged, "icon");
    preview->ImageMouseMove(Qt::NoButton, 185, 85);
    EXPECT_TRUE(desktop.errors.empty());
}

// A character without its big portrait: the face's place shows player 1's box, and the box
// tells why.
TEST_F(PreviewScreenTest, WhatCannotBeDrawnShowsItsBoxWithTheReason) {
    std::vector<sprite_writer::V2Sprite> only(1);
    only[0].group = 9000;
    only[0].picture = {2, 2, {1, 1, 1, 1}};
    dir.Write("chars/kaito/kaito.sff",
              sprite_writer::WriteSffV2(only, {sprite_writer::V2Palette{}}), false);
    Start();
    window->fMSystem->btPreviewSelect->click();
    Arrive();
    // p1.face.offset 18,13 is pixel 4,3 on the 320-pixel picture of 1280 units.
    const int x = 4 + 10, y = 3 + 10;
    EXPECT_EQ(preview->Shown().pixelColor(x, y), QColor(0, 0, 255));
    const QString tip = preview->Image->TipAt(x, y);
    EXPECT_TRUE(tip.startsWith("p1.face: ")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("9000,1")) << tip.toStdString();
    EXPECT_TRUE(desktop.errors.empty());
}

// A screenpack whose system.def cannot be read: today's boxes, with the reason, and the window
// goes on.
TEST_F(PreviewScreenTest, AnUnreadableMotifShowsTheBoxesAlone) {
    Start();
    window->fMSystem->ckShowRetratos->click();  // the boxes alone, no portraits over them
    std::filesystem::remove(dir.Path("data/system.def"));
    window->fMSystem->btPreviewSelect->click();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->Shown(), preview->Picture());
    EXPECT_FALSE(preview->Image->TipAt(5, 5).isEmpty());
    EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(PreviewScreenTest, CharactersPageCountsTheGridsCellsTheRosterUses) {
    Start();
    QLabel* label = window->fChars->findChild<QLabel*>("lbCells");
    ASSERT_NE(label, nullptr);
    // Nine entries (the spaces and the random cell among them) in 2 x 5 cells.
    EXPECT_EQ(label->text(), "9 of 10 cells used");
    window->fChars->btAddSpace->click();
    EXPECT_EQ(label->text(), "10 of 10 cells used");
    window->fChars->btAddSpace->click();
    EXPECT_EQ(label->text(), "10 of 10 cells used") << "rows past the grid take no cell";
    ws.motif.selectRows = "3";
    window->fChars->ShowCells();
    EXPECT_EQ(label->text(), "11 of 15 cells used");
}

}  // namespace
}  // namespace kdr

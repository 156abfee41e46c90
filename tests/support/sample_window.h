#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "app/ui/main_window.h"
#include "app/workspace.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"

namespace kdr::test {

// The whole program started on a fresh copy of the sample engine, as a user starts it in that
// folder, and shown. A test of keys and focus makes it the active window with Activate().
class SampleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.CopySampleEngine();
        window = std::make_unique<TfMain>(ws, desktop, dir.Path());
        window->SetExitHandler([](int) {});
        window->show();
        QApplication::processEvents();
    }

    void Activate() {
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    TempFolder dir;
    FakeDesktop desktop;
    Workspace ws;
    std::unique_ptr<TfMain> window;
};

}  // namespace kdr::test

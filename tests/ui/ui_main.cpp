#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    // Window tests never need a display; CTest sets this too, test discovery does not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("Kodrane");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include <QApplication>

#include "app/main_window.h"
#include "app/ui/qt_desktop.h"
#include "app/workspace.h"
#include "platform/fs.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kodrane 3.f");
    QApplication::setApplicationDisplayName("Kodrane 3.f");

    kdr::Workspace workspace;
    kdr::QtDesktop desktop;
    kdr::TfMain main(workspace, desktop, kdr::fs::CurrentFolder());
    main.show();
    return QApplication::exec();
}

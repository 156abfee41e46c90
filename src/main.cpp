#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/settings.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_desktop.h"
#include "app/workspace.h"
#include "archive/archive_stream.h"
#include "platform/fs.h"

namespace {

// Ends the process at once after the first paint of the window it watches has gone out.
class QuitWhenDrawn : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_drawn) {
            m_drawn = true;
            QTimer::singleShot(0, [] {
                std::cout.flush();
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_drawn = false;
};

constexpr const char* kUsage =
    "Usage: kodrane [DIR]\n"
    "\n"
    "Starts Kodrane. Its settings are the current folder's kdr.ini when there is one or the\n"
    "folder holds mugen.exe, else kdr.ini in the user's configuration folder\n"
    "($XDG_CONFIG_HOME/kodrane, or ~/.config/kodrane). DIR is the engine folder (the folder of\n"
    "mugen.exe) for this run; without it the engine folder is kdr.ini's [Mugen] Path, else the\n"
    "current folder when it holds mugen.exe, else the one chosen in a file dialog.\n"
    "\n"
    "  --version   print the version\n"
    "  --help      show this text\n";

}  // namespace

int main(int argc, char* argv[]) {
    kdr::archive::PrepareProcess();
    // Answered before Qt starts, so they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "kodrane " KDR_VERSION "\n";
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        }
    }

    // QApplication takes its own options (-platform, -style ...) out of argv.
    QApplication app(argc, argv);
    // The application name is the settings folder's name in the user's configuration folder,
    // so that Qt's standard paths and the core's kdr.ini agree.
    QApplication::setApplicationName(kdr::kSettingsAppName);
    QApplication::setApplicationDisplayName("Kodrane");
    QApplication::setApplicationVersion(KDR_VERSION);
    // The installed menu entry and icon (the icon theme has it once the package is installed).
    QApplication::setDesktopFileName("org.kodrane.Kodrane");
    QApplication::setWindowIcon(QIcon::fromTheme("org.kodrane.Kodrane"));

    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::cerr << "kodrane: unexpected argument '" << argv[argc - 1] << "'\n\n" << kUsage;
        return 64;
    }
    if (argc == 2 && !kdr::fs::FolderExists(argv[1])) {
        std::cerr << "kodrane: '" << argv[1] << "' is not a folder\n";
        return 64;
    }

    kdr::Workspace workspace;
    kdr::QtDesktop desktop;
    kdr::TfMain main(workspace, desktop, kdr::fs::CurrentFolder());
    if (argc == 2)
        main.SetEngineFolder(argv[1]);
    main.show();
    // For the measure of the start-up from outside (the benchmarks): the process ends as soon
    // as its window has been drawn once, without the saving of a normal close.
    if (!qEnvironmentVariableIsEmpty("KODRANE_QUIT_WHEN_DRAWN")) {
        QuitWhenDrawn quit;
        main.installEventFilter(&quit);
        return QApplication::exec();
    }
    return QApplication::exec();
}

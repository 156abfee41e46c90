// Grabs each editor window of the desktop program, and the preview, offscreen on a fresh copy
// of the sample engine folder, into PNG files, so that the pictures of the README follow the
// code (scripts/screenshots). The copy is "kodrane-sample" in the temporary folder (TMPDIR),
// always the same name, since the options window shows the engine folder's path.
//
//   kdr_screenshots OUT_DIR [--settings FILE] [--suffix TEXT]
//
// FILE is put in the start folder as its kdr.ini before the program starts (a [Translate]
// section there gives the pictures of another language); TEXT is added to each file's name.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/ui/main_window.h"
#include "app/workspace.h"
#include "motif/ui/msystem_window.h"
#include "motif/ui/preview_window.h"
#include "platform/silent_desktop.h"
#include "portrait/ui/portrait_view.h"

namespace {

int Usage() {
    std::cerr << "usage: kdr_screenshots OUT_DIR [--settings FILE] [--suffix TEXT]\n";
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("Kodrane");

    const QStringList args = QApplication::arguments();
    if (args.size() < 2)
        return Usage();
    const QString out = args[1];
    QString settings, suffix;
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == "--settings" && i + 1 < args.size()) {
            settings = args[++i];
        } else if (args[i] == "--suffix" && i + 1 < args.size()) {
            suffix = args[++i];
        } else {
            return Usage();
        }
    }
    if (!QDir().mkpath(out)) {
        std::cerr << "kdr_screenshots: cannot make " << out.toStdString() << "\n";
        return 1;
    }

    namespace stdfs = std::filesystem;
    const stdfs::path folder = stdfs::path(QDir::tempPath().toStdString()) / "kodrane-sample";
    std::error_code ec;
    stdfs::remove_all(folder, ec);
    stdfs::create_directories(folder);
    stdfs::copy(KDR_SAMPLE_ENGINE, folder, stdfs::copy_options::recursive);
    if (!settings.isEmpty() && !stdfs::copy_file(settings.toStdString(), folder / "kdr.ini", ec)) {
        std::cerr << "kdr_screenshots: cannot read " << settings.toStdString() << "\n";
        return 1;
    }

    kdr::Workspace ws;
    kdr::SilentDesktop desktop;
    kdr::TfMain window(ws, desktop, folder.string() + "/");
    window.SetExitHandler([](int) {});
    window.show();
    QApplication::processEvents();

    int failures = 0;
    auto save = [&](QWidget* widget, const char* name) {
        QApplication::processEvents();
        const QPixmap picture = widget->grab();
        const QString file = out + "/" + name + suffix + ".png";
        if (picture.isNull() || !picture.save(file, "PNG")) {
            std::cerr << "kdr_screenshots: could not write " << file.toStdString() << "\n";
            ++failures;
        } else {
            std::cout << file.toStdString() << "\n";
        }
    };

    const struct {
        QAbstractButton* button;
        const char* name;
    } editors[] = {
        {window.btAbreChars, "characters"}, {window.btAbreStages, "stages"},
        {window.btAbreMugen, "mugen-cfg"},  {window.btAbreSystem, "system-def"},
        {window.btAbreFight, "fight-def"},  {window.btAbreScreenpacks, "screenpacks"},
        {window.btAbreOpcoes, "options"},
    };
    for (const auto& e : editors) {
        e.button->click();
        save(&window, e.name);
    }

    // The preview's portraits are decoded off the interface thread: the picture is taken once
    // they have arrived and been drawn.
    const auto arrived = [] {
        kdr::PortraitLoader::Shared().WaitForDone();
        QApplication::processEvents();
    };
    window.btAbreSystem->click();
    window.fMSystem->btPreviewSelect->click();
    arrived();
    save(window.fPreview, "preview-select");
    window.fMSystem->btPreviewVersus->click();
    arrived();
    save(window.fPreview, "preview-versus");
    window.fPreview->hide();
    stdfs::remove_all(folder, ec);
    return failures == 0 ? 0 : 1;
}

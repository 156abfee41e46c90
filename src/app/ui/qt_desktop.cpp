/*
 * Connects the program's desktop requests to Qt: picking files, message boxes and questions,
 * starting programs, opening links. The boxes block until answered and turn the clicked button
 * into a plain result for the caller. A file pick builds a new dialog from the caller's filter
 * string and remembers the accepted name under the picker's title. Qt's own texts come from a
 * translator shared by the whole process, which needs the application object to exist.
 */
#include "app/ui/qt_desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTranslator>
#include <QUrl>

#include "platform/fs.h"
#include "translation/translation.h"
#include "ui/qt_text.h"

namespace kdr {

bool UseQtTranslation(Language language) {
    // The translator now installed, or null while Qt shows its built-in English. Installing does
    // not pass ownership to Qt, so the pointer is kept to remove and delete it at the next change
    // of language.
    static QTranslator* translator = nullptr;
    if (translator != nullptr) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    if (language == Language::Original || language == Language::English)
        return false;
    auto* loaded = new QTranslator();
    if (!loaded->load(QString("qtbase_") + LanguageCode(language),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
    return true;
}

QtDesktop::QtDesktop() = default;

QtDesktop::~QtDesktop() {
    // The dialog is created without a parent, so Qt never deletes it; null when no file was ever
    // picked.
    delete m_openDialog;
}

// Asked anew for each box, so that it opens over the window in front, which may itself be a
// dialog. Null when no window of the program is active; the box then has no parent.
QWidget* QtDesktop::DialogParent() const {
    return QApplication::activeWindow();
}

QStringList QtDesktop::NameFilters(const std::string& filter) {
    const QStringList parts = ToQt(filter).split('|');
    QStringList filters;
    // Takes the parts in pairs; a last description without a pattern is dropped, and an empty
    // filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& raw = parts[i + 1];
        // The dialog takes the patterns from the last parentheses, split at blanks.
        QString patterns = raw;
        patterns.replace(';', ' ');
        const QString shown = "(" + raw + ")";
        if (description.contains(shown)) {
            // "Personagem (*.def)" names its pattern already: once is enough.
            QString filter = description;
            // "Images (*.bmp;*.png)|*.bmp;*.png" becomes "Images (*.bmp *.png)".
            filter.replace(shown, "(" + patterns + ")");
            filters << filter;
        } else if (description == raw) {
            filters << patterns;  // "*.def|*.def": the pattern is its own description
        } else {
            filters << description + " (" + patterns + ")";
        }
    }
    return filters;
}

std::optional<std::string> QtDesktop::PickFile(const std::string& title, const std::string& filter,
                                               const std::string& startFolder) {
    // A fresh dialog for each pick: the name field keeps no other picker's file name.
    delete m_openDialog;
    m_openDialog = new QFileDialog();
    m_openDialog->setObjectName("OpenDialog");
    m_openDialog->setFileMode(QFileDialog::ExistingFile);
    m_openDialog->setAcceptMode(QFileDialog::AcceptOpen);
    m_openDialog->setOption(QFileDialog::DontUseNativeDialog, true);
    m_openDialog->setWindowTitle(ToQt(title));
    m_openDialog->setNameFilters(NameFilters(filter));
    m_openDialog->setDirectory(PathToQt(fs::NativePath(startFolder).string()));
    // Only a bare file name is remembered, so this must follow setDirectory: the name is looked up
    // in the start folder, not where it was chosen.
    if (const auto last = m_lastChosen.find(title); last != m_lastChosen.end())
        m_openDialog->selectFile(last->second);
    if (m_openDialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = m_openDialog->selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    m_lastChosen[title] = QFileInfo(chosen.first()).fileName();
    return PathFromQt(QDir::toNativeSeparators(chosen.first()));
}

void QtDesktop::ShowMessage(const std::string& text) {
    QMessageBox::information(DialogParent(), QApplication::applicationDisplayName(), ToQt(text));
}

void QtDesktop::ShowError(const std::string& text) {
    QMessageBox::critical(DialogParent(), QApplication::applicationDisplayName(), ToQt(text));
}

bool QtDesktop::StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingFolder) {
    QStringList args;
    for (const std::string& argument : arguments)
        args << PathToQt(argument);
    // The program runs on its own and is not waited for; the result only tells whether it started.
    return QProcess::startDetached(PathToQt(program), args, PathToQt(workingFolder));
}

bool QtDesktop::OpenUrl(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(ToQt(url)));
}

SaveChoice QtDesktop::AskSave(const std::string& text) {
    const auto answer = QMessageBox::warning(
        DialogParent(), QApplication::applicationDisplayName(), ToQt(text),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return SaveChoice::Save;
    if (answer == QMessageBox::Discard)
        return SaveChoice::Discard;
    // Escape or closing the box counts as Cancel too, so nothing is lost without an explicit
    // Discard.
    return SaveChoice::Cancel;
}

// Cancel is the default button, so Enter alone does not confirm.
bool QtDesktop::Confirm(const std::string& text) {
    return QMessageBox::question(DialogParent(), QApplication::applicationDisplayName(),
                                 ToQt(text), QMessageBox::Yes | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Yes;
}

}  // namespace kdr

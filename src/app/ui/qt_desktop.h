#pragma once

#include <map>

#include <QPointer>
#include <QString>

#include "platform/desktop.h"

class QFileDialog;
class QWidget;

namespace kdr {

enum class Language;

// Puts Qt's own texts (the standard buttons of the message boxes, the file dialog) into the
// language, from Qt's translations (qtbase_<code>.qm in Qt's translations folder); the original
// captions and English keep Qt's English. Without the file Qt's texts stay English.
// Returns whether a translation is in use.
bool UseQtTranslation(Language language);

// The desktop services of the program: QFileDialog, QMessageBox, QProcess, QDesktopServices.
class QtDesktop : public Desktop {
public:
    QtDesktop();
    ~QtDesktop() override;

    std::optional<std::string> PickFile(const std::string& title, const std::string& filter,
                                        const std::string& startFolder) override;
    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& text) override;
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) override;
    bool OpenUrl(const std::string& url) override;
    SaveChoice AskSave(const std::string& text) override;
    bool Confirm(const std::string& text) override;

    // "desc|pattern|desc|pattern" as QFileDialog name filters ("desc (pattern)").
    static QStringList NameFilters(const std::string& filter);

private:
    QWidget* DialogParent() const;

    QFileDialog* m_openDialog = nullptr;  // the one shared file-open dialog
    // The file chosen last in each picker, by the picker's title: a picker opens with its own
    // last choice, never with another picker's file.
    std::map<std::string, QString> m_lastChosen;
};

}  // namespace kdr

#pragma once

#include <map>

#include <QPointer>
#include <QString>

#include "platform/desktop.h"

class QFileDialog;
class QWidget;

namespace kdr {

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

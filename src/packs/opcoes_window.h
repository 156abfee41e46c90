#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace kdr {

class Desktop;
struct Workspace;

// The options window: the tool's own options, the engine folder and the backups.
class TfOpcoes : public QWidget {
    Q_OBJECT

public:
    TfOpcoes(Workspace& ws, Desktop& desktop, QWidget* parent = nullptr);

    // Fills the controls from the options, the engine folder and the backup paths.
    void ShowModel();
    // Asked before the engine folder changes or a backup is restored, which read the files
    // again: false leaves everything as it is.
    void SetUnsavedCheck(std::function<bool()> check) { m_unsavedCheck = std::move(check); }

    QLabel* imBanner = nullptr;
    QLabel* lbCompativel = nullptr;
    QCheckBox* ckAutoClose = nullptr;
    QCheckBox* ckAutoSave = nullptr;
    QCheckBox* ckExtraInfo = nullptr;
    QLabel* lbIdioma = nullptr;
    QComboBox* cbIdioma = nullptr;  // original, English, Spanish
    QLabel* lbMugenPath = nullptr;
    QPushButton* btMugenPath = nullptr;
    QGroupBox* gbBackups = nullptr;
    QCheckBox* ckBackup = nullptr;
    QPushButton* btBackupMugen = nullptr;
    QPushButton* btBackupSelect = nullptr;
    QPushButton* btBackupSystem = nullptr;
    QPushButton* btBackupFight = nullptr;
    QLabel* lbMugenBakDir = nullptr;
    QLabel* lbSelectBakDir = nullptr;
    QLabel* lbSystemBakDir = nullptr;
    QLabel* lbFightBakDir = nullptr;
    QToolButton* imLinks = nullptr;
    QLabel* lbLink1 = nullptr;
    QLabel* lbLink2 = nullptr;

signals:
    // The engine's files were read again: every window shows new content.
    void reloaded();
    // The user chose another language for the windows.
    void languageChanged();

public slots:
    void btMugenPathClick();
    void btBackupMugenClick();
    void btBackupSelectClick();
    void btBackupSystemClick();
    void btBackupFightClick();
    void lbLink1Click();
    void lbLink2Click();
    void cbIdiomaChange(int index);

private:
    void OpenLink(const std::string& url);
    void Restore(int kind);

    Workspace& m_ws;
    Desktop& m_desktop;
    std::function<bool()> m_unsavedCheck;
};

}  // namespace kdr

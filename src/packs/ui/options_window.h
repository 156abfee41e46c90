#pragma once

#include <QWidget>
#include <functional>

#include "packs/restore.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace kdr {

struct AppState;
class Desktop;
struct Options;

// The options window: the tool's own options, the engine folder and the backups.
class TfOpcoes : public QWidget {
    Q_OBJECT

public:
    // What the options window shows and changes.
    struct Models {
        Options& options;
        const AppState& state;
        const Backups& backups;
    };
    // The sequences of the whole tool that its buttons start; each one must be set.
    struct Sequences {
        // The file dialog of the engine folder, the new MugenPath and its line in kdr.ini;
        // false when the user cancelled.
        std::function<bool()> chooseEngineFolder;
        // Every engine file read again into the models.
        std::function<void()> reloadAll;
        // A restored file read again, with the files that depend on it.
        std::function<void(BackupKind)> readRestored;
    };

    TfOpcoes(const Models& models, Sequences sequences, Desktop& desktop,
             QWidget* parent = nullptr);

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

    Models m_ws;
    Sequences m_sequences;
    Desktop& m_desktop;
    std::function<bool()> m_unsavedCheck;
};

}  // namespace kdr

#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kdr {

class Desktop;
struct Workspace;

// The options window: the tool's own options, the engine folder and the backups.
class TfOpcoes : public QWidget {
    Q_OBJECT

public:
    TfOpcoes(Workspace& ws, Desktop& desktop, QWidget* parent = nullptr);

    // Fills the controls from the options and the engine folder.
    void ShowModel();

    QLabel* lbCompativel = nullptr;
    QCheckBox* ckAutoClose = nullptr;
    QCheckBox* ckAutoSave = nullptr;
    QCheckBox* ckExtraInfo = nullptr;
    QLabel* lbMugenPath = nullptr;
    QPushButton* btMugenPath = nullptr;
    QGroupBox* gbBackups = nullptr;
    QCheckBox* ckBackup = nullptr;

private:
    Workspace& m_ws;
    Desktop& m_desktop;
};

}  // namespace kdr

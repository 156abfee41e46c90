/*
 * Builds a black options panel whose check boxes write straight into the workspace's options, and
 * refills it from them on request. The constructor only creates and lays out the controls, so
 * ShowModel has to run before they show the stored values. After that a click changes its option
 * at once, while ShowModel carries values the other way with the boxes' signals held back.
 */
#include "packs/opcoes_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/ui/qt_text.h"
#include "app/workspace.h"

namespace kdr {

namespace {

// The handler keeps a reference to `field`, so the options must outlive the box. toggled fires for
// setChecked as well as for clicks, which is why ShowModel blocks it.
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, bool& field) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    QObject::connect(box, &QCheckBox::toggled, parent, [&field](bool on) { field = on; });
    return box;
}

}  // namespace

TfOpcoes::TfOpcoes(Workspace& ws, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfOpcoes");
    setWindowTitle("Opizoni");
    // A child widget does not paint its palette's background unless auto fill is on; without this
    // the black set below would be lost inside a parent.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);

    lbCompativel = new QLabel(QString::fromUtf8("compatível com mugen 2001.04.14"), this);
    lbCompativel->setObjectName("lbCompativel");
    lbCompativel->setAlignment(Qt::AlignCenter);

    ckAutoClose =
        MakeCheckBox(this, "ckAutoClose", "Fechar ao entrar no jogo", m_ws.options.AutoClose);
    ckAutoSave = MakeCheckBox(this, "ckAutoSave", QString::fromUtf8("Salvar posição do KDR"),
                              m_ws.options.AutoSave);
    ckExtraInfo = MakeCheckBox(this, "ckExtraInfo", "Usar \"Extra Info\" nos Personagens",
                               m_ws.options.ExtraInfo);

    lbMugenPath = new QLabel("Mugen", this);
    lbMugenPath->setObjectName("lbMugenPath");
    btMugenPath = new QPushButton(this);
    btMugenPath->setObjectName("btMugenPath");

    gbBackups = new QGroupBox("Backups", this);
    gbBackups->setObjectName("gbBackups");
    ckBackup = MakeCheckBox(gbBackups, "ckBackup", "Backup", m_ws.options.Backup);
    auto* backupLayout = new QVBoxLayout(gbBackups);
    backupLayout->addWidget(ckBackup);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbCompativel);
    layout->addSpacing(12);
    layout->addWidget(ckAutoClose);
    layout->addWidget(ckAutoSave);
    layout->addWidget(ckExtraInfo);
    layout->addSpacing(12);
    layout->addWidget(lbMugenPath);
    layout->addWidget(btMugenPath, 0, Qt::AlignLeft);
    layout->addSpacing(12);
    layout->addWidget(gbBackups);
    // The stretch takes the spare height, so the controls stay together at the top.
    layout->addStretch(1);
}

void TfOpcoes::ShowModel() {
    // The blockers last until the function returns, so filling a box does not run its handler.
    const QSignalBlocker b1(ckAutoClose), b2(ckAutoSave), b3(ckExtraInfo), b4(ckBackup);
    ckAutoClose->setChecked(m_ws.options.AutoClose);
    ckAutoSave->setChecked(m_ws.options.AutoSave);
    ckExtraInfo->setChecked(m_ws.options.ExtraInfo);
    ckBackup->setChecked(m_ws.options.Backup);
    // Lower case is for display only; the path in the state keeps its letters.
    btMugenPath->setText(ToQt(m_ws.state.MugenPath).toLower());
}

}  // namespace kdr

/*
 * Shows the tool's options, engine folder, backup paths and links, and carries out what the user
 * does with them. The constructor builds the controls and connects them; ShowModel fills them from
 * the models with signals blocked. Check boxes and the language list write back to the options
 * directly. Changing the folder and restoring a backup first ask the unsaved check, then do their
 * work through the sequences and the restore functions, and finally emit `reloaded` so that other
 * windows can refresh. Actions that can fail run inside Guard.
 */
#include "packs/ui/options_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/app_state.h"
#include "packs/options.h"
#include "platform/desktop.h"
#include "platform/shown_path.h"
#include "translation/translation.h"
#include "ui/qt_text.h"

namespace kdr {

namespace {

// `field` is captured by reference and written on each toggle, so the options object has to live
// as long as the box.
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, bool& field) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    QObject::connect(box, &QCheckBox::toggled, parent, [&field](bool on) { field = on; });
    return box;
}

// Drawn in code, so no image file is needed. The dark red band is 40 pixels high with 8 black
// pixels above and below, filling the height of 56, and it fades to black towards the right edge.
QPixmap Banner() {
    QPixmap pixmap(360, 56);
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fade(0, 0, 360, 0);
    fade.setColorAt(0, QColor(0x80, 0x00, 0x00));
    fade.setColorAt(1, Qt::black);
    p.fillRect(QRect(0, 8, 360, 40), fade);
    QFont font("Arial", 24, QFont::Black);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(12, 0, 348, 56), Qt::AlignVCenter | Qt::AlignLeft, "KODRANE");
    return pixmap;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// The address is escaped because it becomes label markup: "a&b" must be written as "a&amp;b". The
// href is only a placeholder that makes the label emit linkActivated; the slots take the real
// address from the options.
QString LinkText(const std::string& url) {
    const QString shown = ToQt(url).toHtmlEscaped();
    return "<a href=\"#\" style=\"color: white;\">" + shown + "</a>";
}

}  // namespace

TfOpcoes::TfOpcoes(const Models& models, Sequences sequences, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ws(models), m_sequences(std::move(sequences)), m_desktop(desktop) {
    setObjectName("TfOpcoes");
    setWindowTitle("Opizoni");
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);

    imBanner = MakeLabel(this, "imBanner");
    imBanner->setPixmap(Banner());
    imBanner->setAlignment(Qt::AlignCenter);
    lbCompativel =
        MakeLabel(this, "lbCompativel", QString::fromUtf8("compatível com mugen 2001.04.14"));
    lbCompativel->setAlignment(Qt::AlignCenter);

    ckAutoClose =
        MakeCheckBox(this, "ckAutoClose", "Fechar ao entrar no jogo", m_ws.options.AutoClose);
    ckAutoSave = MakeCheckBox(this, "ckAutoSave", QString::fromUtf8("Salvar posição do KDR"),
                              m_ws.options.AutoSave);
    ckExtraInfo = MakeCheckBox(this, "ckExtraInfo", "Usar \"Extra Info\" nos Personagens",
                               m_ws.options.ExtraInfo);

    // The names of the languages stand in their own language, so that anyone finds theirs.
    lbIdioma = MakeLabel(this, "lbIdioma", "Language / Idioma");
    cbIdioma = new QComboBox(this);
    cbIdioma->setObjectName("cbIdioma");
    // In the order of the languages, so that an item's index is its language.
    cbIdioma->addItems({QString::fromUtf8("Original (português / italiano)"), "English",
                        QString::fromUtf8("Español"), QString::fromUtf8("Português (Brasil)"),
                        "Italiano"});
    // Connected only after the items are in. Adding the first item to an empty combo box moves its
    // index from -1 to 0, which would run cbIdiomaChange and overwrite the stored language with
    // the first one.
    connect(cbIdioma, &QComboBox::currentIndexChanged, this, &TfOpcoes::cbIdiomaChange);

    lbMugenPath = MakeLabel(this, "lbMugenPath", "Mugen");
    // The caption stays blank until ShowModel puts the engine folder there.
    btMugenPath = MakeButton(this, "btMugenPath", {});
    connect(btMugenPath, &QPushButton::clicked, this, &TfOpcoes::btMugenPathClick);

    gbBackups = new QGroupBox("Backups", this);
    gbBackups->setObjectName("gbBackups");
    ckBackup = MakeCheckBox(gbBackups, "ckBackup", "Backup", m_ws.options.Backup);
    auto* backups = new QGridLayout(gbBackups);
    backups->addWidget(ckBackup, 0, 0, 1, 2);
    // Each row holds the addresses of two member pointers, so the loop below can create the
    // controls and store them in the members. It has to run before the connects that follow, which
    // use those buttons.
    struct Row {
        QPushButton** button;
        const char* buttonName;
        const char* caption;
        QLabel** label;
        const char* labelName;
    };
    const Row rows[] = {
        {&btBackupMugen, "btBackupMugen", "Restora Mugen.cfg", &lbMugenBakDir, "lbMugenBakDir"},
        {&btBackupSelect, "btBackupSelect", "Restora Select.def", &lbSelectBakDir,
         "lbSelectBakDir"},
        {&btBackupSystem, "btBackupSystem", "Restora System.def", &lbSystemBakDir,
         "lbSystemBakDir"},
        {&btBackupFight, "btBackupFight", "Restora Fight.def", &lbFightBakDir, "lbFightBakDir"},
    };
    // Grid row 0 belongs to ckBackup, which spans both columns, so the four restore rows take 1 to
    // 4.
    int line = 1;
    for (const Row& row : rows) {
        *row.button = MakeButton(gbBackups, row.buttonName, row.caption);
        *row.label = MakeLabel(gbBackups, row.labelName);
        backups->addWidget(*row.button, line, 0);
        backups->addWidget(*row.label, line, 1);
        ++line;
    }
    // The path column takes the spare width, leaving the buttons at their own size.
    backups->setColumnStretch(1, 1);
    connect(btBackupMugen, &QPushButton::clicked, this, &TfOpcoes::btBackupMugenClick);
    connect(btBackupSelect, &QPushButton::clicked, this, &TfOpcoes::btBackupSelectClick);
    connect(btBackupSystem, &QPushButton::clicked, this, &TfOpcoes::btBackupSystemClick);
    connect(btBackupFight, &QPushButton::clicked, this, &TfOpcoes::btBackupFightClick);

    imLinks = new QToolButton(this);
    imLinks->setObjectName("imLinks");
    imLinks->setAutoRaise(true);
    // The banner shrinks to a third: 360 by 56 becomes 120 wide and under 19 high, so the width is
    // what limits it.
    imLinks->setIcon(
        QIcon(Banner().scaled(120, 19, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    imLinks->setIconSize(QSize(120, 19));
    imLinks->setCursor(Qt::PointingHandCursor);
    // The image is a second way to open the first link, so it shares that slot.
    connect(imLinks, &QToolButton::clicked, this, &TfOpcoes::lbLink1Click);
    lbLink1 = MakeLabel(this, "lbLink1");
    lbLink2 = MakeLabel(this, "lbLink2");
    connect(lbLink1, &QLabel::linkActivated, this, &TfOpcoes::lbLink1Click);
    connect(lbLink2, &QLabel::linkActivated, this, &TfOpcoes::lbLink2Click);

    auto* left = new QVBoxLayout();
    left->addWidget(imBanner);
    left->addWidget(lbCompativel);
    left->addSpacing(10);
    left->addWidget(ckAutoClose);
    left->addWidget(ckAutoSave);
    left->addWidget(ckExtraInfo);
    left->addSpacing(10);
    auto* language = new QHBoxLayout();
    language->addWidget(lbIdioma);
    language->addWidget(cbIdioma);
    language->addStretch(1);
    left->addLayout(language);
    left->addSpacing(10);
    left->addWidget(lbMugenPath);
    left->addWidget(btMugenPath, 0, Qt::AlignLeft);
    left->addSpacing(10);
    left->addWidget(gbBackups);
    left->addStretch(1);

    auto* right = new QVBoxLayout();
    // A leading stretch pushes the links to the bottom, while the left column ends with its
    // stretch and so stays at the top.
    right->addStretch(1);
    right->addWidget(imLinks, 0, Qt::AlignRight);
    right->addWidget(lbLink1, 0, Qt::AlignRight);
    right->addWidget(lbLink2, 0, Qt::AlignRight);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
}

void TfOpcoes::ShowModel() {
    // Held until the function returns, so that refilling the controls is not taken for user input:
    // neither the check box handlers nor cbIdiomaChange run.
    const QSignalBlocker b1(ckAutoClose), b2(ckAutoSave), b3(ckExtraInfo), b4(ckBackup),
        b5(cbIdioma);
    cbIdioma->setCurrentIndex(static_cast<int>(LanguageOfCode(m_ws.options.Language)));
    ckAutoClose->setChecked(m_ws.options.AutoClose);
    ckAutoSave->setChecked(m_ws.options.AutoSave);
    ckExtraInfo->setChecked(m_ws.options.ExtraInfo);
    ckBackup->setChecked(m_ws.options.Backup);
    btMugenPath->setText(ShownPathText(m_ws.state.MugenPath));
    // The labels show the backup paths (in lower case on Windows); the restores use them as
    // worked out.
    lbMugenBakDir->setText(ShownPathText(m_ws.backups.mugen));
    lbSelectBakDir->setText(ShownPathText(m_ws.backups.select));
    lbSystemBakDir->setText(ShownPathText(m_ws.backups.system));
    lbFightBakDir->setText(ShownPathText(m_ws.backups.fight));
    lbLink1->setText(LinkText(m_ws.options.Link1));
    lbLink2->setText(LinkText(m_ws.options.Link2));
    lbLink1->setVisible(!m_ws.options.Link1.empty());
    lbLink2->setVisible(!m_ws.options.Link2.empty());
    // The image opens Link1, so it is hidden together with that label.
    imLinks->setVisible(!m_ws.options.Link1.empty());
}

void TfOpcoes::btMugenPathClick() {
    Guard(m_desktop, [&] {
        // With no check set the change goes ahead. It is asked before the folder dialog because by
        // the time that returns true the state already has the new folder.
        if (m_unsavedCheck && !m_unsavedCheck())
            return;
        if (!m_sequences.chooseEngineFolder())
            return;
        // Set before the reading, so the button names the new folder even if reloadAll throws.
        btMugenPath->setText(ShownPathText(m_ws.state.MugenPath));
        // Without an engine folder there is nothing to read: readers would take paths
        // relative to the current folder.
        if (EngineFolderKnown(m_ws.state))
            m_sequences.reloadAll();
        // Sent whether or not anything was read, since the folder has changed either way.
        emit reloaded();
    });
}

// `kind` is a BackupKind passed as an int; the four click slots below supply the valid values.
void TfOpcoes::Restore(int kind) {
    const auto which = static_cast<BackupKind>(kind);
    Guard(m_desktop, [&] {
        if (m_unsavedCheck && !m_unsavedCheck())
            return;
        // A restore replaces an engine file: asked first, Cancel the default answer.
        if (!HasBackupFile(m_ws.backups, which) ||
            !m_desktop.Confirm(RestoreQuestion(m_ws.state, which)))
            return;
        // The backup is looked for again here, as it may have gone while the question was open. A
        // copy that fails throws instead, which skips the success message.
        if (!RestoreBackupFile(m_ws.state, m_ws.backups, which))
            return;
        // Shown before the files are read again: the copy is already complete, and a reading that
        // fails later does not undo it.
        m_desktop.ShowMessage("Backup Restaurado");
        // The refresh is also handed over for the error case, because an exception leaving this
        // call would skip the emit below.
        RefreshOnError([&] { m_sequences.readRestored(which); }, [&] { emit reloaded(); });
        emit reloaded();
    });
}

void TfOpcoes::btBackupMugenClick() {
    Restore(static_cast<int>(BackupKind::Mugen));
}

void TfOpcoes::btBackupSelectClick() {
    Restore(static_cast<int>(BackupKind::Select));
}

void TfOpcoes::btBackupSystemClick() {
    Restore(static_cast<int>(BackupKind::System));
}

void TfOpcoes::btBackupFightClick() {
    Restore(static_cast<int>(BackupKind::Fight));
}

// An address that IsWebAddress rejects, an empty one included if it does so, is dropped without a
// message.
void TfOpcoes::OpenLink(const std::string& url) {
    Guard(m_desktop, [&] {
        if (IsWebAddress(url))
            m_desktop.OpenUrl(url);
    });
}

void TfOpcoes::lbLink1Click() {
    OpenLink(m_ws.options.Link1);
}

void TfOpcoes::lbLink2Click() {
    OpenLink(m_ws.options.Link2);
}

// The index is the language's number. A combo box with no current item reports -1, which names no
// language, and choosing the language already in use ends here without a signal.
void TfOpcoes::cbIdiomaChange(int index) {
    const Language chosen = static_cast<Language>(index);
    if (index < 0 || LanguageOfCode(m_ws.options.Language) == chosen)
        return;
    // Stored before the signal, so that slots running during the emit read the new language.
    m_ws.options.Language = LanguageCode(chosen);
    emit languageChanged();
}

}  // namespace kdr

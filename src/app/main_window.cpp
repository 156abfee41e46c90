#include "app/main_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/play.h"
#include "app/startup.h"
#include "app/ui/nav_icons.h"
#include "app/ui/qt_text.h"
#include "app/ui/undo_hub.h"
#include "app/workspace.h"
#include "config/setup_window.h"
#include "deffile/ini_file.h"
#include "deffile/numbers.h"
#include "fight/fight_edit_dialog.h"
#include "fight/mfight_window.h"
#include "motif/msystem_window.h"
#include "motif/preview_window.h"
#include "packs/opcoes_window.h"
#include "packs/screen_packs_window.h"
#include "platform/desktop.h"
#include "platform/shown_path.h"
#include "roster/addchar_dialog.h"
#include "roster/auto_search_dialog.h"
#include "roster/chars_window.h"
#include "roster/stages_window.h"

namespace kdr {

namespace {

const QColor kWhite(Qt::white);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kMaroon(0x80, 0x00, 0x00);

void SetTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QFrame* BlackBar(int height, QWidget* parent) {
    auto* bar = new QFrame(parent);
    bar->setFixedHeight(height);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::black);
    bar->setPalette(palette);
    return bar;
}

}  // namespace

TfMain::TfMain(Workspace& ws, Desktop& desktop, std::string startFolder, QWidget* parent)
    : QMainWindow(parent), m_ws(ws), m_desktop(desktop), m_startFolder(std::move(startFolder)) {
    setObjectName("TfMain");
    setWindowTitle("Kodrane 3.f");
    m_exit = [](int code) { QCoreApplication::exit(code); };
    BuildLayout();
    CreateWindows();
    SetUpEditing();
}

TfMain::~TfMain() = default;

void TfMain::BuildLayout() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QFrame* topBar = BlackBar(65, central);
    auto* top = new QHBoxLayout(topBar);
    top->setContentsMargins(8, 0, 0, 0);
    top->setSpacing(0);
    auto* packColumn = new QVBoxLayout();
    Label2 = new QLabel("ScreenPack", topBar);
    Label2->setObjectName("Label2");
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    SetTextColour(Label2, kWhite);
    lbScreenPack = new QLabel(topBar);
    lbScreenPack->setObjectName("lbScreenPack");
    SetTextColour(lbScreenPack, kWhite);
    packColumn->addStretch(1);
    packColumn->addWidget(Label2);
    packColumn->addWidget(lbScreenPack);
    packColumn->addStretch(1);
    top->addLayout(packColumn);
    top->addStretch(1);

    struct Nav {
        QToolButton** button;
        const char* name;
        QString caption;
        NavPicture picture;
        void (TfMain::*click)();
    };
    const Nav navs[] = {
        {&btAbreChars, "btAbreChars", "Personagens", NavPicture::Characters,
         &TfMain::btAbreCharsClick},
        {&btAbreStages, "btAbreStages", QString::fromUtf8("Cenários"), NavPicture::Stages,
         &TfMain::btAbreStagesClick},
        {&btAbreMugen, "btAbreMugen", "mugen.cfg", NavPicture::Config, &TfMain::btAbreMugenClick},
        {&btAbreSystem, "btAbreSystem", "system.def", NavPicture::System,
         &TfMain::btAbreSystemClick},
        {&btAbreFight, "btAbreFight", "fight.def", NavPicture::Fight, &TfMain::btAbreFightClick},
        {&btAbreScreenpacks, "btAbreScreenpacks", "Screenpacks", NavPicture::Screenpacks,
         &TfMain::btAbreScreenpacksClick},
        {&btAbreOpcoes, "btAbreOpcoes", QString::fromUtf8("Opções"), NavPicture::Options,
         &TfMain::btAbreOpcoesClick},
    };
    for (const Nav& nav : navs) {
        auto* button = new QToolButton(topBar);
        button->setObjectName(nav.name);
        button->setText(nav.caption);
        button->setIcon(NavIcon(nav.picture));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFixedSize(73, 65);
        QFont small = button->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        button->setFont(small);
        button->setStyleSheet(
            "QToolButton { color: white; border: none; }"
            "QToolButton:hover { background-color: #303030; }");
        connect(button, &QToolButton::clicked, this,
                [this, click = nav.click] { Guard(m_desktop, [&] { (this->*click)(); }); });
        top->addWidget(button);
        *nav.button = button;
    }

    QFrame* titleBar = BlackBar(40, central);
    auto* title = new QHBoxLayout(titleBar);
    title->setContentsMargins(0, 0, 0, 0);
    lbTitulo = new QLabel(titleBar);
    lbTitulo->setObjectName("lbTitulo");
    lbTitulo->setAlignment(Qt::AlignCenter);
    QFont titleFont = lbTitulo->font();
    titleFont.setBold(true);
    titleFont.setItalic(true);
    titleFont.setPointSize(titleFont.pointSize() + 4);
    lbTitulo->setFont(titleFont);
    SetTextColour(lbTitulo, kSilver);
    title->addWidget(lbTitulo, 1);

    auto* playBox = new QFrame(titleBar);
    playBox->setObjectName("pnJogar");
    playBox->setAutoFillBackground(true);
    QPalette maroon = playBox->palette();
    maroon.setColor(QPalette::Window, kMaroon);
    playBox->setPalette(maroon);
    auto* playRow = new QHBoxLayout(playBox);
    playRow->setContentsMargins(6, 4, 6, 4);
    btJogar = new QPushButton("Jogar", playBox);
    btJogar->setObjectName("btJogar");
    btSalvar = new QPushButton("Salvar", playBox);
    btSalvar->setObjectName("btSalvar");
    for (QPushButton* button : {btJogar, btSalvar}) {
        button->setFlat(true);
        button->setStyleSheet(
            "QPushButton { color: white; font-weight: bold; padding: 4px 14px; }"
            "QPushButton:hover { background-color: #a01010; }");
        playRow->addWidget(button);
    }
    connect(btJogar, &QPushButton::clicked, this, &TfMain::btJogarClick);
    connect(btSalvar, &QPushButton::clicked, this, &TfMain::btSalvarClick);
    title->addWidget(playBox);

    m_client = new QStackedWidget(central);
    m_client->setObjectName("ClientArea");

    column->addWidget(topBar);
    column->addWidget(titleBar);
    column->addWidget(m_client, 1);
    setCentralWidget(central);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfMain::Timer1Timer);
}

void TfMain::CreateWindows() {
    // Created once each, in this order, and alive for the whole run: the seven editor windows
    // inside the client area, the dialogs and the preview hidden until used.
    fChars = new TfChars(m_ws, m_desktop, m_client);
    fStages = new TfStages(m_ws, m_desktop, m_client);
    fSetup = new TfSetup(m_ws, m_desktop, m_client);
    fMSystem = new TfMSystem(m_ws, m_desktop, m_client);
    fMFight = new TfMFight(m_ws, m_desktop, m_client);
    fAddchar = new TfAddchar(m_ws, m_desktop, this);
    fAutoSearch = new TfAutoSearch(m_ws, m_desktop, this);
    fFightEdit = new TfFightEdit(m_ws, m_desktop, this);
    fScreenPacks = new TfScreenPacks(m_ws, m_desktop, m_client);
    fPreview = new TfPreview(m_ws, m_desktop, this);
    fOpcoes = new TfOpcoes(m_ws, m_desktop, m_client);

    fChars->SetAddchar(fAddchar);
    fChars->SetAutoSearch(fAutoSearch);
    fStages->SetAutoSearch(fAutoSearch);
    fScreenPacks->SetAutoSearch(fAutoSearch);
    fAutoSearch->SetAddchar(fAddchar);
    fMFight->SetFightEdit(fFightEdit);
    connect(fOpcoes, &TfOpcoes::reloaded, this, &TfMain::AfterReload);
    connect(fScreenPacks, &TfScreenPacks::reloaded, this, &TfMain::AfterReload);
    fMSystem->SetPreview(fPreview);
    fPreview->SetMotifWindow(fMSystem);
    for (QWidget* editor : std::initializer_list<QWidget*>{fChars, fStages, fSetup, fMSystem,
                                                           fMFight, fScreenPacks, fOpcoes}) {
        m_client->addWidget(editor);
    }
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{fAddchar, fAutoSearch, fFightEdit, fPreview}) {
        hidden->hide();
    }
}

QWidget* TfMain::CurrentEditor() const {
    return m_client->currentWidget();
}

void TfMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    FormShow();
}

void TfMain::FormShow() {
    resize(802, 575);
    Guard(m_desktop, [&] {
        if (LoadStartupSettings(m_ws, m_desktop, m_startFolder, m_engineFolder)) {
            Traduzir(IniFile(SettingsPath(m_ws)).Load());
        }
        ShowModels();
        if (EngineFolderKnown(m_ws.state)) {
            try {
                ReloadAll(m_ws);
            } catch (...) {
                // The rows read before the error are in the models; Save writes them, so the
                // windows show them too.
                ShowModels();
                throw;
            }
            ShowModels();
            lbScreenPack->setText(ToQt(PackCaption(m_ws.state)));
            ShowEditorByCode(m_ws.state.WindowCode);
        }
        fOpcoes->btMugenPath->setText(ToQt(ShownPath(m_ws.state.MugenPath)).toLower());
        move(TryStrToInt(m_ws.state.Left).value_or(-2), TryStrToInt(m_ws.state.Top).value_or(-2));
        if (m_ws.state.Maximizado == "1")
            showMaximized();
    });
    // What the start-up read (up to an error) is what the files hold: no step to undo.
    m_history->Reset();
}

void TfMain::AfterReload() {
    Guard(m_desktop, [&] {
        ShowModels();
        m_history->Reset();
        lbScreenPack->setText(ToQt(PackCaption(m_ws.state)));
        // An open preview shows the newly read motif and roster at once; a preview field that
        // is no whole number stops that drawing with its message, as a redraw always does.
        if (fPreview->isVisible())
            fPreview->Redraw();
    });
}

void TfMain::ShowModels() {
    fOpcoes->ShowModel();
    fScreenPacks->ShowModel();
    fSetup->ShowModel();
    fMFight->ShowModel();
    fChars->ShowModel();
    fStages->ShowModel();
    fMSystem->ShowModel();
}

void TfMain::ShowEditorByCode(const std::string& code) {
    if (code == "1") {
        ShowEditor(fStages, fStages->windowTitle());
    } else if (code == "2") {
        ShowEditor(fSetup, "Mugen.cfg");
    } else if (code == "3") {
        ShowEditor(fMSystem, "System.def");
    } else if (code == "4") {
        ShowEditor(fMFight, "Fight.def");
    } else if (code == "5") {
        Timer1->start();
        ShowEditor(fScreenPacks, "Screen Packs");
    } else if (code == "6") {
        Timer1->start();
        ShowEditor(fOpcoes, fOpcoes->windowTitle());
    } else {
        ShowEditor(fChars, fChars->windowTitle());
    }
}

void TfMain::ShowEditor(QWidget* editor, const QString& title) {
    m_client->setCurrentWidget(editor);
    lbTitulo->setText(title);
}

void TfMain::btAbreCharsClick() {
    Timer1->stop();
    m_ws.state.WindowCode = "0";
    ShowEditor(fChars, fChars->windowTitle());
}

void TfMain::btAbreStagesClick() {
    Timer1->stop();
    m_ws.state.WindowCode = "1";
    ShowEditor(fStages, fStages->windowTitle());
}

void TfMain::btAbreMugenClick() {
    Timer1->stop();
    m_ws.state.WindowCode = "2";
    ShowEditor(fSetup, "Mugen.cfg");
}

void TfMain::btAbreSystemClick() {
    Timer1->stop();
    m_ws.state.WindowCode = "3";
    ShowEditor(fMSystem, "System.def");
}

void TfMain::btAbreFightClick() {
    Timer1->stop();
    m_ws.state.WindowCode = "4";
    ShowEditor(fMFight, "Fight.def");
    fMFight->ShowLifebar();
}

void TfMain::btAbreScreenpacksClick() {
    m_ws.state.WindowCode = "5";
    ShowEditor(fScreenPacks, "Screen Packs");
    Timer1->start();
}

void TfMain::btAbreOpcoesClick() {
    // Off first and on again last, so a whole interval passes before the next blink.
    Timer1->stop();
    m_ws.state.WindowCode = "6";
    ShowEditor(fOpcoes, fOpcoes->windowTitle());
    Timer1->start();
}

void TfMain::Timer1Timer() {
    Guard(m_desktop, [&] {
        lbScreenPack->setText(ToQt(PackCaption(m_ws.state)));
        const bool white = lbScreenPack->palette().color(QPalette::WindowText) == kWhite;
        SetTextColour(lbScreenPack, white ? kSilver : kWhite);
    });
}

void TfMain::TakePlacement() {
    m_ws.state.Top = std::to_string(y());
    m_ws.state.Left = std::to_string(x());
}

void TfMain::btSalvarClick() {
    SaveNow();
}

void TfMain::btJogarClick() {
    Guard(m_desktop, [&] {
        TakePlacement();
        if (m_ws.options.AutoClose) {
            showMinimized();
            m_ws.state.Maximizado = "0";
        }
        m_history->Checkpoint();
        SaveAll(m_ws);
        m_history->Saved();
        if (StartEngine(m_ws, m_desktop) && m_ws.options.AutoClose)
            End(0);
    });
}

void TfMain::UpdateMaximizado() {
    m_ws.state.Maximizado = isMaximized() && !isMinimized() ? "1" : "0";
}

void TfMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        UpdateMaximizado();
}

void TfMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    UpdateMaximizado();
}

void TfMain::paintEvent(QPaintEvent* event) {
    // A start that found no engine folder, its dialog cancelled, ends here without a word and
    // without writing anything.
    if (m_ws.state.MugenPath == "erro") {
        End(1);
        return;
    }
    QMainWindow::paintEvent(event);
}

void TfMain::End(int code) {
    if (m_ending)
        return;
    m_ending = true;
    m_exit(code);
}

}  // namespace kdr

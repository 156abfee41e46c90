/*
 * Builds the main frame around the editor windows, loads the tool's state when first shown, and
 * saves or starts the engine on request. The first show event runs FormShow, which reads the
 * settings, then the engine's files, then opens the editor of the saved code; after that the top
 * buttons switch editors and note the choice in WindowCode. The windows share one Workspace, so
 * after a reload or a change of language ShowModels has them show it anew. Clicks, the timer and
 * reloads do their work inside Guard, with the localized desktop for messages.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "app/play.h"
#include "app/startup.h"
#include "app/ui/nav_icons.h"
#include "app/ui/qt_text.h"
#include "app/ui/screen_place.h"
#include "app/ui/ui_language.h"
#include "app/workspace.h"
#include "config/setup_window.h"
#include "deffile/ini_document.h"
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

// Changes the WindowText role alone; Timer1Timer reads the same role back to tell which colour is
// showing.
void SetTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QFrame* BlackBar(int height, QWidget* parent) {
    auto* bar = new QFrame(parent);
    bar->setFixedHeight(height);
    // Without this a child widget does not paint its own palette background, and the black set
    // below would not show.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::black);
    bar->setPalette(palette);
    return bar;
}

}  // namespace

// m_localized keeps references to the desktop, the translator and options.Language, so these must
// outlive the window. The editors get m_desktop, which leads to it, and so their messages follow
// the language in use.
TfMain::TfMain(Workspace& ws, Desktop& desktop, std::string startFolder, QWidget* parent)
    : QMainWindow(parent),
      m_ws(ws),
      m_localized(desktop, UiTranslator(), ws.options.Language),
      m_desktop(m_localized),
      m_startFolder(std::move(startFolder)),
      m_localeName(QLocale::system().name().toStdString()) {
    setObjectName("TfMain");
    setWindowTitle("Kodrane 3.f");
    // QCoreApplication::exit only tells the event loop to leave and then returns, so code after a
    // call to End still runs.
    m_exit = [](int code) { QCoreApplication::exit(code); };
    BuildLayout();
    CreateWindows();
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
    // The equal stretches above and below keep the two labels centred in the height of the bar.
    packColumn->addStretch(1);
    packColumn->addWidget(Label2);
    packColumn->addWidget(lbScreenPack);
    packColumn->addStretch(1);
    top->addLayout(packColumn);
    // Takes up the free width, which pushes the buttons added below to the right edge.
    top->addStretch(1);

    // One row of the table below: where to store the button, how it looks, and the method its
    // click runs.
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
        // A 10-point font becomes 8.5 points.
        small.setPointSizeF(small.pointSizeF() * 0.85);
        button->setFont(small);
        button->setStyleSheet(
            "QToolButton { color: white; border: none; }"
            "QToolButton:hover { background-color: #303030; }");
        // `click` is captured by value, because the table that `nav` refers to is gone once
        // BuildLayout returns.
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
    // Connected directly, unlike the top buttons, since these two handlers call Guard themselves.
    connect(btJogar, &QPushButton::clicked, this, &TfMain::btJogarClick);
    connect(btSalvar, &QPushButton::clicked, this, &TfMain::btSalvarClick);
    title->addWidget(playBox);

    m_client = new QStackedWidget(central);
    m_client->setObjectName("ClientArea");

    column->addWidget(topBar);
    column->addWidget(titleBar);
    // The bars have fixed heights of 65 and 40, so the stretch gives all the remaining height to
    // the editors.
    column->addWidget(m_client, 1);
    setCentralWidget(central);

    // Not started here: it runs only while the screenpacks or options window is the chosen editor.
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

    // Linked only now that all the windows exist; a setter called earlier would be handed a
    // pointer not yet set. The preview and the motif window are linked both ways.
    fChars->SetAddchar(fAddchar);
    fChars->SetAutoSearch(fAutoSearch);
    fStages->SetAutoSearch(fAutoSearch);
    fScreenPacks->SetAutoSearch(fAutoSearch);
    fAutoSearch->SetAddchar(fAddchar);
    fMFight->SetFightEdit(fFightEdit);
    connect(fOpcoes, &TfOpcoes::reloaded, this, &TfMain::AfterReload);
    connect(fOpcoes, &TfOpcoes::languageChanged, this, &TfMain::AfterLanguage);
    connect(fScreenPacks, &TfScreenPacks::reloaded, this, &TfMain::AfterReload);
    fMSystem->SetPreview(fPreview);
    fPreview->SetMotifWindow(fMSystem);
    // The stack makes the first widget added its current one, so fChars is in front until
    // ShowEditor chooses another.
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
    // Show events come again, for example after the window is hidden and shown, but the start must
    // run once. The flag is set before FormShow, so a show event that arrives while it is still
    // running does not start it again.
    if (m_started)
        return;
    m_started = true;
    FormShow();
}

// Runs the start in a fixed order: language and settings, then the captions, then the engine's
// files, then the window's place. The size set first is the one PlaceSaved keeps. An exception
// inside the block ends the rest of these steps.
void TfMain::FormShow() {
    resize(802, 575);
    Guard(m_desktop, [&] {
        TakeFirstStartLanguage(m_startFolder, m_localeName);
        if (LoadStartupSettings(m_ws, m_desktop, m_startFolder, m_engineFolder)) {
            m_translate = std::make_unique<IniDocument>(IniFile(SettingsPath(m_ws)).Load());
        }
        // Set before ShowLanguage translates the captions. With no settings loaded, an empty
        // document stands in for the user's texts.
        UiTranslator().SetUserTexts(m_translate ? *m_translate : IniDocument());
        ShowLanguage();
        // Fills the windows before any engine file is read, so they have content even when no
        // engine folder is known.
        ShowModels();
        if (EngineFolderKnown(m_ws.state)) {
            // The rows read before an error are in the models; Save writes them, so the
            // windows show them too.
            RefreshOnError([&] { ReloadAll(m_ws); }, [&] { ShowModels(); });
            ShowModels();
            lbScreenPack->setText(ToQt(PackCaption(m_ws.state)));
            ShowEditorByCode(m_ws.state.WindowCode);
        }
        fOpcoes->btMugenPath->setText(ToQt(ShownPath(m_ws.state.MugenPath)).toLower());
        PlaceSaved();
        // Maximised only after PlaceSaved, so the saved place is the one the window returns to
        // when restored.
        if (m_ws.state.Maximizado == "1")
            showMaximized();
    });
}

// Reads no file itself: the models have been read again by the time the signal arrives, and only
// the display has to catch up.
void TfMain::AfterReload() {
    Guard(m_desktop, [&] {
        ShowModels();
        lbScreenPack->setText(ToQt(PackCaption(m_ws.state)));
        // An open preview shows the newly read motif and roster at once; a preview field that
        // is no whole number stops that drawing with its message, as a redraw always does.
        if (fPreview->isVisible())
            fPreview->Redraw();
    });
}

// The language must be set before ApplyLanguage goes through the widgets. Traduzir comes after it,
// so a caption that both set ends with the text from Traduzir.
void TfMain::ShowLanguage() {
    UiTranslator().SetLanguage(LanguageOfCode(m_ws.options.Language));
    ApplyLanguage(this);
    if (m_translate)
        Traduzir(*m_translate);
    // The title is empty until the first editor is shown, as on the first call from FormShow; from
    // then on it has to be translated again.
    if (!lbTitulo->text().isEmpty())
        lbTitulo->setText(EditorTitle(CurrentEditor()));
}

void TfMain::AfterLanguage() {
    ShowLanguage();
    // Value labels and lists show their texts again in the new language.
    ShowModels();
}

// Three editors use their own window title, the other four a fixed caption. The same captions
// stand in ShowEditorByCode and the click handlers, so a change here must be made there too.
QString TfMain::EditorTitle(QWidget* editor) const {
    if (editor == fSetup)
        return Tr("Mugen.cfg");
    if (editor == fMSystem)
        return Tr("System.def");
    if (editor == fMFight)
        return Tr("Fight.def");
    if (editor == fScreenPacks)
        return Tr("Screen Packs");
    return editor->windowTitle();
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

// The codes are those the click handlers write to WindowCode. An empty or unknown text, such as
// "9", opens the characters, as "0" does. WindowCode itself is left as it is.
void TfMain::ShowEditorByCode(const std::string& code) {
    if (code == "1") {
        ShowEditor(fStages, fStages->windowTitle());
    } else if (code == "2") {
        ShowEditor(fSetup, Tr("Mugen.cfg"));
    } else if (code == "3") {
        ShowEditor(fMSystem, Tr("System.def"));
    } else if (code == "4") {
        ShowEditor(fMFight, Tr("Fight.def"));
    } else if (code == "5") {
        // The caption blinks in this window and in the options, so a start that opens either must
        // set the timer going as the click would.
        Timer1->start();
        ShowEditor(fScreenPacks, Tr("Screen Packs"));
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

// Like the other handlers, stores the code that ShowEditorByCode maps back to this window;
// stopping the timer ends the caption's blinking.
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
    ShowEditor(fSetup, Tr("Mugen.cfg"));
}

void TfMain::btAbreSystemClick() {
    Timer1->stop();
    m_ws.state.WindowCode = "3";
    ShowEditor(fMSystem, Tr("System.def"));
}

void TfMain::btAbreFightClick() {
    Timer1->stop();
    m_ws.state.WindowCode = "4";
    ShowEditor(fMFight, Tr("Fight.def"));
    fMFight->ShowLifebar();
}

void TfMain::btAbreScreenpacksClick() {
    m_ws.state.WindowCode = "5";
    ShowEditor(fScreenPacks, Tr("Screen Packs"));
    // Starting a timer that is already running restarts it, so a full second passes before the
    // next blink here too.
    Timer1->start();
}

void TfMain::btAbreOpcoesClick() {
    // Off first and on again last, so a whole interval passes before the next blink.
    Timer1->stop();
    m_ws.state.WindowCode = "6";
    ShowEditor(fOpcoes, fOpcoes->windowTitle());
    Timer1->start();
}

// The label's own colour is the only memory of the blink: from white it turns silver after one
// second and white again after two. The caption is worked out anew at each tick, so a changed
// motif shows within a second.
void TfMain::Timer1Timer() {
    Guard(m_desktop, [&] {
        lbScreenPack->setText(ToQt(PackCaption(m_ws.state)));
        const bool white = lbScreenPack->palette().color(QPalette::WindowText) == kWhite;
        SetTextColour(lbScreenPack, white ? kSilver : kWhite);
    });
}

// Left and Top are the inner window's place, saved and restored alike: the frame that a
// window manager adds is left out both ways, so a save and a restart put the window back where
// it was (taking the frame's place and giving it back as the inner window's moved the window up
// by its title bar at every save). A maximised window keeps the place it returns to.
void TfMain::TakePlacement() {
    QRect place = normalGeometry();
    // normalGeometry can be empty; the present geometry is then the best place known.
    if (place.isEmpty())
        place = geometry();
    m_ws.state.Top = std::to_string(place.y());
    m_ws.state.Left = std::to_string(place.x());
}

void TfMain::PlaceSaved() {
    ScreenRect inner = InnerOf(*this);
    // A saved text that gives no number becomes -2, and ReachablePlace below then settles where
    // the window goes.
    inner.x = TryStrToInt(m_ws.state.Left).value_or(-2);
    inner.y = TryStrToInt(m_ws.state.Top).value_or(-2);
    // A place whose title bar lies off every screen (a screen since removed, or a place that
    // crept up) is brought back where the bar can be grabbed. The frame is not known before the
    // window is on the screen: here the window's own top row is brought onto a screen, and
    // once the window is shown its title bar (KeepTitleBarReachable).
    const ScreenPoint place = ReachablePlace(inner, FrameExtents{}, AvailableScreens());
    setGeometry(place.x, place.y, inner.width, inner.height);
    // The native window exists only once the widget has been created on the platform. Its events
    // do not pass through the widget's own handlers, hence the filter, which eventFilter takes off
    // again after the first exposure.
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
}

void TfMain::KeepTitleBarReachable() {
    // In these states the geometry is set by the screen or the window manager, and moving the
    // window would disturb it.
    if (isMaximized() || isMinimized() || isFullScreen())
        return;
    const ScreenRect inner = InnerOf(*this);
    const ScreenPoint place = ReachablePlace(inner, FrameOf(*this), AvailableScreens());
    // Moves the window only when the place really changes, so one that is already reachable is
    // left alone.
    if (place.x != inner.x || place.y != inner.y)
        setGeometry(place.x, place.y, inner.width, inner.height);
}

bool TfMain::eventFilter(QObject* watched, QEvent* event) {
    // The first exposure comes once the window manager has framed the window.
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        // Removed before the correction, because moving the window may expose it again and this is
        // to run once.
        windowHandle()->removeEventFilter(this);
        KeepTitleBarReachable();
    }
    // The event is passed on in every case; the filter only watches.
    return QMainWindow::eventFilter(watched, event);
}

void TfMain::btSalvarClick() {
    Guard(m_desktop, [&] {
        // Taken before SaveAll, so the place in the state is the present one when the save runs.
        TakePlacement();
        SaveAll(m_ws);
    });
}

// The place is read before the window is minimised. SaveAll comes before StartEngine in the same
// block, so a save that throws also keeps the engine from starting. The tool ends only when the
// engine was started and AutoClose is set; otherwise it stays open.
void TfMain::btJogarClick() {
    Guard(m_desktop, [&] {
        TakePlacement();
        if (m_ws.options.AutoClose) {
            showMinimized();
            m_ws.state.Maximizado = "0";
        }
        SaveAll(m_ws);
        if (StartEngine(m_ws, m_desktop) && m_ws.options.AutoClose)
            End(0);
    });
}

void TfMain::UpdateMaximizado() {
    // A window minimised from the maximised state can carry both flags at once; that counts as
    // "0".
    m_ws.state.Maximizado = isMaximized() && !isMinimized() ? "1" : "0";
}

void TfMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Other changes, such as of font or language, also arrive here and say nothing about the
    // window's state.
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
        // The return skips the drawing. More paint events may come before the event loop ends, and
        // End ignores those repeats.
        End(1);
        return;
    }
    QMainWindow::paintEvent(event);
}

// Only the first call counts: after End(1), a later End(0) cannot change the exit code.
void TfMain::End(int code) {
    if (m_ending)
        return;
    m_ending = true;
    m_exit(code);
}

}  // namespace kdr

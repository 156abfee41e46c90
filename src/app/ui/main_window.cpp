#include "app/ui/main_window.h"
#include "app/ui/preview_screens.h"
#include "deffile/def_value.h"
#include "deffile/numbers.h"
#include "screen/screen_scene.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "app/engine_folder.h"
#include "app/health_input.h"
#include "app/play.h"
#include "app/screen_pack_load.h"
#include "app/startup.h"
#include "app/ui/nav_icons.h"
#include "app/ui/qt_desktop.h"
#include "app/ui/undo_hub.h"
#include "app/workspace.h"
#include "config/ui/setup_window.h"
#include "deffile/ini_document.h"
#include "deffile/ini_file.h"
#include "deffile/numbers.h"
#include "fight/ui/fight_edit_dialog.h"
#include "fight/ui/mfight_window.h"
#include "health/ui/health_view.h"
#include "health/ui/problems_dialog.h"
#include "motif/ui/msystem_window.h"
#include "motif/ui/preview_window.h"
#include "packs/ui/options_window.h"
#include "packs/ui/screen_packs_window.h"
#include "platform/desktop.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/shown_path.h"
#include "roster/ui/addchar_dialog.h"
#include "roster/ui/auto_search_dialog.h"
#include "roster/ui/chars_window.h"
#include "roster/ui/roster_tables_view.h"
#include "ui/list_grid.h"
#include "roster/ui/stages_window.h"
#include "ui/dialog_look.h"
#include "ui/qt_text.h"
#include "ui/screen_place.h"
#include "translation/translation.h"
#include "ui/ui_language.h"

namespace kdr {

namespace {

const QColor kWhite(Qt::white);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kMaroon(0x80, 0x00, 0x00);

// Said at the start, before the reason, when the installation opened read-only.
constexpr const char* kOpenedReadOnly = "Opened read-only, nothing will be saved: ";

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

constexpr const char* kFullText = "fullText";

// The header's texts take the room the navigation leaves them and never widen the window: a
// text longer than its room ends in "…" (its whole text in the tip).
void ShowElided(QWidget* widget, const QString& text) {
    widget->setProperty(kFullText, text);
    int room = widget->contentsRect().width();
    if (qobject_cast<QPushButton*>(widget) != nullptr)
        room -= 6;  // its right padding
    const QString shown = widget->fontMetrics().elidedText(text, Qt::ElideRight, room);
    widget->setToolTip(shown == text ? QString() : text);
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(shown);
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        button->setText(shown);
}

}  // namespace

TfMain::TfMain(Workspace& ws, Desktop& desktop, std::string startFolder, QWidget* parent)
    : QMainWindow(parent),
      m_ws(ws),
      m_localized(desktop, UiTranslator(), ws.options.Language),
      m_desktop(m_localized),
      m_startFolder(std::move(startFolder)),
      m_localeName(QLocale::system().name().toStdString()) {
    setObjectName("TfMain");
    setWindowTitle("Kodrane");
    setProperty(kComposedTitle, true);
    // Every reading of the windows makes the first backup of the engine files it reads.
    m_ws.backupOnRead = true;
    // Queued: the start-up may end the program before its event loop runs.
    m_exit = [](int code) {
        QMetaObject::invokeMethod(
            qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
    };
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
    lbScreenPack->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lbScreenPack->installEventFilter(this);
    SetTextColour(lbScreenPack, kWhite);
    packColumn->addStretch(1);
    packColumn->addWidget(Label2);
    packColumn->addWidget(lbScreenPack);
    btProblemas = new QPushButton(topBar);
    btProblemas->setObjectName("btProblemas");
    btProblemas->setFlat(true);
    btProblemas->setCursor(Qt::PointingHandCursor);
    btProblemas->setStyleSheet(
        "QPushButton { color: white; border: none; padding: 0 6px 0 0; text-align: left; }");
    btProblemas->hide();  // until a check has run
    btProblemas->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    btProblemas->installEventFilter(this);
    connect(btProblemas, &QPushButton::clicked, this, &TfMain::btProblemasClick);
    // Under the screenpack's name, where it takes none of the navigation's width.
    packColumn->addWidget(btProblemas);
    packColumn->addStretch(1);
    top->addLayout(packColumn, 1);
    top->addSpacing(16);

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
            "QPushButton:hover { background-color: #a01010; }"
            // Save is off in a read-only folder: it must look off, not only say so in its tip.
            "QPushButton:disabled { color: #b06060; }");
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
    fChars = new TfChars({m_ws.roster, m_ws.state, m_ws.view}, m_desktop, m_client);
    fStages = new TfStages({m_ws.roster, m_ws.state}, m_desktop, m_client);
    fSetup = new TfSetup({m_ws.config, m_ws.state, m_ws.view}, m_desktop, m_client);
    fMSystem = new TfMSystem({m_ws.motif, m_ws.state, m_ws.packs, m_ws.view}, m_desktop, m_client);
    fMFight = new TfMFight({m_ws.fight, m_ws.state}, m_desktop, m_client);
    fAddchar = new TfAddchar({m_ws.roster, m_ws.state, m_ws.options, m_ws.view}, m_desktop, this);
    fAutoSearch =
        new TfAutoSearch({m_ws.roster, m_ws.state, m_ws.packs, m_ws.view}, m_desktop, this);
    fFightEdit = new TfFightEdit({m_ws.state}, m_desktop, this);
    fScreenPacks = new TfScreenPacks({m_ws.packs, m_ws.state},
                                     {.loadScreenPack = [this] { return LoadScreenPack(m_ws); },
                                      .setDefaultMotif = [this] { SetDefaultMotif(m_ws); }},
                                     m_desktop, m_client);
    fPreview = new TfPreview({m_ws.motif, m_ws.roster, m_ws.state, m_ws.view}, m_desktop, this);
    fOpcoes =
        new TfOpcoes({m_ws.options, m_ws.state, m_ws.backups},
                     {.chooseEngineFolder = [this] { return ChooseEngineFolder(m_ws, m_desktop); },
                      .reloadAll = [this] { ReloadAll(m_ws); },
                      .readRestored = [this](BackupKind kind) { ReadRestored(m_ws, kind); }},
                     m_desktop, m_client);
    m_health = new HealthView([this] { return HealthInputOf(m_ws); }, this);
    fProblemas = new TfProblems(*m_health, this);

    fChars->SetAddchar(fAddchar);
    fChars->SetCellCount([this] {
        const auto whole = [](const std::string& text) {
            return std::max(0, TryStrToInt(std::string(TrimView(text))).value_or(0));
        };
        const std::size_t cells = static_cast<std::size_t>(whole(m_ws.motif.selectRows)) *
                                  static_cast<std::size_t>(whole(m_ws.motif.selectColumns));
        return std::pair<std::size_t, std::size_t>(screen::RosterCells(m_ws.roster).size(),
                                                   cells);
    });
    fChars->SetAutoSearch(fAutoSearch);
    fStages->SetAutoSearch(fAutoSearch);
    fScreenPacks->SetAutoSearch([this] { return fAutoSearch->Open(SearchMode::Screenpacks); });
    fAutoSearch->SetAddchar(fAddchar);
    fMFight->SetFightEdit(fFightEdit);
    connect(fOpcoes, &TfOpcoes::reloaded, this, &TfMain::AfterReload);
    connect(fOpcoes, &TfOpcoes::languageChanged, this, &TfMain::AfterLanguage);
    connect(fScreenPacks, &TfScreenPacks::reloaded, this, &TfMain::AfterReload);
    connect(fScreenPacks, &TfScreenPacks::defaultMotifSet, fSetup, &TfSetup::ShowModel);
    fChars->GridModel()->SetMarks(MarksOf(*m_health, RowTable::Chars));
    fStages->GridModel()->SetMarks(MarksOf(*m_health, RowTable::Stages));
    connect(m_health, &HealthView::Changed, this, &TfMain::ShowHealth);
    connect(fProblemas, &TfProblems::ShowRow, this, &TfMain::ShowProblemRow);
    fMSystem->SetPreview(fPreview);
    fPreview->SetMotifWindow(fMSystem);
    m_previewScreens = std::make_unique<PreviewScreens>(m_ws);
    fPreview->SetEngineScreens([this](PreviewMode mode, int width, int height) {
        return m_previewScreens->Draw(mode, width, height);
    });
    for (QWidget* editor : std::initializer_list<QWidget*>{fChars, fStages, fSetup, fMSystem,
                                                           fMFight, fScreenPacks, fOpcoes}) {
        m_client->addWidget(editor);
    }
    for (QDialog* dialog : std::initializer_list<QDialog*>{fAddchar, fAutoSearch, fFightEdit, fProblemas})
        LookAsDialog(*dialog);
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{fAddchar, fAutoSearch, fFightEdit, fPreview, fProblemas}) {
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
    // The first size is the smallest the windows are laid out for; a larger one gives the grids
    // and tables the room.
    QSize smallest(802, 575);
    if (const QScreen* screen = this->screen())
        smallest = smallest.boundedTo(screen->availableSize());
    setMinimumSize(smallest);
    resize(802, 575);
    Guard(m_desktop, [&] {
        // A kdr.ini that cannot be written (a read-only installation started in its own
        // folder) does not end the start: the folder opens read-only, in the locale's language.
        const auto writeSettings = [&](auto&& step) {
            try {
                step();
            } catch (const Error&) {
            }
        };
        const bool firstStart = !fs::FileExists(SettingsFolderFor(m_startFolder) + "kdr.ini");
        ReadStartupSettings(m_ws, m_startFolder);
        if (firstStart)
            m_ws.options.Language = LanguageCode(LanguageForLocale(m_localeName));
        if (m_engineFolder)
            m_ws.state.MugenPath = EngineFolderArgument(*m_engineFolder);
        else
            writeSettings([&] { FindEngineFolder(m_ws, m_desktop); });
        if (ReadStartupPacks(m_ws)) {
            m_translate = std::make_unique<IniDocument>(IniFile(SettingsPath(m_ws)).Load());
        }
        // No engine folder found and its dialog cancelled: the program ends here without a
        // word and without writing anything more.
        if (StartCancelled(m_ws.state)) {
            End(1);
            return;
        }
        // A first start keeps the locale's language in the new kdr.ini: one without the key
        // shows the original captions.
        if (firstStart) {
            writeSettings([&] {
                SettingsFileForWrite(m_ws).WriteText("KDR", "Language", m_ws.options.Language);
            });
        }
        UiTranslator().SetUserTexts(m_translate ? *m_translate : IniDocument());
        ShowLanguage();
        ShowModels();
        // The rows read before an error are in the models, and the windows show them; the
        // error is shown once the window is whole.
        std::optional<std::string> readError;
        if (EngineFolderKnown(m_ws.state)) {
            try {
                ReloadAll(m_ws);
            } catch (const std::exception& e) {
                readError = e.what();
            }
            // Before the grids refill, so that they find their rows checked.
            m_health->RunAllLater();
            ShowModels();
            ShowElided(lbScreenPack, ToQt(PackCaption(m_ws.state)));
            ShowEditorByCode(m_ws.state.WindowCode);
        }
        fOpcoes->btMugenPath->setText(ShownPathText(m_ws.state.MugenPath));
        PlaceSaved();
        if (m_ws.state.Maximized == "1")
            showMaximized();
        UpdateSaveState();
        if (readError)
            throw Error(*readError);
        if (const std::string missing = NotEngineFolderMessage(m_ws.state); !missing.empty())
            m_desktop.ShowMessage(missing);
        else if (!m_ws.readOnly.empty())
            // The reason is a message of its own ("Unable to write to …"), said in the same
            // language as the words before it; the system's part of it stays as it was given.
            m_desktop.ShowMessage(kOpenedReadOnly + UiTranslator().ShownMessage(m_ws.readOnly));
    });
    // What the start-up read (up to an error) is what the files hold: no step to undo.
    m_history->Reset();
    UpdateCaption();
}

void TfMain::UpdateSaveState() {
    // Save, and Play's save, write nothing while the installation is read-only or lacks the
    // files a save needs; the tip says why.
    const std::string refusal = SaveRefusal(m_ws);
    btSalvar->setEnabled(refusal.empty());
    btSalvar->setToolTip(refusal.empty() ? KeysTip(btSalvar)
                                         : ToQt(UiTranslator().ShownMessage(refusal)));
}

void TfMain::AfterReload() {
    UpdateSaveState();
    Guard(m_desktop, [&] {
        m_health->RunAllLater();
        ShowModels();
        m_history->Reset();
        UpdateCaption();
        ShowElided(lbScreenPack, ToQt(PackCaption(m_ws.state)));
        // An open preview shows the newly read motif and roster at once; a preview field that
        // is no whole number stops that drawing with its message, as a redraw always does.
        if (fPreview->State().open)
            fPreview->Redraw();
    });
}

void TfMain::ShowLanguage() {
    UiTranslator().SetLanguage(LanguageOfCode(m_ws.options.Language));
    UseQtTranslation(UiTranslator().language());
    ApplyLanguage(this);
    if (m_translate)
        Traduzir(*m_translate);
    for (QWidget* dialog : std::initializer_list<QWidget*>{fAddchar, fAutoSearch, fFightEdit})
        AssignMnemonics(dialog);
    if (!lbTitulo->text().isEmpty())
        lbTitulo->setText(EditorTitle(CurrentEditor()));
    UpdateCaption();
}

void TfMain::AfterLanguageShown() {
    // The problem list and the preview draw their texts themselves.
    if (fProblemas->isVisible())
        fProblemas->ShowModel();
    if (fPreview->isVisible())
        Guard(m_desktop, [&] { fPreview->Redraw(); });
}

void TfMain::AfterLanguage() {
    // The choice is kept at once, whatever becomes of the unsaved changes at close. As at a
    // save, a kdr.ini without the key gets it only for a language other than the original.
    if (m_ws.readOnly.empty()) {
        Guard(m_desktop, [&] {
            IniFile settings = SettingsFileForWrite(m_ws);
            if (m_ws.options.Language != "original" || settings.Load().Find("KDR", "Language"))
                settings.WriteText("KDR", "Language", m_ws.options.Language);
        });
    }
    ShowLanguage();
    UpdateSaveState();
    // Value labels and lists show their texts again in the new language.
    ShowModels();
    AfterLanguageShown();
}

std::array<TfMain::Editor, 7> TfMain::Editors() const {
    return {{
        {"0", fChars, nullptr, TimerUse::Off},
        {"1", fStages, nullptr, TimerUse::Off},
        {"2", fSetup, "Mugen.cfg", TimerUse::Off},
        {"3", fMSystem, "System.def", TimerUse::Off},
        {"4", fMFight, "Fight.def", TimerUse::Off},
        {"5", fScreenPacks, "Screen Packs", TimerUse::On},
        {"6", fOpcoes, nullptr, TimerUse::Restart},
    }};
}

QString TfMain::EditorTitle(QWidget* editor) const {
    for (const Editor& e : Editors()) {
        if (e.window == editor && e.titleKey)
            return Tr(e.titleKey);
    }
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

void TfMain::ShowEditorByCode(const std::string& code) {
    // An unknown code shows the characters.
    const std::array<Editor, 7> editors = Editors();
    Editor shown = editors[0];
    for (const Editor& e : editors) {
        if (code == e.code)
            shown = e;
    }
    if (shown.timer != TimerUse::Off)
        Timer1->start();
    ShowEditor(shown.window, EditorTitle(shown.window));
}

void TfMain::OpenEditor(const char* code) {
    for (const Editor& e : Editors()) {
        if (std::string_view(code) != e.code)
            continue;
        if (e.timer != TimerUse::On)
            Timer1->stop();
        m_ws.state.WindowCode = e.code;
        ShowEditor(e.window, EditorTitle(e.window));
        if (e.timer != TimerUse::Off)
            Timer1->start();
    }
}

void TfMain::ShowEditor(QWidget* editor, const QString& title) {
    m_client->setCurrentWidget(editor);
    lbTitulo->setText(title);
    fPreview->PageShown(editor == fMSystem);
    UpdateCaption();
}

void TfMain::btAbreCharsClick() {
    OpenEditor("0");
}

void TfMain::btAbreStagesClick() {
    OpenEditor("1");
}

void TfMain::btAbreMugenClick() {
    OpenEditor("2");
}

void TfMain::btAbreSystemClick() {
    OpenEditor("3");
}

void TfMain::btAbreFightClick() {
    OpenEditor("4");
    fMFight->ShowLifebar();
}

void TfMain::btAbreScreenpacksClick() {
    OpenEditor("5");
}

void TfMain::btAbreOpcoesClick() {
    OpenEditor("6");
}

void TfMain::Timer1Timer() {
    Guard(m_desktop, [&] {
        ShowElided(lbScreenPack, ToQt(PackCaption(m_ws.state)));
        const bool white = lbScreenPack->palette().color(QPalette::WindowText) == kWhite;
        SetTextColour(lbScreenPack, white ? kSilver : kWhite);
    });
}

void TfMain::ShowHealth() {
    ShowElided(btProblemas, ProblemCountText(m_health->Monitor().CountProblems()));
    btProblemas->show();
    // A whole check that ended after the grids were drawn: their marks show now, and the names
    // beside them keep room enough to show whole.
    FitColumnsToTexts(fChars->sgChars);
    FitColumnsToTexts(fStages->sgStages);
    fChars->sgChars->viewport()->update();
    fStages->sgStages->viewport()->update();
    if (fProblemas->isVisible())
        fProblemas->ShowModel();
}

void TfMain::btProblemasClick() {
    fProblemas->ShowModel();
    fProblemas->show();
    fProblemas->raise();
}

void TfMain::ShowProblemRow(RowTable table, std::size_t row) {
    if (table == RowTable::Chars && row < m_ws.roster.chars.size()) {
        btAbreCharsClick();
        m_ws.roster.selectedChar = row;
        fChars->ShowModel();
    } else if (table == RowTable::Stages && row < m_ws.roster.stages.size()) {
        btAbreStagesClick();
        m_ws.roster.selectedStage = row;
        fStages->ShowModel();
    } else if (table == RowTable::Packs && row < m_ws.packs.rows.size()) {
        btAbreScreenpacksClick();
        m_ws.packs.selected = static_cast<int>(row);
        fScreenPacks->ShowModel();
    }
}

// Left and Top are the inner window's place, saved and restored alike: the frame that a
// window manager adds is left out both ways, so a save and a restart put the window back where
// it was (taking the frame's place and giving it back as the inner window's moved the window up
// by its title bar at every save). A maximised window keeps the place it returns to.
void TfMain::TakePlacement() {
    QRect place = normalGeometry();
    if (place.isEmpty())
        place = geometry();
    m_ws.state.Top = std::to_string(place.y());
    m_ws.state.Left = std::to_string(place.x());
}

void TfMain::PlaceSaved() {
    ScreenRect inner = InnerOf(*this);
    inner.x = TryStrToInt(m_ws.state.Left).value_or(-2);
    inner.y = TryStrToInt(m_ws.state.Top).value_or(-2);
    // A place partly or wholly off every screen (a screen since removed, a smaller screen, a
    // place that crept up) comes back whole onto the nearest screen. The frame is not known
    // before the window is on the screen: here the inner window is placed, and once the window
    // is shown its frame too (KeepOnScreen).
    const ScreenPoint place = PlaceOnScreen(inner, FrameExtents{}, AvailableScreens());
    setGeometry(place.x, place.y, inner.width, inner.height);
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
}

void TfMain::KeepOnScreen() {
    if (isMaximized() || isMinimized() || isFullScreen())
        return;
    const ScreenRect inner = InnerOf(*this);
    const ScreenPoint place = PlaceOnScreen(inner, FrameOf(*this), AvailableScreens());
    if (place.x != inner.x || place.y != inner.y)
        setGeometry(place.x, place.y, inner.width, inner.height);
}

bool TfMain::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == lbScreenPack || watched == btProblemas) && event->type() == QEvent::Resize) {
        auto* widget = static_cast<QWidget*>(watched);
        ShowElided(widget, widget->property(kFullText).toString());
    }
    // The first exposure comes once the window manager has framed the window.
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        KeepOnScreen();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfMain::btSalvarClick() {
    SaveNow();
}

void TfMain::btJogarClick() {
    Guard(m_desktop, [&] {
        TakePlacement();
        if (m_ws.options.AutoClose) {
            showMinimized();
            m_ws.state.Maximized = "0";
        }
        m_history->Checkpoint();
        // A read-only installation is played as it is.
        if (SaveRefusal(m_ws).empty()) {
            SaveAllAndShowSettings();
            m_history->Saved();
        }
        if (StartEngine(m_ws, m_desktop) && m_ws.options.AutoClose)
            End(0);
    });
}

void TfMain::UpdateMaximized() {
    m_ws.state.Maximized = isMaximized() && !isMinimized() ? "1" : "0";
}

void TfMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        UpdateMaximized();
}

void TfMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    UpdateMaximized();
}

void TfMain::End(int code) {
    if (m_ending)
        return;
    m_ending = true;
    m_exit(code);
}

}  // namespace kdr

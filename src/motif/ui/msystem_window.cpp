#include "motif/ui/msystem_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <array>

#include "engine/app_state.h"
#include "engine/engine_paths.h"
#include "engine/view_settings.h"
#include "motif/motif_model.h"
#include "motif/preview_fields.h"
#include "motif/preview_layout.h"
#include "motif/system_def.h"
#include "motif/ui/preview_window.h"
#include "packs/screen_pack_list.h"
#include "packs/screen_pack_ops.h"
#include "platform/desktop.h"
#include "platform/fs.h"
#include "ui/qt_text.h"
#include "ui/number_validator.h"
#include "ui/spin_edit.h"

namespace kdr {

namespace {

using M = MotifModel;

enum class Base { Data, Engine };

struct FilePicker {
    const char* button;
    MotifText field;
    const char* title;
    const char* filter;  // code-page bytes
    const char* start;   // below the engine folder
    Base base;
};

constexpr const char* kStoryTitle = "Storyboard (.def)";
constexpr const char* kStoryFilter = "Storyboard (*.def)|*.def|";
constexpr const char* kFontTitle = "Font (.fnt)";
constexpr const char* kFontFilter = "*.fnt|*.fnt";
constexpr const char* kMusicTitle = "M\xfasica";
constexpr const char* kMusicFilter = "M\xfasicas (*.mp3;*.mid;*.mod)|*.mp3;*.mid;*.mod|";

// The file pickers: data files are kept relative to the data folder, fonts and music relative
// to the engine folder, as the engine looks them up.
const std::array<FilePicker, 21> kPickers = {{
    {"btPesqSprite", &M::edFilesSpr, "Sprites (.sff)", "*.sff|*.sff", "data\\", Base::Data},
    {"btPesqSound", &M::edFilesSnd, "Sound (.snd)", "*.snd|*.snd", "data\\", Base::Data},
    {"btPesqSelect", &M::edFilesSelect, "Select (.def)", "Select (*.def)|*.def|", "data\\",
     Base::Data},
    {"btPesqFight", &M::edFilesFight, "Fight (.def)", "Fight (*.def)|*.def|", "data\\", Base::Data},
    {"btPesqLogo", &M::edFilesLogo, kStoryTitle, kStoryFilter, "data\\", Base::Data},
    {"btPesqIntro", &M::edFilesIntro, kStoryTitle, kStoryFilter, "data\\", Base::Data},
    {"btPesqGameOver", &M::edOverStoryboard, kStoryTitle, kStoryFilter, "data\\", Base::Data},
    {"btPesqEnding", &M::edEndStoryboard, kStoryTitle, kStoryFilter, "data\\", Base::Data},
    {"btPesqCredits", &M::edCreditsStoryboard, kStoryTitle, kStoryFilter, "data\\", Base::Data},
    {"btPesqFont1", &M::edFilesFont1, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqFont2", &M::edFilesFont2, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqFont3", &M::edFilesFont3, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqFont4", &M::edFilesFont4, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqFont5", &M::edFilesFont5, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqFont6", &M::edFilesFont6, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqFont7", &M::edFilesFont7, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqFont8", &M::edFilesFont8, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqFont9", &M::edFilesFont9, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqMusicTitle", &M::edMusicTitle, kMusicTitle, kMusicFilter, "sound\\", Base::Engine},
    {"btPesqMusicSelect", &M::edMusicSelect, kMusicTitle, kMusicFilter, "sound\\", Base::Engine},
    {"btPesqMusicVersus", &M::edMusicVersus, kMusicTitle, kMusicFilter, "sound\\", Base::Engine},
}};

// The style of the motif window's page tabs: the style's own with less padding beside each
// caption, so that the eight tabs fit the window at the main window's first size.
class CompactTabsStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? std::min(value, 10) : value;
    }
};

// Rows of caption and control (and an optional button) in a grid.
class Form {
public:
    // The fields' column takes the width: a field of a few numbers stays beside its caption.
    explicit Form(QWidget* owner) : m_grid(new QGridLayout(owner)) { m_grid->setColumnStretch(1, 1); }
    Form& Add(const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        m_last = new QLabel(caption);
        m_grid->addWidget(m_last, m_row, 0);
        // A field of a few numbers keeps to the left of its cell, beside its caption.
        const bool narrow = field->maximumWidth() < QWIDGETSIZE_MAX;
        m_grid->addWidget(field, m_row, 1, narrow ? Qt::AlignLeft : Qt::Alignment());
        if (extra != nullptr)
            m_grid->addWidget(extra, m_row, 2);
        ++m_row;
        return *this;
    }
    // A row of one caption and two number fields (x and y).
    Form& AddPair(const QString& caption, QWidget* x, QWidget* y, QWidget* extra = nullptr) {
        auto* pair = new QWidget;
        auto* row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(x);
        row->addWidget(y);
        if (extra != nullptr)
            row->addWidget(extra);
        return Add(caption, pair);
    }
    Form& AddWide(QWidget* widget) {
        m_grid->addWidget(widget, m_row++, 0, 1, 3);
        return *this;
    }
    void Finish() { m_grid->setRowStretch(m_row, 1); }
    // Names the caption label of the last row, for the translation to find it.
    Form& Named(const char* labelName) {
        m_last->setObjectName(labelName);
        return *this;
    }

private:
    QGridLayout* m_grid;
    QLabel* m_last = nullptr;
    int m_row = 0;
};

QGroupBox* Group(const QString& title) {
    return new QGroupBox(title);
}

QWidget* Scrolled(QWidget* page) {
    auto* area = new QScrollArea;
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

QPushButton* Button(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

}  // namespace

#define KDR_ED(f) (f = Text(&MotifModel::f))
#define KDR_CK(f, caption) (f = Flag(caption, &MotifModel::f))

TfMSystem::TfMSystem(const Models& ws, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfMSystem");
    setWindowTitle("system.def");

    pgSystem = new QTabWidget(this);
    pgSystem->setObjectName("pgSystem");
    auto* tabsStyle = new CompactTabsStyle;  // on the application's style, which it leaves alone
    tabsStyle->setParent(pgSystem->tabBar());
    pgSystem->tabBar()->setStyle(tabsStyle);
    pgSystem->addTab(Scrolled(PageInfoFiles()), "Info / Files");
    pgSystem->addTab(Scrolled(PageMusic()), "Music");
    pgSystem->addTab(Scrolled(PageTitle()), "Title Screen");
    pgSystem->addTab(PageSelect(), "Select Screen");
    pgSystem->addTab(Scrolled(PageVersus()), "Versus Screen");
    pgSystem->addTab(Scrolled(PageDemo()), "Demo / Continue / Game Over");
    pgSystem->addTab(Scrolled(PageWin()), "Win / End / Credits");
    pgSystem->addTab(Scrolled(PageOptions()), "Options");
    // The number fields were made inside the pages; their members are set here.
    edPrevIconRows = SpinOf(&M::edPrevIconRows);
    edPrevIconCols = SpinOf(&M::edPrevIconCols);
    edPrevIconPosX = SpinOf(&M::edPrevIconPosX);
    edPrevIconPosY = SpinOf(&M::edPrevIconPosY);
    edPrevIconSizeX = SpinOf(&M::edPrevIconSizeX);
    edPrevIconSizeY = SpinOf(&M::edPrevIconSizeY);
    edPrevIconEsp = SpinOf(&M::edPrevIconEsp);
    edPrevCellScaleX = SpinOf(&M::edPrevCellScaleX);
    edPrevCellScaleY = SpinOf(&M::edPrevCellScaleY);
    edPrevTitlePosX = SpinOf(&M::edPrevTitlePosX);
    edPrevTitlePosY = SpinOf(&M::edPrevTitlePosY);
    edPrevP1PosX = SpinOf(&M::edPrevP1PosX);
    edPrevP1PosY = SpinOf(&M::edPrevP1PosY);
    edPrevP2PosX = SpinOf(&M::edPrevP2PosX);
    edPrevP2PosY = SpinOf(&M::edPrevP2PosY);
    edPrevP1ScaleX = SpinOf(&M::edPrevP1ScaleX);
    edPrevP1ScaleY = SpinOf(&M::edPrevP1ScaleY);
    edPrevP2ScaleX = SpinOf(&M::edPrevP2ScaleX);
    edPrevP2ScaleY = SpinOf(&M::edPrevP2ScaleY);
    edPrevP1NamePosX = SpinOf(&M::edPrevP1NamePosX);
    edPrevP1NamePosY = SpinOf(&M::edPrevP1NamePosY);
    edPrevP2NamePosX = SpinOf(&M::edPrevP2NamePosX);
    edPrevP2NamePosY = SpinOf(&M::edPrevP2NamePosY);
    edPrevVsP1PosX = SpinOf(&M::edPrevVsP1PosX);
    edPrevVsP1PosY = SpinOf(&M::edPrevVsP1PosY);
    edPrevVsP2PosX = SpinOf(&M::edPrevVsP2PosX);
    edPrevVsP2PosY = SpinOf(&M::edPrevVsP2PosY);
    edPrevVsP1ScaleX = SpinOf(&M::edPrevVsP1ScaleX);
    edPrevVsP1ScaleY = SpinOf(&M::edPrevVsP1ScaleY);
    edPrevVsP2ScaleX = SpinOf(&M::edPrevVsP2ScaleX);
    edPrevVsP2ScaleY = SpinOf(&M::edPrevVsP2ScaleY);
    // A field whose key the engine reads as numbers takes only numbers.
    for (const MotifKey& key : MotifKeys()) {
        if (key.numbers == NumberKind::None)
            continue;
        if (auto* edit = findChild<QLineEdit*>(key.name))
            SetNumberValidator(edit, key.numbers);
    }
    edPrevVsP1NameX = SpinOf(&M::edPrevVsP1NameX);
    edPrevVsP1NameY = SpinOf(&M::edPrevVsP1NameY);
    edPrevVsP2NameX = SpinOf(&M::edPrevVsP2NameX);
    edPrevVsP2NameY = SpinOf(&M::edPrevVsP2NameY);

    connect(pgSystem, &QTabWidget::currentChanged, this,
            [this](int index) { m_ws.view.WinSystem = index; });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pgSystem);
}

namespace {

// A key of names, file paths or texts; the others hold a few numbers ("-20,30", "1,0,0").
bool HoldsLongText(MotifText field) {
    for (const MotifKey& k : MotifKeys()) {
        if (k.text != field)
            continue;
        const std::string_view section = k.section;
        const std::string_view key = k.key;
        return section == "Info" || section == "Files" || key.ends_with(".bgm") ||
               key.ends_with(".text");
    }
    return true;
}

}  // namespace

QLineEdit* TfMSystem::Text(MotifText field) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromStdString(MotifFieldName(field)));
    // A field of a few numbers keeps the width that shows them, however wide the window.
    if (!HoldsLongText(field)) {
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance("-0000,-0000,-0000") + 16);
        edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    m_texts.push_back({edit, field});
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        m_ws.motif.*field = FromQt(text);
        KeyFieldChange(field);
    });
    return edit;
}

QCheckBox* TfMSystem::Flag(const QString& caption, MotifFlag field) {
    auto* box = new QCheckBox(caption);
    for (const MotifFlagField& f : MotifFlagFields()) {
        if (f.field == field)
            box->setObjectName(f.name);
    }
    m_flags.push_back({box, field});
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) { m_ws.motif.*field = on; });
    return box;
}

SpinEdit* TfMSystem::Spin(MotifText field, int minimum) {
    auto* spin = new SpinEdit;
    spin->setObjectName(QString::fromStdString(MotifFieldName(field)));
    spin->SetLimits(minimum, 1000);
    spin->setMinimumWidth(60);
    m_spins.push_back({spin, field});
    connect(spin, &SpinEdit::textChanged, this, [this, field](const QString& text) {
        m_ws.motif.*field = FromQt(text);
        PreviewFieldChange(field);
    });
    return spin;
}

SpinEdit* TfMSystem::SpinOf(MotifText field) const {
    for (const SpinBinding& b : m_spins) {
        if (b.field == field)
            return b.spin;
    }
    return nullptr;
}

QPushButton* TfMSystem::Picker(int picker) {
    QPushButton* button = Button(kPickers[static_cast<std::size_t>(picker)].button, "...");
    button->setFixedWidth(28);
    connect(button, &QPushButton::clicked, this, [this, picker] { btPesqClick(picker); });
    return button;
}

QWidget* TfMSystem::PageInfoFiles() {
    auto* page = new QWidget;
    Form form(page);
    form.Add("Name", KDR_ED(edInfoName)).Named("lbNome5");
    form.Add("Autore", KDR_ED(edInfoAuthor));
    form.Add("Sprite Data", KDR_ED(edFilesSpr), btPesqSprite = Picker(0));
    form.Add("Sound Data", KDR_ED(edFilesSnd), btPesqSound = Picker(1));
    form.Add("Select", KDR_ED(edFilesSelect), btPesqSelect = Picker(2));
    form.Add("Fight", KDR_ED(edFilesFight), btPesqFight = Picker(3));
    form.Add("Logo Storyboard", KDR_ED(edFilesLogo), btPesqLogo = Picker(4));
    form.Add("Intro Storyboard", KDR_ED(edFilesIntro), btPesqIntro = Picker(5));
    QLineEdit** fonts[] = {&edFilesFont1, &edFilesFont2, &edFilesFont3,
                           &edFilesFont4, &edFilesFont5, &edFilesFont6,
                           &edFilesFont7, &edFilesFont8, &edFilesFont9};
    QPushButton** buttons[] = {&btPesqFont1, &btPesqFont2, &btPesqFont3, &btPesqFont4, &btPesqFont5,
                               &btPesqFont6, &btPesqFont7, &btPesqFont8, &btPesqFont9};
    for (int i = 0; i < 9; ++i) {
        *fonts[i] = Text(kPickers[static_cast<std::size_t>(9 + i)].field);
        *buttons[i] = Picker(9 + i);
        form.Add(QString("Font %1").arg(i + 1), *fonts[i], *buttons[i]);
    }
    connect(edInfoName, &QLineEdit::textEdited, this, &TfMSystem::edInfoNameChange);
    form.Finish();
    return page;
}

QWidget* TfMSystem::PageMusic() {
    auto* page = new QWidget;
    Form form(page);
    auto music = [&](const char* caption, QLineEdit* edit, QCheckBox* loop, QPushButton* pick) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(edit, 1);
        line->addWidget(loop);
        form.Add(caption, row, pick);
    };
    music("Title Background Music", KDR_ED(edMusicTitle), KDR_CK(ckMusicTitleLoop, "Loop"),
          btPesqMusicTitle = Picker(18));
    music("Select Background Music", KDR_ED(edMusicSelect), KDR_CK(ckMusicSelectLoop, "Loop"),
          btPesqMusicSelect = Picker(19));
    music("Versus Background Music", KDR_ED(edMusicVersus), KDR_CK(ckMusicVersusLoop, "Loop"),
          btPesqMusicVersus = Picker(20));
    form.Finish();
    return page;
}

QWidget* TfMSystem::PageTitle() {
    auto* page = new QWidget;
    Form form(page);
    form.Add("Menu Pos", KDR_ED(edTitleMenuPos));
    form.Add("Menu Item Font", KDR_ED(edTitleMenuFont));
    form.Add("Menu Item Active Font", KDR_ED(edTitleMenuAct));
    form.Add("Menu Item Spacing", KDR_ED(edTitleMenuSpacing));
    QGroupBox* names = Group("Menu Names");
    Form inner(names);
    inner.Add("Arcade", KDR_ED(edTitleArcade));
    inner.Add("Versus", KDR_ED(edTitleVersus));
    inner.Add("Team Arcade", KDR_ED(edTitleTeamArcade));
    inner.Add("Team Versus", KDR_ED(edTitleTeamVersus));
    inner.Add("Team Coop", KDR_ED(edTitleTeamCoop));
    inner.Add("Training", KDR_ED(edTitleTraining));
    inner.Add("Watch", KDR_ED(edTitleWatch));
    inner.Add("Options", KDR_ED(edTitleOptions));
    inner.Add("Exit", KDR_ED(edTitleExit));
    form.AddWide(names);
    form.Add("Cursor Move Sound", KDR_ED(edTitleCursorMsnd));
    form.Add("Cursor Done Sound", KDR_ED(edTitleCursorDsnd));
    form.Add("Cancel Sound", KDR_ED(edTitleCancelSnd));
    form.Add("Menu Window Margins Y", KDR_ED(edTitleMenuMarg));
    form.Add("Menu Window Visible Items", KDR_ED(edTitleMenuVisible));
    form.Add("Menu Box Cursor Coords", KDR_ED(edTitleBoxCurCoords));
    form.AddWide(KDR_CK(ckTitleBoxCurVis, "Menu Box Cursor Visible"));
    form.Finish();
    return page;
}

QWidget* TfMSystem::PageSelect() {
    PageControl3 = new QTabWidget;
    PageControl3->setObjectName("PageControl3");
    PageControl3->addTab(Scrolled(PageSelectInfo()), "Select Info");
    PageControl3->addTab(Scrolled(PagePlayer(1)), "Player 1");
    PageControl3->addTab(Scrolled(PagePlayer(2)), "Player 2");
    PageControl3->addTab(Scrolled(PageSelectPreview()), "Select Preview");
    connect(PageControl3, &QTabWidget::currentChanged, this, &TfMSystem::PageControl3Change);
    return PageControl3;
}

QWidget* TfMSystem::PageSelectInfo() {
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    auto* left = new QWidget;
    Form form(left);
    form.Add("Rows", KDR_ED(edSelectRows));
    form.Add("Columns", KDR_ED(edSelectCols));
    form.Add("Pos", KDR_ED(edSelectPos));
    form.Add("Portrait Offset", KDR_ED(edSelectPortOffset));
    form.Add("Portrait Scale", KDR_ED(edSelectPortScale));
    form.Add("Title Offset", KDR_ED(edSelectTitleOffset));
    form.Add("Title Font", KDR_ED(edSelectTitleFont));
    form.Add("Cancel Sound", KDR_ED(edSelectCancelSnd));
    form.AddWide(KDR_CK(ckSelectWrapping, "Wrapping"));
    form.AddWide(KDR_CK(ckSelectShowEmp, "Show Empty Boxes"));
    form.AddWide(KDR_CK(ckSelectMoveOver, "Move Over Empty Boxes"));
    form.AddWide(KDR_CK(ckSelectTeamWrap, "Team Menu Move Wrapping"));
    form.AddWide(KDR_CK(ckSelectMoveCancel, "Random Move Sound Cancel"));
    form.Finish();

    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    QGroupBox* stage = Group("Stage Select");
    Form stageForm(stage);
    stageForm.Add("Pos", KDR_ED(edStagePos));
    stageForm.Add("Active Font", KDR_ED(edStageActFont));
    stageForm.Add("Active2 Font", KDR_ED(edStageAct2Font));
    stageForm.Add("Done Font", KDR_ED(edStageDoneFont));
    stageForm.Add("Move Sound", KDR_ED(edStageMoveSnd));
    stageForm.Add("Done Sound", KDR_ED(edStageDoneSnd));
    QGroupBox* cell = Group("Cell");
    Form cellForm(cell);
    cellForm.Add("Size", KDR_ED(edCellSize));
    cellForm.Add("Spacing", KDR_ED(edCellSpacing));
    cellForm.Add("Background Sprite", KDR_ED(edCellBgSpr));
    cellForm.Add("Random Sprite", KDR_ED(edCellRandomSpr));
    cellForm.Add("Random Switch Time", KDR_ED(edCellRandomSwTime));
    rightColumn->addWidget(stage);
    rightColumn->addWidget(cell);
    rightColumn->addStretch(1);

    columns->addWidget(left, 1);
    columns->addWidget(right, 1);
    return page;
}

QWidget* TfMSystem::PagePlayer(int player) {
    const bool one = player == 1;
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    auto* left = new QWidget;
    Form form(left);
    form.Add("Random Move Sound", one ? KDR_ED(edP1RandMoveSnd) : KDR_ED(edP2RandMoveSnd));
    QGroupBox* cursor = Group("Cursor");
    Form cursorForm(cursor);
    cursorForm.Add("Start Cell", one ? KDR_ED(edP1CurStartCell) : KDR_ED(edP2CurStartCell));
    cursorForm.Add("Active Sprite", one ? KDR_ED(P1CurActiveSpr) : KDR_ED(P2CurActiveSpr));
    cursorForm.Add("Done Sprite", one ? KDR_ED(edP1CurDoneSpr) : KDR_ED(edP2CurDoneSpr));
    cursorForm.Add("Move Sound", one ? KDR_ED(edP1CurMoveSnd) : KDR_ED(edP2CurMoveSnd));
    cursorForm.Add("Done Sound", one ? KDR_ED(edP1CurDoneSnd) : KDR_ED(edP2CurDoneSnd));
    if (!one) {
        cbP2CurBlink = new QComboBox;
        cbP2CurBlink->setObjectName("cbP2CurBlink");
        cbP2CurBlink->addItems({"NO", "YES"});
        connect(cbP2CurBlink, &QComboBox::currentIndexChanged, this,
                [this](int index) { m_ws.motif.cbP2CurBlink = index; });
        cursorForm.Add("Blink", cbP2CurBlink);
    }
    form.AddWide(cursor);
    QGroupBox* face = Group("Face");
    Form faceForm(face);
    faceForm.Add("Offset", one ? KDR_ED(edP1FaceOffset) : KDR_ED(edP2FaceOffset));
    faceForm.Add("Scale", one ? KDR_ED(edP1FaceScale) : KDR_ED(edP2FaceScale));
    faceForm.Add("Facing", one ? KDR_ED(edP1FaceFacing) : KDR_ED(edP2FaceFacing));
    form.AddWide(face);
    QGroupBox* name = Group("Name");
    Form nameForm(name);
    nameForm.Add("Offset", one ? KDR_ED(edP1NameOffset) : KDR_ED(edP2NameOffset));
    nameForm.Add("Font", one ? KDR_ED(edP1NameFont) : KDR_ED(edP2NameFont));
    form.AddWide(name);
    form.Finish();

    QGroupBox* team = Group("Team Menu");
    Form teamForm(team);
    const std::vector<std::pair<const char*, std::pair<QLineEdit**, QLineEdit**>>> rows = {
        {"Pos ", {&edP1TeamPos, &edP2TeamPos}},
        {"Background Sprite", {&edP1TeamBgSpr, &edP2TeamBgSpr}},
        {"Self Title Font", {&edP1TeamSelfFont, &edP2TeamSelfFont}},
        {"Self Title Text", {&edP1TeamSelfText, &edP2TeamSelfText}},
        {"Enemy Title Font", {&edP1TeamEnemyFont, &edP2TeamEnemyFont}},
        {"Enemy Title Text", {&edP1TeamEnemyText, &edP2TeamEnemyText}},
        {"Move Sound", {&edP1TeamMoveSnd, &edP2TeamMoveSnd}},
        {"Value Sound", {&edP1TeamValueSnd, &edP2TeamValueSnd}},
        {"Done Sound", {&edP1TeamDoneSnd, &edP2TeamDoneSnd}},
        {"Item Offset", {&edP1TeamOffset, &edP2TeamOffset}},
        {"Item Spacing", {&edP1TeamSpacing, &edP2TeamSpacing}},
        {"Item Font", {&edP1TeamFont, &edP2TeamFont}},
        {"Item Active Font", {&edP1TeamActiveFont, &edP2TeamActiveFont}},
        {"Item Active2 Font", {&edP1TeamActive2Font, &edP2TeamActive2Font}},
        {"Item Cursor Offset", {&edP1TeamCursorOffset, &edP2TeamCursorOffset}},
        {"Item Cursor Anim", {&edP1CursorAnim, &edP2CursorAnim}},
        {"Value Icon Offset", {&edP1TeamValIconOffset, &edP2TeamValIconOffset}},
        {"Value Icon Sprite", {&edP1TeamValIconSpr, &edP2TeamValIconSpr}},
        {"Value Empty Icon Offset", {&edP1TeamValEmptyOffset, &edP2TeamValEmptyOffset}},
        {"Value Empty Icon Sprite", {&edP1TeamValEmptySpr, &edP2TeamValEmptySpr}},
        {"Value Spacing", {&edP1TeamValueSpacing, &edP2TeamValueSpacing}},
    };
    // The team-menu fields come in the key table's order, player 1's block then player 2's.
    std::vector<MotifText> teamFields;
    for (const MotifTextField& f : MotifTextFields()) {
        const std::string n = f.name;
        const std::string prefix = one ? "edP1" : "edP2";
        if (n.rfind(prefix + "Team", 0) == 0 || n == prefix + "CursorAnim")
            teamFields.push_back(f.field);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QLineEdit** slot = one ? rows[i].second.first : rows[i].second.second;
        *slot = Text(teamFields[i]);
        teamForm.Add(rows[i].first, *slot);
    }
    teamForm.Finish();
    columns->addWidget(left, 1);
    columns->addWidget(team, 1);
    return page;
}

QWidget* TfMSystem::PageSelectPreview() {
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btPreviewSelect = Button("btPreviewSelect", "Preview"));
    buttons->addWidget(btZoomSelect = Button("btZoomSelect", "Zoom"));
    leftColumn->addLayout(buttons);

    auto* templates = new QHBoxLayout;
    auto* lbModelos = new QLabel("Modelos");
    lbModelos->setObjectName("lbModelos");
    templates->addWidget(lbModelos);
    cbModelos = new QComboBox;
    cbModelos->setObjectName("cbModelos");
    for (const LayoutTemplate& t : LayoutTemplates())
        cbModelos->addItem(ToQt(t.name));
    cbModelos->setCurrentIndex(-1);
    templates->addWidget(cbModelos, 1);
    leftColumn->addLayout(templates);

    ckShowNomes = new QCheckBox(QString::fromUtf8("Exibir Nomes"));
    ckShowNomes->setObjectName("ckShowNomes");
    ckShowEspacos = new QCheckBox(QString::fromUtf8("Exibir Espaços"));
    ckShowEspacos->setObjectName("ckShowEspacos");
    leftColumn->addWidget(ckShowNomes);
    leftColumn->addWidget(ckShowEspacos);
    ckShowRetratos = new QCheckBox("Show portraits");
    ckShowRetratos->setObjectName("ckShowRetratos");
    leftColumn->addWidget(ckShowRetratos);

    QGroupBox* icons = Group("Icones");
    icons->setObjectName("gbIcons");
    Form iconForm(icons);
    const QString pos = QString::fromUtf8("Posição");
    iconForm.AddPair(pos, Spin(&M::edPrevIconPosX, -1000), Spin(&M::edPrevIconPosY, 0))
        .Named("lbPosition");
    iconForm.AddPair("Tamanho", Spin(&M::edPrevIconSizeX, 0), Spin(&M::edPrevIconSizeY, 0))
        .Named("lbSize");
    iconForm.Add("Colunas", Spin(&M::edPrevIconCols, 1)).Named("lbColunas");
    iconForm.Add("Linhas", Spin(&M::edPrevIconRows, 1)).Named("lbLinhas");
    iconForm.Add(QString::fromUtf8("Espaço"), Spin(&M::edPrevIconEsp, 0)).Named("lbSpace");
    ckAutoScale = new QCheckBox("Auto");
    ckAutoScale->setObjectName("ckAutoScale");
    iconForm
        .AddPair("Escala %", Spin(&M::edPrevCellScaleX, -1000), Spin(&M::edPrevCellScaleY, -1000),
                 ckAutoScale)
        .Named("lbScale");
    ckNome = new QRadioButton("Nome");
    ckNome->setObjectName("ckNome");
    ckPasta = new QRadioButton("Pasta");
    ckPasta->setObjectName("ckPasta");
    auto* radios = new QWidget;
    auto* radioRow = new QHBoxLayout(radios);
    radioRow->setContentsMargins(0, 0, 0, 0);
    radioRow->addWidget(ckNome);
    radioRow->addWidget(ckPasta);
    iconForm.AddWide(radios);
    leftColumn->addWidget(icons);
    leftColumn->addStretch(1);

    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    auto player = [&](const char* title, MotifText px, MotifText py, MotifText sx, MotifText sy,
                      MotifText nx, MotifText ny, int p) {
        QGroupBox* group = Group(title);
        Form form(group);
        form.AddPair(pos, Spin(px, -1000), Spin(py, -1000))
            .Named(p == 1 ? "lbPosition2" : "lbPosition3");
        form.AddPair("Escala %", Spin(sx, -1000), Spin(sy, -1000))
            .Named(p == 1 ? "lbScale2" : "lbScale3");
        form.AddPair("Nome", Spin(nx, -1000), Spin(ny, -1000))
            .Named(p == 1 ? "lbNome6" : "lbNome7");
        rightColumn->addWidget(group);
    };
    player("Player 1", &M::edPrevP1PosX, &M::edPrevP1PosY, &M::edPrevP1ScaleX, &M::edPrevP1ScaleY,
           &M::edPrevP1NamePosX, &M::edPrevP1NamePosY, 1);
    player("Player 2", &M::edPrevP2PosX, &M::edPrevP2PosY, &M::edPrevP2ScaleX, &M::edPrevP2ScaleY,
           &M::edPrevP2NamePosX, &M::edPrevP2NamePosY, 2);
    QGroupBox* title = Group("Titulo");
    title->setObjectName("gbTitle");
    Form titleForm(title);
    titleForm.AddPair(pos, Spin(&M::edPrevTitlePosX, -1000), Spin(&M::edPrevTitlePosY, -1000))
        .Named("lbPosition4");
    rightColumn->addWidget(title);
    rightColumn->addStretch(1);

    columns->addWidget(left, 1);
    columns->addWidget(right, 1);

    connect(btPreviewSelect, &QPushButton::clicked, this, &TfMSystem::btPreviewSelectClick);
    connect(btZoomSelect, &QPushButton::clicked, this, &TfMSystem::btZoomSelectClick);
    // Every choice applies its template, also the one already shown: choosing it again undoes
    // a drag in the preview.
    connect(cbModelos, &QComboBox::activated, this, &TfMSystem::cbModelosChange);
    connect(ckShowNomes, &QCheckBox::clicked, this, &TfMSystem::ckShowNomesClick);
    connect(ckShowEspacos, &QCheckBox::clicked, this, &TfMSystem::ckShowEspacosClick);
    connect(ckShowRetratos, &QCheckBox::clicked, this, &TfMSystem::ckShowRetratosClick);
    connect(ckNome, &QRadioButton::clicked, this, &TfMSystem::ckNomeClick);
    connect(ckPasta, &QRadioButton::clicked, this, &TfMSystem::ckPastaClick);
    connect(ckAutoScale, &QCheckBox::clicked, this, &TfMSystem::ckAutoScaleClick);
    return page;
}

QWidget* TfMSystem::PageVersus() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* top = new QWidget;
    Form topForm(top);
    topForm.Add("Time", KDR_ED(edVersusTime));
    column->addWidget(top);

    auto* players = new QHBoxLayout;
    for (int p = 1; p <= 2; ++p) {
        const bool one = p == 1;
        QGroupBox* group = Group(one ? "Player 1" : "Player 2");
        Form form(group);
        // Pos, Scale and Name Pos are the number fields of the panel below, which the preview
        // drags: one control per value.
        form.Add("Facing", one ? KDR_ED(edVersusP1Facing) : KDR_ED(edVersusP2Facing));
        form.Add("Name Font", one ? KDR_ED(edVersusP1NameFont) : KDR_ED(edVersusP2NameFont));
        players->addWidget(group);
    }
    column->addLayout(players);

    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    auto* panelColumn = new QVBoxLayout(panel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btPreviewVersus = Button("btPreviewVersus", "Preview"));
    buttons->addWidget(btZoomVersus = Button("btZoomVersus", "Zoom"));
    buttons->addStretch(1);
    panelColumn->addLayout(buttons);
    auto* groups = new QHBoxLayout;
    const QString pos = QString::fromUtf8("Posição");
    auto player = [&](const char* title, MotifText px, MotifText py, MotifText sx, MotifText sy,
                      MotifText nx, MotifText ny, int p) {
        QGroupBox* group = Group(title);
        Form form(group);
        form.AddPair(pos, Spin(px, -1000), Spin(py, -1000))
            .Named(p == 1 ? "lbPosition5" : "lbPosition6");
        form.AddPair("Escala %", Spin(sx, -1000), Spin(sy, -1000))
            .Named(p == 1 ? "lbScale4" : "lbScale5");
        form.AddPair("Nome", Spin(nx, -1000), Spin(ny, -1000))
            .Named(p == 1 ? "lbNome8" : "lbNome9");
        groups->addWidget(group);
    };
    player("Player 1", &M::edPrevVsP1PosX, &M::edPrevVsP1PosY, &M::edPrevVsP1ScaleX,
           &M::edPrevVsP1ScaleY, &M::edPrevVsP1NameX, &M::edPrevVsP1NameY, 1);
    player("Player 2", &M::edPrevVsP2PosX, &M::edPrevVsP2PosY, &M::edPrevVsP2ScaleX,
           &M::edPrevVsP2ScaleY, &M::edPrevVsP2NameX, &M::edPrevVsP2NameY, 2);
    panelColumn->addLayout(groups);
    column->addWidget(panel);
    column->addStretch(1);

    connect(btPreviewVersus, &QPushButton::clicked, this, &TfMSystem::btPreviewVersusClick);
    connect(btZoomVersus, &QPushButton::clicked, this, &TfMSystem::btZoomSelectClick);
    return page;
}

QWidget* TfMSystem::PageDemo() {
    auto* page = new QWidget;
    Form form(page);
    // The check boxes that head a group set their flag only; the group stays usable.
    QGroupBox* demo = Group("");
    Form demoForm(demo);
    demoForm.AddWide(KDR_CK(ckDemoMode, "Demo Mode"));
    demoForm.AddWide(KDR_CK(ckDisplaySelect, "Display Select Screen"));
    demoForm.AddWide(KDR_CK(ckDisplayVersus, "Display Versus Screen"));
    demoForm.AddWide(KDR_CK(ckPlayBgMusic, "Fight Play Background Music"));
    demoForm.AddWide(KDR_CK(ckDisplayBars, "Fight Lifebars Display"));
    demoForm.AddWide(KDR_CK(ckDebugInfo, "Debug Info"));
    demoForm.Add("Title Wait Time", KDR_ED(edWaitTime));
    demoForm.Add("Fight End Time", KDR_ED(edEndTime));
    demoForm.Add("Intro Wait Cycles", KDR_ED(edWaitCycles));
    form.AddWide(demo);
    form.AddWide(KDR_CK(ckContinue, "Continue Screen"));
    QGroupBox* over = Group("");
    Form overForm(over);
    overForm.AddWide(KDR_CK(ckGameOver, "Game Over Screen"));
    overForm.Add("Storyboard", KDR_ED(edOverStoryboard), btPesqGameOver = Picker(6));
    form.AddWide(over);
    form.Finish();
    return page;
}

QWidget* TfMSystem::PageWin() {
    auto* page = new QWidget;
    Form form(page);
    QGroupBox* win = Group("");
    Form winForm(win);
    winForm.AddWide(KDR_CK(ckWinScreen, "Win Screen"));
    winForm.Add("Text", KDR_ED(edWinText));
    winForm.Add("Font", KDR_ED(edWinFont));
    winForm.Add("Offset", KDR_ED(edWinOffset));
    winForm.Add("Display Time", KDR_ED(edWinDisplayTime));
    winForm.Add("Layer Number", KDR_ED(edWinLayerno));
    winForm.Add("Fadein Time", KDR_ED(edWinFadeinTime));
    winForm.Add("Pose Time", KDR_ED(edWinPoseTime));
    winForm.Add("Fadeout Time", KDR_ED(edWinFadeoutTime));
    form.AddWide(win);
    QGroupBox* ending = Group("");
    Form endingForm(ending);
    endingForm.AddWide(KDR_CK(ckEnding, "Default Ending"));
    endingForm.Add("Storyboard", KDR_ED(edEndStoryboard), btPesqEnding = Picker(7));
    form.AddWide(ending);
    QGroupBox* credits = Group("");
    Form creditsForm(credits);
    creditsForm.AddWide(KDR_CK(ckCredits, "End Credits"));
    creditsForm.Add("Storyboard", KDR_ED(edCreditsStoryboard), btPesqCredits = Picker(8));
    form.AddWide(credits);
    form.Finish();
    return page;
}

QWidget* TfMSystem::PageOptions() {
    auto* page = new QWidget;
    Form form(page);
    form.Add("Cursor Move Sound", KDR_ED(edOptCurMoveSnd));
    form.Add("Cursor Done Sound", KDR_ED(edOptCurDoneSnd));
    form.Add("Cancel Sound", KDR_ED(edOptCancelSnd));
    form.Finish();
    return page;
}

#undef KDR_ED
#undef KDR_CK

void TfMSystem::ShowFields() {
    for (const TextBinding& b : m_texts) {
        const QSignalBlocker block(b.edit);
        b.edit->setText(ToQt(m_ws.motif.*b.field));
    }
    for (const FlagBinding& b : m_flags) {
        const QSignalBlocker block(b.box);
        b.box->setChecked(m_ws.motif.*b.field);
    }
    for (const SpinBinding& b : m_spins)
        b.spin->SetText(ToQt(m_ws.motif.*b.field));
    const QSignalBlocker block(cbP2CurBlink);
    cbP2CurBlink->setCurrentIndex(m_ws.motif.cbP2CurBlink);
}

void TfMSystem::ShowCellScaleState() {
    SpinOf(&M::edPrevCellScaleX)->setEnabled(!m_ws.view.AutoScale);
    SpinOf(&M::edPrevCellScaleY)->setEnabled(!m_ws.view.AutoScale);
    ckNome->setEnabled(m_ws.view.ShowNames);
    ckPasta->setEnabled(m_ws.view.ShowNames);
}

void TfMSystem::ShowModel() {
    ShowFields();
    const QSignalBlocker b1(ckShowNomes), b2(ckShowEspacos), b3(ckAutoScale), b4(ckNome),
        b5(ckPasta), b6(pgSystem);
    ckShowNomes->setChecked(m_ws.view.ShowNames);
    ckShowEspacos->setChecked(m_ws.view.ShowSpaces);
    {
        const QSignalBlocker b(ckShowRetratos);
        ckShowRetratos->setChecked(m_ws.view.PreviewPortraits);
    }
    ckAutoScale->setChecked(m_ws.view.AutoScale);
    ckNome->setChecked(m_ws.view.IconsNames);
    ckPasta->setChecked(!m_ws.view.IconsNames);
    ShowCellScaleState();
    const int page = m_ws.view.WinSystem;
    pgSystem->setCurrentIndex(page >= 0 && page < pgSystem->count() ? page : 0);
}

void TfMSystem::RefreshPreview() {
    if (m_preview != nullptr)
        m_preview->Redraw();
}

void TfMSystem::SetPreviewField(MotifText field, const std::string& value) {
    m_ws.motif.*field = value;
    if (SpinEdit* spin = SpinOf(field))
        spin->SetText(ToQt(value));
    PreviewFieldChange(field);
}

void TfMSystem::ShowKeyOf(MotifText preview) {
    for (const MotifKey& key : MotifKeys()) {
        if (key.previewX != preview && key.previewY != preview)
            continue;
        for (const TextBinding& b : m_texts) {
            if (b.field == key.text) {
                const QSignalBlocker block(b.edit);
                b.edit->setText(ToQt(m_ws.motif.*key.text));
            }
        }
    }
}

void TfMSystem::PreviewFieldChange(MotifText field) {
    if (m_ws.state.Loading)
        return;
    Guard(m_desktop, [&] {
        // The number fields edit their key: a drag or a typed number is an edit Save writes. A
        // beginning of a number ("-") leaves the key as it was until it is one.
        if (ReadsAsNumber(m_ws.motif.*field, NumberKind::Integer)) {
            ApplyPreviewField(m_ws.motif, field, SystemDefInMessage(m_ws.state));
            ShowKeyOf(field);
        }
        if (PreviewFieldRedraws(m_ws.motif, field))
            RefreshPreview();
        if (m_ws.view.AutoScale && (field == &M::edPrevIconSizeX || field == &M::edPrevIconSizeY)) {
            AutoCellScale(m_ws.motif, field);
            const MotifText scale =
                field == &M::edPrevIconSizeX ? &M::edPrevCellScaleX : &M::edPrevCellScaleY;
            SpinOf(scale)->SetText(ToQt(m_ws.motif.*scale));
            ApplyPreviewField(m_ws.motif, scale, SystemDefInMessage(m_ws.state));
            ShowKeyOf(scale);
        }
    });
}

void TfMSystem::KeyFieldChange(MotifText field) {
    if (m_ws.state.Loading || !ShowInPreviewFields(m_ws.motif, field))
        return;
    for (const SpinBinding& b : m_spins)
        b.spin->SetText(ToQt(m_ws.motif.*b.field));
    Guard(m_desktop, [&] { RefreshPreview(); });
}

void TfMSystem::edInfoNameChange() {
    if (m_ws.state.Loading)
        return;
    Guard(m_desktop,
          [&] { RenameActivePack(m_ws.packs, m_ws.state.MotifPath, m_ws.motif.edInfoName); });
}

void TfMSystem::ckShowNomesClick() {
    m_ws.view.ShowNames = ckShowNomes->isChecked();
    if (m_ws.state.Loading)
        return;
    Guard(m_desktop, [&] { RefreshPreview(); });
    ckNome->setEnabled(m_ws.view.ShowNames);
    ckPasta->setEnabled(m_ws.view.ShowNames);
}

void TfMSystem::ckShowEspacosClick() {
    m_ws.view.ShowSpaces = ckShowEspacos->isChecked();
    if (m_ws.state.Loading)
        return;
    Guard(m_desktop, [&] { RefreshPreview(); });
}

void TfMSystem::ckShowRetratosClick() {
    m_ws.view.PreviewPortraits = ckShowRetratos->isChecked();
    if (m_ws.state.Loading)
        return;
    Guard(m_desktop, [&] { RefreshPreview(); });
}

void TfMSystem::ckNomeClick() {
    m_ws.view.IconsNames = ckNome->isChecked();
    if (m_ws.state.Loading)
        return;
    Guard(m_desktop, [&] { RefreshPreview(); });
}

void TfMSystem::ckPastaClick() {
    m_ws.view.IconsNames = !ckPasta->isChecked();
    if (m_ws.state.Loading)
        return;
    Guard(m_desktop, [&] { RefreshPreview(); });
}

void TfMSystem::ckAutoScaleClick() {
    m_ws.view.AutoScale = ckAutoScale->isChecked();
    if (m_ws.state.Loading)
        return;
    if (m_ws.view.AutoScale) {
        // The fields take what was worked out before a size that is no number stopped it.
        Guard(m_desktop, [&] { AutoCellScaleBoth(m_ws.motif); });
        SpinOf(&M::edPrevCellScaleX)->SetText(ToQt(m_ws.motif.edPrevCellScaleX));
        SpinOf(&M::edPrevCellScaleY)->SetText(ToQt(m_ws.motif.edPrevCellScaleY));
    }
    ShowCellScaleState();
}

void TfMSystem::PageControl3Change(int index) {
    if (m_ws.state.Loading)
        return;
    if (index == 3 && m_preview != nullptr && !m_preview->isVisible())
        btPreviewSelectClick();
}

void TfMSystem::cbModelosChange(int index) {
    if (m_ws.state.Loading)
        return;
    Guard(m_desktop, [&] {
        ApplyTemplate(m_ws.motif, index, m_ws.view.AutoScale);
        std::vector<MotifText> shown;
        for (const PreviewAssignment& a : TemplateAssignments(index))
            shown.push_back(a.field);
        shown.push_back(&M::edPrevCellScaleX);
        shown.push_back(&M::edPrevCellScaleY);
        for (MotifText field : shown) {
            if (SpinEdit* spin = SpinOf(field))
                spin->SetText(ToQt(m_ws.motif.*field));
        }
        RefreshPreview();
    });
}

QRect TfMSystem::MainWindowFrame() const {
    const QWidget* main = window();
    // The window system's own answer: QWidget::frameGeometry() may lag behind it.
    if (const QWindow* handle = main->windowHandle(); handle != nullptr && handle->isVisible())
        return handle->frameGeometry();
    return main->frameGeometry();
}

void TfMSystem::btPreviewSelectClick() {
    Guard(m_desktop, [&] {
        if (m_preview != nullptr)
            m_preview->Abrir(PreviewMode::Select, MainWindowFrame());
    });
}

void TfMSystem::btPreviewVersusClick() {
    Guard(m_desktop, [&] {
        if (m_preview != nullptr)
            m_preview->Abrir(PreviewMode::Versus, MainWindowFrame());
    });
}

void TfMSystem::btZoomSelectClick() {
    if (m_preview == nullptr)
        return;
    PreviewState& state = m_preview->State();
    state.zoom = state.zoom == 1 ? 2 : 1;
    Guard(m_desktop, [&] { RefreshPreview(); });
}

void TfMSystem::btPesqClick(int picker) {
    Guard(m_desktop, [&] {
        const FilePicker& p = kPickers[static_cast<std::size_t>(picker)];
        const std::string& engine = m_ws.state.MugenPath;
        const std::string base = p.base == Base::Data ? engine + "data\\" : engine;
        const auto chosen = PickRelative(m_desktop, {p.title, p.filter, engine + p.start, base});
        if (!chosen)
            return;
        m_ws.motif.*p.field = *chosen;
        for (const TextBinding& b : m_texts) {
            if (b.field == p.field)
                b.edit->setText(ToQt(m_ws.motif.*p.field));
        }
    });
}

}  // namespace kdr

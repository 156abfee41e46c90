/*
 * Builds the motif window's eight tabs of controls and keeps each control and its MotifModel field
 * in step. The factories Text, Flag and Spin create a control, record it with its field in
 * m_texts, m_flags or m_spins, and connect edits back to the model. Key edits go through
 * KeyFieldChange to the number fields, and number edits go through PreviewFieldChange back to the
 * key text. ShowModel carries the other direction, from model and view settings to the controls.
 * The click handlers store a view setting or a chosen file, and those that touch the preview do so
 * through m_preview, which may be null.
 */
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

// Selects the folder a picked file's stored path is relative to: Data means the engine folder plus
// "data\", Engine means the engine folder itself. btPesqClick makes the choice.
enum class Base { Data, Engine };

// One browse button: its object name, the model field it fills, and the texts and folders of its
// file dialog. The pages refer to entries of kPickers by position (0 to 8 data files, 9 to 17
// fonts, 18 to 20 music), so a new entry in the middle would shift the calls to Picker that follow
// it.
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
// The accented letter is one code-page byte, not UTF-8. The hex escape ends at the "s" because
// that is no hex digit; before a letter from a to f the literal would have to be split, or the
// escape would swallow that letter.
constexpr const char* kMusicTitle = "M\xfasica";
constexpr const char* kMusicFilter = "M\xfasicas (*.mp3;*.mid;*.mod)|*.mp3;*.mid;*.mod|";

// The file pickers: data files are kept relative to the data folder, fonts and music relative
// to the engine folder, as the engine looks them up.
const std::array<FilePicker, 21> kPickers = {{
    {"btPesqSprite", &M::filesSpr, "Sprites (.sff)", "*.sff|*.sff", "data\\", Base::Data},
    {"btPesqSound", &M::filesSnd, "Sound (.snd)", "*.snd|*.snd", "data\\", Base::Data},
    {"btPesqSelect", &M::filesSelect, "Select (.def)", "Select (*.def)|*.def|", "data\\",
     Base::Data},
    {"btPesqFight", &M::filesFight, "Fight (.def)", "Fight (*.def)|*.def|", "data\\", Base::Data},
    {"btPesqLogo", &M::filesLogoStoryboard, kStoryTitle, kStoryFilter, "data\\", Base::Data},
    {"btPesqIntro", &M::filesIntroStoryboard, kStoryTitle, kStoryFilter, "data\\", Base::Data},
    {"btPesqGameOver", &M::gameOverStoryboard, kStoryTitle, kStoryFilter, "data\\", Base::Data},
    {"btPesqEnding", &M::endingStoryboard, kStoryTitle, kStoryFilter, "data\\", Base::Data},
    {"btPesqCredits", &M::creditsStoryboard, kStoryTitle, kStoryFilter, "data\\", Base::Data},
    {"btPesqFont1", &M::filesFont1, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqFont2", &M::filesFont2, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqFont3", &M::filesFont3, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqFont4", &M::filesFont4, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqFont5", &M::filesFont5, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqFont6", &M::filesFont6, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqFont7", &M::filesFont7, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqFont8", &M::filesFont8, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqFont9", &M::filesFont9, kFontTitle, kFontFilter, "font\\", Base::Engine},
    {"btPesqMusicTitle", &M::musicTitleBgm, kMusicTitle, kMusicFilter, "sound\\", Base::Engine},
    {"btPesqMusicSelect", &M::musicSelectBgm, kMusicTitle, kMusicFilter, "sound\\", Base::Engine},
    {"btPesqMusicVersus", &M::musicVsBgm, kMusicTitle, kMusicFilter, "sound\\", Base::Engine},
}};

// The style of the motif window's page tabs: the style's own with less padding beside each
// caption, so that the eight tabs fit the window at the main window's first size.
class CompactTabsStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // Caps one metric and passes the rest through. A style that asks for 24 pixels beside a
        // caption gets 10, while one that asks for 8 keeps its 8, so the tabs never become wider
        // than the style makes them.
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? std::min(value, 10) : value;
    }
};

// Rows of caption and control (and an optional button) in a grid.
class Form {
public:
    // The fields' column takes the width: a field of a few numbers stays beside its caption.
    explicit Form(QWidget* owner) : m_grid(new QGridLayout(owner)) { m_grid->setColumnStretch(1, 1); }
    // Puts the caption in column 0, the field in column 1 and the optional button in column 2,
    // then moves to the next row. The layout gives the widgets their parent, so they outlive this
    // Form, which is just a helper on the stack. Returning the form allows Named to follow
    // directly.
    Form& Add(const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        m_last = new QLabel(caption);
        m_grid->addWidget(m_last, m_row, 0);
        // A field of a few numbers keeps to the left of its cell, beside its caption.
        const bool narrow = field->maximumWidth() < QWIDGETSIZE_MAX;
        // An empty alignment lets the widget fill its cell. A widget counts as narrow once
        // something has lowered its maximum width, as TfMSystem::Text does for fields of a few
        // numbers; without the left alignment such a field would be centred in the wide column.
        m_grid->addWidget(field, m_row, 1, narrow ? Qt::AlignLeft : Qt::Alignment());
        if (extra != nullptr)
            m_grid->addWidget(extra, m_row, 2);
        ++m_row;
        return *this;
    }
    // A row of one caption and two number fields (x and y).
    Form& AddPair(const QString& caption, QWidget* x, QWidget* y, QWidget* extra = nullptr) {
        // The two fields share one container because the grid has a single field column. The
        // container has no maximum width of its own, so Add lets it fill the cell.
        auto* pair = new QWidget;
        auto* row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(x);
        row->addWidget(y);
        // The extra widget goes inside the pair, right after y, and not into the grid's third
        // column as it does in Add. The Auto check box of the cell scale sits beside its fields
        // this way.
        if (extra != nullptr)
            row->addWidget(extra);
        return Add(caption, pair);
    }
    Form& AddWide(QWidget* widget) {
        // Spans the three columns and takes a row without a caption. m_last keeps pointing at the
        // label of an earlier Add, so a Named call after this one would rename that earlier label.
        m_grid->addWidget(widget, m_row++, 0, 1, 3);
        return *this;
    }
    // Gives the spare height to the empty row after the last one, which keeps the rows together at
    // the top. Call it after the last row: m_row is then the first unused row, and a row added
    // later would land in the stretched one.
    void Finish() { m_grid->setRowStretch(m_row, 1); }
    // Names the caption label of the last row, for the translation to find it.
    Form& Named(const char* labelName) {
        // Needs an Add or AddPair before it, since m_last is null until then.
        m_last->setObjectName(labelName);
        return *this;
    }

private:
    // Belongs to the owner widget passed to the constructor, which must not have a layout yet. The
    // Form itself deletes nothing.
    QGridLayout* m_grid;
    QLabel* m_last = nullptr;
    // The next free row. Each of the adding methods uses it and then raises it by one.
    int m_row = 0;
};

QGroupBox* Group(const QString& title) {
    return new QGroupBox(title);
}

// The area takes ownership of the page. Being resizable lets the page grow with the window and
// scroll once the window is smaller than the page's minimum; otherwise the page would stay at its
// own size inside the area.
QWidget* Scrolled(QWidget* page) {
    auto* area = new QScrollArea;
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

// The object name lets the button be found by name, apart from its caption. The button has no
// parent until a layout takes it.
QPushButton* Button(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

}  // namespace


// Creates the controls but puts no model values into them; ShowModel does that. The pages come
// first, because the number-field members and the validators below look up controls that the pages
// have registered or named.
TfMSystem::TfMSystem(const Models& ws, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfMSystem");
    setWindowTitle("system.def");

    pgSystem = new QTabWidget(this);
    pgSystem->setObjectName("pgSystem");
    auto* tabsStyle = new CompactTabsStyle;  // on the application's style, which it leaves alone
    // QWidget::setStyle does not take ownership of a style, so the tab bar is made its parent and
    // deletes it. Setting it on the tab bar alone leaves the inner tabs of the Select Screen page
    // with the usual padding.
    tabsStyle->setParent(pgSystem->tabBar());
    pgSystem->tabBar()->setStyle(tabsStyle);
    pgSystem->addTab(Scrolled(PageInfoFiles()), "Info / Files");
    pgSystem->addTab(Scrolled(PageMusic()), "Music");
    pgSystem->addTab(Scrolled(PageTitle()), "Title Screen");
    // Not wrapped in Scrolled like the others: this page is itself a set of tabs, and each of
    // those has its own scroll area. Another one around it would let the inner tab bar scroll out
    // of view.
    pgSystem->addTab(PageSelect(), "Select Screen");
    pgSystem->addTab(Scrolled(PageVersus()), "Versus Screen");
    pgSystem->addTab(Scrolled(PageDemo()), "Demo / Continue / Game Over");
    pgSystem->addTab(Scrolled(PageWin()), "Win / End / Credits");
    pgSystem->addTab(Scrolled(PageOptions()), "Options");
    // The number fields were made inside the pages; their members are set here.
    edPrevIconRows = SpinOf(&M::previewRows);
    // SpinOf searches m_spins by model field, so the order in which the pages made the fields does
    // not matter. It gives null for a field no page made a number field for.
    edPrevIconCols = SpinOf(&M::previewColumns);
    edPrevIconPosX = SpinOf(&M::previewPosX);
    edPrevIconPosY = SpinOf(&M::previewPosY);
    edPrevIconSizeX = SpinOf(&M::previewCellSizeX);
    edPrevIconSizeY = SpinOf(&M::previewCellSizeY);
    edPrevIconEsp = SpinOf(&M::previewCellSpacing);
    edPrevCellScaleX = SpinOf(&M::previewPortraitScaleX);
    edPrevCellScaleY = SpinOf(&M::previewPortraitScaleY);
    edPrevTitlePosX = SpinOf(&M::previewTitleOffsetX);
    edPrevTitlePosY = SpinOf(&M::previewTitleOffsetY);
    edPrevP1PosX = SpinOf(&M::previewP1FaceOffsetX);
    edPrevP1PosY = SpinOf(&M::previewP1FaceOffsetY);
    edPrevP2PosX = SpinOf(&M::previewP2FaceOffsetX);
    edPrevP2PosY = SpinOf(&M::previewP2FaceOffsetY);
    edPrevP1ScaleX = SpinOf(&M::previewP1FaceScaleX);
    edPrevP1ScaleY = SpinOf(&M::previewP1FaceScaleY);
    edPrevP2ScaleX = SpinOf(&M::previewP2FaceScaleX);
    edPrevP2ScaleY = SpinOf(&M::previewP2FaceScaleY);
    edPrevP1NamePosX = SpinOf(&M::previewP1NameOffsetX);
    edPrevP1NamePosY = SpinOf(&M::previewP1NameOffsetY);
    edPrevP2NamePosX = SpinOf(&M::previewP2NameOffsetX);
    edPrevP2NamePosY = SpinOf(&M::previewP2NameOffsetY);
    edPrevVsP1PosX = SpinOf(&M::previewVsP1PosX);
    edPrevVsP1PosY = SpinOf(&M::previewVsP1PosY);
    edPrevVsP2PosX = SpinOf(&M::previewVsP2PosX);
    edPrevVsP2PosY = SpinOf(&M::previewVsP2PosY);
    edPrevVsP1ScaleX = SpinOf(&M::previewVsP1ScaleX);
    edPrevVsP1ScaleY = SpinOf(&M::previewVsP1ScaleY);
    edPrevVsP2ScaleX = SpinOf(&M::previewVsP2ScaleX);
    edPrevVsP2ScaleY = SpinOf(&M::previewVsP2ScaleY);
    // A field whose key the engine reads as numbers takes only numbers.
    for (const MotifKey& key : MotifKeys()) {
        // Keys for names, files and texts have no number kind and keep free input.
        if (key.numbers == NumberKind::None)
            continue;
        // Matches the control by the object name Text gave it, which works because the pages
        // already hang below this window. A key shown by a check box or by the blink list has no
        // line edit of that name, so the lookup gives null and the key is skipped.
        if (auto* edit = findChild<QLineEdit*>(key.name))
            SetNumberValidator(edit, key.numbers);
    }
    edPrevVsP1NameX = SpinOf(&M::previewVsP1NamePosX);
    edPrevVsP1NameY = SpinOf(&M::previewVsP1NamePosY);
    edPrevVsP2NameX = SpinOf(&M::previewVsP2NamePosX);
    edPrevVsP2NameY = SpinOf(&M::previewVsP2NamePosY);

    // Connected after the tabs were added: adding the first tab to an empty QTabWidget makes it
    // current and emits currentChanged, which would overwrite the remembered page with 0 before
    // ShowModel could use it.
    connect(pgSystem, &QTabWidget::currentChanged, this,
            [this](int index) { m_ws.view.WinSystem = index; });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pgSystem);
}

namespace {

// A key of names, file paths or texts; the others hold a few numbers ("-20,30", "1,0,0").
bool HoldsLongText(MotifText field) {
    // The first key whose text field matches decides. Flag keys have a null text and so never
    // match. The section or the ending of the key gives the answer, for example a key in [Files],
    // or one that ends in ".bgm".
    for (const MotifKey& k : MotifKeys()) {
        if (k.text != field)
            continue;
        const std::string_view section = k.section;
        const std::string_view key = k.key;
        return section == "Info" || section == "Files" || key.ends_with(".bgm") ||
               key.ends_with(".text");
    }
    // A field that belongs to no key counts as long, so Text does not limit its width.
    return true;
}

}  // namespace

// Makes the line edit for one text field and ties the two together. The object name comes from the
// field, and the constructor later uses it to find the edit for a key's validator. The edit has no
// parent until a form takes it.
QLineEdit* TfMSystem::Text(MotifText field) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromStdString(MotifFieldName(field)));
    // A field of a few numbers keeps the width that shows them, however wide the window.
    if (!HoldsLongText(field)) {
        // Room for three signed four-digit numbers in the edit's own font, plus 16 pixels, so the
        // width follows the font size. Form::Add recognises the lowered maximum and keeps the
        // field at the left of its cell.
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance("-0000,-0000,-0000") + 16);
        edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // The binding is how ShowFields, ShowKeyOf and btPesqClick reach the edit later. An edit left
    // out of m_texts would not be refreshed when the model changes.
    m_texts.push_back({edit, field});
    // textEdited comes from the user's typing and not from setText, so values shown by the program
    // do not return here as edits. The model gets the text first, because KeyFieldChange works
    // from the model and not from the control.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        m_ws.motif.*field = FromQt(text);
        KeyFieldChange(field);
    });
    return edit;
}

QCheckBox* TfMSystem::Flag(const QString& caption, MotifFlag field) {
    auto* box = new QCheckBox(caption);
    // The name comes from the flag table; a flag that is not listed there leaves the check box
    // unnamed.
    for (const MotifFlagField& f : MotifFlagFields()) {
        if (f.field == field)
            box->setObjectName(f.name);
    }
    m_flags.push_back({box, field});
    // toggled also fires when the program calls setChecked, which is why ShowFields blocks the
    // box's signals while it fills it.
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) { m_ws.motif.*field = on; });
    return box;
}

// Makes a number field for one preview field, limited to the range from `minimum` to 1000. The
// model keeps the field's raw text, so it can hold an unfinished number such as "-" for a while;
// PreviewFieldChange decides whether that text may reach the key.
SpinEdit* TfMSystem::Spin(MotifText field, int minimum) {
    auto* spin = new SpinEdit;
    spin->setObjectName(QString::fromStdString(MotifFieldName(field)));
    spin->SetLimits(minimum, 1000);
    spin->setMinimumWidth(60);
    m_spins.push_back({spin, field});
    // textChanged, unlike textEdited, is not limited to typing. PreviewFieldChange therefore tests
    // state.Loading itself, after the text has already been stored in the model.
    connect(spin, &SpinEdit::textChanged, this, [this, field](const QString& text) {
        m_ws.motif.*field = FromQt(text);
        PreviewFieldChange(field);
    });
    return spin;
}

// A linear search by field. Callers that dereference the result directly rely on PageSelectPreview
// having made that number field; callers that take an arbitrary field test for null.
SpinEdit* TfMSystem::SpinOf(MotifText field) const {
    for (const SpinBinding& b : m_spins) {
        if (b.field == field)
            return b.spin;
    }
    return nullptr;
}

// `picker` is an index into kPickers and must be from 0 to 20, as the array access is unchecked.
// The lambda keeps the index, so one handler, btPesqClick, serves the whole table.
QPushButton* TfMSystem::Picker(int picker) {
    QPushButton* button = Button(kPickers[static_cast<std::size_t>(picker)].button, "...");
    button->setFixedWidth(28);
    connect(button, &QPushButton::clicked, this, [this, picker] { btPesqClick(picker); });
    return button;
}

QWidget* TfMSystem::PageInfoFiles() {
    auto* page = new QWidget;
    Form form(page);
    form.Add("Name", (edInfoName = Text(&MotifModel::infoName))).Named("lbNome5");
    form.Add("Autore", (edInfoAuthor = Text(&MotifModel::infoAuthor)));
    form.Add("Sprite Data", (edFilesSpr = Text(&MotifModel::filesSpr)), btPesqSprite = Picker(0));
    form.Add("Sound Data", (edFilesSnd = Text(&MotifModel::filesSnd)), btPesqSound = Picker(1));
    form.Add("Select", (edFilesSelect = Text(&MotifModel::filesSelect)), btPesqSelect = Picker(2));
    form.Add("Fight", (edFilesFight = Text(&MotifModel::filesFight)), btPesqFight = Picker(3));
    form.Add("Logo Storyboard", (edFilesLogo = Text(&MotifModel::filesLogoStoryboard)),
             btPesqLogo = Picker(4));
    form.Add("Intro Storyboard", (edFilesIntro = Text(&MotifModel::filesIntroStoryboard)),
             btPesqIntro = Picker(5));
    QLineEdit** fonts[] = {&edFilesFont1, &edFilesFont2, &edFilesFont3,
                           &edFilesFont4, &edFilesFont5, &edFilesFont6,
                           &edFilesFont7, &edFilesFont8, &edFilesFont9};
    QPushButton** buttons[] = {&btPesqFont1, &btPesqFont2, &btPesqFont3, &btPesqFont4, &btPesqFont5,
                               &btPesqFont6, &btPesqFont7, &btPesqFont8, &btPesqFont9};
    // Entries 9 to 17 of kPickers are the nine fonts, so i = 0 takes entry 9 for "Font 1" and i =
    // 8 takes entry 17 for "Font 9". Taking the field from the same entry as the button keeps the
    // edit and its picker on one model field.
    for (int i = 0; i < 9; ++i) {
        *fonts[i] = Text(kPickers[static_cast<std::size_t>(9 + i)].field);
        *buttons[i] = Picker(9 + i);
        form.Add(QString("Font %1").arg(i + 1), *fonts[i], *buttons[i]);
    }
    // A second slot on the same signal. Qt calls slots in the order they were connected, so the
    // one from Text has already stored the new name in the model when edInfoNameChange reads it.
    connect(edInfoName, &QLineEdit::textEdited, this, &TfMSystem::edInfoNameChange);
    form.Finish();
    return page;
}

QWidget* TfMSystem::PageMusic() {
    auto* page = new QWidget;
    Form form(page);
    // Joins the edit and its Loop box into one widget for the field column, which leaves the third
    // column for the picker button. The edit has the stretch, so the spare width goes to the path.
    auto music = [&](const char* caption, QLineEdit* edit, QCheckBox* loop, QPushButton* pick) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(edit, 1);
        line->addWidget(loop);
        form.Add(caption, row, pick);
    };
    music("Title Background Music", (edMusicTitle = Text(&MotifModel::musicTitleBgm)),
          (ckMusicTitleLoop = Flag("Loop", &MotifModel::musicTitleBgmLoop)),
          btPesqMusicTitle = Picker(18));
    music("Select Background Music", (edMusicSelect = Text(&MotifModel::musicSelectBgm)),
          (ckMusicSelectLoop = Flag("Loop", &MotifModel::musicSelectBgmLoop)),
          btPesqMusicSelect = Picker(19));
    music("Versus Background Music", (edMusicVersus = Text(&MotifModel::musicVsBgm)),
          (ckMusicVersusLoop = Flag("Loop", &MotifModel::musicVsBgmLoop)),
          btPesqMusicVersus = Picker(20));
    form.Finish();
    return page;
}

QWidget* TfMSystem::PageTitle() {
    auto* page = new QWidget;
    Form form(page);
    form.Add("Menu Pos", (edTitleMenuPos = Text(&MotifModel::titleMenuPos)));
    form.Add("Menu Item Font", (edTitleMenuFont = Text(&MotifModel::titleMenuItemFont)));
    form.Add("Menu Item Active Font",
             (edTitleMenuAct = Text(&MotifModel::titleMenuItemActiveFont)));
    form.Add("Menu Item Spacing", (edTitleMenuSpacing = Text(&MotifModel::titleMenuItemSpacing)));
    // The group gets a Form of its own, whose rows count from 0 independently of the page's rows.
    // AddWide then places the finished group as a single row of the page.
    QGroupBox* names = Group("Menu Names");
    Form inner(names);
    inner.Add("Arcade", (edTitleArcade = Text(&MotifModel::titleMenuItemNameArcade)));
    inner.Add("Versus", (edTitleVersus = Text(&MotifModel::titleMenuItemNameVersus)));
    inner.Add("Team Arcade", (edTitleTeamArcade = Text(&MotifModel::titleMenuItemNameTeamArcade)));
    inner.Add("Team Versus", (edTitleTeamVersus = Text(&MotifModel::titleMenuItemNameTeamVersus)));
    inner.Add("Team Coop", (edTitleTeamCoop = Text(&MotifModel::titleMenuItemNameTeamCoop)));
    inner.Add("Training", (edTitleTraining = Text(&MotifModel::titleMenuItemNameTraining)));
    inner.Add("Watch", (edTitleWatch = Text(&MotifModel::titleMenuItemNameWatch)));
    inner.Add("Options", (edTitleOptions = Text(&MotifModel::titleMenuItemNameOptions)));
    inner.Add("Exit", (edTitleExit = Text(&MotifModel::titleMenuItemNameExit)));
    form.AddWide(names);
    form.Add("Cursor Move Sound", (edTitleCursorMsnd = Text(&MotifModel::titleCursorMoveSnd)));
    form.Add("Cursor Done Sound", (edTitleCursorDsnd = Text(&MotifModel::titleCursorDoneSnd)));
    form.Add("Cancel Sound", (edTitleCancelSnd = Text(&MotifModel::titleCancelSnd)));
    form.Add("Menu Window Margins Y",
             (edTitleMenuMarg = Text(&MotifModel::titleMenuWindowMarginsY)));
    form.Add("Menu Window Visible Items",
             (edTitleMenuVisible = Text(&MotifModel::titleMenuWindowVisibleItems)));
    form.Add("Menu Box Cursor Coords",
             (edTitleBoxCurCoords = Text(&MotifModel::titleMenuBoxCursorCoords)));
    form.AddWide((ckTitleBoxCurVis =
                      Flag("Menu Box Cursor Visible", &MotifModel::titleMenuBoxCursorVisible)));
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
    // Connected once the four tabs exist, so the currentChanged caused by the first addTab does
    // not reach the handler. The handler knows Select Preview by its index 3, so the order of the
    // tabs above matters.
    connect(PageControl3, &QTabWidget::currentChanged, this, &TfMSystem::PageControl3Change);
    return PageControl3;
}

QWidget* TfMSystem::PageSelectInfo() {
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    auto* left = new QWidget;
    Form form(left);
    form.Add("Rows", (edSelectRows = Text(&MotifModel::selectRows)));
    form.Add("Columns", (edSelectCols = Text(&MotifModel::selectColumns)));
    form.Add("Pos", (edSelectPos = Text(&MotifModel::selectPos)));
    form.Add("Portrait Offset", (edSelectPortOffset = Text(&MotifModel::selectPortraitOffset)));
    form.Add("Portrait Scale", (edSelectPortScale = Text(&MotifModel::selectPortraitScale)));
    form.Add("Title Offset", (edSelectTitleOffset = Text(&MotifModel::selectTitleOffset)));
    form.Add("Title Font", (edSelectTitleFont = Text(&MotifModel::selectTitleFont)));
    form.Add("Cancel Sound", (edSelectCancelSnd = Text(&MotifModel::selectCancelSnd)));
    form.AddWide((ckSelectWrapping = Flag("Wrapping", &MotifModel::selectWrapping)));
    form.AddWide((ckSelectShowEmp = Flag("Show Empty Boxes", &MotifModel::selectShowEmptyBoxes)));
    form.AddWide(
        (ckSelectMoveOver = Flag("Move Over Empty Boxes", &MotifModel::selectMoveOverEmptyBoxes)));
    form.AddWide((ckSelectTeamWrap =
                      Flag("Team Menu Move Wrapping", &MotifModel::selectTeamMenuMoveWrapping)));
    form.AddWide((ckSelectMoveCancel =
                      Flag("Random Move Sound Cancel", &MotifModel::selectRandomMoveSndCancel)));
    form.Finish();

    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    QGroupBox* stage = Group("Stage Select");
    Form stageForm(stage);
    stageForm.Add("Pos", (edStagePos = Text(&MotifModel::selectStagePos)));
    stageForm.Add("Active Font", (edStageActFont = Text(&MotifModel::selectStageActiveFont)));
    stageForm.Add("Active2 Font", (edStageAct2Font = Text(&MotifModel::selectStageActive2Font)));
    stageForm.Add("Done Font", (edStageDoneFont = Text(&MotifModel::selectStageDoneFont)));
    stageForm.Add("Move Sound", (edStageMoveSnd = Text(&MotifModel::selectStageMoveSnd)));
    stageForm.Add("Done Sound", (edStageDoneSnd = Text(&MotifModel::selectStageDoneSnd)));
    QGroupBox* cell = Group("Cell");
    Form cellForm(cell);
    cellForm.Add("Size", (edCellSize = Text(&MotifModel::selectCellSize)));
    cellForm.Add("Spacing", (edCellSpacing = Text(&MotifModel::selectCellSpacing)));
    cellForm.Add("Background Sprite", (edCellBgSpr = Text(&MotifModel::selectCellBgSpr)));
    cellForm.Add("Random Sprite", (edCellRandomSpr = Text(&MotifModel::selectCellRandomSpr)));
    cellForm.Add("Random Switch Time",
                 (edCellRandomSwTime = Text(&MotifModel::selectCellRandomSwitchTime)));
    rightColumn->addWidget(stage);
    rightColumn->addWidget(cell);
    // The stretch takes the spare height below the two groups, so their forms need no Finish.
    rightColumn->addStretch(1);

    columns->addWidget(left, 1);
    columns->addWidget(right, 1);
    return page;
}

// Called once for each player. The conditional expressions evaluate just the chosen branch, so a
// call creates and assigns the controls of its own player and leaves the other player's members
// alone.
QWidget* TfMSystem::PagePlayer(int player) {
    const bool one = player == 1;
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    auto* left = new QWidget;
    Form form(left);
    form.Add("Random Move Sound",
             one ? (edP1RandMoveSnd = Text(&MotifModel::selectP1RandomMoveSnd))
                 : (edP2RandMoveSnd = Text(&MotifModel::selectP2RandomMoveSnd)));
    QGroupBox* cursor = Group("Cursor");
    Form cursorForm(cursor);
    cursorForm.Add("Start Cell",
                   one ? (edP1CurStartCell = Text(&MotifModel::selectP1CursorStartCell))
                       : (edP2CurStartCell = Text(&MotifModel::selectP2CursorStartCell)));
    cursorForm.Add("Active Sprite",
                   one ? (P1CurActiveSpr = Text(&MotifModel::selectP1CursorActiveSpr))
                       : (P2CurActiveSpr = Text(&MotifModel::selectP2CursorActiveSpr)));
    cursorForm.Add("Done Sprite",
                   one ? (edP1CurDoneSpr = Text(&MotifModel::selectP1CursorDoneSpr))
                       : (edP2CurDoneSpr = Text(&MotifModel::selectP2CursorDoneSpr)));
    cursorForm.Add("Move Sound", one ? (edP1CurMoveSnd = Text(&MotifModel::selectP1CursorMoveSnd))
                                     : (edP2CurMoveSnd = Text(&MotifModel::selectP2CursorMoveSnd)));
    cursorForm.Add("Done Sound", one ? (edP1CurDoneSnd = Text(&MotifModel::selectP1CursorDoneSnd))
                                     : (edP2CurDoneSnd = Text(&MotifModel::selectP2CursorDoneSnd)));
    // The blink setting exists for player 2 alone, so cbP2CurBlink is set by the call for player
    // 2. ShowFields uses the combo box without a test and therefore relies on that call having
    // been made.
    if (!one) {
        cbP2CurBlink = new QComboBox;
        cbP2CurBlink->setObjectName("cbP2CurBlink");
        // The position in the list is the model's value: 0 is NO and 1 is YES. Filled before the
        // connect below, because adding the first item to an empty combo box selects it and emits
        // currentIndexChanged, which would overwrite the model.
        cbP2CurBlink->addItems({"NO", "YES"});
        connect(cbP2CurBlink, &QComboBox::currentIndexChanged, this,
                [this](int index) { m_ws.motif.selectP2CursorBlink = index; });
        cursorForm.Add("Blink", cbP2CurBlink);
    }
    form.AddWide(cursor);
    QGroupBox* face = Group("Face");
    Form faceForm(face);
    faceForm.Add("Offset", one ? (edP1FaceOffset = Text(&MotifModel::selectP1FaceOffset))
                               : (edP2FaceOffset = Text(&MotifModel::selectP2FaceOffset)));
    faceForm.Add("Scale", one ? (edP1FaceScale = Text(&MotifModel::selectP1FaceScale))
                              : (edP2FaceScale = Text(&MotifModel::selectP2FaceScale)));
    faceForm.Add("Facing", one ? (edP1FaceFacing = Text(&MotifModel::selectP1FaceFacing))
                               : (edP2FaceFacing = Text(&MotifModel::selectP2FaceFacing)));
    form.AddWide(face);
    QGroupBox* name = Group("Name");
    Form nameForm(name);
    nameForm.Add("Offset", one ? (edP1NameOffset = Text(&MotifModel::selectP1NameOffset))
                               : (edP2NameOffset = Text(&MotifModel::selectP2NameOffset)));
    nameForm.Add("Font", one ? (edP1NameFont = Text(&MotifModel::selectP1NameFont))
                             : (edP2NameFont = Text(&MotifModel::selectP2NameFont)));
    form.AddWide(name);
    form.Finish();

    QGroupBox* team = Group("Team Menu");
    Form teamForm(team);
    // Captions with the member to set for player 1 and for player 2. The table names no model
    // field: row i is paired with teamFields[i] further down, so moving or adding a row here also
    // needs the matching order in the model's field list.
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
    // Collects the player's team fields by control name. For player 2 the prefix is "edP2", so a
    // name that starts with "edP2Team" is taken, as is exactly "edP2CursorAnim", which lacks
    // "Team" but belongs to the same block. A name such as "edP2CurDoneSpr" matches neither test.
    for (const MotifTextField& f : MotifTextFields()) {
        const std::string n = f.name;
        const std::string prefix = one ? "edP1" : "edP2";
        if (n.rfind(prefix + "Team", 0) == 0 || n == prefix + "CursorAnim")
            teamFields.push_back(f.field);
    }
    // Needs at least as many collected fields as there are rows, 21, because the index is not
    // checked. A new text field whose name starts with the team prefix would shift the rows after
    // it to the wrong model fields.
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
    // The items keep the order of LayoutTemplates(), because cbModelosChange passes the item's
    // index on as the template's index.
    for (const LayoutTemplate& t : LayoutTemplates())
        cbModelos->addItem(ToQt(t.name));
    // Adding the first item selected it; -1 clears that, so the list does not show a template that
    // nobody has applied.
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
    // The second argument of Spin is the lowest value allowed; the highest is 1000 throughout.
    // Here x may go down to -1000 while y starts at 0, sizes and spacing start at 0, and rows and
    // columns at 1, so a grid cannot be set to no cells through these limits.
    iconForm.AddPair(pos, Spin(&M::previewPosX, -1000), Spin(&M::previewPosY, 0))
        .Named("lbPosition");
    iconForm.AddPair("Tamanho", Spin(&M::previewCellSizeX, 0), Spin(&M::previewCellSizeY, 0))
        .Named("lbSize");
    iconForm.Add("Colunas", Spin(&M::previewColumns, 1)).Named("lbColunas");
    iconForm.Add("Linhas", Spin(&M::previewRows, 1)).Named("lbLinhas");
    iconForm.Add(QString::fromUtf8("Espaço"), Spin(&M::previewCellSpacing, 0)).Named("lbSpace");
    ckAutoScale = new QCheckBox("Auto");
    ckAutoScale->setObjectName("ckAutoScale");
    iconForm
        .AddPair("Escala %", Spin(&M::previewPortraitScaleX, -1000),
                 Spin(&M::previewPortraitScaleY, -1000), ckAutoScale)
        .Named("lbScale");
    ckNome = new QRadioButton("Nome");
    ckNome->setObjectName("ckNome");
    ckPasta = new QRadioButton("Pasta");
    ckPasta->setObjectName("ckPasta");
    // Radio buttons exclude one another within the same parent. Giving the two a container of
    // their own makes them one pair, separate from anything else in the group.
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
    // Builds one player's group from six preview fields: position, scale and name offset, each as
    // x and y. `p` does not affect the values; it picks the label names, which must differ between
    // the groups for the translation to tell them apart.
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
    player("Player 1", &M::previewP1FaceOffsetX, &M::previewP1FaceOffsetY, &M::previewP1FaceScaleX,
           &M::previewP1FaceScaleY, &M::previewP1NameOffsetX, &M::previewP1NameOffsetY, 1);
    player("Player 2", &M::previewP2FaceOffsetX, &M::previewP2FaceOffsetY, &M::previewP2FaceScaleX,
           &M::previewP2FaceScaleY, &M::previewP2NameOffsetX, &M::previewP2NameOffsetY, 2);
    QGroupBox* title = Group("Titulo");
    title->setObjectName("gbTitle");
    Form titleForm(title);
    titleForm
        .AddPair(pos, Spin(&M::previewTitleOffsetX, -1000), Spin(&M::previewTitleOffsetY, -1000))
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
    // clicked is emitted for a user's click and not for setChecked, so filling these controls in
    // ShowModel does not run the handlers.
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
    topForm.Add("Time", (edVersusTime = Text(&MotifModel::vsTime)));
    column->addWidget(top);

    auto* players = new QHBoxLayout;
    // Both players' groups are made in one pass, and `one` selects which member and model field
    // each line sets.
    for (int p = 1; p <= 2; ++p) {
        const bool one = p == 1;
        QGroupBox* group = Group(one ? "Player 1" : "Player 2");
        Form form(group);
        // Pos, Scale and Name Pos are the number fields of the panel below, which the preview
        // drags: one control per value.
        form.Add("Facing", one ? (edVersusP1Facing = Text(&MotifModel::vsP1Facing))
                               : (edVersusP2Facing = Text(&MotifModel::vsP2Facing)));
        form.Add("Name Font", one ? (edVersusP1NameFont = Text(&MotifModel::vsP1NameFont))
                                  : (edVersusP2NameFont = Text(&MotifModel::vsP2NameFont)));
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
    // The same layout as the player groups of the select preview, but over the versus fields and
    // with label names of its own, because the object names of both pages live in the same window.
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
    player("Player 1", &M::previewVsP1PosX, &M::previewVsP1PosY, &M::previewVsP1ScaleX,
           &M::previewVsP1ScaleY, &M::previewVsP1NamePosX, &M::previewVsP1NamePosY, 1);
    player("Player 2", &M::previewVsP2PosX, &M::previewVsP2PosY, &M::previewVsP2ScaleX,
           &M::previewVsP2ScaleY, &M::previewVsP2NamePosX, &M::previewVsP2NamePosY, 2);
    panelColumn->addLayout(groups);
    column->addWidget(panel);
    column->addStretch(1);

    connect(btPreviewVersus, &QPushButton::clicked, this, &TfMSystem::btPreviewVersusClick);
    // The same handler as the select page's zoom button: the preview window has one zoom state, so
    // either button changes it for both modes.
    connect(btZoomVersus, &QPushButton::clicked, this, &TfMSystem::btZoomSelectClick);
    return page;
}

QWidget* TfMSystem::PageDemo() {
    auto* page = new QWidget;
    Form form(page);
    // The check boxes that head a group set their flag only; the group stays usable.
    QGroupBox* demo = Group("");
    Form demoForm(demo);
    demoForm.AddWide((ckDemoMode = Flag("Demo Mode", &MotifModel::demoEnabled)));
    demoForm.AddWide(
        (ckDisplaySelect = Flag("Display Select Screen", &MotifModel::demoSelectEnabled)));
    demoForm.AddWide(
        (ckDisplayVersus = Flag("Display Versus Screen", &MotifModel::demoVsScreenEnabled)));
    demoForm.AddWide(
        (ckPlayBgMusic = Flag("Fight Play Background Music", &MotifModel::demoFightPlayBgm)));
    demoForm.AddWide(
        (ckDisplayBars = Flag("Fight Lifebars Display", &MotifModel::demoFightBarsDisplay)));
    demoForm.AddWide((ckDebugInfo = Flag("Debug Info", &MotifModel::demoDebugInfo)));
    demoForm.Add("Title Wait Time", (edWaitTime = Text(&MotifModel::demoTitleWaitTime)));
    demoForm.Add("Fight End Time", (edEndTime = Text(&MotifModel::demoFightEndTime)));
    demoForm.Add("Intro Wait Cycles", (edWaitCycles = Text(&MotifModel::demoIntroWaitCycles)));
    form.AddWide(demo);
    // Placed directly on the page, as the continue screen has no further fields here that would
    // need a group.
    form.AddWide((ckContinue = Flag("Continue Screen", &MotifModel::continueEnabled)));
    QGroupBox* over = Group("");
    Form overForm(over);
    overForm.AddWide((ckGameOver = Flag("Game Over Screen", &MotifModel::gameOverEnabled)));
    overForm.Add("Storyboard", (edOverStoryboard = Text(&MotifModel::gameOverStoryboard)),
                 btPesqGameOver = Picker(6));
    form.AddWide(over);
    form.Finish();
    return page;
}

QWidget* TfMSystem::PageWin() {
    auto* page = new QWidget;
    Form form(page);
    QGroupBox* win = Group("");
    Form winForm(win);
    winForm.AddWide((ckWinScreen = Flag("Win Screen", &MotifModel::winEnabled)));
    // Free text, while the font, offset and time fields below hold numbers. The difference comes
    // from the key table, from which the constructor sets the validators.
    winForm.Add("Text", (edWinText = Text(&MotifModel::winWinTextText)));
    winForm.Add("Font", (edWinFont = Text(&MotifModel::winWinTextFont)));
    winForm.Add("Offset", (edWinOffset = Text(&MotifModel::winWinTextOffset)));
    winForm.Add("Display Time", (edWinDisplayTime = Text(&MotifModel::winWinTextDisplayTime)));
    winForm.Add("Layer Number", (edWinLayerno = Text(&MotifModel::winWinTextLayerNo)));
    winForm.Add("Fadein Time", (edWinFadeinTime = Text(&MotifModel::winFadeInTime)));
    winForm.Add("Pose Time", (edWinPoseTime = Text(&MotifModel::winPoseTime)));
    winForm.Add("Fadeout Time", (edWinFadeoutTime = Text(&MotifModel::winFadeOutTime)));
    form.AddWide(win);
    QGroupBox* ending = Group("");
    Form endingForm(ending);
    endingForm.AddWide((ckEnding = Flag("Default Ending", &MotifModel::endingEnabled)));
    endingForm.Add("Storyboard", (edEndStoryboard = Text(&MotifModel::endingStoryboard)),
                   btPesqEnding = Picker(7));
    form.AddWide(ending);
    QGroupBox* credits = Group("");
    Form creditsForm(credits);
    creditsForm.AddWide((ckCredits = Flag("End Credits", &MotifModel::creditsEnabled)));
    creditsForm.Add("Storyboard", (edCreditsStoryboard = Text(&MotifModel::creditsStoryboard)),
                    btPesqCredits = Picker(8));
    form.AddWide(credits);
    form.Finish();
    return page;
}

// Sound references are lists of numbers, so these fields get their validators from the
// constructor's pass over the key table, once the page exists.
QWidget* TfMSystem::PageOptions() {
    auto* page = new QWidget;
    Form form(page);
    form.Add("Cursor Move Sound", (edOptCurMoveSnd = Text(&MotifModel::optionCursorMoveSnd)));
    form.Add("Cursor Done Sound", (edOptCurDoneSnd = Text(&MotifModel::optionCursorDoneSnd)));
    form.Add("Cancel Sound", (edOptCancelSnd = Text(&MotifModel::optionCancelSnd)));
    form.Finish();
    return page;
}

// Copies the model into the bound controls. Signals of the edits, boxes and blink list are blocked
// for the time of each change, so showing a value does not count as an edit. The number fields
// have no blocker here; PreviewFieldChange returns by itself while state.Loading is set.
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
    // A blink value of -1, which stands for a key that is neither 0 nor 1, clears the selection.
    // The blocker keeps the model's value from being written again by the combo box's own signal.
    const QSignalBlocker block(cbP2CurBlink);
    cbP2CurBlink->setCurrentIndex(m_ws.motif.selectP2CursorBlink);
}

// Derives what may be edited from the view settings. With AutoScale on, the two cell-scale fields
// are disabled, because PreviewFieldChange fills them from the cell size. The choice between name
// and folder matters just while names are shown.
void TfMSystem::ShowCellScaleState() {
    SpinOf(&M::previewPortraitScaleX)->setEnabled(!m_ws.view.AutoScale);
    SpinOf(&M::previewPortraitScaleY)->setEnabled(!m_ws.view.AutoScale);
    ckNome->setEnabled(m_ws.view.ShowNames);
    ckPasta->setEnabled(m_ws.view.ShowNames);
}

// Brings the whole window in line with the model and the view settings. It is the way to show
// values after the model was changed from outside the controls.
void TfMSystem::ShowModel() {
    ShowFields();
    // The blockers need names: they hold until the function ends, whereas an unnamed temporary
    // would release its signals at once. Blocking pgSystem also keeps setCurrentIndex below from
    // storing a page in WinSystem.
    const QSignalBlocker b1(ckShowNomes), b2(ckShowEspacos), b3(ckAutoScale), b4(ckNome),
        b5(ckPasta), b6(pgSystem);
    ckShowNomes->setChecked(m_ws.view.ShowNames);
    ckShowEspacos->setChecked(m_ws.view.ShowSpaces);
    {
        const QSignalBlocker b(ckShowRetratos);
        ckShowRetratos->setChecked(m_ws.view.PreviewPortraits);
    }
    ckAutoScale->setChecked(m_ws.view.AutoScale);
    // Both buttons must be set. Qt ignores unchecking the checked button of an exclusive pair, so
    // when IconsNames is false it is the next line, which checks ckPasta, that clears ckNome.
    ckNome->setChecked(m_ws.view.IconsNames);
    ckPasta->setChecked(!m_ws.view.IconsNames);
    ShowCellScaleState();
    // A remembered page outside the tabs opens the first one: with eight tabs, 7 opens Options,
    // while 8 or -1 gives 0. WinSystem itself stays as it was, because the tab widget's signals
    // are blocked.
    const int page = m_ws.view.WinSystem;
    pgSystem->setCurrentIndex(page >= 0 && page < pgSystem->count() ? page : 0);
}

// Does nothing as long as there is no preview window, so callers need no test of their own.
void TfMSystem::RefreshPreview() {
    if (m_preview != nullptr)
        m_preview->Redraw();
}

// Sets a preview field from code, as if it had been typed. The order matters: the model gets the
// value first, then the number field shows it, and PreviewFieldChange last carries it into the
// key, reading it from the model. A field without a number field still reaches its key.
void TfMSystem::SetPreviewField(MotifText field, const std::string& value) {
    m_ws.motif.*field = value;
    if (SpinEdit* spin = SpinOf(field))
        spin->SetText(ToQt(value));
    PreviewFieldChange(field);
}

// Shows the text of the key behind a preview field after that text has changed in the model.
// Either half of a pair leads to the same key, so a change of x or of y refreshes the one edit
// that holds both. It changes no model value; ApplyPreviewField has to run first.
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

// Carries a changed preview field into its key, the preview and, where it applies, the automatic
// cell scale. While state.Loading is set it does nothing, so filling the fields during a load does
// not rewrite the keys.
void TfMSystem::PreviewFieldChange(MotifText field) {
    if (m_ws.state.Loading)
        return;
    Guard(m_desktop, [&] {
        // The number fields edit their key: a drag or a typed number is an edit Save writes. A
        // beginning of a number ("-") leaves the key as it was until it is one.
        if (ReadsAsNumber(m_ws.motif.*field, NumberKind::Integer)) {
            // The last argument names the motif's system.def for the message of an error.
            // ShowKeyOf follows because it displays the key text from the model, which this call
            // has just brought up to date.
            ApplyPreviewField(m_ws.motif, field, SystemDefInMessage(m_ws.state));
            ShowKeyOf(field);
        }
        if (PreviewFieldRedraws(m_ws.motif, field))
            RefreshPreview();
        // With AutoScale on, a cell size drives the scale of its own axis: a new width changes the
        // x scale, a new height the y scale. The worked-out scale then takes the same steps as a
        // typed one: shown in its field, applied to its key, and the key's edit refreshed.
        if (m_ws.view.AutoScale &&
            (field == &M::previewCellSizeX || field == &M::previewCellSizeY)) {
            AutoCellScale(m_ws.motif, field);
            const MotifText scale = field == &M::previewCellSizeX ? &M::previewPortraitScaleX
                                                                  : &M::previewPortraitScaleY;
            SpinOf(scale)->SetText(ToQt(m_ws.motif.*scale));
            ApplyPreviewField(m_ws.motif, scale, SystemDefInMessage(m_ws.state));
            ShowKeyOf(scale);
        }
    });
}

// The opposite direction of PreviewFieldChange: a typed key text goes into the preview fields it
// feeds. When ShowInPreviewFields returns false, the number fields and the preview are left alone.
void TfMSystem::KeyFieldChange(MotifText field) {
    if (m_ws.state.Loading || !ShowInPreviewFields(m_ws.motif, field))
        return;
    // Reshows the number fields from the model without working out which ones the key feeds. One
    // key can feed two of them, as a pair like "-20,30" does with its x and y.
    for (const SpinBinding& b : m_spins)
        b.spin->SetText(ToQt(m_ws.motif.*b.field));
    Guard(m_desktop, [&] { RefreshPreview(); });
}

// Passes the typed name to the pack list at once, without waiting for a save. The pack is
// identified by MotifPath, and the name is read from the model, where the slot connected in Text
// has already put it.
void TfMSystem::edInfoNameChange() {
    if (m_ws.state.Loading)
        return;
    Guard(m_desktop,
          [&] { RenameActivePack(m_ws.packs, m_ws.state.MotifPath, m_ws.motif.infoName); });
}

void TfMSystem::ckShowNomesClick() {
    // The setting is stored before the Loading test, so the view state follows the box even when
    // the rest is skipped. The other view handlers below keep the same order.
    m_ws.view.ShowNames = ckShowNomes->isChecked();
    if (m_ws.state.Loading)
        return;
    Guard(m_desktop, [&] { RefreshPreview(); });
    // The name-or-folder choice has no effect without names, so both buttons follow the box.
    // ShowCellScaleState applies the same rule when the model is shown.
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
    // The inverse of ckNomeClick: IconsNames is one flag for two buttons, true for the name and
    // false for the folder. Checking ckPasta therefore stores false.
    m_ws.view.IconsNames = !ckPasta->isChecked();
    if (m_ws.state.Loading)
        return;
    Guard(m_desktop, [&] { RefreshPreview(); });
}

void TfMSystem::ckAutoScaleClick() {
    m_ws.view.AutoScale = ckAutoScale->isChecked();
    if (m_ws.state.Loading)
        return;
    // Switching on works out both scales from the current cell size straight away. Switching off
    // keeps the last scales, and ShowCellScaleState makes their fields editable again.
    if (m_ws.view.AutoScale) {
        // The fields take what was worked out before a size that is no number stopped it.
        Guard(m_desktop, [&] { AutoCellScaleBoth(m_ws.motif); });
        // AutoCellScaleBoth works on the model, so the fields are refreshed from it here. These
        // lines stand outside the Guard so that they also run after an error, when one axis may
        // already have its new scale.
        SpinOf(&M::previewPortraitScaleX)->SetText(ToQt(m_ws.motif.previewPortraitScaleX));
        SpinOf(&M::previewPortraitScaleY)->SetText(ToQt(m_ws.motif.previewPortraitScaleY));
    }
    ShowCellScaleState();
}

void TfMSystem::PageControl3Change(int index) {
    if (m_ws.state.Loading)
        return;
    // Entering the Select Preview tab, index 3, brings back a preview window that exists but is
    // hidden. One that is already visible is left as it is, whatever it shows.
    if (index == 3 && m_preview != nullptr && !m_preview->isVisible())
        btPreviewSelectClick();
}

// Applies the chosen layout template to the model, then copies the affected fields into their
// controls and redraws once at the end. `index` is the item's position in cbModelos, which is also
// the template's position.
void TfMSystem::cbModelosChange(int index) {
    if (m_ws.state.Loading)
        return;
    Guard(m_desktop, [&] {
        ApplyTemplate(m_ws.motif, index, m_ws.view.AutoScale);
        std::vector<MotifText> shown;
        for (const PreviewAssignment& a : TemplateAssignments(index))
            shown.push_back(a.field);
        // The two scales are added by hand because ApplyTemplate is given AutoScale and the scales
        // may change without being among the template's own assignments. If a template lists them
        // too, they are merely shown twice with the same text.
        shown.push_back(&M::previewPortraitScaleX);
        shown.push_back(&M::previewPortraitScaleY);
        for (MotifText field : shown) {
            // A template may assign a field that has no number field in this window; the model
            // keeps such a value and there is nothing to refresh.
            if (SpinEdit* spin = SpinOf(field))
                spin->SetText(ToQt(m_ws.motif.*field));
        }
        RefreshPreview();
    });
}

// The outer rectangle of the top-level window that holds this page, title bar and borders
// included. The preview window receives it when it is opened.
QRect TfMSystem::MainWindowFrame() const {
    const QWidget* main = window();
    // The window system's own answer: QWidget::frameGeometry() may lag behind it.
    if (const QWindow* handle = main->windowHandle(); handle != nullptr && handle->isVisible())
        return handle->frameGeometry();
    // Used while the window has no native handle yet or is not visible, when the window system has
    // no frame to report.
    return main->frameGeometry();
}

// Opens the preview in select mode with the main window's frame. Without a preview window the
// click has no effect. PageControl3Change calls this as well.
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
    // A reference to the preview's own state, so the new zoom stays in effect for later redraws. A
    // copy would be lost when this handler ends.
    PreviewState& state = m_preview->State();
    // Switches between 1 and 2. Any value other than 1 goes back to 1.
    state.zoom = state.zoom == 1 ? 2 : 1;
    Guard(m_desktop, [&] { RefreshPreview(); });
}

// Lets the user choose a file for the entry `picker` of kPickers and stores its path relative to
// that entry's base folder. When nothing is chosen, the model and the edit stay unchanged.
void TfMSystem::btPesqClick(int picker) {
    Guard(m_desktop, [&] {
        const FilePicker& p = kPickers[static_cast<std::size_t>(picker)];
        const std::string& engine = m_ws.state.MugenPath;
        // The paths are joined without adding a separator, so MugenPath must end with one. With
        // "D:\engine\", a sprite file has the base "D:\engine\data\", while a font starts in
        // "D:\engine\font\" but has the base "D:\engine\", so its stored path still includes the
        // font folder.
        const std::string base = p.base == Base::Data ? engine + "data\\" : engine;
        const auto chosen = PickRelative(m_desktop, {p.title, p.filter, engine + p.start, base});
        if (!chosen)
            return;
        // Assigned directly, since the setText below emits no textEdited and so would not carry
        // the path into the model. The loop then finds the edit bound to the same field and shows
        // the stored value.
        m_ws.motif.*p.field = *chosen;
        for (const TextBinding& b : m_texts) {
            if (b.field == p.field)
                b.edit->setText(ToQt(m_ws.motif.*p.field));
        }
    });
}

}  // namespace kdr

/*
 * Builds the eleven pages of the mugen.cfg window and keeps their controls in step with the shared
 * EngineConfig. The constructor builds the pages, applies the number checks and then calls Bind,
 * which finds each control by the name the key table gives it and connects it to its state. From
 * then on a user's edit goes straight into the configuration, while ShowModel carries the
 * configuration back to the controls with their signals blocked. Separate handlers cover the
 * resolution preset, the file pickers and the value labels. The file on disk is neither read nor
 * written here.
 */
#include "config/ui/setup_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/engine_config.h"
#include "engine/app_state.h"
#include "engine/engine_paths.h"
#include "engine/view_settings.h"
#include "platform/desktop.h"
#include "platform/fs.h"
#include "ui/number_validator.h"
#include "ui/qt_text.h"
#include "ui/spin_edit.h"
#include "ui/ui_language.h"

namespace kdr {

namespace {

const QColor kPunch(0xC8, 0x10, 0x10);
const QColor kKick(0x10, 0x40, 0xC8);

// For accented literals of this source, which are UTF-8. Texts from the model are in a code page
// and go through ToQt instead; swapping the two garbles every accent.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

enum class Arrow { Up, Down, Left, Right };

// The pad pictures are drawn here rather than shipped as images: a grey key with a black
// arrow, a round coloured button with its letter, the START pill.
QPixmap ArrowPicture(Arrow arrow) {
    QPixmap pixmap(26, 26);
    // A new pixmap holds undefined pixels, so it has to be cleared before painting; transparent
    // corners let the button's background show around the key.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(QColor(0xD8, 0xD8, 0xD8));
    // The half-pixel offset centres the 1-pixel outline on whole pixels: the edges at 1.5 and 24.5
    // paint pixels 1 and 24, sharp despite antialiasing and one pixel clear of the 26-pixel
    // border.
    p.drawRoundedRect(QRectF(1.5, 1.5, 23, 23), 4, 4);
    QPolygonF tip;
    switch (arrow) {
        case Arrow::Up:
            // The four triangles are mirrored or turned about the centre (13, 13). Up has its tip
            // at y 6 and its base at 18; Down is 26 minus those, tip at 20 and base at 8. A
            // changed corner has to be carried through all four.
            tip << QPointF(13, 6) << QPointF(20, 18) << QPointF(6, 18);
            break;
        case Arrow::Down:
            tip << QPointF(13, 20) << QPointF(20, 8) << QPointF(6, 8);
            break;
        case Arrow::Left:
            tip << QPointF(6, 13) << QPointF(18, 6) << QPointF(18, 20);
            break;
        case Arrow::Right:
            tip << QPointF(20, 13) << QPointF(8, 6) << QPointF(8, 20);
            break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(tip);
    return pixmap;
}

QPixmap ButtonPicture(const QString& letter, const QColor& colour) {
    QPixmap pixmap(26, 26);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is the fill darkened to two thirds of its brightness, so one colour argument
    // gives both.
    p.setPen(QPen(colour.darker(150), 1.5));
    p.setBrush(colour);
    p.drawEllipse(QRectF(2, 2, 22, 22));
    QFont font("Arial");
    font.setBold(true);
    // The size is in pixels, not points, because the picture has a fixed size: a point size would
    // grow with the screen's resolution and push the letter out of the circle.
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 26, 26), Qt::AlignCenter, letter);
    return pixmap;
}

QPixmap StartPicture() {
    QPixmap pixmap(54, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0x50, 0x50, 0x50));
    p.drawRoundedRect(QRectF(1.5, 1.5, 51, 17), 8, 8);
    QFont font("Arial");
    font.setBold(true);
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 54, 20), Qt::AlignCenter, "START");
    return pixmap;
}

// A flat picture button of the pad; it has no action.
QToolButton* PadButton(const QString& name, const QPixmap& picture, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    // Without this the Tab key would stop at every picture of the pad, though pressing one does
    // nothing.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(picture));
    // The picture's own size is needed because the style's default icon size would shrink it, most
    // visibly the START pill, which is 54 pixels wide where the others are 26.
    button->setIconSize(picture.size());
    return button;
}

}  // namespace

TfSetup::TfSetup(const Models& ws, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfSetup");
    setWindowTitle("mugen.cfg");

    pgSetup = new QTabWidget(this);
    pgSetup->setObjectName("pgSetup");
    // The order of this table is the order of the tabs, and view.WinSetup keeps the open page as
    // its index here (0 is tsOptions, 10 is tsJoystick). Inserting or moving a page changes which
    // one a kept index opens.
    const struct {
        QWidget* (TfSetup::*build)();
        const char* name;
        const char* caption;
    } pages[] = {
        {&TfSetup::BuildOptionsPage, "tsOptions", "Opzioni"},
        {&TfSetup::BuildRulesPage, "tsRules", "Rules"},
        {&TfSetup::BuildConfigPage, "tsConfig", "Config"},
        {&TfSetup::BuildDebugPage, "tsDebug", "Debug"},
        {&TfSetup::BuildVideoPage, "tsVideo", "Video"},
        {&TfSetup::BuildSoundPage, "tsSound", "Sound"},
        {&TfSetup::BuildMiscPage, "tsMisc", "Misc"},
        {&TfSetup::BuildArcadePage, "tsArcade", "Arcade"},
        {&TfSetup::BuildInputPage, "tsInput", "Input"},
        {&TfSetup::BuildKeyboardPage, "tsKeyboard", "Keyboard"},
        {&TfSetup::BuildJoystickPage, "tsJoystick", "Joystick"},
    };
    for (const auto& page : pages) {
        QWidget* widget = (this->*page.build)();
        widget->setObjectName(page.name);
        pgSetup->addTab(widget, page.caption);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pgSetup);

    // A field whose key the engine reads as a number takes only numbers.
    for (const ConfigKey& key : ConfigKeys()) {
        // The null test has to come before the look-up: findChild with a null name matches any
        // child of the type, so a key without a control would put its number rule on some other
        // field.
        if (key.numbers == NumberKind::None || key.control == nullptr)
            continue;
        if (auto* spin = findChild<SpinEdit*>(key.control))
            spin->SetNumbers(key.numbers);
        else if (auto* edit = findChild<QLineEdit*>(key.control))
            SetNumberValidator(edit, key.numbers);
    }

    // Bind looks the controls up by object name, so it can only run once every page is built. The
    // starting values set while building therefore reach no state.
    Bind();
    FormCreate();
}

// Makes a slider whose arrow and page steps are equal. The range is set before the value because
// QSlider clamps a value to the range it has at that moment, and its default range ends at 99.
QSlider* TfSetup::TrackBar(const char* name, int min, int max, bool ticks, int step, int value) {
    auto* bar = new QSlider(Qt::Horizontal, this);
    bar->setObjectName(name);
    bar->setRange(min, max);
    bar->setSingleStep(step);
    bar->setPageStep(step);
    if (ticks) {
        bar->setTickPosition(QSlider::TicksBelow);
        bar->setTickInterval(1);
    }
    bar->setValue(value);
    return bar;
}

// Takes its rows from the key whose control has this name, so the name must be spelled as in the
// key table; an unknown name gives an empty list. Row order matters, since the selected index
// itself is what the state stores.
QComboBox* TfSetup::List(const char* name) {
    auto* list = new QComboBox(this);
    list->setObjectName(name);
    if (const auto row = FindConfigKey(name)) {
        for (const std::string& item : ConfigKeys()[*row].items)
            list->addItem(ToQt(item));
    }
    // Adding the first item to an empty combo box selects it. This goes back to no row, the -1
    // that the list states start with.
    list->setCurrentIndex(-1);
    return list;
}

// Names the label after its control unless a name is given: edMotif gives lbMotifCaption. The
// control must already have its object name. The suffix keeps the caption apart from a value
// label, as with lbOptionsWavVolCaption and lbOptionsWavVol.
QLabel* TfSetup::Caption(const QString& text, QWidget* buddy, const char* name) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name != nullptr ? QString(name)
                                         : "lb" + buddy->objectName().mid(2) + "Caption");
    label->setBuddy(buddy);
    return label;
}

namespace {

QLabel* ValueLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel("0", parent);
    label->setObjectName(name);
    // Keeps the column from changing width, and the bar beside it from changing length, while
    // short value texts replace each other.
    label->setMinimumWidth(80);
    return label;
}

// A number field whose state is a text, so what stands in the file can be shown as it is. The "0"
// equals the initial state of every setting that uses such a field.
SpinEdit* Spin(const char* name, QWidget* parent) {
    auto* spin = new SpinEdit(parent);
    spin->setObjectName(name);
    spin->SetText("0");
    spin->setMinimumWidth(90);
    return spin;
}

QLineEdit* Edit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// A page whose rows are a caption and a control, from the top.
QGridLayout* FormGrid(QWidget* page) {
    auto* grid = new QGridLayout(page);
    grid->setColumnMinimumWidth(0, 150);
    grid->setColumnStretch(2, 1);
    grid->setHorizontalSpacing(10);
    return grid;
}

// Appends below what the grid already holds. An empty QGridLayout already reports one row, so the
// first pair lands in row 1 and row 0 stays empty, without height.
void AddRow(QGridLayout* grid, QLabel* caption, QWidget* control, int controlSpan = 1) {
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(control, row, 1, 1, controlSpan);
}

// Gives all spare height to a new empty row under the last one, which keeps the controls at the
// top. Call it last: a row added afterwards would land below that stretched gap.
void EndRows(QGridLayout* grid) {
    grid->setRowStretch(grid->rowCount(), 1);
}

}  // namespace

QWidget* TfSetup::BuildOptionsPage() {
    auto* page = new QWidget(this);
    auto* grid = FormGrid(page);

    // The starting values of these bars repeat the initial states in EngineConfig (1, 0, 0, 30,
    // 30). Nothing is connected yet, so a value changed on one side only would leave bar and state
    // apart until ShowModel runs.
    tbOptionsDifficulty = TrackBar("tbOptionsDifficulty", 1, 8, true, 1, 1);
    tbOptionsTime = TrackBar("tbOptionsTime", 0, 100, true, 1, 0);
    tbOptionsSpeed = TrackBar("tbOptionsSpeed", -9, 9, true, 1, 0);
    tbOptionsWavVol = TrackBar("tbOptionsWavVol", 0, 100, false, 10, 30);
    tbOptionsMidiVol = TrackBar("tbOptionsMidiVol", 0, 100, false, 1, 30);
    lbOptionsDif = ValueLabel("lbOptionsDif", this);
    lbOptionsTime = ValueLabel("lbOptionsTime", this);
    lbOptionsSpeed = ValueLabel("lbOptionsSpeed", this);
    lbOptionsWavVol = ValueLabel("lbOptionsWavVol", this);
    lbOptionsMidiVol = ValueLabel("lbOptionsMidiVol", this);
    lbDifficulty = Caption("Dificuldade", tbOptionsDifficulty, "lbDifficulty");
    lbTime = Caption("Tempo", tbOptionsTime, "lbTime");
    lbSpeed = Caption(U("Velocità di gioco"), tbOptionsSpeed, "lbSpeed");
    const struct {
        QLabel* caption;
        QSlider* bar;
        QLabel* value;
    } bars[] = {
        {lbDifficulty, tbOptionsDifficulty, lbOptionsDif},
        {lbTime, tbOptionsTime, lbOptionsTime},
        {lbSpeed, tbOptionsSpeed, lbOptionsSpeed},
        {Caption("Wav Volume", tbOptionsWavVol), tbOptionsWavVol, lbOptionsWavVol},
        {Caption("Midi Volume", tbOptionsMidiVol), tbOptionsMidiVol, lbOptionsMidiVol},
    };
    for (const auto& bar : bars) {
        // Read once, before the first widget goes in: adding the caption raises rowCount(), and a
        // second call would put the bar one row lower.
        const int row = grid->rowCount();
        grid->addWidget(bar.caption, row, 0);
        // The bar spans columns 1 and 2, the second of which takes the spare width, so it grows
        // with the window while the value label stays in column 3.
        grid->addWidget(bar.bar, row, 1, 1, 2);
        grid->addWidget(bar.value, row, 3);
    }

    edOptionsLife = Spin("edOptionsLife", this);
    lbLife = Caption("Vida", edOptionsLife, "lbLife");
    AddRow(grid, lbLife, edOptionsLife);

    edMotif = Edit("edMotif", this);
    btPesqMotif = new QPushButton("...", this);
    btPesqMotif->setObjectName("btPesqMotif");
    btPesqMotif->setFixedWidth(32);
    auto* motifRow = new QHBoxLayout();
    motifRow->addWidget(edMotif, 1);
    motifRow->addWidget(btPesqMotif);
    const int motifAt = grid->rowCount();
    grid->addWidget(Caption("System (motif)", edMotif), motifAt, 0);
    grid->addLayout(motifRow, motifAt, 1, 1, 3);

    gbTeamMode = new QGroupBox("Modo Time", this);
    gbTeamMode->setObjectName("gbTeamMode");
    auto* team = new QGridLayout(gbTeamMode);
    edOptionsVSLife = Spin("edOptionsVSLife", gbTeamMode);
    // List makes its combo box a child of the window; the group box becomes its parent when the
    // layout takes it. Look-ups by name still find it, as findChild searches all levels.
    cbOptionsLoseko = List("cbOptionsLoseko");
    lbP1Life = Caption("Vida do Jogador1 vs Time", edOptionsVSLife, "lbP1Life");
    lbP1Lose = Caption("Se o Jogador1 perder", cbOptionsLoseko, "lbP1Lose");
    team->addWidget(lbP1Life, 0, 0);
    team->addWidget(edOptionsVSLife, 0, 1);
    team->addWidget(lbP1Lose, 1, 0);
    team->addWidget(cbOptionsLoseko, 1, 1);
    team->setColumnStretch(2, 1);
    grid->addWidget(gbTeamMode, grid->rowCount(), 0, 1, 4);
    EndRows(grid);
    return page;
}

// Whether one of these fields accepts only numbers is not decided here but by the `numbers` entry
// of its key, which the constructor applies after all pages are built.
QWidget* TfSetup::BuildRulesPage() {
    auto* page = new QWidget(this);
    auto* grid = FormGrid(page);
    edDefAtk = Edit("edDefAtk", this);
    edDefGet = Edit("edDefGet", this);
    edSupTar = Edit("edSupTar", this);
    AddRow(grid, Caption("Default Attack Life To Power Multiplier", edDefAtk), edDefAtk);
    AddRow(grid, Caption("Default Get Hit Life To Power Multiplier", edDefGet), edDefGet);
    AddRow(grid, Caption("Super Target Defesa Multipla", edSupTar), edSupTar);
    EndRows(grid);
    return page;
}

QWidget* TfSetup::BuildConfigPage() {
    auto* page = new QWidget(this);
    auto* grid = FormGrid(page);
    edConfigGameSpeed = Spin("edConfigGameSpeed", this);
    cbConfigDrawshad = List("cbConfigDrawshad");
    cbConfigHelper = List("cbConfigHelper");
    cbConfigFirst = List("cbConfigFirst");
    AddRow(grid, Caption("Game Speed", edConfigGameSpeed), edConfigGameSpeed);
    AddRow(grid, Caption("Draw Shadows", cbConfigDrawshad), cbConfigDrawshad);
    AddRow(grid, Caption("Aiuto effetti Frame ", cbConfigHelper), cbConfigHelper);
    AddRow(grid, Caption("First Run", cbConfigFirst), cbConfigFirst);
    EndRows(grid);
    return page;
}

QWidget* TfSetup::BuildDebugPage() {
    auto* page = new QWidget(this);
    auto* grid = FormGrid(page);
    cbDebug = List("cbDebug");
    cbDebugMode = List("cbDebugMode");
    cbDebugKeys = List("cbDebugKeys");
    cbDebugSpeed = List("cbDebugSpeed");
    AddRow(grid, Caption("Debug", cbDebug), cbDebug);
    AddRow(grid, Caption("Allow Debug Mode", cbDebugMode), cbDebugMode);
    AddRow(grid, Caption("Allow Debug Keys", cbDebugKeys), cbDebugKeys);
    AddRow(grid, Caption("Speedup", cbDebugSpeed), cbDebugSpeed);
    edDebugStage = Edit("edDebugStage", this);
    btPesqStage = new QPushButton("...", this);
    btPesqStage->setObjectName("btPesqStage");
    btPesqStage->setFixedWidth(32);
    auto* stageRow = new QHBoxLayout();
    stageRow->addWidget(edDebugStage, 1);
    stageRow->addWidget(btPesqStage);
    const int at = grid->rowCount();
    grid->addWidget(Caption("Start Stage", edDebugStage), at, 0);
    grid->addLayout(stageRow, at, 1, 1, 2);
    EndRows(grid);
    return page;
}

QWidget* TfSetup::BuildVideoPage() {
    auto* page = new QWidget(this);
    auto* grid = FormGrid(page);
    // The preset belongs to no key, so List would find no rows for it. Its rows must keep the
    // order of ResolutionPresetItems(), as the index is stored directly in resolutionPreset.
    cbVideoRes = new QComboBox(this);
    cbVideoRes->setObjectName("cbVideoRes");
    for (const std::string& item : ResolutionPresetItems())
        cbVideoRes->addItem(ToQt(item));
    cbVideoRes->setCurrentIndex(-1);
    lbRes = Caption(U("Resolução"), cbVideoRes, "lbRes");
    AddRow(grid, lbRes, cbVideoRes);
    edVideoWidth = Edit("edVideoWidth", this);
    edVideoHeight = Edit("edVideoHeight", this);
    AddRow(grid, Caption("Width", edVideoWidth), edVideoWidth);
    AddRow(grid, Caption("Height", edVideoHeight), edVideoHeight);
    cbVideoDepth = List("cbVideoDepth");
    cbVideoStretch = List("cbVideoStretch");
    cbVideoDouble = List("cbVideoDouble");
    cbVideoVesa = List("cbVideoVesa");
    cbVideoVretrace = List("cbVideoVretrace");
    AddRow(grid, Caption("Depth", cbVideoDepth), cbVideoDepth);
    AddRow(grid, Caption("Stretch", cbVideoStretch), cbVideoStretch);
    AddRow(grid, Caption("DoubleRes", cbVideoDouble), cbVideoDouble);
    AddRow(grid, Caption("Vesamode", cbVideoVesa), cbVideoVesa);
    AddRow(grid, Caption("Vertical Retrace", cbVideoVretrace), cbVideoVretrace);
    EndRows(grid);
    return page;
}

QWidget* TfSetup::BuildSoundPage() {
    auto* page = new QWidget(this);
    auto* columns = new QHBoxLayout(page);
    // This layout has no widget yet; its controls move to the page when it is added to the columns
    // at the end.
    auto* left = new QGridLayout();
    left->setHorizontalSpacing(10);
    cbSound = List("cbSound");
    cbStereo = List("cbStereo");
    cbSoundReverse = List("cbSoundReverse");
    edSoundPanning = Spin("edSoundPanning", this);
    cbSoundWavChan = List("cbSoundWavChan");
    cbSoundModVoic = List("cbSoundModVoic");
    cbSoundWavDevice = List("cbSoundWavDevice");
    cbSoundMidiDevice = List("cbSoundMidiDevice");
    cbSoundCdaDevice = List("cbSoundCdaDevice");
    cbSoundCdaDevice->setEditable(true);
    // Typed text must not become a new row: row 0 stands for the default drive, and Bind and
    // ShowModel both rely on it being the first item.
    cbSoundCdaDevice->setInsertPolicy(QComboBox::NoInsert);
    cbSoundCdaDevice->setCurrentIndex(-1);
    AddRow(left, Caption("Sound", cbSound), cbSound);
    AddRow(left, Caption("Stereo Effects", cbStereo), cbStereo);
    AddRow(left, Caption("Reverse Stereo", cbSoundReverse), cbSoundReverse);
    AddRow(left, Caption("Panning Width", edSoundPanning), edSoundPanning);
    AddRow(left, Caption("Wav Channels", cbSoundWavChan), cbSoundWavChan);
    AddRow(left, Caption("Mod Voices", cbSoundModVoic), cbSoundModVoic);
    AddRow(left, Caption("Wav Device", cbSoundWavDevice), cbSoundWavDevice);
    AddRow(left, Caption("Midi Device", cbSoundMidiDevice), cbSoundMidiDevice);
    AddRow(left, Caption("CD-Audio Device", cbSoundCdaDevice), cbSoundCdaDevice);
    left->setRowStretch(left->rowCount(), 1);

    gbVolumes = new QGroupBox("Volumes", this);
    gbVolumes->setObjectName("gbVolumes");
    auto* volumes = new QGridLayout(gbVolumes);
    const auto box = [this](const char* name, const char* caption) {
        auto* check = new QCheckBox(caption, gbVolumes);
        check->setObjectName(name);
        return check;
    };
    CheckBox6 = box("CheckBox6", "Master");
    CheckBox5 = box("CheckBox5", "Wave");
    ckSoundPlayMidi = box("ckSoundPlayMidi", "Midi");
    ckSoundPlayMp3 = box("ckSoundPlayMp3", "MP3");
    ckSoundPlayMod = box("ckSoundPlayMod", "MOD");
    ckSoundPlayCda = box("ckSoundPlayCda", "CD-Audio");
    // Master and Wave have no flag in EngineConfig, so they show a fixed tick. Their click
    // handlers and ShowModel keep it set.
    CheckBox6->setChecked(true);
    CheckBox5->setChecked(true);
    tbSoundMasterVol = TrackBar("tbSoundMasterVol", 0, 255, false, 10, 30);
    tbSoundWavVol = TrackBar("tbSoundWavVol", 0, 255, false, 10, 30);
    tbSoundMidiVol = TrackBar("tbSoundMidiVol", 0, 255, false, 10, 30);
    tbSoundMp3Vol = TrackBar("tbSoundMp3Vol", 0, 255, false, 10, 30);
    tbSoundModVol = TrackBar("tbSoundModVol", 0, 255, false, 10, 30);
    // The only volume bar that starts at -1. With a minimum of 0 the slider would show a stored -1
    // as 0, and since ShowModel blocks its signal the state would still hold -1, so bar and
    // setting would disagree.
    tbSoundCdaVol = TrackBar("tbSoundCdaVol", -1, 255, false, 10, 30);
    lbSoundMasterVol = ValueLabel("lbSoundMasterVol", gbVolumes);
    lbSoundWavVol = ValueLabel("lbSoundWavVol", gbVolumes);
    lbSoundMidiVol = ValueLabel("lbSoundMidiVol", gbVolumes);
    lbSoundMp3Vol = ValueLabel("lbSoundMp3Vol", gbVolumes);
    lbSoundModVol = ValueLabel("lbSoundModVol", gbVolumes);
    lbSoundCdaVol = ValueLabel("lbSoundCdaVol", gbVolumes);
    const struct {
        QCheckBox* check;
        QSlider* bar;
        QLabel* value;
    } rows[] = {
        {CheckBox6, tbSoundMasterVol, lbSoundMasterVol},
        {CheckBox5, tbSoundWavVol, lbSoundWavVol},
        {ckSoundPlayMidi, tbSoundMidiVol, lbSoundMidiVol},
        {ckSoundPlayMp3, tbSoundMp3Vol, lbSoundMp3Vol},
        {ckSoundPlayMod, tbSoundModVol, lbSoundModVol},
        {ckSoundPlayCda, tbSoundCdaVol, lbSoundCdaVol},
    };
    // The 6 is the length of the table above, and the stretch row after the loop uses it again; a
    // further volume needs both changed.
    for (int i = 0; i < 6; ++i) {
        volumes->addWidget(rows[i].check, i, 0);
        volumes->addWidget(rows[i].bar, i, 1);
        volumes->addWidget(rows[i].value, i, 2);
    }
    volumes->setColumnStretch(1, 1);
    volumes->setRowStretch(6, 1);
    // The `clicked` signal comes from the user only. With `toggled`, the handler's own
    // setChecked(true) would call it again.
    connect(CheckBox5, &QCheckBox::clicked, this, &TfSetup::CheckBox5Click);
    connect(CheckBox6, &QCheckBox::clicked, this, &TfSetup::CheckBox6Click);

    columns->addLayout(left, 1);
    columns->addWidget(gbVolumes, 1);
    return page;
}

QWidget* TfSetup::BuildMiscPage() {
    auto* page = new QWidget(this);
    auto* grid = FormGrid(page);
    edMiscCache = Spin("edMiscCache", this);
    cbMiscBuffered = List("cbMiscBuffered");
    cbMiscUnload = List("cbMiscUnload");
    edMiscExpires = Edit("edMiscExpires", this);
    AddRow(grid, Caption("Player Cache", edMiscCache), edMiscCache);
    AddRow(grid, Caption("Buffered Read", cbMiscBuffered), cbMiscBuffered);
    AddRow(grid, Caption("Unload System", cbMiscUnload), cbMiscUnload);
    AddRow(grid, Caption("Expires", edMiscExpires), edMiscExpires);
    EndRows(grid);
    return page;
}

QWidget* TfSetup::BuildArcadePage() {
    auto* page = new QWidget(this);
    auto* grid = FormGrid(page);
    cbArcadeAiRandcolor = List("cbArcadeAiRandcolor");
    cbArcadeAiCheat = List("cbArcadeAiCheat");
    AddRow(grid, Caption("AI Random Color", cbArcadeAiRandcolor), cbArcadeAiRandcolor);
    AddRow(grid, Caption("AI Cheat", cbArcadeAiCheat), cbArcadeAiCheat);
    EndRows(grid);
    return page;
}

QWidget* TfSetup::BuildInputPage() {
    auto* page = new QWidget(this);
    auto* grid = FormGrid(page);
    cbInputFeedBack = List("cbInputFeedBack");
    AddRow(grid, Caption("Force Feedback", cbInputFeedBack), cbInputFeedBack);
    EndRows(grid);
    return page;
}

// Builds one player's eleven keys as a picture grid: the cross in columns 0 to 4, a gap in column
// 5 and the punch and kick buttons in columns 6 to 8. It is used four times, so names and label
// slots depend on both arguments.
QWidget* TfSetup::BuildPad(int player, bool joystick, QWidget* parent) {
    auto* pad = new QWidget(parent);
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    const QString prefix = QString("P%1%2").arg(player).arg(joystick ? "Joy" : "Key");
    // The row of this pad's first key in InputLabels(), which runs section by section: both
    // keyboards, then both joysticks. With eleven keys each, player 2's joystick starts at (2 + 1)
    // * 11 = 33 and ends at 43, the last of the 44.
    const std::size_t first = (joystick ? 2 : 0) * InputKeys().size() +
                              static_cast<std::size_t>(player - 1) * InputKeys().size();
    QFont nameFont = font();
    nameFont.setBold(true);
    nameFont.setItalic(true);
    // Makes the label and records it in its slot of m_inputLabels. ShowModel uses every slot
    // without a null test, so each of the eleven keys must pass through here once. Until then the
    // label shows its own name, like the initial InputAssignment.
    const auto nameLabel = [&](std::size_t key) {
        auto* label = new QLabel(ToQt(InputLabels()[first + key]), pad);
        label->setObjectName(ToQt(InputLabels()[first + key]));
        label->setFont(nameFont);
        m_inputLabels[first + key] = label;
        return label;
    };
    const auto button = [&](std::size_t key, const QPixmap& picture) {
        return PadButton("sb" + prefix + InputKeys()[key], picture, pad);
    };
    const auto equals = [&] { return new QLabel("=", pad); };

    // The labels beside the arrows and the face buttons give up width before the pad does, so
    // that both pads fit side by side in the main window at its first size.
    const auto squeezable = [](QLabel* label) {
        // Ignored makes the layout disregard the width of the text, so a long key name cannot
        // widen the pad; 56 pixels is the least it may shrink to.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setMinimumWidth(56);
        return label;
    };

    // The cross: Jump above, Crouch below, Left and Right beside their arrows.
    grid->addWidget(nameLabel(0), 0, 0, 1, 5, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(button(0, ArrowPicture(Arrow::Up)), 1, 2);
    QLabel* left = squeezable(nameLabel(2));
    left->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(left, 2, 0);
    grid->addWidget(button(2, ArrowPicture(Arrow::Left)), 2, 1);
    grid->addWidget(button(3, ArrowPicture(Arrow::Right)), 2, 3);
    grid->addWidget(squeezable(nameLabel(3)), 2, 4);
    grid->addWidget(button(1, ArrowPicture(Arrow::Down)), 3, 2);
    grid->addWidget(nameLabel(1), 4, 0, 1, 5, Qt::AlignHCenter | Qt::AlignTop);
    auto* start = new QHBoxLayout();
    start->setSpacing(6);
    start->addStretch(1);
    start->addWidget(button(10, StartPicture()));
    start->addWidget(equals());
    start->addWidget(nameLabel(10));
    start->addStretch(1);
    // Start goes in row 6, leaving row 5 as a gap under the Crouch name in row 4.
    grid->addLayout(start, 6, 0, 1, 5);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(4, 1);
    grid->setColumnMinimumWidth(5, 10);

    // Punch X Y Z in red, Kick A B C in blue under it, each with "=" and the key's name.
    const struct {
        const char* word;
        std::size_t keys[3];
        QColor colour;
        int row;
    } groups[] = {
        {"Punch", {7, 8, 9}, kPunch, 0},
        {"Kick", {4, 5, 6}, kKick, 4},
    };
    for (const auto& g : groups) {
        auto* word = new QLabel(g.word, pad);
        QFont bold = word->font();
        bold.setBold(true);
        word->setFont(bold);
        grid->addWidget(word, g.row, 6, 1, 3, Qt::AlignLeft | Qt::AlignBottom);
        for (int i = 0; i < 3; ++i) {
            // The heading takes g.row and the buttons the three rows below: Punch fills rows 0 to
            // 3, Kick rows 4 to 7. A fourth button in Punch would run into the Kick heading.
            const std::size_t key = g.keys[i];
            grid->addWidget(button(key, ButtonPicture(InputKeys()[key], g.colour)), g.row + 1 + i,
                            6);
            grid->addWidget(equals(), g.row + 1 + i, 7);
            grid->addWidget(squeezable(nameLabel(key)), g.row + 1 + i, 8);
        }
    }
    grid->setColumnStretch(8, 2);
    return pad;
}

QWidget* TfSetup::BuildKeyboardPage() {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    for (int player = 1; player <= 2; ++player) {
        auto* group = new QGroupBox("Keyboard", page);
        group->setObjectName(QString("gbP%1Key").arg(player));
        auto* column = new QVBoxLayout(group);
        auto* use = new QCheckBox(QString("P%1.UseKeyboard").arg(player), group);
        // Gives ckInputP1Key and ckInputP2Key. Bind finds the boxes by these names, so they have
        // to match the control names in the key table.
        use->setObjectName(QString("ckInputP%1Key").arg(player));
        (player == 1 ? ckInputP1Key : ckInputP2Key) = use;
        column->addWidget(use);
        column->addWidget(BuildPad(player, false, group));
        column->addStretch(1);
        row->addWidget(group, 1);
    }
    return page;
}

QWidget* TfSetup::BuildJoystickPage() {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    for (int player = 1; player <= 2; ++player) {
        auto* group = new QGroupBox(QString("P%1.Joystick.type").arg(player), page);
        group->setObjectName(QString("gbP%1Joy").arg(player));
        auto* column = new QVBoxLayout(group);
        // The full name is passed so that List can find the rows of this player's joystick type.
        QComboBox* type = List(player == 1 ? "cbInputP1Joy" : "cbInputP2Joy");
        (player == 1 ? cbInputP1Joy : cbInputP2Joy) = type;
        column->addWidget(type);
        column->addWidget(BuildPad(player, true, group));
        column->addStretch(1);
        row->addWidget(group, 1);
    }
    return page;
}

// Connects each control to the state its key points at, then adds the handlers that need more than
// a copy. The lambdas hold a reference to the configuration, so that object must stay in place as
// long as the window lives; assigning new contents to it is fine.
void TfSetup::Bind() {
    EngineConfig& config = m_ws.config;
    const std::vector<ConfigKey>& keys = ConfigKeys();
    // One slot per row of ConfigKeys(), in the same order, so ShowModel can pair control and key
    // by index. Keys without a control keep a null slot, which ShowModel skips.
    m_controls.assign(keys.size(), nullptr);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const ConfigKey& row = keys[i];
        if (row.control == nullptr)
            continue;
        QWidget* control = findChild<QWidget*>(row.control);
        // Stops a debug build when a key names a control no page has made. In a release build the
        // slot stays null, no cast below succeeds and the key is simply not connected.
        Q_ASSERT(control != nullptr);
        m_controls[i] = control;
        if (auto* bar = qobject_cast<QSlider*>(control)) {
            int EngineConfig::*state = row.number;
            connect(bar, &QSlider::valueChanged, this,
                    [&config, state](int value) { config.*state = value; });
        } else if (auto* spin = qobject_cast<SpinEdit*>(control)) {
            std::string EngineConfig::*state = row.text;
            connect(spin, &SpinEdit::textChanged, this,
                    [&config, state](const QString& text) { config.*state = FromQt(text); });
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            std::string EngineConfig::*state = row.text;
            // `textEdited` reports typing but not setText, so code that fills such a field itself
            // has to set the state too, as the two file pickers do.
            connect(edit, &QLineEdit::textEdited, this,
                    [&config, state](const QString& text) { config.*state = FromQt(text); });
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            bool EngineConfig::*state = row.flag;
            connect(check, &QCheckBox::toggled, this,
                    [&config, state](bool on) { config.*state = on; });
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            if (row.kind == KeyKind::CdaDevice) {
                // The edit text covers both ways of choosing, picking the row and typing. Text
                // equal to the row's counts as the row, and anything else sets row to -1.
                connect(list, &QComboBox::editTextChanged, this,
                        [&config, list](const QString& text) {
                            // The one row means the default drive, whose value is empty.
                            config.cdaDevice.text = FromQt(text);
                            config.cdaDevice.row = text == list->itemText(0) ? 0 : -1;
                        });
            } else {
                int EngineConfig::*state = row.number;
                // Qt reports -1 when nothing is selected, which is also how the states express it,
                // so no conversion is needed.
                connect(list, &QComboBox::currentIndexChanged, this,
                        [&config, state](int index) { config.*state = index; });
            }
        }
    }
    const std::pair<const char*, void (TfSetup::*)()> labelHandlers[] = {
        {"tbOptionsDifficulty", &TfSetup::tbOptionsDifficultyChange},
        {"tbOptionsTime", &TfSetup::tbOptionsTimeChange},
        {"tbOptionsSpeed", &TfSetup::tbOptionsSpeedChange},
        {"tbOptionsWavVol", &TfSetup::tbOptionsWavVolChange},
        {"tbOptionsMidiVol", &TfSetup::tbOptionsMidiVolChange},
        {"tbSoundMasterVol", &TfSetup::tbSoundMasterVolChange},
        {"tbSoundWavVol", &TfSetup::tbSoundWavVolChange},
        {"tbSoundMidiVol", &TfSetup::tbSoundMidiVolChange},
        {"tbSoundMp3Vol", &TfSetup::tbSoundMp3VolChange},
        {"tbSoundModVol", &TfSetup::tbSoundModVolChange},
        {"tbSoundCdaVol", &TfSetup::tbSoundCdaVolChange},
    };
    for (const auto& [bar, handler] : labelHandlers)
        connect(findChild<QSlider*>(bar), &QSlider::valueChanged, this, handler);
    // These must be connected after the loop above. Qt calls slots in the order of connection, and
    // edVideoWidthChange compares the width and height states, which the loop's lambdas have to
    // update first.
    connect(edVideoWidth, &QLineEdit::textEdited, this, &TfSetup::edVideoWidthChange);
    connect(edVideoHeight, &QLineEdit::textEdited, this, &TfSetup::edVideoWidthChange);
    connect(cbVideoRes, &QComboBox::currentIndexChanged, this, &TfSetup::cbVideoResChange);
    connect(btPesqMotif, &QPushButton::clicked, this, &TfSetup::btPesqMotifClick);
    connect(btPesqStage, &QPushButton::clicked, this, &TfSetup::btPesqStageClick);
    connect(pgSetup, &QTabWidget::currentChanged, this,
            [this](int index) { m_ws.view.WinSetup = index; });
}

// Takes the text from the slider's present position, not from the configuration, so the bar must
// be set before the call. A bar that TrackBarLabels() does not list changes nothing.
void TfSetup::ShowValueLabel(const char* bar) {
    Guard(m_desktop, [&] {
        for (const TrackBarLabel& entry : TrackBarLabels()) {
            // The string_view makes this a comparison of characters; two plain char pointers would
            // be compared by address.
            if (std::string_view(entry.bar) != bar)
                continue;
            auto* slider = findChild<QSlider*>(entry.bar);
            auto* label = findChild<QLabel*>(entry.label);
            if (slider != nullptr && label != nullptr)
                label->setText(Tr(ToQt(ValueLabelText(entry.rule, slider->value()))));
        }
    });
}

// This handler and the ten that follow ignore the new value the signal carries and pass on only
// the bar's name; ShowValueLabel reads the position back from the slider.
void TfSetup::tbOptionsDifficultyChange() {
    ShowValueLabel("tbOptionsDifficulty");
}
void TfSetup::tbOptionsTimeChange() {
    ShowValueLabel("tbOptionsTime");
}
void TfSetup::tbOptionsSpeedChange() {
    ShowValueLabel("tbOptionsSpeed");
}
void TfSetup::tbOptionsWavVolChange() {
    ShowValueLabel("tbOptionsWavVol");
}
void TfSetup::tbOptionsMidiVolChange() {
    ShowValueLabel("tbOptionsMidiVol");
}
void TfSetup::tbSoundMasterVolChange() {
    ShowValueLabel("tbSoundMasterVol");
}
void TfSetup::tbSoundWavVolChange() {
    ShowValueLabel("tbSoundWavVol");
}
void TfSetup::tbSoundMidiVolChange() {
    ShowValueLabel("tbSoundMidiVol");
}
void TfSetup::tbSoundMp3VolChange() {
    ShowValueLabel("tbSoundMp3Vol");
}
void TfSetup::tbSoundModVolChange() {
    ShowValueLabel("tbSoundModVol");
}
void TfSetup::tbSoundCdaVolChange() {
    ShowValueLabel("tbSoundCdaVol");
}

// The first tab added is already the current one, so this sends no signal and view.WinSetup keeps
// its value for ShowModel to restore.
void TfSetup::FormCreate() {
    pgSetup->setCurrentIndex(0);
}

std::optional<std::string> TfSetup::PickEngineFile(const std::string& title,
                                                   const std::string& filter,
                                                   const std::string& folder) {
    // No separator is put between the two parts of the start folder, so MugenPath has to end in
    // one. An empty result makes both callers leave their setting alone.
    const std::string& base = m_ws.state.MugenPath;
    return PickRelative(m_desktop, {title, filter, base + folder, base});
}

void TfSetup::btPesqMotifClick() {
    Guard(m_desktop, [&] {
        if (const auto chosen = PickEngineFile("Motif (system.def)", "*.def|*.def", "data\\")) {
            // Set by hand because setText does not emit `textEdited`, the signal Bind listens to.
            // Only the configuration changes here; state.MotifPath is not touched.
            m_ws.config.motif = *chosen;
            edMotif->setText(ToQt(*chosen));
        }
    });
}

void TfSetup::btPesqStageClick() {
    Guard(m_desktop, [&] {
        if (const auto chosen =
                PickEngineFile("Cen\xE1rio", "Cen\xE1rio (*.def)|*.def|", "stages\\")) {
            m_ws.config.startStage = *chosen;
            edDebugStage->setText(ToQt(*chosen));
        }
    });
}

void TfSetup::ShowVideoFields() {
    // The third blocker is the essential one: selecting the preset would otherwise call
    // cbVideoResChange again from within itself.
    const QSignalBlocker b1(edVideoWidth), b2(edVideoHeight), b3(cbVideoRes);
    edVideoWidth->setText(ToQt(m_ws.config.width));
    edVideoHeight->setText(ToQt(m_ws.config.height));
    cbVideoRes->setCurrentIndex(m_ws.config.resolutionPreset);
}

void TfSetup::cbVideoResChange() {
    Guard(m_desktop, [&] {
        // This also stores the choice, as Bind's loop does not cover this list. Both fields are
        // then shown again because a preset may have replaced their texts.
        ChooseResolutionPreset(m_ws.config, cbVideoRes->currentIndex());
        ShowVideoFields();
    });
}

// Serves the width and the height field alike. A pair that fits no preset leaves the selection
// alone: changing the width from 320 to 321 beside a height of 240 still shows "320x240".
void TfSetup::edVideoWidthChange() {
    Guard(m_desktop, [&] {
        MatchResolutionPreset(m_ws.config);
        // Only the preset follows: the field being typed in keeps its text and its cursor.
        const QSignalBlocker blocker(cbVideoRes);
        cbVideoRes->setCurrentIndex(m_ws.config.resolutionPreset);
    });
}

void TfSetup::CheckBox5Click() {
    // By the time `clicked` arrives the box has already changed, so this puts the tick back and
    // the box cannot be switched off.
    Guard(m_desktop, [&] { CheckBox5->setChecked(true); });
}

void TfSetup::CheckBox6Click() {
    Guard(m_desktop, [&] { CheckBox6->setChecked(true); });
}

// Shows the whole configuration. Call it whenever the configuration was changed by anything but
// these controls, since nothing here watches it for changes.
void TfSetup::ShowModel() {
    const EngineConfig& config = m_ws.config;
    const std::vector<ConfigKey>& keys = ConfigKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        QWidget* control = m_controls[i];
        if (control == nullptr)
            continue;
        const ConfigKey& row = keys[i];
        // Without the blocker, setting a control would run Bind's lambda and write back what the
        // control made of the value, such as a position clamped to the slider's range.
        const QSignalBlocker blocker(control);
        if (auto* bar = qobject_cast<QSlider*>(control)) {
            bar->setValue(config.*row.number);
            // The blocked slider does not trigger its label handler, so the label is updated
            // directly.
            ShowValueLabel(row.control);
        } else if (auto* spin = qobject_cast<SpinEdit*>(control)) {
            spin->SetText(ToQt(config.*row.text));
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->setText(ToQt(config.*row.text));
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            check->setChecked(config.*row.flag);
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            if (row.kind == KeyKind::CdaDevice) {
                // The row comes first because selecting one replaces the edit text; typed text set
                // before it would be lost. For row 0 the item's own text is shown and
                // cdaDevice.text is not used.
                list->setCurrentIndex(config.cdaDevice.row);
                if (config.cdaDevice.row != 0)
                    list->setEditText(ToQt(config.cdaDevice.text));
            } else {
                list->setCurrentIndex(config.*row.number);
            }
        }
    }
    {
        // The loop above does not reach this list, which has no key. Unblocked, the selection
        // would count as the user's choice and could overwrite the width and height just shown.
        const QSignalBlocker blocker(cbVideoRes);
        cbVideoRes->setCurrentIndex(config.resolutionPreset);
    }
    // The names of the keys a person reads, in the current language ("Up", "Button 4").
    for (std::size_t i = 0; i < kInputCount; ++i)
        m_inputLabels[i]->setText(Tr(ToQt(config.inputs[i].name), kKeyNameControl));
    CheckBox5->setChecked(true);
    CheckBox6->setChecked(true);

    // A page number outside the tabs falls back to the first: with eleven tabs, 10 is the last
    // valid one and 11 opens page 0.
    const int page = m_ws.view.WinSetup;
    const QSignalBlocker blocker(pgSetup);
    pgSetup->setCurrentIndex(page >= 0 && page < pgSetup->count() ? page : 0);
    // The blocker also silences the handler that records the page, so the index really shown is
    // stored here, replacing one that was out of range.
    m_ws.view.WinSetup = pgSetup->currentIndex();
}

}  // namespace kdr

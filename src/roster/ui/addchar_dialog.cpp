/*
 * Runs the dialog that adds a character to the roster or changes the selected one. The widgets are
 * built once; after that one of two openers sets AddcharMode and fills the fields, from a chosen
 * .def or zip or from the selected row. OK turns the fields back into bytes of the roster's code
 * page, checks them all, and only then changes the model and emits RosterChanged. Extra Info takes
 * a separate way: its own button writes it to the character's .def, whether or not the dialog is
 * later accepted.
 */
#include "roster/ui/addchar_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "archive/zipped_char.h"
#include "deffile/def_value.h"
#include "deffile/ini_file.h"
#include "engine/app_state.h"
#include "engine/engine_paths.h"
#include "engine/view_settings.h"
#include "packs/options.h"
#include "platform/desktop.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "portrait/ui/portrait_view.h"
#include "roster/char_table.h"
#include "roster/extra_info.h"
#include "roster/roster_model.h"
#include "roster/select_def.h"
#include "ui/number_validator.h"
#include "ui/qt_text.h"
#include "ui/ui_language.h"

namespace kdr {

namespace {

constexpr int kWidth = 400 + 110;  // the fields, then the portrait
// Height with the Extra Info group shown; without it the dialog is 414 - 223 = 191 pixels shorter.
constexpr int kHeightWithExtraInfo = 414;
constexpr const char* kZippedExtraInfo =
    "Extra Info is not written into an archive: this character is read zipped from chars/. "
    "Unpack it to keep its Extra Info.";
constexpr int kHeightWithout = 223;

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// NoInsert keeps typed text out of the list. The edit text is emptied last because adding items to
// an empty combo selects the first one, which would otherwise show as if it had been entered.
QComboBox* NewCombo(const char* name, const QStringList& items, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setEditText(QString());
    return combo;
}

QLineEdit* NewEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QCheckBox* NewCheck(const char* name, const QString& text, QWidget* parent) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(name);
    return check;
}

QPushButton* NewButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// The start folder of a file dialog, as the desktop takes it.
std::string Native(const std::string& folder) {
    return fs::NativePath(folder).string();
}

// "erro" stands for a missing key, so callers compare the result with it instead of testing for an
// empty string.
std::string InfoName(const IniDocument& doc, const char* key) {
    return DefTrim(DefValue(doc.ReadText("Info", key, "erro")));
}

}  // namespace

// The layout comes first: FitExtraInfo works on the group box that BuildLayout creates.
TfAddchar::TfAddchar(const Models& ws, Desktop& desktop, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfAddchar");
    setWindowTitle("Aggiungere");
    BuildLayout();
    FitExtraInfo();
}

// Creates every widget of the dialog and connects its signals. It runs once, from the constructor;
// the openers only refill what it made. Widgets get an object name equal to their member name, or
// a literal one where no member keeps them.
void TfAddchar::BuildLayout() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(4);

    auto* fields = new QGridLayout();
    fields->setVerticalSpacing(1);
    fields->setHorizontalSpacing(4);
    lbNome2 = NewLabel("lbNome2", "Nome", this);
    cbCharName = NewCombo("cbCharName", {}, this);
    lbOrdem2 = NewLabel("lbOrdem2", "Ordine", this);
    edCharOrder = NewEdit("edCharOrder", this);
    edCharOrder->setText("0");
    edCharOrder->setFixedWidth(40);
    // The validator limits typing only. Text set by the program passes it, such as the order of an
    // existing row, so btOKClick checks the number again.
    SetNumberValidator(edCharOrder, NumberKind::Integer);
    lbCaminho2 = NewLabel("lbCaminho2", "Directory", this);
    edCharDef = NewEdit("edCharDef", this);
    lbMusica2 = NewLabel("lbMusica2", "Musica", this);
    edCharMusic = NewEdit("edCharMusic", this);
    btPesqMusic = NewButton("btPesqMusic", "...", this);
    lbCenario2 = NewLabel("lbCenario2", "Includi Directory", this);
    cbCharStage = NewCombo("cbCharStage", {"random"}, this);
    btPesqStage = NewButton("btPesqStage", "...", this);
    ckCharInclude = NewCheck("ckCharInclude", "Includi o directory", this);
    for (QPushButton* button : {btPesqMusic, btPesqStage}) {
        button->setFixedWidth(28);
        // Push buttons in a dialog are auto-default, so a focused browse button would take the
        // Enter key from OK; Cancel and the Extra Info button are switched off for the same
        // reason.
        button->setAutoDefault(false);
    }

    fields->addWidget(lbNome2, 0, 0, 1, 2);
    fields->addWidget(lbOrdem2, 0, 2);
    fields->addWidget(cbCharName, 1, 0, 1, 2);
    fields->addWidget(edCharOrder, 1, 2);
    fields->addWidget(lbCaminho2, 2, 0, 1, 3);
    fields->addWidget(edCharDef, 3, 0, 1, 3);
    fields->addWidget(lbMusica2, 4, 0, 1, 3);
    fields->addWidget(edCharMusic, 5, 0, 1, 2);
    fields->addWidget(btPesqMusic, 5, 2, Qt::AlignLeft);
    fields->addWidget(lbCenario2, 6, 0, 1, 3);
    auto* stageRow = new QHBoxLayout();
    stageRow->addWidget(cbCharStage, 1);
    stageRow->addWidget(btPesqStage);
    stageRow->addWidget(ckCharInclude);
    fields->addLayout(stageRow, 7, 0, 1, 3);
    fields->setColumnStretch(0, 1);
    auto* top = new QHBoxLayout();
    top->addLayout(fields, 1);
    imRetrato = new PortraitFrame("imRetrato", this);
    imRetrato->setFixedSize(104, 121);
    top->addWidget(imRetrato, 0, Qt::AlignTop);
    column->addLayout(top);
    // textChanged also fires when the program sets the text, so the openers refresh the portrait
    // just by filling edCharDef. The portrait frame has to exist before this can fire.
    connect(edCharDef, &QLineEdit::textChanged, this, &TfAddchar::ShowRetrato);

    auto* buttons = new QHBoxLayout();
    btOK = NewButton("btOK", "OK", this);
    btCancel = NewButton("btCancel", "Cancella", this);
    btOK->setDefault(true);
    btCancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    column->addLayout(buttons);

    gbExtraInfo = new QGroupBox("Extra Info", this);
    gbExtraInfo->setObjectName("gbExtraInfo");
    auto* extra = new QGridLayout(gbExtraInfo);
    extra->setContentsMargins(6, 4, 6, 4);
    extra->setVerticalSpacing(1);
    edManuf = NewCombo("edManuf", {"CAPCOM", "SNK", "BANDAI", "KONAMI", "ORIGINALe"}, gbExtraInfo);
    edGame = NewCombo("edGame",
                      {"Street Fighter", "King of Fighters", "Marvels", "Marvels vs Capcom",
                       "X-Men", "Dragon Ball"},
                      gbExtraInfo);
    edStyle = NewCombo("edStyle",
                       {"Misc Fight", "Sword", "Karate", "Fung-fu", "Capoeira", "Magic", "Weapon"},
                       gbExtraInfo);
    edRace = NewCombo(
        "edRace", {"Umano", "Alieno", "Robot", "Cyborg", "Mutante", "Demone", "Animale", "Mystic"},
        gbExtraInfo);
    edSize = NewCombo("edSize", {"Normale", "Pocket", "Gigante"}, gbExtraInfo);
    edAI = NewEdit("edAI", gbExtraInfo);
    edButtons = NewCombo("edButtons", {"2", "4", "6"}, gbExtraInfo);
    edCombos = NewEdit("edCombos", gbExtraInfo);
    edStrenght = NewEdit("edStrenght", gbExtraInfo);
    // Pairs each caption with its field in reading order, three to a line; the position in this
    // table decides the place in the grid.
    const struct {
        const char* name;
        const char* caption;
        QWidget* field;
    } labelled[] = {
        {"lbManuf", "Autore", edManuf},         {"lbGame", "Gioco di Origine", edGame},
        {"lbStyle", "Stile di lotta", edStyle}, {"lbRace", "Razza", edRace},
        {"lbSize", "Dimenisoni", edSize},       {"lbAI", "Livello di A.I.", edAI},
        {"lbButtons", "Bottone", edButtons},    {"lbCombos", "Combo", edCombos},
        {"lbStrenght", "Forza", edStrenght},
    };
    for (int i = 0; i < 9; ++i) {
        // Each line of three takes two grid rows, captions above fields. For i = 4, row is 2 and
        // col is 1, so the caption sits in row 2 and the field in row 3. The last fields end in
        // row 5, which is why the check boxes start at row 6. The count 9 must follow the table.
        const int row = (i / 3) * 2, col = i % 3;
        extra->addWidget(NewLabel(labelled[i].name, labelled[i].caption, gbExtraInfo), row, col);
        extra->addWidget(labelled[i].field, row + 1, col);
    }
    ckBoss = NewCheck("ckBoss", "Capo", gbExtraInfo);
    ckSecret = NewCheck("ckSecret", "Segreto", gbExtraInfo);
    ckSuperJump = NewCheck("ckSuperJump", "Super colpo", gbExtraInfo);
    ckLevitate = NewCheck("ckLevitate", "Levitaizone", gbExtraInfo);
    btSalvar = NewButton("btSalvar", "Salvare", gbExtraInfo);
    btSalvar->setAutoDefault(false);
    extra->addWidget(ckBoss, 6, 0);
    extra->addWidget(ckSecret, 6, 1);
    extra->addWidget(ckSuperJump, 6, 2);
    extra->addWidget(ckLevitate, 7, 0);
    extra->addWidget(btSalvar, 7, 2);
    column->addWidget(gbExtraInfo);
    column->addStretch(1);

    connect(btOK, &QPushButton::clicked, this, &TfAddchar::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &TfAddchar::reject);
    connect(btPesqMusic, &QPushButton::clicked, this, &TfAddchar::btPesqMusicClick);
    connect(btPesqStage, &QPushButton::clicked, this, &TfAddchar::btPesqStageClick);
    connect(btSalvar, &QPushButton::clicked, this, &TfAddchar::btSalvarClick);
}

// Takes the path from the field, not from the roster row, so the portrait follows the text while
// it is being edited.
void TfAddchar::ShowRetrato() {
    imRetrato->SetCharacter(m_ws.state.MugenPath, FromQt(edCharDef->text()));
}

// Called again by both openers, because the option may have changed since the dialog was built.
// The size is fixed, so hiding the group alone would leave its space empty.
void TfAddchar::FitExtraInfo() {
    const bool on = m_ws.options.ExtraInfo;
    gbExtraInfo->setVisible(on);
    setFixedSize(kWidth, on ? kHeightWithExtraInfo : kHeightWithout);
}

// Counterpart of TakeExtraInfo: a field added to one must be added to the other, or saving would
// write back a value that was never shown or drop one that was.
void TfAddchar::ShowExtraInfo(const ExtraInfo& info) {
    edManuf->setEditText(ToQt(info.Manufactory));
    edGame->setEditText(ToQt(info.Game));
    edStyle->setEditText(ToQt(info.Style));
    edAI->setText(ToQt(info.AI));
    edRace->setEditText(ToQt(info.Race));
    edSize->setEditText(ToQt(info.Size));
    edStrenght->setText(ToQt(info.Strenght));
    edButtons->setEditText(ToQt(info.Buttons));
    edCombos->setText(ToQt(info.Combos));
    ckBoss->setChecked(info.Boss);
    ckSuperJump->setChecked(info.SuperJump);
    ckLevitate->setChecked(info.Levitate);
    ckSecret->setChecked(info.Secret);
}

// Collects the values as they stand in the widgets, without checking them; combos give their edit
// text, which need not be one of the listed items.
ExtraInfo TfAddchar::TakeExtraInfo() const {
    ExtraInfo info;
    info.Manufactory = FromQt(edManuf->currentText());
    info.Game = FromQt(edGame->currentText());
    info.Style = FromQt(edStyle->currentText());
    info.AI = FromQt(edAI->text());
    info.Race = FromQt(edRace->currentText());
    info.Size = FromQt(edSize->currentText());
    info.Strenght = FromQt(edStrenght->text());
    info.Buttons = FromQt(edButtons->currentText());
    info.Combos = FromQt(edCombos->text());
    info.Boss = ckBoss->isChecked();
    info.SuperJump = ckSuperJump->isChecked();
    info.Levitate = ckLevitate->isChecked();
    info.Secret = ckSecret->isChecked();
    return info;
}

// Prepares the dialog for a new character and asks for its file. Returns false when the choice is
// cancelled or when the file yields neither a name nor a display name. The mode and the cleared
// fields are already set by then, so a false return does not restore what was shown before.
bool TfAddchar::AbrirAdicionar() {
    setWindowTitle(Tr("Adicionar Personagem"));
    AddcharMode = "add";
    cbCharName->clear();
    edCharOrder->setText("1");
    edCharDef->clear();
    edCharMusic->clear();
    cbCharStage->setEditText("random");
    ckCharInclude->setChecked(false);

    const std::string chars = m_ws.state.MugenPath + "chars\\";
    const std::optional<std::string> chosen =
        m_desktop.PickFile("Adicionar Personagem", "Personagem (*.def;*.zip)|*.def;*.zip",
                           Native(chars));
    if (!chosen)
        return false;
    // A zip in chars/ is a zipped character: its .def is read inside the archive.
    const std::string def = ZippedCharDef(m_ws.state.MugenPath, CutBasePath(*chosen, chars));
    // Setting the path also loads the portrait through the textChanged connection.
    edCharDef->setText(ToQt(def, m_ws.roster.codePage));
    // An archive member is read through ReadCharDefText, a plain file straight from the chosen
    // path. If reading fails, the empty text used below has no names, and the function ends up
    // returning false.
    const std::optional<std::string> text = IsZippedCharDef(def)
                                                ? ReadCharDefText(m_ws.state.MugenPath, def)
                                                : fs::TryReadFile(*chosen);
    const IniDocument doc = IniDocument::ParseText(text.value_or(std::string()));
    const std::string name = InfoName(doc, "name");
    const std::string displayName = InfoName(doc, "displayname");
    // The names are shown as the .def's author wrote them, in that file's code page.
    const CodePage page = DetectCodePage(text.value_or(std::string()));
    // The display name, when there is one, comes first and is shown.
    if (displayName != "erro")
        cbCharName->addItem(ToQt(displayName, page));
    if (name != "erro")
        cbCharName->addItem(ToQt(name, page));
    // With name "Ryu" and display name "Evil Ryu" the list holds "Evil Ryu", then "Ryu", and index
    // 0 shows the first; with only one of them, that one is shown.
    cbCharName->setCurrentIndex(0);
    // Parsed from the text already read, so a zipped character shows its Extra Info too, although
    // btSalvarClick will not write it back.
    if (m_ws.options.ExtraInfo)
        ShowExtraInfo(ExtraInfoFromText(text.value_or(std::string())));
    FitExtraInfo();
    return name != "erro" || displayName != "erro";
}

// Fills the dialog from the selected roster row. Unlike AbrirAdicionar it asks for no file and
// returns nothing; the name comes from the row, not from the .def.
void TfAddchar::AbrirAlterar() {
    AddcharMode = "alt";
    setWindowTitle(Tr("Alterar Personagem"));
    RosterModel& roster = m_ws.roster;
    if (roster.chars.empty())
        roster.chars.emplace_back();
    // The table has at least one row here, so size() - 1 cannot wrap around; a stale selection of
    // 9 among 4 rows becomes 3.
    roster.selectedChar = std::min(roster.selectedChar, roster.chars.size() - 1);
    const CharRow& row = roster.chars[roster.selectedChar];
    // Row texts are decoded with the roster's code page. btOKClick decodes them the same way to
    // tell which fields were left alone, so the two must use the same page.
    const CodePage page = roster.codePage;
    cbCharName->setEditText(ToQt(row.name, page));
    edCharOrder->setText(ToQt(row.order, page));
    edCharDef->setText(ToQt(row.def, page));
    edCharMusic->setText(ToQt(row.music, page));
    cbCharStage->setEditText(ToQt(row.stage, page));
    // "X" is the included mark and any other value leaves the box clear; btOKClick turns the box
    // back into "X" or " ".
    ckCharInclude->setChecked(row.include == "X");
    if (m_ws.options.ExtraInfo) {
        if (const std::optional<std::string> text = ReadCharDefText(m_ws.state.MugenPath, row.def))
            ShowExtraInfo(ExtraInfoFromText(*text));
    }
    FitExtraInfo();
}

// Hands the checked values to the free function of the same name, which needs the kdr:: prefix
// because this member hides it. The returned edits are added to charEdits before the signal goes
// out, so receivers already find the changed rows and their record.
void TfAddchar::AddOrChangeCharRow(const std::string& name, const std::string& def,
                                   const std::string& music, const std::string& stage,
                                   const std::string& order, const std::string& include) {
    m_ws.roster.charEdits.Add(kdr::AddOrChangeCharRow(m_ws.roster.chars, m_ws.roster.selectedChar,
                                                      m_ws.view.LockSpaces, AddcharMode, name, def,
                                                      music, stage, order, include));
    emit RosterChanged();
}

// Runs at every showing, so a reused dialog starts with the focus on the name again.
void TfAddchar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfAddchar::FormShow() {
    cbCharName->setFocus();
}

// Puts the chosen music file into its field; a cancelled choice leaves the field alone. Errors are
// caught by Guard.
void TfAddchar::btPesqMusicClick() {
    Guard(m_desktop, [&] {
        const std::string& base = m_ws.state.MugenPath;
        const std::optional<std::string> chosen = PickRelative(
            m_desktop, {"M\xFAsica", "M\xFAsicas (*.mp3;*.mid;*.mod)|*.mp3;*.mid;*.mod|",
                        base + "sound\\", base});
        if (chosen)
            edCharMusic->setText(ToQt(*chosen));
    });
}

void TfAddchar::btPesqStageClick() {
    Guard(m_desktop, [&] {
        const std::string& base = m_ws.state.MugenPath;
        const std::optional<std::string> chosen = PickRelative(
            m_desktop, {"Cen\xE1rio", "Cen\xE1rio (*.def)|*.def|", base + "stages\\", base});
        if (chosen)
            cbCharStage->setEditText(ToQt(*chosen));
    });
}

// Encodes, checks and stores the fields in that order. A failure on the way throws before the
// roster is touched, so no row is ever half changed.
void TfAddchar::btOKClick() {
    const bool added = Guard(m_desktop, [&] {
        // The texts in the code page select.def is written in; a field left as the row had it
        // keeps its very bytes.
        const CodePage page = m_ws.roster.codePage;
        // The row the dialog was filled from, or null when adding, in which case there are no
        // earlier bytes to keep.
        const CharRow* shown = nullptr;
        if (AddcharMode != "add" && m_ws.roster.selectedChar < m_ws.roster.chars.size())
            shown = &m_ws.roster.chars[m_ws.roster.selectedChar];
        // Compares the field with the row's value decoded as AbrirAlterar showed it. On a match
        // the row's own bytes are returned, because decoding and encoding again need not give the
        // same bytes back; only edited text is encoded.
        const auto bytes = [&](const QString& text, const char* caption,
                               std::string CharRow::*field) {
            if (shown != nullptr && text == ToQt(shown->*field, page))
                return shown->*field;
            // No value means the text has a character that the code page lacks; the message names
            // the field through `caption`.
            if (std::optional<std::string> encoded = FromQt(text, page))
                return std::move(*encoded);
            throw Error(std::string("The character's ") + caption +
                        " cannot be written in the code page of select.def (" + CodePageName(page) +
                        ")");
        };
        const std::string name = bytes(cbCharName->currentText(), "name", &CharRow::name);
        const std::string def = bytes(edCharDef->text(), "file", &CharRow::def);
        const std::string music = bytes(edCharMusic->text(), "music", &CharRow::music);
        const std::string stage = bytes(cbCharStage->currentText(), "stage", &CharRow::stage);
        const std::string order = bytes(edCharOrder->text(), "order", &CharRow::order);
        // A value the roster line cannot hold is refused, and the dialog stays open to mend it.
        const struct {
            const char* field;
            const char* caption;
            const std::string& value;
        } fields[] = {{"nome", "name", name},
                      {"def", "file", def},
                      {"music", "music", music},
                      {"stage", "stage", stage},
                      {"order", "order", order}};
        // `false` asks for the rules of a character row. A file "a,b.def", for example, would read
        // back as file "a" with stage "b.def". The first fault ends the loop.
        for (const auto& [field, caption, value] : fields) {
            if (const std::string fault = RosterFieldFault(field, value, false); !fault.empty())
                throw Error(std::string("The character's ") + caption + " '" + QuotedValue(value) +
                            "' cannot be written to the roster: " + fault);
        }
        // The engine reads the order as a whole number.
        try {
            // Rethrown because the number check does not know which field it was given; the prefix
            // tells the user.
            RequireNumber(order, NumberKind::Integer);
        } catch (const Error& e) {
            throw Error(std::string("The character's order: ") + e.what());
        }
        // Reached only when all five texts have passed, so this is the single point where OK
        // changes the model.
        AddOrChangeCharRow(name, def, music, stage, order, ckCharInclude->isChecked() ? "X" : " ");
    });
    // The dialog closes only after the row was stored; otherwise it stays open with the typed
    // values.
    if (added)
        accept();
}

// Writes the Extra Info fields into the character's .def at once, without touching the roster row
// or closing the dialog.
void TfAddchar::btSalvarClick() {
    Guard(m_desktop, [&] {
        std::string def = FromQt(edCharDef->text());
        // When changing a row, the file is the one the row holds, not the text in edCharDef: a
        // path edited but not yet confirmed with OK has no effect here. When adding there is no
        // row yet, so the field is used.
        if (AddcharMode != "add") {
            const CharTable& chars = m_ws.roster.chars;
            // Clamped like in AbrirAlterar, with the empty table handled first so that size() - 1
            // cannot wrap around.
            def = chars.empty() ? std::string()
                                : chars[std::min(m_ws.roster.selectedChar, chars.size() - 1)].def;
        }
        // Nothing inside an archive is written.
        if (IsZippedCharDef(def)) {
            m_desktop.ShowMessage(kZippedExtraInfo);
            return;
        }
        const std::string file = CharDefFile(m_ws.state.MugenPath, def);
        // Extra Info goes only into a .def that already exists; for a missing file nothing is
        // created.
        if (fs::FileExists(file)) {
            // A row's def comes from a downloaded roster: the writer refuses a file outside.
            WriteExtraInfo(m_ws.state, file, TakeExtraInfo());
        }
    });
}

}  // namespace kdr

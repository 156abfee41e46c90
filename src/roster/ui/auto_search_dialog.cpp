/*
 * Searches the disk for characters, stages or screenpacks, lists what it finds with ticks, and
 * inserts the ticked items into the roster or the screenpack list. Open runs FormShow, which
 * resets the choices and searches once, and then shows the dialog. Each search goes through Scan,
 * which hands the known paths, the new-only choice and an optional filter to SearchCandidates, and
 * List rebuilds the rows from the result. The mode, new-only and filter-open members steer every
 * search, so they have to be set before it starts. btOKClick reads the ticks back, inserts the
 * rows and emits itemsTaken before closing.
 */
#include "roster/ui/auto_search_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "engine/app_state.h"
#include "engine/view_settings.h"
#include "packs/screen_pack_list.h"
#include "packs/screen_pack_ops.h"
#include "platform/desktop.h"
#include "platform/shown_path.h"
#include "roster/ui/addchar_dialog.h"
#include "roster/char_table.h"
#include "roster/roster_model.h"
#include "roster/stage_table.h"
#include "ui/qt_text.h"
#include "ui/ui_language.h"

namespace kdr {

namespace {

// The dialog's two fixed widths, without and with the filter group; the group's own width is
// derived from their difference.
constexpr int kClosedWidth = 405;
constexpr int kOpenWidth = 715;

// Returns the widget it was given, with its own type, so that creating, naming and storing it fit
// in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// An editable box with suggestions that starts out empty. Adding items to an empty combo box
// selects the first one, so the index is set back to -1; otherwise an untouched field would
// already filter by its first suggestion.
QComboBox* Combo(const char* name, const QStringList& items, QWidget* parent) {
    auto* combo = Named(new QComboBox(parent), name);
    combo->setEditable(true);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText({});
    return combo;
}

}  // namespace

TfAutoSearch::TfAutoSearch(const Models& ws, Desktop& desktop, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfAutoSearch");
    setWindowTitle("Automatico");
    setModal(true);
    BuildLayout();
    SetFilterOpen(false);
    // The signal covers the whole application, so focus in another window also counts as outside
    // the filter group. The connection comes after BuildLayout because FocusMoved uses the group
    // and both buttons, and it ends with the dialog because this is its context object.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FocusMoved(now); });
}

void TfAutoSearch::BuildLayout() {
    brNovos = Named(new QRadioButton("Nuovo", this), "brNovos");
    brTodos = Named(new QRadioButton("Tutti", this), "brTodos");
    brNovos->setChecked(true);
    CheckListBox1 = Named(new QListWidget(this), "CheckListBox1");
    lbMissing = Named(new QLabel(this), "lbMissing");
    lbMissing->setWordWrap(true);
    lbMissing->hide();
    btOK = Named(new QPushButton("Aggiungere chars", this), "btOK");
    btCancel = Named(new QPushButton("Voltar", this), "btCancel");
    btCheckAll = Named(new QPushButton("Selezionare tutti", this), "btCheckAll");
    btUncheckAll = Named(new QPushButton("Deselezionare tutti", this), "btUncheckAll");
    btFiltro = Named(new QPushButton("Filtro >>", this), "btFiltro");

    GroupBox1 = Named(new QGroupBox("Extra Info", this), "GroupBox1");
    edManuf = Combo("edManuf", {"CAPCOM", "SNK", "BANDAI", "KONAMI", "ORIGINAL"}, GroupBox1);
    edGame = Combo("edGame",
                   {"Street Fighter", "King of Fighters", "Marvels", "Marvels vs Capcom", "X-Men",
                    "Dragon Ball"},
                   GroupBox1);
    edStyle = Combo("edStyle",
                    {"Misc Fight", "Sword", "Karate", "Fung-fu", "Capoeira", "Magic", "Weapon"},
                    GroupBox1);
    edRace = Combo("edRace",
                   {"Human", "Alien", "Robot", "Cyborg", "Mutant", "Demon", "Animal", "Mystic"},
                   GroupBox1);
    edSize = Combo("edSize", {"Normal", "Pocket", "Giant"}, GroupBox1);
    edAI = Named(new QLineEdit(GroupBox1), "edAI");
    edButtons = Combo("edButtons", {"2", "4", "6"}, GroupBox1);
    edCombos = Named(new QLineEdit(GroupBox1), "edCombos");
    edStrenght = Named(new QLineEdit(GroupBox1), "edStrenght");
    ckBoss = Named(new QCheckBox("Chefe", GroupBox1), "ckBoss");
    ckSecret = Named(new QCheckBox("Secreto", GroupBox1), "ckSecret");
    ckSuperJump = Named(new QCheckBox("Super Pulo", GroupBox1), "ckSuperJump");
    ckLevitate = Named(new QCheckBox(QString::fromUtf8("Levitação"), GroupBox1), "ckLevitate");
    btStartFiltro = Named(new QPushButton("Pesquisar", GroupBox1), "btStartFiltro");

    auto* fields = new QFormLayout();
    // One table drives the form's rows, so a label's object name, its caption and its field stay
    // together. The fields must exist before this point, as the table copies their pointers.
    const struct {
        const char* name;
        QString caption;
        QWidget* field;
    } rows[] = {
        {"lbManuf", "Empresa de Origem", edManuf},
        {"lbGame", "Jogo de Origem", edGame},
        {"lbStyle", "Estilo de Luta", edStyle},
        {"lbRace", QString::fromUtf8("Raça"), edRace},
        {"lbSize", "Tamanho", edSize},
        {"lbAI", "Nivel de A.I.", edAI},
        {"lbButtons", QString::fromUtf8("Botões"), edButtons},
        {"lbCombos", "Combos", edCombos},
        {"lbStrenght", QString::fromUtf8("Força"), edStrenght},
    };
    for (const auto& row : rows) {
        fields->addRow(Named(new QLabel(row.caption, GroupBox1), row.name), row.field);
    }
    // Two by two: four in a row do not fit the group's width in any language.
    auto* flags = new QGridLayout();
    int flag = 0;
    for (QCheckBox* box : {ckBoss, ckSecret, ckSuperJump, ckLevitate}) {
        // The running index gives row and column: ckSuperJump has index 2 and lands in row 1,
        // column 0.
        flags->addWidget(box, flag / 2, flag % 2);
        ++flag;
    }
    auto* group = new QVBoxLayout(GroupBox1);
    group->addLayout(fields);
    group->addLayout(flags);
    group->addWidget(btStartFiltro, 0, Qt::AlignRight);
    group->addStretch(1);
    // Gives 715 - 405 - 12 = 298 pixels, so the group fits into the width that opening the filter
    // adds.
    GroupBox1->setFixedWidth(kOpenWidth - kClosedWidth - 12);

    auto* choice = new QHBoxLayout();
    choice->addWidget(brNovos);
    choice->addWidget(brTodos);
    choice->addStretch(1);
    choice->addWidget(btFiltro);
    auto* ticks = new QHBoxLayout();
    ticks->addWidget(btCheckAll);
    ticks->addWidget(btUncheckAll);
    auto* answer = new QHBoxLayout();
    answer->addStretch(1);
    answer->addWidget(btOK);
    answer->addWidget(btCancel);
    auto* list = new QVBoxLayout();
    list->addLayout(choice);
    list->addWidget(lbMissing);
    list->addWidget(CheckListBox1, 1);
    list->addLayout(ticks);
    list->addLayout(answer);
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(list, 1);
    columns->addWidget(GroupBox1);
    setFixedHeight(430);

    // The radio buttons use clicked, not toggled: setChecked from code does not emit it, so
    // FormShow can select brNovos without starting an extra search.
    connect(brNovos, &QRadioButton::clicked, this, &TfAutoSearch::brNovosClick);
    connect(brTodos, &QRadioButton::clicked, this, &TfAutoSearch::brTodosClick);
    connect(btCheckAll, &QPushButton::clicked, this, &TfAutoSearch::btCheckAllClick);
    connect(btUncheckAll, &QPushButton::clicked, this, &TfAutoSearch::btUncheckAllClick);
    connect(btFiltro, &QPushButton::clicked, this, &TfAutoSearch::btFiltroClick);
    connect(btStartFiltro, &QPushButton::clicked, this, &TfAutoSearch::btStartFiltroClick);
    connect(btOK, &QPushButton::clicked, this, &TfAutoSearch::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the flag, the group and the dialog's width in step. It neither searches nor clears the
// fields, so the list stays as it is until the next search, and text typed earlier is there again
// on reopening.
void TfAutoSearch::SetFilterOpen(bool open) {
    m_filterOpen = open;
    GroupBox1->setVisible(open);
    setFixedWidth(open ? kOpenWidth : kClosedWidth);
}

// While the focus is inside the filter group Enter searches; elsewhere it takes the items over.
void TfAutoSearch::FocusMoved(QWidget* now) {
    // A null widget, as FormShow passes it, counts as outside, which makes btOK the default
    // button.
    const bool inFilter = now != nullptr && GroupBox1->isAncestorOf(now);
    btStartFiltro->setDefault(inFilter);
    btOK->setDefault(!inFilter);
}

bool TfAutoSearch::Open(SearchMode mode) {
    FormShow(mode);
    return exec() == QDialog::Accepted;
}

// Everything that steers the search is set before Search runs at the end. Closing the filter first
// keeps values from an earlier use out of it, and the filter button is offered for characters
// only, the one mode whose search takes a filter.
void TfAutoSearch::FormShow(SearchMode mode) {
    m_mode = mode;
    SetFilterOpen(false);
    // Set by hand, because checking the radio button from code does not call brNovosClick.
    m_newOnly = true;
    brNovos->setChecked(true);
    btFiltro->setVisible(mode == SearchMode::Characters);
    FocusMoved(nullptr);
    Search();
}

void TfAutoSearch::Search() {
    switch (m_mode) {
        case SearchMode::Characters:
            PesqChar();
            break;
        case SearchMode::Stages:
            PesqStage();
            break;
        case SearchMode::Screenpacks:
            PesqPack();
            break;
    }
}

// Collects the paths already held, which Scan passes on to the search. The table is chosen by
// m_mode and not by Scan's argument, so the two must agree; btStartFiltroClick relies on the
// filter group being opened only in character mode.
std::vector<std::string> TfAutoSearch::Known() const {
    std::vector<std::string> known;
    switch (m_mode) {
        case SearchMode::Characters:
            for (const CharRow& row : m_ws.roster.chars)
                known.push_back(row.def);
            break;
        case SearchMode::Stages:
            for (const StageRow& row : m_ws.roster.stages)
                known.push_back(row.def);
            break;
        case SearchMode::Screenpacks:
            for (const ScreenPackEntry& row : m_ws.packs.rows)
                known.push_back(row.path);
            break;
    }
    return known;
}

// Texts and flags are passed by position, so their order here is part of their meaning. Reordering
// or adding an entry needs the same change wherever ExtraInfoFilter is read.
ExtraInfoFilter TfAutoSearch::Filter() const {
    ExtraInfoFilter filter;
    const QString texts[] = {
        edManuf->currentText(),   edGame->currentText(), edStyle->currentText(),
        edRace->currentText(),    edSize->currentText(), edAI->text(),
        edButtons->currentText(), edCombos->text(),      edStrenght->text()};
    // The bound comes from the filter's array, so the local one must hold at least as many texts.
    for (std::size_t i = 0; i < filter.texts.size(); ++i)
        filter.texts[i] = FromQt(texts[i]);
    filter.flags = {ckBoss->isChecked(), ckSecret->isChecked(), ckSuperJump->isChecked(),
                    ckLevitate->isChecked()};
    return filter;
}

SearchResult TfAutoSearch::Scan(SearchMode mode, const std::optional<ExtraInfoFilter>& filter) {
    // A large collection takes a while: after a moment the progress shows, and the search can
    // be stopped with what it found so far.
    QProgressDialog progress(Tr("Pesquisando..."), Tr("Cancelar"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    // Reaching the maximum would otherwise reset and hide the dialog by itself; here it lasts
    // until Scan returns.
    progress.setAutoReset(false);
    const auto step = [&](std::size_t done, std::size_t total) {
        // The total is known only once the search reports it; until then the range 0 to 0 stands
        // for an unknown length. As the dialog is window modal, setValue also processes events,
        // which lets a click on cancel reach wasCanceled.
        progress.setMaximum(static_cast<int>(total));
        progress.setValue(static_cast<int>(done));
        return !progress.wasCanceled();
    };
    return SearchCandidates(mode, m_ws.state.MugenPath, Known(), m_newOnly, filter, step);
}

// The fields count only while the group is open. With it closed the search gets no filter at all,
// even if text is still in them.
void TfAutoSearch::PesqChar() {
    std::optional<ExtraInfoFilter> filter;
    if (m_filterOpen)
        filter = Filter();
    List(Scan(SearchMode::Characters, filter));
}

void TfAutoSearch::PesqStage() {
    List(Scan(SearchMode::Stages, std::nullopt));
}

void TfAutoSearch::PesqPack() {
    List(Scan(SearchMode::Screenpacks, std::nullopt));
}

namespace {

// The item's candidate, kept beside the text the list shows.
constexpr int kPathRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;

// Rebuilds the candidate from the item's data and not from its text, which holds a path altered
// for display and joined with the name. Byte arrays carry the strings through without a text
// conversion.
SearchCandidate CandidateOf(const QListWidgetItem* item) {
    return {item->data(kPathRole).toByteArray().toStdString(),
            item->data(kNameRole).toByteArray().toStdString()};
}

}  // namespace

void TfAutoSearch::List(const SearchResult& result) {
    CheckListBox1->clear();
    for (const SearchCandidate& candidate : result.items) {
        // The path as every other path of the windows shows it, then the name it gives.
        const QString shown =
            ToQt(ShownPath(candidate.path)) + QString::fromUtf8(" \u2014 ") + ToQt(candidate.name);
        auto* item = new QListWidgetItem(shown, CheckListBox1);
        item->setData(kPathRole, QByteArray::fromStdString(candidate.path));
        item->setData(kNameRole, QByteArray::fromStdString(candidate.name));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Items start ticked, so confirming at once takes over the whole list.
        item->setCheckState(Qt::Checked);
    }
    // Missing folders are reported even when other folders gave results. The message about nothing
    // new appears only if no folder is missing, the list is empty and the search was for new
    // items.
    QStringList missing;
    for (const std::string& folder : result.missingFolders) {
        missing << Tr("Folder not found: " + PathToQt(ShownPath(folder)));
    }
    // An empty list says why: nothing in the folders that the roster does not hold already.
    if (missing.isEmpty() && result.items.empty() && m_newOnly)
        missing << Tr("Nada novo encontrado.");
    lbMissing->setText(missing.join('\n'));
    lbMissing->setVisible(!missing.isEmpty());
}

std::vector<SearchCandidate> TfAutoSearch::Items() const {
    std::vector<SearchCandidate> items;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        items.push_back(CandidateOf(CheckListBox1->item(i)));
    return items;
}

// Keeps the list order, which decides the order of the insertions in btOKClick.
std::vector<SearchCandidate> TfAutoSearch::TickedItems() const {
    std::vector<SearchCandidate> items;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        const QListWidgetItem* item = CheckListBox1->item(i);
        if (item->checkState() == Qt::Checked)
            items.push_back(CandidateOf(item));
    }
    return items;
}

void TfAutoSearch::TickAll(bool on) {
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        CheckListBox1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

void TfAutoSearch::brNovosClick() {
    m_newOnly = true;
    Guard(m_desktop, [&] { Search(); });
}

// The flag changes before the search that reads it. Searching again rebuilds the list, so ticks
// the user removed come back.
void TfAutoSearch::brTodosClick() {
    m_newOnly = false;
    Guard(m_desktop, [&] { Search(); });
}

void TfAutoSearch::btCheckAllClick() {
    Guard(m_desktop, [&] { TickAll(true); });
}

void TfAutoSearch::btUncheckAllClick() {
    Guard(m_desktop, [&] { TickAll(false); });
}

void TfAutoSearch::btFiltroClick() {
    Guard(m_desktop, [&] { SetFilterOpen(!m_filterOpen); });
}

// Calls PesqChar directly, since its button sits in the filter group; that group is open at this
// point, so the fields apply.
void TfAutoSearch::btStartFiltroClick() {
    Guard(m_desktop, [&] { PesqChar(); });
}

void TfAutoSearch::btOKClick() {
    Guard(m_desktop, [&] {
        // The add dialog is optional and stays null until SetAddchar is called.
        if (m_addchar != nullptr)
            m_addchar->AddcharMode = "add";
        RosterModel& roster = m_ws.roster;
        // Every item goes in at the same selected row, so they end in front of it in reverse.
        for (const SearchCandidate& item : TickedItems()) {
            switch (m_mode) {
                case SearchMode::Characters:
                    // Name and path come from the candidate and the other columns get fixed
                    // values. The returned edit is recorded in charEdits, so the table and its
                    // edits change together. With unchanged selection, ticking A, B and C leaves
                    // them as C, B, A.
                    roster.charEdits.Add(AddOrChangeCharRow(roster.chars, roster.selectedChar,
                                                            m_ws.view.LockSpaces, "add", item.name,
                                                            item.path, "", "random", "", ""));
                    break;
                case SearchMode::Stages:
                    roster.stageEdits.Add(InsertRow(roster.stages, roster.selectedStage,
                                                    StageRow{item.name, item.path}));
                    break;
                case SearchMode::Screenpacks:
                    // Unlike the two roster tables, no edit is recorded here.
                    InsertPack(m_ws.packs, ScreenPackEntry{item.name, item.path});
                    break;
            }
        }
        // Emitted once after the loop, so a directly connected receiver sees all rows in place,
        // and before accept, while Open has not returned yet. It is also emitted when nothing was
        // ticked.
        emit itemsTaken(m_mode);
    });
    accept();
}

}  // namespace kdr

/*
 * Shows the screenpack list as a two-column grid with buttons that reorder, edit, load and set the
 * default. The grid model reads the shared ScreenPackList in place, so a slot changes the list
 * first and then calls ShowRows, which refreshes the model and puts the grid's current row back
 * from the list's selected field. In the other direction, a row picked by the user is written to
 * selected by the handler connected in BuildLayout. Work that reaches beyond the list goes through
 * the callbacks in Sequences, and signals then tell the other windows.
 */
#include "packs/ui/screen_packs_window.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <string_view>

#include "engine/app_state.h"
#include "packs/screen_pack_ops.h"
#include "platform/desktop.h"
#include "platform/shown_path.h"
#include "ui/list_grid.h"
#include "ui/locale_collation.h"
#include "ui/qt_text.h"
#include "ui/repeat_button.h"
#include "ui/ui_language.h"

namespace kdr {

namespace {

// What Set default did, in code-page bytes as every message.
constexpr const char* kDefaultMotifSet =
    "Motif padr\xE3o do Mugen: %s (gravado no mugen.cfg ao Salvar).";
// The tips of Set default, in UTF-8 as the captions.
constexpr const char* kDefaultTip = "Torna o screenpack selecionado o motif padrão do Mugen";
constexpr const char* kDefaultMissing = "Selecione um screenpack cujo system.def exista";

}  // namespace

namespace {

// Used both for the grid's first column and for the fixed width of lbNome4, so the two stay equal.
constexpr int kNameWidth = 258;
constexpr int kPathWidth = 194;

QPushButton* NewButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

// The list is held by reference and must outlive the model. m_rows is the row count the view has
// been told about, and it changes only in Refresh.
PackGridModel::PackGridModel(const ScreenPackList& list, QObject* parent)
    : QAbstractTableModel(parent), m_list(list), m_rows(static_cast<int>(list.rows.size())) {}

// A valid parent is a cell, and cells of a flat table have no children, hence 0.
int PackGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int PackGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

// The bound is m_rows, not the list's present size, so after the list shrinks Refresh must run
// before the view reads cells again.
QVariant PackGridModel::data(const QModelIndex& index, int role) const {
    // A text wider than its cell shows whole in the cell's tip.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() ||
        index.row() >= m_rows)
        return {};
    const ScreenPackEntry& row = m_list.rows[static_cast<std::size_t>(index.row())];
    // A path shows with one separator, as every path the windows show.
    return ToQt(index.column() == 0 ? row.name : ShownPath(row.path));
}

// A changed count, such as 5 rows to 4 after a delete, resets the model, which also clears the
// view's current row and selection; ShowRows sets them again. An equal count, as after a move,
// only repaints: with 5 rows, cells (0, 0) to (4, 1). An empty list that was already empty signals
// nothing, since row -1 has no index.
void PackGridModel::Refresh() {
    const int rows = static_cast<int>(m_list.rows.size());
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    } else if (rows > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, 1));
    }
}

TfScreenPacks::TfScreenPacks(const Models& models, Sequences sequences, Desktop& desktop,
                             QWidget* parent)
    : QWidget(parent), m_ws(models), m_sequences(std::move(sequences)), m_desktop(desktop) {
    setObjectName("TfScreenPacks");
    setWindowTitle("fScreenPacks");
    m_grid = new PackGridModel(m_ws.packs, this);
    BuildLayout();
}

// The grid is made first because the headings use its frame width and the row handler needs its
// selection model. That selection model belongs to the model set on the view, so giving the view
// another model later would lose the connection.
void TfScreenPacks::BuildLayout() {
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    left->setSpacing(2);
    sgScreenPacks = NewListGrid("sgScreenPacks", m_grid, {kNameWidth, kPathWidth}, 20, this, {0, 1});
    QFont bold("Arial");
    bold.setBold(true);
    sgScreenPacks->setFont(bold);
    // The grid's cells on the window's face colour.
    QPalette palette = sgScreenPacks->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    sgScreenPacks->setPalette(palette);

    auto* headings = new QHBoxLayout();
    headings->setSpacing(0);
    headings->setContentsMargins(sgScreenPacks->frameWidth() + 2, 0, 0, 0);
    lbNome4 = new QLabel("Nome", this);
    lbNome4->setObjectName("lbNome4");
    lbNome4->setFixedWidth(kNameWidth);
    lbCaminho4 = new QLabel("Caminho", this);
    lbCaminho4->setObjectName("lbCaminho4");
    headings->addWidget(lbNome4);
    headings->addWidget(lbCaminho4, 1);
    left->addLayout(headings);
    left->addWidget(sgScreenPacks, 1);
    columns->addLayout(left, 1);
    // The grid's heading row shows the labels' texts; its column edges resize the columns.
    ShowHeadings(sgScreenPacks, {{lbNome4}, {lbCaminho4}});
    // Hidden widgets take no room in a layout, so the grid fills the whole left column.
    lbNome4->hide();
    lbCaminho4->hide();

    auto* right = new QVBoxLayout();
    auto* mover = new QHBoxLayout();
    btUP = NewButton("btUP", QString(), this);
    btUP->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    lbMover3 = new QLabel("Mover", this);
    lbMover3->setObjectName("lbMover3");
    lbMover3->setAlignment(Qt::AlignCenter);
    btDown = NewButton("btDown", QString(), this);
    btDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    mover->addWidget(btUP);
    mover->addWidget(lbMover3, 1);
    mover->addWidget(btDown);
    right->addLayout(mover);
    right->addSpacing(8);
    btAddpack = NewButton("btAddpack", "Aggiungere  chars", this);
    btDelete = NewButton("btDelete", "Elimina chars", this);
    btAuto = NewButton("btAuto", "Automatico", this);
    btSort = NewButton("btSort", "Organiza", this);
    for (QPushButton* button : {btAddpack, btDelete, btAuto, btSort})
        right->addWidget(button);
    right->addSpacing(16);
    btLoad = NewButton("btLoad", "Carregar", this);
    btDefault = NewButton("btDefault", QString::fromUtf8("Definir Padrão"), this);
    btDefault->setToolTip(QString::fromUtf8(kDefaultTip));
    right->addWidget(btLoad);
    right->addWidget(btDefault);
    right->addStretch(1);
    columns->addLayout(right);

    // Every click slot begins by handing this object a call to itself, before any step that can be
    // cancelled or fail.
    btFoco = new RepeatButton(sgScreenPacks);

    connect(btUP, &QPushButton::clicked, this, &TfScreenPacks::btUPClick);
    connect(btDown, &QPushButton::clicked, this, &TfScreenPacks::btDownClick);
    connect(btAddpack, &QPushButton::clicked, this, &TfScreenPacks::btAddpackClick);
    connect(btDelete, &QPushButton::clicked, this, &TfScreenPacks::btDeleteClick);
    connect(btAuto, &QPushButton::clicked, this, &TfScreenPacks::btAutoClick);
    connect(btSort, &QPushButton::clicked, this, &TfScreenPacks::btSortClick);
    connect(btLoad, &QPushButton::clicked, this, &TfScreenPacks::btLoadClick);
    connect(btDefault, &QPushButton::clicked, this, &TfScreenPacks::btDefaultClick);
    // The double click's own index is dropped: its first press has already made that row current,
    // and Load works from the list's selected row.
    connect(sgScreenPacks, &QTableView::doubleClicked, this, [this] { btLoadClick(); });
    connect(sgScreenPacks->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // With no current row the index is invalid and its row is -1, which must not reach
                // selected. m_selecting marks a change made by ShowRows itself.
                if (!m_selecting && current.row() >= 0)
                    m_ws.packs.selected = current.row();
                ShowDefaultState();
            });
}

// An empty list gets one blank entry, because ShowRows needs at least one row. Columns are fitted
// here and not in ShowRows, so edits made with the buttons don't resize them.
void TfScreenPacks::ShowModel() {
    if (m_ws.packs.rows.empty())
        m_ws.packs.rows.emplace_back();
    ShowRows();
    FitColumnsToTexts(sgScreenPacks);
}

void TfScreenPacks::ShowRows() {
    ScreenPackList& list = m_ws.packs;
    // Brings a stale selection back into range: 7 in a list of 5 rows becomes 4. With no rows the
    // upper bound would be -1, below the lower one, which std::clamp doesn't allow.
    list.selected = std::clamp(list.selected, 0, static_cast<int>(list.rows.size()) - 1);
    // Must come before index() below, which gives an invalid index for a row beyond the count the
    // model knows.
    m_grid->Refresh();
    m_selecting = true;
    const QModelIndex index = m_grid->index(list.selected, 0);
    // The row alone, whatever keys are held: a plain setCurrentIndex under Ctrl (Ctrl+Z,
    // Ctrl+Down) would add it to the rows selected before.
    sgScreenPacks->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    sgScreenPacks->scrollTo(index);
    m_selecting = false;
    // Called directly because currentRowChanged stays silent when the row number is the same,
    // though another pack may now stand in that row.
    ShowDefaultState();
}

void TfScreenPacks::ShowDefaultState() {
    const bool ready = DefaultMotifOf(m_ws.packs, m_ws.state.MugenPath).has_value();
    btDefault->setEnabled(ready);
    btDefault->setToolTip(Tr(QString::fromUtf8(ready ? kDefaultTip : kDefaultMissing)));
}

void TfScreenPacks::btUPClick() {
    btFoco->Remember([this] { btUPClick(); });
    Guard(m_desktop, [&] {
        MovePackUp(m_ws.packs);
        ShowRows();
    });
}

void TfScreenPacks::btDownClick() {
    btFoco->Remember([this] { btDownClick(); });
    Guard(m_desktop, [&] {
        MovePackDown(m_ws.packs);
        ShowRows();
    });
}

void TfScreenPacks::btAddpackClick() {
    btFoco->Remember([this] { btAddpackClick(); });
    Guard(m_desktop, [&] {
        // The start folder is joined without adding a separator, so MugenPath has to end in one:
        // "C:\mugen\" gives "C:\mugen\data\".
        const auto chosen = m_desktop.PickFile("Screen Pack", "Screenpack (*.def)|*.def",
                                               m_ws.state.MugenPath + "data\\");
        if (!chosen)
            return;
        // Reached only with a chosen file; a cancelled dialog leaves list and grid as they were.
        InsertPack(m_ws.packs, PackEntryFor(m_ws.state.MugenPath, *chosen));
        ShowRows();
    });
}

void TfScreenPacks::btDeleteClick() {
    btFoco->Remember([this] { btDeleteClick(); });
    Guard(m_desktop, [&] {
        DeletePack(m_ws.packs);
        ShowRows();
    });
}

void TfScreenPacks::btAutoClick() {
    btFoco->Remember([this] { btAutoClick(); });
    Guard(m_desktop, [&] {
        // Without a search callback the button does nothing, and a false result means no rows to
        // show.
        if (m_autoSearch && m_autoSearch())
            ShowRows();
    });
}

void TfScreenPacks::btSortClick() {
    btFoco->Remember([this] { btSortClick(); });
    Guard(m_desktop, [&] {
        SortPacks(m_ws.packs, LocaleCollation());
        ShowRows();
    });
}

void TfScreenPacks::btLoadClick() {
    btFoco->Remember([this] { btLoadClick(); });
    Guard(m_desktop, [&] {
        if (m_unsavedCheck && !m_unsavedCheck())
            return;
        // Stays false if loadScreenPack throws or finds no system.def, so the emit at the end
        // serves only a completed load.
        bool loaded = false;
        // What was read before an error is shown, as Save would write it.
        RefreshOnError([&] { loaded = m_sequences.loadScreenPack(); }, [&] { emit reloaded(); });
        if (loaded)
            emit reloaded();
    });
}

void TfScreenPacks::btDefaultClick() {
    btFoco->Remember([this] { btDefaultClick(); });
    Guard(m_desktop, [&] {
        // Worked out again at the click, since the button's state dates from the last
        // ShowDefaultState and system.def may have gone since. In that case the button is updated
        // and the configuration is left alone.
        const std::optional<std::string> motif = DefaultMotifOf(m_ws.packs, m_ws.state.MugenPath);
        if (!motif) {
            ShowDefaultState();
            return;
        }
        // Runs before the signal, so that its receivers find the new motif already set.
        m_sequences.setDefaultMotif();
        emit defaultMotifSet();
        const std::string_view text = kDefaultMotifSet;
        // The path replaces the two characters of the mark, giving the text before it, the path,
        // then the text after it. The message must therefore keep its "%s".
        const std::size_t mark = text.find("%s");
        m_desktop.ShowMessage(std::string(text.substr(0, mark)) + ShownPath(*motif) +
                              std::string(text.substr(mark + 2)));
    });
}

}  // namespace kdr

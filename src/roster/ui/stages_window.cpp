/*
 * Shows the roster's stage table in a grid and lets the buttons change it. A click is first given
 * to btFoco for repeating, then runs inside Guard; moving, adding, deleting, disabling, enabling
 * and sorting pass the row function's result to stageEdits.Add and redraw through ShowRows. The
 * state they share is roster.selectedStage: a selection in the grid writes it, the row functions
 * take it, and ShowRows selects that row again. ShowModel is the entry after a load, as it gives
 * an empty table the one row ShowRows relies on.
 */
#include "roster/ui/stages_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/app_state.h"
#include "engine/engine_paths.h"
#include "platform/desktop.h"
#include "platform/fs.h"
#include "roster/ui/auto_search_dialog.h"
#include "roster/roster_model.h"
#include "roster/ui/own_name_loader.h"
#include "roster/ui/roster_tables_view.h"
#include "roster/archive_rows.h"
#include "roster/stage_table.h"
#include "roster/ui/archive_dialog.h"
#include "ui/list_grid.h"
#include "ui/locale_collation.h"
#include "ui/qt_text.h"
#include "ui/repeat_button.h"

namespace kdr {

namespace {

// Starting column widths in pixels; the name label above the grid takes the first one too.
constexpr int kNameWidth = 225;
constexpr int kPathWidth = 217;

QPushButton* NewButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

// Keeps ws as two references, so the roster and the state must outlive the window. The grid model
// takes MugenPath by reference as well.
TfStages::TfStages(const Models& ws, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfStages");
    setWindowTitle("Stage");
    // Made before the layout, which hands it to the grid view; as a child of the window it is
    // deleted with it.
    m_grid = new StageGridModel(m_ws.roster, m_ws.state.MugenPath, this);
    BuildLayout();
}

void TfStages::BuildLayout() {
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    left->setSpacing(2);
    sgStages = NewListGrid("sgStages", m_grid, {kNameWidth, kPathWidth}, 16, this, {0, 1});

    auto* headings = new QHBoxLayout();
    headings->setSpacing(0);
    // Indents the labels by the grid's frame and two pixels more, so that they start where the
    // cells do.
    headings->setContentsMargins(sgStages->frameWidth() + 2, 0, 0, 0);
    lbNome3 = new QLabel("Nome", this);
    lbNome3->setObjectName("lbNome3");
    lbNome3->setFixedWidth(kNameWidth);
    lbCaminho3 = new QLabel("Caminho", this);
    lbCaminho3->setObjectName("lbCaminho3");
    headings->addWidget(lbNome3);
    headings->addWidget(lbCaminho3, 1);
    left->addLayout(headings);
    left->addWidget(sgStages, 1);
    columns->addLayout(left, 1);
    // The grid's heading row shows the labels' texts; its column edges resize the columns.
    ShowHeadings(sgStages, {{lbNome3}, {lbCaminho3}});
    // Hidden widgets take no room in a Qt layout, so the label row collapses and the grid moves
    // up.
    lbNome3->hide();
    lbCaminho3->hide();

    auto* right = new QVBoxLayout();
    auto* mover = new QHBoxLayout();
    btUP = NewButton("btUP", QString(), this);
    btUP->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    lbMover2 = new QLabel("Mover", this);
    lbMover2->setObjectName("lbMover2");
    lbMover2->setAlignment(Qt::AlignCenter);
    btDown = NewButton("btDown", QString(), this);
    btDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    mover->addWidget(btUP);
    mover->addWidget(lbMover2, 1);
    mover->addWidget(btDown);
    right->addLayout(mover);
    right->addSpacing(8);
    btAddStage = NewButton("btAddStage", "Aggiungere stage", this);
    btDelete = NewButton("btDelete", "Eliminare stage", this);
    btAuto = NewButton("btAuto", "Automatico", this);
    btFromArchive = NewButton("btFromArchive", ToQt(kFromArchive), this);
    btSort = NewButton("btSort", "Organiza", this);
    btDisable = NewButton("btDisable", "Disable", this);
    btEnable = NewButton("btEnable", "Enable", this);
    for (QPushButton* button :
         {btAddStage, btDelete, btAuto, btFromArchive, btSort, btDisable, btEnable})
        right->addWidget(button);
    right->addStretch(1);
    columns->addLayout(right);

    // Needs the grid, so it can only be made once sgStages exists.
    btFoco = new RepeatButton(sgStages);

    connect(btUP, &QPushButton::clicked, this, &TfStages::btUPClick);
    connect(btDown, &QPushButton::clicked, this, &TfStages::btDownClick);
    connect(btAddStage, &QPushButton::clicked, this, &TfStages::btAddStageClick);
    connect(btDelete, &QPushButton::clicked, this, &TfStages::btDeleteClick);
    connect(btAuto, &QPushButton::clicked, this, &TfStages::btAutoClick);
    connect(btFromArchive, &QPushButton::clicked, this, &TfStages::btFromArchiveClick);
    connect(btSort, &QPushButton::clicked, this, &TfStages::btSortClick);
    connect(btDisable, &QPushButton::clicked, this, &TfStages::btDisableClick);
    connect(btEnable, &QPushButton::clicked, this, &TfStages::btEnableClick);
    // The selection model belongs to the model set on the view: a later setModel would bring a new
    // one, and this connection would no longer hear the grid.
    connect(sgStages->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Row -1 means that nothing is current; cast to size_t it would become a huge
                // index. While ShowRows selects, selectedStage is already right and is left alone.
                if (!m_selecting && current.row() >= 0)
                    m_ws.roster.selectedStage = static_cast<std::size_t>(current.row());
            });
}

// The full refresh after a load: unlike ShowRows it also renews the stages' own names and fits the
// columns, so an edit leaves the column widths as they are.
void TfStages::ShowModel() {
    if (m_ws.roster.stages.empty())
        m_ws.roster.stages.emplace_back();
    // A reload may come with changed .def files: their names are read again.
    OwnNameLoader::Shared().Revalidate();
    ShowRows();
    FitColumnsToTexts(sgStages);
}

// Brings the grid in line with the table after a change. The table must hold at least one row,
// else size() - 1 wraps around and the limit on the selection is lost.
void TfStages::ShowRows() {
    RosterModel& roster = m_ws.roster;
    // With the last of four rows gone, a selection of 3 becomes 2.
    roster.selectedStage = std::min(roster.selectedStage, roster.stages.size() - 1);
    // Comes before the selection: index() gives an invalid index for a row the model does not
    // count yet, and a reset of the model would drop a selection made earlier.
    m_grid->Refresh();
    // Keeps the currentRowChanged handler from writing selectedStage back while the row is
    // selected from code.
    m_selecting = true;
    const QModelIndex index = m_grid->index(static_cast<int>(roster.selectedStage), 0);
    // The row alone, whatever keys are held: a plain setCurrentIndex under Ctrl (Ctrl+Z,
    // Ctrl+Down) would add it to the rows selected before.
    sgStages->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    sgStages->scrollTo(index);
    m_selecting = false;
}

// Remember stands outside Guard and comes first, so the click is noted for repeating even if the
// move itself fails. The other click handlers keep the same order.
void TfStages::btUPClick() {
    btFoco->Remember([this] { btUPClick(); });
    Guard(m_desktop, [&] {
        m_ws.roster.stageEdits.Add(MoveRowUp(m_ws.roster.stages, m_ws.roster.selectedStage));
        ShowRows();
    });
}

void TfStages::btDownClick() {
    btFoco->Remember([this] { btDownClick(); });
    Guard(m_desktop, [&] {
        m_ws.roster.stageEdits.Add(MoveRowDown(m_ws.roster.stages, m_ws.roster.selectedStage));
        ShowRows();
    });
}

void TfStages::btAddStageClick() {
    btFoco->Remember([this] { btAddStageClick(); });
    Guard(m_desktop, [&] {
        // The folder name is appended without a separator, so MugenPath has to end with one.
        const std::string& base = m_ws.state.MugenPath;
        // \xE1 is a single byte, the a with acute accent in Windows-1252; the escape ends there
        // because the r after it is no hex digit.
        const std::optional<std::string> chosen =
            m_desktop.PickFile("Adicionar Cen\xE1rio", "Cen\xE1rio (*.def)|*.def",
                               fs::NativePath(base + "stages\\").string());
        // A cancelled dialog leaves the table and stageEdits untouched.
        if (!chosen)
            return;
        m_ws.roster.stageEdits.Add(InsertRow(m_ws.roster.stages, m_ws.roster.selectedStage,
                                             StageRowFor(base, *chosen)));
        ShowRows();
    });
}

void TfStages::btDeleteClick() {
    btFoco->Remember([this] { btDeleteClick(); });
    Guard(m_desktop, [&] {
        m_ws.roster.stageEdits.Add(DeleteRow(m_ws.roster.stages, m_ws.roster.selectedStage));
        ShowRows();
    });
}

void TfStages::btDisableClick() {
    btFoco->Remember([this] { btDisableClick(); });
    Guard(m_desktop, [&] {
        // The grid is redrawn only if Add reports true for the result, unlike after a move or a
        // deletion.
        if (m_ws.roster.stageEdits.Add(DisableRow(m_ws.roster.stages, m_ws.roster.selectedStage)))
            ShowRows();
    });
}

void TfStages::btEnableClick() {
    btFoco->Remember([this] { btEnableClick(); });
    Guard(m_desktop, [&] {
        if (m_ws.roster.stageEdits.Add(EnableRow(m_ws.roster.stages, m_ws.roster.selectedStage)))
            ShowRows();
    });
}

void TfStages::btAutoClick() {
    btFoco->Remember([this] { btAutoClick(); });
    Guard(m_desktop, [&] {
        // Without a dialog from SetAutoSearch the button does nothing; the rows are shown again
        // only if Open returns true.
        if (m_autoSearch != nullptr && m_autoSearch->Open(SearchMode::Stages))
            ShowRows();
    });
}

void TfStages::btFromArchiveClick() {
    // What is remembered is the click, not the file, so repeating it asks for an archive again.
    btFoco->Remember([this] { btFromArchiveClick(); });
    Guard(m_desktop, [&] {
        const std::optional<std::string> chosen = m_desktop.PickFile(
            kFromArchive, kArchiveFilter, fs::NativePath(m_ws.state.MugenPath).string());
        if (chosen)
            AddArchive(*chosen);
    });
}

void TfStages::AddArchive(const std::string& file) {
    Guard(m_desktop, [&] {
        // Made on first use and kept for later archives; the window owns it as its parent.
        if (m_fromArchive == nullptr)
            m_fromArchive = new TfFromArchive(m_desktop, this);
        const std::optional<AddedRows> rows =
            m_fromArchive->Run(m_ws.state.MugenPath, file, ArchiveDefKind::Stage);
        // Without rows nothing is inserted and archiveAdded is not sent.
        if (!rows)
            return;
        InsertAddedRows(m_ws.roster, false, *rows);
        ShowRows();
        // Sent last, when table, selection and grid already agree for whoever listens.
        emit archiveAdded();
    });
}

void TfStages::btSortClick() {
    btFoco->Remember([this] { btSortClick(); });
    Guard(m_desktop, [&] {
        m_ws.roster.stageEdits.Add(
            SortRows(m_ws.roster.stages, m_ws.roster.selectedStage, LocaleCollation()));
        ShowRows();
    });
}

}  // namespace kdr

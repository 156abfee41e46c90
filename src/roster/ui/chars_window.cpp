/*
 * Builds the window in which the roster's character rows are edited and turns its buttons into
 * changes of the shared roster model. A row operation hands itself to btFoco, runs inside Guard,
 * adds its result to charEdits and ends in ShowRows, which brings grid, portrait and cell count up
 * to the table. The model's selectedChar leads the selection: SelectRow carries it to the grid,
 * CurrentRowChanged carries the user's choice back, and m_selecting keeps the first from setting
 * off the second. The constructor leaves the fields unfilled, so ShowModel has to follow it and
 * each reload of the model.
 */
#include "roster/ui/chars_window.h"

#include "roster/ui/auto_search_dialog.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/app_state.h"
#include "ui/number_validator.h"
#include "engine/view_settings.h"
#include "platform/desktop.h"
#include "platform/fs.h"
#include "portrait/ui/portrait_view.h"
#include "roster/ui/addchar_dialog.h"
#include "roster/archive_rows.h"
#include "roster/char_table.h"
#include "roster/ui/archive_dialog.h"
#include "roster/roster_model.h"
#include "roster/ui/own_name_loader.h"
#include "roster/ui/roster_tables_view.h"
#include "ui/list_grid.h"
#include "ui/locale_collation.h"
#include "ui/qt_text.h"
#include "ui/ui_language.h"
#include "ui/repeat_button.h"

namespace kdr {

namespace {

// Widths in pixels, in the column order of CharField: name, stage, order, def, music, include. The
// portrait column follows these in the model and takes kPortraitWidth instead.
constexpr int kColumnWidths[] = {110, 146, 19, 133, 128, 16};
constexpr int kOrderColumn = 2;
constexpr int kIncludeColumn = 5;

// The order column holds up to "10" and the include column an "X": each is widened, where the
// font needs it, until that text shows whole beside the cell's margins and its grid line.
std::array<int, 6> ColumnWidths(const QWidget* grid) {
    std::array<int, 6> widths;
    std::copy(std::begin(kColumnWidths), std::end(kColumnWidths), widths.begin());
    const int margins =
        2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    // The grid elides a text that is a fraction of a pixel wider than its room.
    const QFontMetricsF fm(grid->font());
    // With a style margin of 3, margins is 2 * (3 + 1) + 1 = 9. A "10" that measures 13.2 needs 14
    // + 9 = 23 and widens the order column from 19 to 23; one of 8.0 needs 17 and leaves it at 19.
    const auto need = [&](const char* text) {
        return static_cast<int>(std::ceil(fm.horizontalAdvance(text))) + margins;
    };
    widths[kOrderColumn] = std::max(widths[kOrderColumn], need("10"));
    widths[kIncludeColumn] = std::max(widths[kIncludeColumn], need("X"));
    return widths;
}
// The portrait column, shown first: the row's height and a pixel on each side.
constexpr int kPortraitWidth = 20;

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* NewButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

QFont SmallFont(const QWidget* widget) {
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * 0.8);
    return font;
}

}  // namespace

TfChars::TfChars(const Models& ws, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfChars");
    setWindowTitle("Personaggi");
    // The grid model comes first because BuildLayout hands it to the table. m_ws holds references,
    // so the roster, the state and the view settings must outlive the window.
    m_grid = new CharGridModel(m_ws.roster, m_ws.state.MugenPath, this);
    BuildLayout();
    m_ws.roster.RememberedRow = 0;
}

// Runs once, from the constructor. sgChars has to be made before its headings, its portrait
// delegate, btFoco and the selection connection, which all use it.
void TfChars::BuildLayout() {
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    left->setSpacing(2);

    const std::array<int, 6> widths = ColumnWidths(this);
    sgChars =
        NewListGrid("sgChars", m_grid,
                    {widths[0], widths[1], widths[2], widths[3], widths[4], widths[5]}, 18, this,
                    {0, 3, 4});

    // The headings' texts, which the grid's heading row shows (the translation sets them).
    auto* headings = new QWidget(this);
    headings->setObjectName("pnHeadings");
    headings->setFixedHeight(30);
    lbNome = NewLabel("lbNome", "Nome", headings);
    lbCenario = NewLabel("lbCenario", "stage", headings);
    lbOrdem = NewLabel("lbOrdem", "Ordine", headings);
    lbCaminho = NewLabel("lbCaminho", "Directoy", headings);
    lbMusica = NewLabel("lbMusica", "Musica", headings);
    lbInclude = NewLabel("lbInclude", "Includere", headings);
    // The list below has one entry per model column: the include column takes two labels, and the
    // portrait column, last in the model, an empty entry.
    lbCenario3 = NewLabel("lbCenario3", "stage", headings);
    // The grid's heading row shows the labels' texts; its column edges resize the columns.
    ShowHeadings(sgChars, {{lbNome}, {lbCenario}, {lbOrdem}, {lbCaminho}, {lbMusica},
                           {lbInclude, lbCenario3}, {}});
    headings->hide();

    left->addWidget(headings);
    left->addWidget(sgChars, 1);
    m_gridWidth = sgChars->minimumWidth();
    // A row past the table gives an empty def. The view points into the row's own string, so it
    // holds only until the table changes.
    const auto defOf = [this](std::size_t row) {
        const CharTable& chars = m_ws.roster.chars;
        return row < chars.size() ? std::string_view(chars[row].def) : std::string_view();
    };
    sgChars->setItemDelegateForColumn(
        CharGridModel::kPortraitColumn,
        new PortraitDelegate({m_ws.state.MugenPath, defOf}, sgChars));
    sgChars->setColumnWidth(CharGridModel::kPortraitColumn, kPortraitWidth);
    // Moving the section changes only where the column is painted: its model index stays
    // kPortraitColumn, so the other columns keep their numbers. It starts hidden to agree with
    // m_portraitsShown, since ckRetratosClick acts on a difference between that flag and the view
    // setting.
    sgChars->horizontalHeader()->moveSection(CharGridModel::kPortraitColumn, 0);
    sgChars->setColumnHidden(CharGridModel::kPortraitColumn, true);

    auto* matches = new QGridLayout();
    matches->setHorizontalSpacing(2);
    matches->setVerticalSpacing(1);
    lbArcade = NewLabel("lbArcade", "Numero di combattenti nel modo Arcade", this);
    lbTeam = NewLabel("lbTeam", "Numero di combattenti nel modo Team", this);
    // Each block fills three rows of the layout, heading, numbers and fields, so the arcade block
    // takes rows 0 to 2 and the team block starts at 3.
    const struct {
        QLabel* heading;
        std::array<QLineEdit*, 10>* edits;
        const char* prefix;
        std::array<std::string, 10>* values;
        int row;
    } rows[] = {
        {lbArcade, &edArcadeOrd, "edArcadeOrd", &m_ws.roster.ArcadeMaxMatches, 0},
        {lbTeam, &edTeamOrd, "edTeamOrd", &m_ws.roster.TeamMaxMatches, 3},
    };
    for (const auto& r : rows) {
        matches->addWidget(r.heading, r.row, 0, 1, 10);
        for (int k = 0; k < 10; ++k) {
            auto* number = new QLabel(QString::number(k + 1), this);
            number->setAlignment(Qt::AlignCenter);
            number->setFont(SmallFont(number));
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QString(r.prefix) + QString::number(k + 1));
            edit->setFixedWidth(30);
            edit->setAlignment(Qt::AlignCenter);
            // The engine reads each entry as a whole number.
            SetNumberValidator(edit, NumberKind::Integer);
            (*r.edits)[static_cast<std::size_t>(k)] = edit;
            matches->addWidget(number, r.row + 1, k);
            matches->addWidget(edit, r.row + 2, k);
            // The lambda outlives this local table, so it captures the address of the string
            // itself. The string sits in a fixed-size array of the roster and keeps its address as
            // long as the roster lives.
            std::string* value = &(*r.values)[static_cast<std::size_t>(k)];
            connect(edit, &QLineEdit::textEdited, this,
                    [value](const QString& text) { *value = FromQt(text); });
        }
    }
    // Beside the max-matches heading, where it takes no height of the window's.
    lbCells = NewLabel("lbCells", QString(), this);
    lbCells->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    matches->addWidget(lbCells, 0, 10);
    matches->setColumnStretch(10, 1);
    left->addLayout(matches);
    columns->addLayout(left, 1);

    auto* right = new QVBoxLayout();
    auto* mover = new QHBoxLayout();
    btUP = NewButton("btUP", QString(), this);
    btUP->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    lbMover = NewLabel("lbMover", "Mover", this);
    lbMover->setAlignment(Qt::AlignCenter);
    btDown = NewButton("btDown", QString(), this);
    btDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    mover->addWidget(btUP);
    mover->addWidget(lbMover, 1);
    mover->addWidget(btDown);
    right->addLayout(mover);
    right->addSpacing(8);
    lbAcidionar = NewLabel("lbAcidionar", "Aggiungere", this);
    right->addWidget(lbAcidionar);
    btAddChar = NewButton("btAddChar", "Personaggi", this);
    btAddSpace = NewButton("btAddSpace", "Spazio bianco", this);
    btAddRandom = NewButton("btAddRandom", "Random", this);
    btAuto = NewButton("btAuto", "Automatico", this);
    btFromArchive = NewButton("btFromArchive", ToQt(kFromArchive), this);
    // The archive button takes the column's width and does not widen it: the window keeps its
    // first size in every language.
    btFromArchive->setSizePolicy(QSizePolicy::Ignored, btFromArchive->sizePolicy().verticalPolicy());
    for (QPushButton* button : {btAddChar, btAddSpace, btAddRandom, btAuto, btFromArchive})
        right->addWidget(button);
    right->addSpacing(8);
    btSort = NewButton("btSort", "Organizza", this);
    btAlterar = NewButton("btAlterar", "Modifica", this);
    btDelete = NewButton("btDelete", "Elimina", this);
    btDisable = NewButton("btDisable", "Disable", this);
    btEnable = NewButton("btEnable", "Enable", this);
    for (QPushButton* button : {btSort, btAlterar, btDelete})
        right->addWidget(button);
    // Side by side, so that the column keeps the window's first height beside the portrait.
    auto* onOff = new QHBoxLayout();
    onOff->addWidget(btDisable);
    onOff->addWidget(btEnable);
    right->addLayout(onOff);
    right->addSpacing(8);
    ckTrava = new QCheckBox("spazio", this);
    ckTrava->setObjectName("ckTrava");
    ckRetratos = new QCheckBox("Ritratti", this);
    ckRetratos->setObjectName("ckRetratos");
    // One above the other: side by side they would take the grid's width in a longer language.
    auto* checks = new QVBoxLayout();
    checks->addWidget(ckTrava);
    checks->addWidget(ckRetratos);
    right->addLayout(checks);
    imRetrato = new PortraitFrame("imRetrato", this);
    imRetrato->setFixedSize(88, 102);
    right->addWidget(imRetrato, 0, Qt::AlignHCenter);
    right->addStretch(1);
    columns->addLayout(right);

    btFoco = new RepeatButton(sgChars);

    connect(btAddChar, &QPushButton::clicked, this, &TfChars::btAddCharClick);
    connect(btAddSpace, &QPushButton::clicked, this, &TfChars::btAddSpaceClick);
    connect(btAddRandom, &QPushButton::clicked, this, &TfChars::btAddRandomClick);
    connect(btUP, &QPushButton::clicked, this, &TfChars::btUPClick);
    connect(btDown, &QPushButton::clicked, this, &TfChars::btDownClick);
    connect(btDelete, &QPushButton::clicked, this, &TfChars::btDeleteClick);
    connect(btAlterar, &QPushButton::clicked, this, &TfChars::btAlterarClick);
    connect(btDisable, &QPushButton::clicked, this, &TfChars::btDisableClick);
    connect(btEnable, &QPushButton::clicked, this, &TfChars::btEnableClick);
    connect(btAuto, &QPushButton::clicked, this, &TfChars::btAutoClick);
    connect(btFromArchive, &QPushButton::clicked, this, &TfChars::btFromArchiveClick);
    connect(btSort, &QPushButton::clicked, this, &TfChars::btSortClick);
    connect(sgChars, &QTableView::doubleClicked, this, &TfChars::sgCharsDblClick);
    // The connection belongs to the selection model the view has now. A later setModel on the view
    // would bring a new one, and the connection would have to be made again.
    connect(sgChars->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                Guard(m_desktop, [&] { CurrentRowChanged(current.row()); });
            });
    // The setting is written before the slot runs, because the slot reads the view settings and
    // not the box. clicked, unlike toggled, is not sent by setChecked, so ShowModel does not pass
    // through here.
    connect(ckTrava, &QCheckBox::clicked, this, [this](bool checked) {
        m_ws.view.LockSpaces = checked;
        ckTravaClick();
    });
    connect(ckRetratos, &QCheckBox::clicked, this, [this](bool checked) {
        m_ws.view.Portraits = checked;
        ckRetratosClick();
    });
    connect(&PortraitLoader::Shared(), &PortraitLoader::Arrived, sgChars->viewport(),
            qOverload<>(&QWidget::update));
}

// The dialog changes the roster itself and reports it with RosterChanged. Passing the current
// selectedChar as the row before makes ShowRows repaint without running sgCharsClick, so the
// selection stays where the model has it. A second call with the same dialog would add a second
// connection.
void TfChars::SetAddchar(TfAddchar* dialog) {
    m_addchar = dialog;
    connect(dialog, &TfAddchar::RosterChanged, this,
            [this] { Guard(m_desktop, [&] { ShowRows(m_ws.roster.selectedChar); }); });
}

void TfChars::ShowModel() {
    RosterModel& roster = m_ws.roster;
    // An empty table gets one blank row, so that there is a row to select and the size() - 1 below
    // cannot wrap around.
    if (roster.chars.empty())
        roster.chars.emplace_back();
    // A table that shrank pulls the selection in: row 7 of a table that now has 3 rows becomes row
    // 2.
    roster.selectedChar = std::min(roster.selectedChar, roster.chars.size() - 1);
    // A reload may come with changed sprite files: the portraits are looked at again.
    PortraitLoader::Shared().Revalidate();
    OwnNameLoader::Shared().Revalidate();
    // Refresh goes before SelectRow, because the grid model gives no valid index for a row beyond
    // the count it last took over.
    m_grid->Refresh();
    FitColumnsToTexts(sgChars);
    SelectRow(roster.selectedChar);
    for (std::size_t k = 0; k < 10; ++k) {
        const QSignalBlocker arcade(edArcadeOrd[k]);
        const QSignalBlocker team(edTeamOrd[k]);
        edArcadeOrd[k]->setText(ToQt(roster.ArcadeMaxMatches[k]));
        edTeamOrd[k]->setText(ToQt(roster.TeamMaxMatches[k]));
    }
    {
        const QSignalBlocker blocker(ckTrava);
        ckTrava->setChecked(m_ws.view.LockSpaces);
    }
    // Called by hand, since setChecked sends no clicked: this brings the Add space button in line
    // with the lock just loaded.
    ckTravaClick();
    {
        const QSignalBlocker blocker(ckRetratos);
        ckRetratos->setChecked(m_ws.view.Portraits);
    }
    ckRetratosClick();
    ShowCells();
}

void TfChars::ckRetratosClick() {
    const bool show = m_ws.view.Portraits;
    imRetrato->setVisible(show);
    // The column work is done only on a real change, while the portrait below is set on each call,
    // because ShowModel may have brought another selected row.
    if (show != m_portraitsShown) {
        // The portrait column comes first: the grid widens by it and the headings move over.
        m_portraitsShown = show;
        sgChars->setColumnHidden(CharGridModel::kPortraitColumn, !show);
        // Counted from the stored base width and not from the current one, so repeated switching
        // does not add up: a base of 560 gives 580 with portraits and 560 again without.
        sgChars->setMinimumWidth(m_gridWidth + (show ? kPortraitWidth : 0));
        FitColumnsToTexts(sgChars);
    }
    ShowRetrato();
}

void TfChars::ShowRetrato() {
    const RosterModel& roster = m_ws.roster;
    const bool any = m_ws.view.Portraits && roster.selectedChar < roster.chars.size();
    imRetrato->SetCharacter(m_ws.state.MugenPath,
                            any ? roster.chars[roster.selectedChar].def : std::string());
}

// Without a counting function both numbers are 0, and the label is hidden just as for a screenpack
// that gives no grid. A roster that takes 70 cells of a grid of 60 shows as 60 of 60.
void TfChars::ShowCells() {
    const auto [used, cells] = m_cellCount ? m_cellCount() : std::pair<std::size_t, std::size_t>();
    lbCells->setVisible(cells > 0);
    if (cells > 0) {
        // Rows past the grid take no cell: the health check tells of them.
        lbCells->setText(Tr(QString("%1 of %2 cells used").arg(std::min(used, cells)).arg(cells)));
    }
}

// The grid takes over the new row count first, or a row just added at the end could not be
// selected. SelectRow silences CurrentRowChanged, so the portrait is refreshed here, and
// sgCharsClick is run here when the selected number differs from the one before.
void TfChars::ShowRows(std::size_t before) {
    m_grid->Refresh();
    SelectRow(m_ws.roster.selectedChar);
    ShowRetrato();
    ShowCells();
    if (m_ws.roster.selectedChar != before)
        sgCharsClick();
}

void TfChars::SelectRow(std::size_t row) {
    // setCurrentIndex sends currentRowChanged before it returns. The flag makes CurrentRowChanged
    // ignore that call, which would otherwise treat the program's own move as a click and run
    // sgCharsClick again.
    m_selecting = true;
    const QModelIndex index = m_grid->index(static_cast<int>(row), 0);
    // The row alone, whatever keys are held: a plain setCurrentIndex under Ctrl (Ctrl+Z,
    // Ctrl+Down) would add it to the rows selected before.
    sgChars->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    sgChars->scrollTo(index);
    m_selecting = false;
}

void TfChars::CurrentRowChanged(int row) {
    // An invalid index, which stands for no current row, has row -1; cast to std::size_t it would
    // become a huge row number.
    if (m_selecting || row < 0)
        return;
    m_ws.roster.selectedChar = static_cast<std::size_t>(row);
    // Goes before the portrait, because it may settle on another row than the one clicked.
    sgCharsClick();
    ShowRetrato();
}

void TfChars::sgCharsClick() {
    RosterModel& roster = m_ws.roster;
    const std::size_t to = RememberedRowClick(roster.chars, roster.selectedChar,
                                              roster.RememberedRow, m_ws.view.LockSpaces);
    if (to == roster.selectedChar)
        return;
    // The model moves at once, so what runs before the timer already sees the final row. The timer
    // reads selectedChar when it fires, so a change made in between wins over this one.
    roster.selectedChar = to;
    // The grid may be amid a mouse press that selects the clicked row after this signal; the
    // grid follows the model once the press is done.
    QTimer::singleShot(0, this, [this] { SelectRow(m_ws.roster.selectedChar); });
}

void TfChars::ckTravaClick() {
    btAddSpace->setEnabled(!m_ws.view.LockSpaces);
}

void TfChars::btAddCharClick() {
    btFoco->Remember([this] { btAddCharClick(); });
    Guard(m_desktop, [&] {
        if (m_addchar != nullptr && m_addchar->AbrirAdicionar())
            m_addchar->exec();
    });
}

void TfChars::btAddSpaceClick() {
    btFoco->Remember([this] { btAddSpaceClick(); });
    Guard(m_desktop, [&] {
        // The button is disabled under the lock, but this slot can also be called without the
        // button, so the lock is checked again. Past this point it is off, hence the false given
        // to InsertRow.
        if (m_ws.view.LockSpaces)
            return;
        const std::size_t before = m_ws.roster.selectedChar;
        m_ws.roster.charEdits.Add(
            InsertRow(m_ws.roster.chars, m_ws.roster.selectedChar, false, NewSpaceRow()));
        ShowRows(before);
    });
}

void TfChars::btAddRandomClick() {
    btFoco->Remember([this] { btAddRandomClick(); });
    Guard(m_desktop, [&] {
        const std::size_t before = m_ws.roster.selectedChar;
        // Unlike a blank row, a random row may be asked for under the lock too; InsertRow is told
        // of the lock instead.
        m_ws.roster.charEdits.Add(InsertRow(m_ws.roster.chars, m_ws.roster.selectedChar,
                                            m_ws.view.LockSpaces, NewRandomRow()));
        ShowRows(before);
    });
}

void TfChars::btUPClick() {
    btFoco->Remember([this] { btUPClick(); });
    Guard(m_desktop, [&] {
        const std::size_t before = m_ws.roster.selectedChar;
        // The row before is noted ahead of the move for ShowRows to compare: if selectedChar goes
        // from 4 to 3, sgCharsClick runs for the new row.
        m_ws.roster.charEdits.Add(
            MoveRowUp(m_ws.roster.chars, m_ws.roster.selectedChar, m_ws.view.LockSpaces));
        ShowRows(before);
    });
}

void TfChars::btDownClick() {
    btFoco->Remember([this] { btDownClick(); });
    Guard(m_desktop, [&] {
        const std::size_t before = m_ws.roster.selectedChar;
        m_ws.roster.charEdits.Add(
            MoveRowDown(m_ws.roster.chars, m_ws.roster.selectedChar, m_ws.view.LockSpaces));
        ShowRows(before);
    });
}

void TfChars::btDeleteClick() {
    btFoco->Remember([this] { btDeleteClick(); });
    Guard(m_desktop, [&] {
        const std::size_t before = m_ws.roster.selectedChar;
        // After a deletion selectedChar may keep its number with another character under it. That
        // is why ShowRows sets the portrait again whether or not the number has changed.
        m_ws.roster.charEdits.Add(
            DeleteRow(m_ws.roster.chars, m_ws.roster.selectedChar, m_ws.view.LockSpaces));
        ShowRows(before);
    });
}

void TfChars::btDisableClick() {
    btFoco->Remember([this] { btDisableClick(); });
    Guard(m_desktop, [&] {
        // The row stays in its place, so no lock is passed, and the current row given as the one
        // before keeps ShowRows from running sgCharsClick. When Add answers false nothing is
        // repainted.
        if (m_ws.roster.charEdits.Add(DisableRow(m_ws.roster.chars, m_ws.roster.selectedChar)))
            ShowRows(m_ws.roster.selectedChar);
    });
}

void TfChars::btEnableClick() {
    btFoco->Remember([this] { btEnableClick(); });
    Guard(m_desktop, [&] {
        if (m_ws.roster.charEdits.Add(EnableRow(m_ws.roster.chars, m_ws.roster.selectedChar)))
            ShowRows(m_ws.roster.selectedChar);
    });
}

void TfChars::btAlterarClick() {
    btFoco->Remember([this] { btAlterarClick(); });
    Guard(m_desktop, [&] {
        if (m_addchar == nullptr)
            return;
        m_addchar->AbrirAlterar();
        m_addchar->exec();
    });
}

// The first press of the double click has already made the row current, so the change dialog works
// from selectedChar and the signal's index is not needed.
void TfChars::sgCharsDblClick() {
    btAlterarClick();
}

void TfChars::btAutoClick() {
    btFoco->Remember([this] { btAutoClick(); });
    Guard(m_desktop, [&] {
        if (m_autoSearch == nullptr)
            return;
        const std::size_t before = m_ws.roster.selectedChar;
        if (m_autoSearch->Open(SearchMode::Characters))
            ShowRows(before);
    });
}

void TfChars::btFromArchiveClick() {
    btFoco->Remember([this] { btFromArchiveClick(); });
    Guard(m_desktop, [&] {
        const std::optional<std::string> chosen =
            m_desktop.PickFile(kFromArchive, kArchiveFilter, fs::NativePath(m_ws.state.MugenPath).string());
        if (chosen)
            AddArchive(*chosen);
    });
}

void TfChars::AddArchive(const std::string& file) {
    Guard(m_desktop, [&] {
        if (m_fromArchive == nullptr)
            m_fromArchive = new TfFromArchive(m_desktop, this);
        const std::optional<AddedRows> rows =
            m_fromArchive->Run(m_ws.state.MugenPath, file, ArchiveDefKind::Character);
        if (!rows)
            return;
        // Read after Run and not at the start: the dialogs run the event loop, and the comparison
        // in ShowRows should cover the insertion alone.
        const std::size_t before = m_ws.roster.selectedChar;
        InsertAddedRows(m_ws.roster, m_ws.view.LockSpaces, *rows);
        ShowRows(before);
        // Sent last, so that a listener finds the rows in the model and the grid already showing
        // them.
        emit archiveAdded();
    });
}

void TfChars::btSortClick() {
    btFoco->Remember([this] { btSortClick(); });
    Guard(m_desktop, [&] {
        const std::size_t before = m_ws.roster.selectedChar;
        m_ws.roster.charEdits.Add(SortRows(m_ws.roster.chars, m_ws.roster.selectedChar,
                                           m_ws.view.LockSpaces, LocaleCollation()));
        ShowRows(before);
    });
}

}  // namespace kdr

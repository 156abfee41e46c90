/*
 * Presents the character and stage tables as Qt grids that are not edited in place. Each model
 * answers data() from the table's rows and the health marks, but reports its row count from the
 * cached m_rows. After a table change Refresh has to run: it notifies through the marks' callback,
 * then resets the model if the count differs or else signals changed cells. NewRosterGrid builds a
 * fixed-size view around a model.
 */
#include "roster/roster_tables_view.h"

#include <QColor>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include "ui/qt_text.h"

namespace kdr {

namespace {

// Null stands for a column without a text field, such as column 6, the last one columnCount
// reports; data() turns it into an empty variant.
const std::string* CharField(const CharRow& row, int column) {
    switch (column) {
        case 0:
            return &row.nome;
        case 1:
            return &row.stage;
        case 2:
            return &row.order;
        case 3:
            return &row.def;
        case 4:
            return &row.music;
        case 5:
            return &row.include;
        default:
            return nullptr;
    }
}

// A disabled row is greyed in its place; the others take the grid's own colour.
QVariant DisabledColour(bool disabled) {
    return disabled ? QVariant(QColor(Qt::gray)) : QVariant();
}

// The mark of a row's problems, for the roles that show it.
QVariant HealthMark(const RowMarks& marks, const QModelIndex& index, int role) {
    // With no marks.of callback set, no row has a mark. The icon belongs to column 0 alone, while
    // the messages appear in the tip of every column.
    if (!marks.of || (role != Qt::DecorationRole && role != Qt::ToolTipRole) ||
        (role == Qt::DecorationRole && index.column() != 0))
        return {};
    const auto mark = marks.of(static_cast<std::size_t>(index.row()));
    if (!mark)
        return {};
    if (role == Qt::DecorationRole)
        return mark->icon;
    return mark->messages;
}

void TableChanged(const RowMarks& marks) {
    if (marks.tableChanged)
        marks.tableChanged();
}

// A cell's tip: its whole text, which a narrow column may cut, then the row's problems.
QVariant CellTip(const QVariant& text, const QVariant& problems) {
    // An empty variant becomes an empty string here, so a cell without text shows just the row's
    // problems.
    const QString shown = text.toString();
    if (!problems.isValid())
        return shown.isEmpty() ? QVariant() : QVariant(shown);
    // Text "kfm" with the problem "no file" gives "kfm", a blank line, then "no file".
    return shown.isEmpty() ? problems : QVariant(shown + "\n\n" + problems.toString());
}

}  // namespace

CharGridModel::CharGridModel(const CharTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_rows(static_cast<int>(table.size())) {}

int CharGridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent is a cell, and cells have no children. The cached count is
    // returned because Qt must not see the number of rows change outside a reset.
    return parent.isValid() ? 0 : m_rows;
}

int CharGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 7;
}

// The columns keep their widths; a text wider than its cell shows whole in the cell's tip.
QVariant CharGridModel::data(const QModelIndex& index, int role) const {
    // Tested before the mark branch below, which answers the remaining non-display roles. The row
    // is checked against the table itself, since the table can be shorter than m_rows until
    // Refresh runs.
    if (role == Qt::ForegroundRole && index.isValid() &&
        static_cast<std::size_t>(index.row()) < m_table.size())
        return DisabledColour(m_table[static_cast<std::size_t>(index.row())].disabled);
    // Calls itself once with the display role, which passes this branch, so the recursion ends
    // there.
    if (role == Qt::ToolTipRole)
        return CellTip(data(index, Qt::DisplayRole), HealthMark(m_marks, index, role));
    if (index.isValid() && role != Qt::DisplayRole)
        return HealthMark(m_marks, index, role);
    if (role != Qt::DisplayRole || !index.isValid() ||
        static_cast<std::size_t>(index.row()) >= m_table.size())
        return {};
    const std::string* field =
        CharField(m_table[static_cast<std::size_t>(index.row())], index.column());
    return field != nullptr ? QVariant(ToQt(*field)) : QVariant();
}

void CharGridModel::Refresh() {
    // Runs before the signals, because views may ask data() for marks in response to them.
    TableChanged(m_marks);
    const int rows = static_cast<int>(m_table.size());
    if (rows != m_rows) {
        beginResetModel();
        // The count changes between the begin and end calls, as Qt requires: going from 3 rows to
        // 5, views drop their old state before they see 5.
        m_rows = rows;
        endResetModel();
    } else if (rows > 0) {
        // With the count unchanged a reset is avoided, so the view keeps its selection and scroll
        // position. An empty table has no cell to signal.
        emit dataChanged(index(0, 0), index(rows - 1, kPortraitColumn));
    }
}

StageGridModel::StageGridModel(const StageTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_rows(static_cast<int>(table.size())) {}

int StageGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int StageGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant StageGridModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::ForegroundRole && index.isValid() &&
        static_cast<std::size_t>(index.row()) < m_table.size())
        return DisabledColour(m_table[static_cast<std::size_t>(index.row())].disabled);
    if (role == Qt::ToolTipRole)
        return CellTip(data(index, Qt::DisplayRole), HealthMark(m_marks, index, role));
    if (index.isValid() && role != Qt::DisplayRole)
        return HealthMark(m_marks, index, role);
    // Same guard as in the character model: a row removed from the table but not yet refreshed
    // gives an empty value.
    if (role != Qt::DisplayRole || !index.isValid() ||
        static_cast<std::size_t>(index.row()) >= m_table.size())
        return {};
    const StageRow& row = m_table[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
        case 0:
            return ToQt(row.nome);
        case 1:
            return ToQt(row.def);
        default:
            return {};
    }
}

void StageGridModel::Refresh() {
    TableChanged(m_marks);
    const int rows = static_cast<int>(m_table.size());
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    } else if (rows > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, 1));
    }
}

QTableView* NewRosterGrid(const char* name, QAbstractItemModel* model,
                          std::initializer_list<int> widths, int rowHeight, QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    // The view does not take ownership of the model. It is set before the column widths, since the
    // header has no sections to size without it.
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // Fixed sizes keep a grid of many thousand rows fast: nothing is measured.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The style's own minimum could otherwise widen narrow columns beyond the widths asked for.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    int column = 0, total = 0;
    for (int width : widths) {
        // Widths apply from column 0 on; columns past the end of the list keep the default width
        // and are not counted in the total.
        grid->setColumnWidth(column++, width);
        total += width;
    }
    // As wide as its columns and a scroll bar: the columns keep their widths.
    const int width =
        total + 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Widths 100 and 50, a frame of 1 and a scroll bar of 16 give 150 + 2 + 16 = 168.
    grid->setFixedWidth(width);
    return grid;
}

}  // namespace kdr

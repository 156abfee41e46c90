#include "roster/ui/roster_tables_view.h"

#include <QColor>
#include <QTableView>

#include "ui/qt_text.h"

namespace kdr {

namespace {

const std::string* CharField(const CharRow& row, int column) {
    switch (column) {
        case 0:
            return &row.name;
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
    const QString shown = text.toString();
    if (!problems.isValid())
        return shown.isEmpty() ? QVariant() : QVariant(shown);
    return shown.isEmpty() ? problems : QVariant(shown + "\n\n" + problems.toString());
}

// What a grid shows of a cell: `text` gives a row's text in a column; a disabled row is
// greyed, the row's problems show as an icon and after the text in the tip.
template <typename Table, typename Text>
QVariant CellData(const Table& table, const RowMarks& marks, const QModelIndex& index, int role,
                  Text text) {
    const bool inside = index.isValid() && static_cast<std::size_t>(index.row()) < table.size();
    if (role == Qt::ForegroundRole && inside)
        return DisabledColour(table[static_cast<std::size_t>(index.row())].disabled);
    if (role == Qt::ToolTipRole)
        return CellTip(CellData(table, marks, index, Qt::DisplayRole, text),
                       HealthMark(marks, index, role));
    if (index.isValid() && role != Qt::DisplayRole)
        return HealthMark(marks, index, role);
    if (role != Qt::DisplayRole || !inside)
        return {};
    return text(table[static_cast<std::size_t>(index.row())], index.column());
}

}  // namespace

CharGridModel::CharGridModel(const CharTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_rows(static_cast<int>(table.size())) {}

int CharGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int CharGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 7;
}

// The columns keep their widths; a text wider than its cell shows whole in the cell's tip.
QVariant CharGridModel::data(const QModelIndex& index, int role) const {
    return CellData(m_table, m_marks, index, role, [](const CharRow& row, int column) {
        const std::string* field = CharField(row, column);
        return field != nullptr ? QVariant(ToQt(*field)) : QVariant();
    });
}

void CharGridModel::Refresh() {
    TableChanged(m_marks);
    const int rows = static_cast<int>(m_table.size());
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    } else if (rows > 0) {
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
    return CellData(m_table, m_marks, index, role, [](const StageRow& row, int column) {
        switch (column) {
            case 0:
                return QVariant(ToQt(row.name));
            case 1:
                return QVariant(ToQt(row.def));
            default:
                return QVariant();
        }
    });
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

}  // namespace kdr

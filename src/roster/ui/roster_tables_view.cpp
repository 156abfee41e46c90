/*
 * Feeds the character and stage grids from the roster's tables, turning a cell's row, column and
 * role into text, colour, font, icon or tip. data asks OwnNameLook first and leaves the rest to
 * CellData, so the look of a name taken from a .def wins over the plain one. Both models hold
 * their own row count, so Refresh has to follow a change of the table before the new rows can be
 * shown or selected.
 */
#include "roster/ui/roster_tables_view.h"

#include <QColor>
#include <QFont>
#include <QTableView>

#include "roster/own_name.h"
#include "roster/ui/own_name_loader.h"
#include "ui/qt_text.h"

namespace kdr {

namespace {

// Gives a pointer into the row, so nothing is copied; it holds as long as the row does. The
// portrait column has no text field and gets null.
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

// A name the row takes from its .def is dimmed, and in italics, unless the row is disabled.
template <typename Table>
QVariant OwnNameLook(const RosterModel& roster, const std::string& mugenPath, const Table& table,
                     const QModelIndex& index, int role) {
    // The role is tested first, so the frequent requests for other roles leave before a name is
    // looked up.
    if ((role != Qt::ForegroundRole && role != Qt::FontRole) || index.column() != 0 ||
        !index.isValid() || static_cast<std::size_t>(index.row()) >= table.size())
        return {};
    const auto& row = table[static_cast<std::size_t>(index.row())];
    if (row.disabled || !NameCell(roster, mugenPath, row).second)
        return {};
    if (role == Qt::ForegroundRole)
        return OwnNameColour();
    QFont font;
    font.setItalic(true);
    return font;
}

// A disabled row is greyed in its place; the others take the grid's own colour.
QVariant DisabledColour(bool disabled) {
    return disabled ? QVariant(QColor(Qt::gray)) : QVariant();
}

// The mark of a row's problems, for the roles that show it.
QVariant HealthMark(const RowMarks& marks, const QModelIndex& index, int role) {
    // The icon belongs to the first column only, while the tip is given in whichever column is
    // asked. Without a function in marks.of no row has a mark.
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
    // A text "Ryu" with the problem "No stage" gives "Ryu", an empty line, then "No stage". With
    // only one of the two, that one stands alone, and with neither there is no tip.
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
    // Checked against the table itself and not the model's row count, so a row removed since the
    // last Refresh reads as empty instead of past the end.
    const bool inside = index.isValid() && static_cast<std::size_t>(index.row()) < table.size();
    if (role == Qt::ForegroundRole && inside)
        return DisabledColour(table[static_cast<std::size_t>(index.row())].disabled);
    // The function calls itself for the cell's text; the inner call has the display role, so it
    // goes no deeper.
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

namespace {

// A name given by the roster comes first, then the .def's own. Until the loader has read that one,
// the row's own text stands in, and a later Arrived repaints the cell. Each text is decoded with
// the code page of its source, and the flag tells OwnNameLook that the name is the .def's.
template <typename Row>
std::pair<QString, bool> NameOf(const RosterModel& roster, const std::string& mugenPath,
                                const Row& row) {
    if (NamedByRoster(row))
        return {ToQt(row.name, roster.codePage), false};
    if (const std::optional<OwnName> own = OwnNameLoader::Shared().Request(mugenPath, row))
        return {ToQt(own->bytes, own->codePage), true};
    return {ToQt(row.name, roster.codePage), false};
}

}  // namespace

std::pair<QString, bool> NameCell(const RosterModel& roster, const std::string& mugenPath,
                                  const CharRow& row) {
    return NameOf(roster, mugenPath, row);
}

std::pair<QString, bool> NameCell(const RosterModel& roster, const std::string& mugenPath,
                                  const StageRow& row) {
    return NameOf(roster, mugenPath, row);
}

QColor OwnNameColour() {
    return QColor(0x70, 0x78, 0x88);
}

CharGridModel::CharGridModel(const RosterModel& roster, const std::string& mugenPath,
                             QObject* parent)
    : QAbstractTableModel(parent),
      m_roster(roster),
      m_table(roster.chars),
      m_mugenPath(mugenPath),
      m_rows(static_cast<int>(roster.chars.size())) {
    // Only column 0 shows names, so only that column is painted again. The model keeps references
    // to the roster, its table and the path, which must all outlive it.
    connect(&OwnNameLoader::Shared(), &OwnNameLoader::Arrived, this, [this] {
        if (m_rows > 0)
            emit dataChanged(index(0, 0), index(m_rows - 1, 0));
    });
}

// The count of the last Refresh, not the table's present size: a view must be told of a new count
// by a reset.
int CharGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int CharGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 7;
}

// The columns keep their widths; a text wider than its cell shows whole in the cell's tip.
QVariant CharGridModel::data(const QModelIndex& index, int role) const {
    if (const QVariant look = OwnNameLook(m_roster, m_mugenPath, m_table, index, role);
        look.isValid())
        return look;
    return CellData(m_table, m_marks, index, role, [this](const CharRow& row, int column) {
        if (column == 0)
            return QVariant(NameCell(m_roster, m_mugenPath, row).first);
        const std::string* field = CharField(row, column);
        return field != nullptr ? QVariant(ToQt(*field, m_roster.codePage)) : QVariant();
    });
}

void CharGridModel::Refresh() {
    // Told before the signals below, because those make the view ask for the rows' marks again.
    TableChanged(m_marks);
    const int rows = static_cast<int>(m_table.size());
    // Going from 40 rows to 41 resets the model, which drops the view's selection, so the window
    // has to select its row again afterwards. With 40 before and after, the cells are only
    // repainted and the selection stays.
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    } else if (rows > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, kPortraitColumn));
    }
}

StageGridModel::StageGridModel(const RosterModel& roster, const std::string& mugenPath,
                               QObject* parent)
    : QAbstractTableModel(parent),
      m_roster(roster),
      m_table(roster.stages),
      m_mugenPath(mugenPath),
      m_rows(static_cast<int>(roster.stages.size())) {
    connect(&OwnNameLoader::Shared(), &OwnNameLoader::Arrived, this, [this] {
        if (m_rows > 0)
            emit dataChanged(index(0, 0), index(m_rows - 1, 0));
    });
}

int StageGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int StageGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant StageGridModel::data(const QModelIndex& index, int role) const {
    if (const QVariant look = OwnNameLook(m_roster, m_mugenPath, m_table, index, role);
        look.isValid())
        return look;
    // Same path as in the character grid, with two columns: the name and the .def.
    return CellData(m_table, m_marks, index, role, [this](const StageRow& row, int column) {
        switch (column) {
            case 0:
                return QVariant(NameCell(m_roster, m_mugenPath, row).first);
            case 1:
                return QVariant(ToQt(row.def, m_roster.codePage));
            default:
                return QVariant();
        }
    });
}

void StageGridModel::Refresh() {
    TableChanged(m_marks);
    const int rows = static_cast<int>(m_table.size());
    // Two stages that change places leave the count as it was, so the grid repaints both columns
    // without a reset.
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    } else if (rows > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, 1));
    }
}

}  // namespace kdr

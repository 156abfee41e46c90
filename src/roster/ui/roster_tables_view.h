#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "roster/roster_model.h"

class QTableView;

namespace kdr {

// What a grid shows of its rows' problems, given by the health check above the grids: the
// icon and the messages of a row (none for a row without problems), and what to do after the
// table changed.
struct RowMarks {
    struct Mark {
        QIcon icon;
        QString messages;
    };
    std::function<std::optional<Mark>(std::size_t row)> of;
    std::function<void()> tableChanged;
};

// The character table as the characters grid sees it: six columns in the order of CharRow's
// fields, each cell read from the table when it is painted, and a seventh without text where
// the portrait is painted. The table stays the core's. Texts are shown in the roster's code
// page; a row without a name shows the character's own name (OwnNameLoader), dimmed.
class CharGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kPortraitColumn = 6;

    CharGridModel(const RosterModel& roster, const std::string& mugenPath, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The table changed: a new row count resets the views, else every cell is repainted.
    // The health check's marks follow first.
    void Refresh();
    // The marks of the rows' problems: an icon in the first column, the messages as tooltip.
    void SetMarks(RowMarks marks) { m_marks = std::move(marks); }

private:
    const RosterModel& m_roster;
    const CharTable& m_table;
    const std::string& m_mugenPath;
    int m_rows = 0;
    RowMarks m_marks;
};

// The stage table for the stages grid: name and path; a stage without a name shows its own.
class StageGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    StageGridModel(const RosterModel& roster, const std::string& mugenPath, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void Refresh();
    void SetMarks(RowMarks marks) { m_marks = std::move(marks); }

private:
    const RosterModel& m_roster;
    const StageTable& m_table;
    const std::string& m_mugenPath;
    int m_rows = 0;
    RowMarks m_marks;
};

// The colour of a name the roster does not set but the character's own file gives.
QColor OwnNameColour();

// The name a grid shows for a row: its own, in the roster's code page, or else the one its
// .def gives (OwnNameLoader), with whether it is that one.
std::pair<QString, bool> NameCell(const RosterModel& roster, const std::string& mugenPath,
                                  const CharRow& row);
std::pair<QString, bool> NameCell(const RosterModel& roster, const std::string& mugenPath,
                                  const StageRow& row);

}  // namespace kdr

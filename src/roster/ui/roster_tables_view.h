#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "roster/roster_model.h"

class QLabel;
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
// the portrait is painted. The table stays the core's.
class CharGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kPortraitColumn = 6;

    CharGridModel(const CharTable& table, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The table changed: a new row count resets the views, else every cell is repainted.
    // The health check's marks follow first.
    void Refresh();
    // The marks of the rows' problems: an icon in the first column, the messages as tooltip.
    void SetMarks(RowMarks marks) { m_marks = std::move(marks); }

private:
    const CharTable& m_table;
    int m_rows = 0;
    RowMarks m_marks;
};

// The stage table for the stages grid: name and path.
class StageGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    StageGridModel(const StageTable& table, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void Refresh();
    void SetMarks(RowMarks marks) { m_marks = std::move(marks); }

private:
    const StageTable& m_table;
    int m_rows = 0;
    RowMarks m_marks;
};

// A grid of the list windows: whole rows selected one at a time, no header row, a fixed row
// height, read only. The columns start at `widths`, the grid's narrowest width; the columns of
// `stretch` take whatever width the window gives the grid beyond that (StretchColumns).
QTableView* NewRosterGrid(const char* name, QAbstractItemModel* model,
                          std::initializer_list<int> widths, int rowHeight, QWidget* parent,
                          std::initializer_list<int> stretch = {0});

// Shows the grid's heading row, each column headed by the texts of its labels (one line each,
// read at every painting, so a new language shows at the next one); the user resizes a column by
// dragging its heading's edge. The labels themselves are the window's to hide.
void ShowHeadings(QTableView* grid, std::vector<std::vector<const QLabel*>> headings);

// After the grid's texts changed: each stretching column is at least as wide as its longest
// text (of the first thousand rows, as the grid measures), so no name is cut where a scroll
// bar can show it whole; the others keep their widths.
void FitColumnsToTexts(QTableView* grid);

}  // namespace kdr

#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMimeData;
class QTableView;
class QWidget;

namespace kdr {

// What a list grid's keys, find field and drops do; a hook left empty is not offered.
struct GridHooks {
    // Delete: the selected rows (in table order).
    std::function<void(const std::vector<std::size_t>& rows)> remove;
    // Ctrl+Up (-1) and Ctrl+Down (+1): the selected rows one place.
    std::function<void(const std::vector<std::size_t>& rows, int step)> move;
    // A drag of the grid's own rows, dropped in front of row `to` (the row count: the end).
    std::function<void(const std::vector<std::size_t>& rows, std::size_t to)> moveTo;
    // Files dropped from the file manager on row `row` (the row count: below the last).
    std::function<void(const QStringList& files, std::size_t row)> dropFiles;
    // The first row from `from` on, wrapping round, that holds `text` (code-page bytes).
    std::function<std::optional<std::size_t>(const std::string& text, std::size_t from)> find;
};

// The keys, the find field and the drag and drop of one list grid of rows: Delete,
// Ctrl+Up/Ctrl+Down while the grid has the focus; a find field above the grid and the
// `headings` items of its layout that stand over it (OpenFind, the main window's Ctrl+F),
// which selects the next matching row as the user types, goes on with Enter and F3 and closes
// with Escape; rows dragged within the grid move, files dropped on it are handed on.
class GridTools : public QObject {
    Q_OBJECT

public:
    GridTools(QTableView* grid, int headings, GridHooks hooks, QObject* parent = nullptr);

    QTableView* Grid() const { return m_grid; }
    // The find row, hidden until Ctrl+F; null when the grid has no find.
    QWidget* FindBar() const { return m_bar; }
    QLineEdit* FindField() const { return m_field; }

    // The selected rows in table order (the current row when nothing is selected).
    std::vector<std::size_t> SelectedRows() const;
    // Selects exactly these rows (those inside the table); the first becomes the current row.
    void SelectRows(const std::vector<std::size_t>& rows);

    void OpenFind();
    void CloseFind();
    // Selects the next row holding the find text, from the current row (`on`: after it).
    void FindNext(bool on);

    // The data a drag of these rows of `grid` carries (rows in table order).
    static QMimeData* RowsData(const QTableView* grid, const std::vector<std::size_t>& rows);

    QAction* deleteAction = nullptr;
    QAction* upAction = nullptr;
    QAction* downAction = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // After a key's action: the grid keeps the keyboard.
    void KeepKeys();
    bool ViewportEvent(QEvent* event);
    bool FieldEvent(QEvent* event);
    void StartDrag();
    // The row a drop at `y` (viewport) goes in front of.
    std::size_t DropRow(int y) const;

    QTableView* m_grid;
    GridHooks m_hooks;
    QWidget* m_bar = nullptr;
    QLabel* m_label = nullptr;
    QLineEdit* m_field = nullptr;
    // A left press on a row, which a move past the drag distance turns into a drag.
    bool m_pressed = false;
    // The press fell on a row of a selection of several, which the grid did not see: a
    // release without a drag then selects that row alone.
    bool m_pressHeld = false;
    QPoint m_pressAt;
};

}  // namespace kdr

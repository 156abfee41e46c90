/*
 * Gives one table view its row keys, find bar and drag and drop, and leaves every change of the
 * rows to the GridHooks callbacks. The constructor builds only what the filled hooks ask for; the
 * pointers of the rest stay null. The object is an event filter on the find field and on the
 * grid's viewport, and hands their events to FieldEvent and ViewportEvent. A left press is
 * followed through m_pressed and m_pressHeld until it ends as a drag or a plain click. Dragged
 * rows travel as the text RowsData builds, and a drop takes them only when that text names this
 * process and this grid.
 */
#include "app/ui/grid_tools.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QUrl>
#include <algorithm>

#include "app/ui/ui_texts.h"
#include "app/ui/undo_hub.h"
#include "ui/qt_text.h"

namespace kdr {

namespace {

constexpr const char* kRowsType = "application/x-kodrane-rows";

// The layout that holds `widget` directly, searched from `layout` down.
QBoxLayout* LayoutOf(QLayout* layout, QWidget* widget, int& index) {
    // The layout of an item that holds a widget or a spacer is null, which ends the recursion
    // here.
    if (layout == nullptr)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            index = i;
            // When the direct holder is no box layout the cast gives null, and the constructor
            // then leaves the find bar out of the layout.
            return qobject_cast<QBoxLayout*>(layout);
        }
        if (QBoxLayout* inner = LayoutOf(item->layout(), widget, index))
            return inner;
    }
    return nullptr;
}

// The rows of a drag carry the program and the grid they come from: "pid grid 3,4,9".
QByteArray Origin(const QTableView* grid) {
    // The process id tells apart two running copies of the program, whose grids have the same
    // object names. The closing space keeps one grid name from matching a longer one that begins
    // with it.
    return QByteArray::number(QCoreApplication::applicationPid()) + ' ' +
           grid->objectName().toUtf8() + ' ';
}

bool FromGrid(const QMimeData* data, const QTableView* grid) {
    return data->hasFormat(kRowsType) && data->data(kRowsType).startsWith(Origin(grid));
}

std::vector<std::size_t> DecodeRows(const QMimeData* data, const QTableView* grid) {
    std::vector<std::size_t> rows;
    // Example: "812 sgChars 3,4,9" leaves "3,4,9", which gives the rows 3, 4 and 9. A part that is
    // not a number is skipped.
    const QByteArray list = data->data(kRowsType).mid(Origin(grid).size());
    for (const QByteArray& part : list.split(',')) {
        bool ok = false;
        const qulonglong row = part.toULongLong(&ok);
        if (ok)
            rows.push_back(static_cast<std::size_t>(row));
    }
    return rows;
}

QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    for (const QUrl& url : data->urls()) {
        // A drag can also carry web addresses; these are left out, so an empty list means there is
        // no file to drop.
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

QAction* NewAction(QWidget* owner, const char* name, const QList<QKeySequence>& keys) {
    auto* action = new QAction(owner);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner->addAction(action);
    return action;
}

}  // namespace

GridTools::GridTools(QTableView* grid, int headings, GridHooks hooks, QObject* parent)
    : QObject(parent), m_grid(grid), m_hooks(std::move(hooks)) {
    QWidget* window = grid->parentWidget();
    if (m_hooks.remove) {
        deleteAction = NewAction(grid, "acDelete", {QKeySequence(QKeySequence::Delete)});
        // Narrows the context NewAction sets: the key works only while the grid itself has the
        // focus, not a child of it such as an open cell editor.
        deleteAction->setShortcutContext(Qt::WidgetShortcut);
        connect(deleteAction, &QAction::triggered, this, [this] {
            m_hooks.remove(SelectedRows());
            KeepKeys();
        });
    }
    if (m_hooks.move) {
        upAction = NewAction(grid, "acMoveUp", {QKeySequence(Qt::CTRL | Qt::Key_Up)});
        downAction = NewAction(grid, "acMoveDown", {QKeySequence(Qt::CTRL | Qt::Key_Down)});
        for (QAction* action : {upAction, downAction})
            action->setShortcutContext(Qt::WidgetShortcut);
        connect(upAction, &QAction::triggered, this, [this] {
            m_hooks.move(SelectedRows(), -1);
            KeepKeys();
        });
        connect(downAction, &QAction::triggered, this, [this] {
            m_hooks.move(SelectedRows(), 1);
            KeepKeys();
        });
    }
    // Without a find hook or a parent window, m_bar and m_field stay null, and OpenFind, CloseFind
    // and FindNext return at once.
    if (m_hooks.find && window != nullptr) {
        m_bar = new QWidget(window);
        m_bar->setObjectName("pnFind");
        auto* row = new QHBoxLayout(m_bar);
        row->setContentsMargins(0, 0, 0, 0);
        m_label = new QLabel(ToQt(texts::kFindLabel), m_bar);
        m_label->setObjectName("lbFind");
        m_field = new QLineEdit(m_bar);
        m_field->setObjectName("edFind");
        m_field->setClearButtonEnabled(true);
        m_label->setBuddy(m_field);
        row->addWidget(m_label);
        row->addWidget(m_field, 1);
        m_bar->setMaximumWidth(grid->maximumWidth());
        m_bar->hide();
        int index = 0;
        // Example: a grid at index 2 with one heading puts the bar at index 1, above the heading.
        // The max keeps the place from going below 0 when `headings` is larger than the index.
        if (QBoxLayout* layout = LayoutOf(window->layout(), grid, index))
            layout->insertWidget(std::max(0, index - headings), m_bar);
        m_field->installEventFilter(this);
        UndoHub::ChangesNoModel(m_field);
        // textEdited comes from the user's editing, not from setText. The search starts at the
        // current row itself, so a row that still matches stays selected while the text grows.
        connect(m_field, &QLineEdit::textEdited, this, [this] { FindNext(false); });
    }
    if (m_hooks.moveTo || m_hooks.dropFiles) {
        // A scrolling view gets its mouse and drop events on the viewport, so the filter has to
        // sit there and not on the grid.
        grid->viewport()->setAcceptDrops(true);
        grid->viewport()->installEventFilter(this);
    }
}

std::vector<std::size_t> GridTools::SelectedRows() const {
    std::vector<std::size_t> rows;
    // Counts only rows selected in every column. Their order is not promised, hence the sort
    // below, which the hooks and RowsData rely on.
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows.push_back(static_cast<std::size_t>(index.row()));
    if (rows.empty() && m_grid->currentIndex().isValid())
        rows.push_back(static_cast<std::size_t>(m_grid->currentIndex().row()));
    std::sort(rows.begin(), rows.end());
    return rows;
}

void GridTools::SelectRows(const std::vector<std::size_t>& rows) {
    QItemSelectionModel* selection = m_grid->selectionModel();
    const QAbstractItemModel* model = m_grid->model();
    const int count = model->rowCount();
    const int last = model->columnCount() - 1;
    QItemSelection chosen;
    for (std::size_t row : rows) {
        const int r = static_cast<int>(row);
        if (r < count)
            chosen.select(model->index(r, 0), model->index(r, last));
    }
    // With no row inside the table the old selection and current row stay as they are.
    if (chosen.isEmpty())
        return;
    // NoUpdate moves the current cell without touching the selection; the next call then replaces
    // the selection in one go.
    selection->setCurrentIndex(chosen.first().topLeft(), QItemSelectionModel::NoUpdate);
    selection->select(chosen, QItemSelectionModel::ClearAndSelect);
}

void GridTools::KeepKeys() {
    // The buttons that the keys stand for hand the focus to the window's repeat button, as
    // their clicks do; a key pressed in the grid leaves it in the grid, for the next key.
    if (m_grid->isVisible())
        m_grid->setFocus(Qt::ShortcutFocusReason);
}

void GridTools::OpenFind() {
    if (m_bar == nullptr)
        return;
    m_bar->show();
    m_field->setFocus();
    m_field->selectAll();
}

void GridTools::CloseFind() {
    if (m_bar == nullptr)
        return;
    m_bar->hide();
    m_grid->setFocus();
}

void GridTools::FindNext(bool on) {
    if (m_field == nullptr || m_field->text().isEmpty())
        return;
    const QModelIndex current = m_grid->currentIndex();
    // Without a current row the search starts at the top. With `on` and the last row current,
    // `from` becomes the row count, so the find hook has to accept that value and wrap.
    std::size_t from = current.isValid() ? static_cast<std::size_t>(current.row()) : 0;
    if (on)
        ++from;
    const std::optional<std::size_t> row = m_hooks.find(FromQt(m_field->text()), from);
    // A miss tints the field and leaves the selection alone; the next hit takes the tint away.
    m_field->setStyleSheet(row ? QString() : "QLineEdit { background-color: #ffd8d8; }");
    if (!row)
        return;
    const QModelIndex index = m_grid->model()->index(static_cast<int>(*row), 0);
    m_grid->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_grid->scrollTo(index);
}

QMimeData* GridTools::RowsData(const QTableView* grid, const std::vector<std::size_t>& rows) {
    QByteArray text = Origin(grid);
    for (std::size_t row : rows) {
        // Compares values, not positions, so the first row number must not occur twice. The rows
        // 3, 4 and 9 give "3,4,9".
        if (row != rows.front())
            text += ',';
        text += QByteArray::number(static_cast<qulonglong>(row));
    }
    // The caller owns the result; in StartDrag the QDrag takes it over.
    auto* data = new QMimeData();
    data->setData(kRowsType, text);
    return data;
}

bool GridTools::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field)
        return FieldEvent(event);
    if (watched == m_grid->viewport())
        return ViewportEvent(event);
    return QObject::eventFilter(watched, event);
}

bool GridTools::FieldEvent(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        CloseFind();
        return true;
    }
    // Returning true ends the key here; the keys not handled go on to the field as normal typing.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
        key->matches(QKeySequence::FindNext)) {
        FindNext(true);
        return true;
    }
    return false;
}

std::size_t GridTools::DropRow(int y) const {
    const int rows = m_grid->model()->rowCount();
    const int row = m_grid->rowAt(y);
    // rowAt gives -1 both above the first row and below the last, and the sign of `y` tells the
    // two apart.
    if (row < 0)
        return static_cast<std::size_t>(y < 0 ? 0 : rows);
    // Example: row 2 at 40 with height 20 has its middle at 50, so a drop at 45 goes in front of
    // row 2 and one at 55 in front of row 3.
    const int middle = m_grid->rowViewportPosition(row) + m_grid->rowHeight(row) / 2;
    return static_cast<std::size_t>(y > middle ? row + 1 : row);
}

void GridTools::StartDrag() {
    const std::vector<std::size_t> rows = SelectedRows();
    if (rows.empty())
        return;
    auto* drag = new QDrag(m_grid);
    drag->setMimeData(RowsData(m_grid, rows));
    // Returns only when the drag is over. A drop on this grid has by then run through
    // ViewportEvent and its moveTo hook, so `rows` may no longer match the table.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    // The grid saw the press but not the release, which the drag took: it ends its own
    // selecting there, off every row, so the selection stays as the drop left it.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // This event passes through ViewportEvent as well. It reaches the grid only because
    // m_pressHeld was cleared before StartDrag was called.
    QCoreApplication::sendEvent(m_grid->viewport(), &release);
}

bool GridTools::ViewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            m_pressed = false;
            m_pressHeld = false;
            if (!m_hooks.moveTo || mouse->button() != Qt::LeftButton)
                return false;
            const QModelIndex index = m_grid->indexAt(mouse->position().toPoint());
            if (!index.isValid())
                return false;
            m_pressed = true;
            m_pressAt = mouse->position().toPoint();
            const bool several = m_grid->selectionModel()->selectedRows().size() > 1;
            // The grid would answer this press by selecting the one row, and the drag would lose
            // the others. The press is therefore held back until a move or a release decides what
            // it was.
            if (several && mouse->modifiers() == Qt::NoModifier &&
                m_grid->selectionModel()->isRowSelected(index.row(), QModelIndex())) {
                m_pressHeld = true;
                return true;
            }
            return false;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!m_pressed || !(mouse->buttons() & Qt::LeftButton))
                return false;
            // With a drag distance of 10, a move of 6 across and 3 down adds up to 9 and is no
            // drag yet. A held press also hides these small moves from the grid, which never saw
            // the button go down.
            if ((mouse->position().toPoint() - m_pressAt).manhattanLength() <
                QApplication::startDragDistance())
                return m_pressHeld;
            // Both flags are cleared first, because StartDrag blocks and then sends a release back
            // through this filter.
            m_pressed = false;
            m_pressHeld = false;
            StartDrag();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            m_pressed = false;
            if (!m_pressHeld)
                return false;
            m_pressHeld = false;
            // Takes the row of the press, since the pointer may have slid onto a neighbour without
            // reaching the drag distance.
            const QModelIndex index = m_grid->indexAt(m_pressAt);
            m_grid->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return true;
        }
        // Both types share this code because QDragEnterEvent derives from QDragMoveEvent.
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            const QMimeData* data = drag->mimeData();
            const bool rows = m_hooks.moveTo && FromGrid(data, m_grid);
            const bool files = m_hooks.dropFiles && !LocalFiles(data).isEmpty();
            if (rows) {
                drag->setDropAction(Qt::MoveAction);
                drag->accept();
            } else if (files) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                // The event is still reported as handled, so the view's own drop handling does not
                // get to decide.
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QMimeData* data = drop->mimeData();
            // The row is counted with the dragged rows still in their old places, and moveTo gets
            // it that way.
            const std::size_t to = DropRow(drop->position().toPoint().y());
            if (m_hooks.moveTo && FromGrid(data, m_grid)) {
                drop->setDropAction(Qt::MoveAction);
                drop->accept();
                m_hooks.moveTo(DecodeRows(data, m_grid), to);
            } else if (m_hooks.dropFiles && !LocalFiles(data).isEmpty()) {
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
                m_hooks.dropFiles(LocalFiles(data), to);
            } else {
                drop->ignore();
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace kdr

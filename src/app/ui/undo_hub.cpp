#include "app/ui/undo_hub.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>
#include <QWidget>

#include "app/workspace.h"

namespace kdr {

// One step of the history. It is pushed after its change was made, so its first redo does
// nothing.
class ModelStep : public QUndoCommand {
public:
    ModelStep(UndoHub& hub, ModelChange change, UndoHub::GridRows rowsBefore,
              UndoHub::GridRows rowsAfter, const QObject* field, bool joins)
        : m_hub(hub),
          m_change(std::move(change)),
          m_rowsBefore(std::move(rowsBefore)),
          m_rowsAfter(std::move(rowsAfter)),
          m_field(field),
          m_joins(joins) {}

    void redo() override {
        if (m_done) {
            m_hub.Apply(m_change, true, m_rowsAfter);
        }
        m_done = true;
    }
    void undo() override { m_hub.Apply(m_change, false, m_rowsBefore); }

    // Steps of typing in one field join; a step never joins the one the files hold.
    int id() const override { return m_field != nullptr ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const ModelStep*>(other);
        if (next->m_field != m_field || !next->m_joins || !m_change.CanAbsorb(next->m_change))
            return false;
        m_change.Absorb(ModelChange(next->m_change));
        m_rowsAfter = next->m_rowsAfter;
        return true;
    }

private:
    UndoHub& m_hub;
    ModelChange m_change;
    UndoHub::GridRows m_rowsBefore, m_rowsAfter;
    const QObject* m_field;
    bool m_joins;
    bool m_done = false;
};

namespace {

constexpr char kChangesNoModel[] = "kdrChangesNoModel";

// A control that takes typing; a list choice (a template, say) is a step of its own each time.
bool IsField(const QObject* object) {
    return qobject_cast<const QLineEdit*>(object) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(object) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(object) != nullptr ||
           (qobject_cast<const QComboBox*>(object) != nullptr &&
            static_cast<const QComboBox*>(object)->isEditable());
}

}  // namespace

UndoHub::UndoHub(Workspace& ws, QWidget* main, QObject* parent)
    : QObject(parent), m_ws(ws), m_main(main) {
    m_stack = new QUndoStack(this);
    m_stack->setUndoLimit(kLimit);
    m_last = TakeModels(m_ws);
    connect(m_stack, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit dirtyChanged(!clean); });
    qApp->installEventFilter(this);
}

void UndoHub::ChangesNoModel(QWidget* widget) {
    widget->setProperty(kChangesNoModel, true);
}

bool UndoHub::Mine(const QObject* watched) const {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget != nullptr && m_main != nullptr && widget->window() == m_main;
}

bool UndoHub::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::DragEnter:
        case QEvent::Shortcut:
            // An action begins: the rows it finds selected are those its undo selects again.
            if (!m_pending && !m_applying && Mine(watched))
                m_rowsBefore = TakeRows();
            break;
        default:
            break;
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // A field of the main window would take Ctrl+Z for its own text; the models'
            // history comes first, so the field's text follows it.
            if (IsField(watched) && Mine(watched)) {
                if (key->matches(QKeySequence::Undo)) {
                    Undo();
                    return true;
                }
                if (key->matches(QKeySequence::Redo)) {
                    Redo();
                    return true;
                }
            }
            ActionEnded(watched, IsField(watched) ? watched : nullptr);
            break;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Drop:
        case QEvent::Shortcut:
            ActionEnded(watched, nullptr);
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void UndoHub::ActionEnded(const QObject* watched, const QObject* field) {
    if (watched->property(kChangesNoModel).toBool())
        ScheduleSelections();
    else
        Schedule(field);
}

void UndoHub::Schedule(const QObject* field) {
    m_field = field;
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] { Checkpoint(); });
}

void UndoHub::ScheduleSelections() {
    if (m_pending || m_selectionsPending)
        return;
    m_selectionsPending = true;
    QTimer::singleShot(0, this, [this] {
        m_selectionsPending = false;
        if (!m_pending && !m_applying)
            KeepSelections(m_last, m_ws);
    });
}

void UndoHub::Checkpoint() {
    m_pending = false;
    if (m_applying)
        return;
    ModelChange change = TakeChange(m_last, m_ws);
    GridRows rows = TakeRows();
    if (change.Empty()) {
        m_rowsBefore = std::move(rows);
        StepDone();
        return;
    }
    const bool joins = m_stack->index() != m_stack->cleanIndex();
    m_stack->push(new ModelStep(*this, std::move(change), std::move(m_rowsBefore), rows, m_field,
                                joins));
    m_rowsBefore = std::move(rows);
    StepDone();
}

void UndoHub::StepDone() {
    if (m_stepDone)
        m_stepDone();
}

void UndoHub::Reset() {
    m_pending = false;
    m_last = TakeModels(m_ws);
    m_stack->clear();
    m_stack->setClean();
    StepDone();
}

void UndoHub::Saved() {
    // The writers may set what a row was read from; that is no step.
    m_last = TakeModels(m_ws);
    m_stack->setClean();
}

bool UndoHub::Dirty() const {
    return !m_stack->isClean();
}

void UndoHub::Undo() {
    Checkpoint();
    if (!m_stack->canUndo())
        return;
    m_stack->undo();
    Recover();
}

void UndoHub::Redo() {
    Checkpoint();
    if (!m_stack->canRedo())
        return;
    m_stack->redo();
    Recover();
}

void UndoHub::Recover() {
    if (m_broken) {
        // The models stay as they are and count as changed; the steps before are gone.
        m_broken = false;
        m_stack->clear();
        m_stack->resetClean();
    }
    StepDone();
}

void UndoHub::Apply(ModelChange& change, bool redo, const GridRows& rows) {
    if (!(redo ? RedoChange(m_ws, m_last, change) : UndoChange(m_ws, m_last, change))) {
        m_broken = true;
        return;
    }
    m_applying = true;
    if (m_refresh)
        m_refresh();
    if (m_putRows && !rows.empty())
        m_putRows(rows);
    m_rowsBefore = TakeRows();
    // Showing the models may settle what they derive (a grid's selection inside its table):
    // that belongs to the step.
    TakeChange(m_last, m_ws);
    m_applying = false;
}

}  // namespace kdr

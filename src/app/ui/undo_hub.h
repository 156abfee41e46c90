#pragma once

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <functional>
#include <vector>

#include "app/edit_history.h"

class QUndoStack;
class QWidget;

namespace kdr {

struct Workspace;
class ModelStep;

// The undo history of the windows. Every user action (a key, a click, a drop, a wheel turn)
// ends with a checkpoint: what the action changed in the models (the edits its table
// operations noted, the values that differ) becomes one step of a QUndoStack. Typing on in
// the same field joins the step before. The stack's clean state is the models as last read or
// saved.
class UndoHub : public QObject {
    Q_OBJECT

public:
    // `main` is the window whose keys undo and redo: in its fields too, where Ctrl+Z would
    // otherwise undo the field's own text.
    UndoHub(Workspace& ws, QWidget* main, QObject* parent = nullptr);

    QUndoStack* Stack() const { return m_stack; }

    // Takes what changed since the last step as a step; nothing when nothing changed.
    void Checkpoint();
    // After a read: the models are what the files hold; the history is gone.
    void Reset();
    // After a save: the models are what the files hold; the history stays.
    void Saved();
    // The models differ from what was last read or saved.
    bool Dirty() const;

    void Undo();
    void Redo();

    // The actions in `widget` (typing in a find field) change no model: they keep only the
    // selections for the next step, and do not compare the whole models on every key.
    static void ChangesNoModel(QWidget* widget);

    // Runs after an undo or a redo put the models back: the windows show them again.
    void SetRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }

    // The rows selected in each list grid (several after a drag). A step keeps them as they
    // were before its action and after it, and an undo or a redo selects them again, after the
    // refresh: exactly the rows the step moved or put back.
    using GridRows = std::vector<std::vector<std::size_t>>;
    void SetGridRows(std::function<GridRows()> take, std::function<void(const GridRows&)> put) {
        m_takeRows = std::move(take);
        m_putRows = std::move(put);
    }

    // How far the history took the tables' logs of edits.
    const EditedModels& Taken() const { return m_last; }
    // Runs after each step taken, undone or redone: the edits every follower of the tables has
    // taken can be forgotten then.
    void SetStepDone(std::function<void()> done) { m_stepDone = std::move(done); }

    // Steps kept at most (a sort of 20,000 rows keeps their 20,000 places, 80 KB).
    static constexpr int kLimit = 100;

signals:
    void dirtyChanged(bool dirty);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ModelStep;
    // An action in `watched` ended; `field` is the field it typed in, if any.
    void ActionEnded(const QObject* watched, const QObject* field);
    void Schedule(const QObject* field);
    void ScheduleSelections();
    void Apply(ModelChange& change, bool redo, const GridRows& rows);
    void StepDone();
    // After an undo or a redo: a step that could not be applied ends the history.
    void Recover();
    GridRows TakeRows() const { return m_takeRows ? m_takeRows() : GridRows(); }
    bool Mine(const QObject* watched) const;

    Workspace& m_ws;
    QPointer<QWidget> m_main;
    QUndoStack* m_stack = nullptr;
    EditedModels m_last;
    std::function<void()> m_refresh;
    std::function<GridRows()> m_takeRows;
    std::function<void(const GridRows&)> m_putRows;
    std::function<void()> m_stepDone;
    // The grids' rows as an action found them, taken before it runs.
    GridRows m_rowsBefore;
    bool m_pending = false;
    bool m_selectionsPending = false;
    const QObject* m_field = nullptr;  // the field typed in by the pending action
    bool m_applying = false;
    // A step could not be undone or redone: the tables no longer stand as it left them.
    bool m_broken = false;
};

}  // namespace kdr

#pragma once

#include <QIcon>
#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>

#include "health/health_monitor.h"
#include "roster/ui/roster_tables_view.h"

namespace kdr {

// The health check for the windows: the grids ask it for the marks of their rows and tell it
// when their table changed; the main window runs the whole check after each reload and shows
// the counts. `input` gives what the check looks at as it is now, at every run.
class HealthView : public QObject {
    Q_OBJECT

public:
    HealthView(std::function<HealthInput()> input, QObject* parent);
    ~HealthView() override;

    // The whole check, after a reload.
    void RunAll();
    // The same on a thread of its own, over a copy of the tables: it reads every character's
    // files, which takes seconds on a large installation, and the window does not wait for it.
    // Its marks and counts show when it is done; table changes made meanwhile are checked then.
    void RunAllLater();
    // Waits for a check started by RunAllLater, and shows its result.
    void WaitForDone();
    // After a table operation: the changed rows are checked again (once the check under way
    // is done, while there is one).
    void TablesChanged();

    const HealthMonitor& Monitor() const { return m_monitor; }
    // How far the marks followed the logs of the characters' and the stages' edits; a check
    // under way on its own thread follows them from where it began, once it is done.
    std::size_t CharsTaken() const;
    std::size_t StagesTaken() const;
    // What the check looks at now: the engine folder and the tables the rows are in.
    HealthInput Input() const { return m_input(); }

signals:
    void Changed();

private:
    struct Job;
    void Take(const std::shared_ptr<Job>& job, unsigned generation);

    std::function<HealthInput()> m_input;
    HealthMonitor m_monitor;
    QThreadPool m_pool;
    unsigned m_generation = 0;  // of the last check started; an older one's result is dropped
    bool m_running = false;     // a check on its own thread is under way
    std::size_t m_runFromChars = 0, m_runFromStages = 0;
};

// The picture of a severity in the grids and in the list of problems.
QIcon SeverityIcon(Severity severity);

// The marks of the rows of one grid's table, from the check.
RowMarks MarksOf(HealthView& health, RowTable table);

}  // namespace kdr

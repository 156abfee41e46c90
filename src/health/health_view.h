#pragma once

#include <QIcon>
#include <QObject>

#include "health/health_monitor.h"

namespace kdr {

struct Workspace;

// The health check of the workspace for the windows: the grids ask it for the marks of their
// rows and tell it when their table changed; the main window runs the whole check after each
// reload and shows the counts.
class HealthView : public QObject {
    Q_OBJECT

public:
    HealthView(const Workspace& ws, QObject* parent);

    // The whole check, after a reload.
    void RunAll();
    // After a table operation: the changed rows are checked again.
    void TablesChanged();

    const HealthMonitor& Monitor() const { return m_monitor; }

signals:
    void Changed();

private:
    const Workspace& m_ws;
    HealthMonitor m_monitor;
};

// The picture of a severity in the grids and in the list of problems.
QIcon SeverityIcon(Severity severity);

}  // namespace kdr

/*
 * Runs the health check over the workspace and picks the style's icon for a severity; a whole run
 * emits Changed every time, an update after a table edit only when the monitor's Update returns
 * true.
 */
#include "health/health_view.h"

#include <QApplication>
#include <QStyle>

#include "app/workspace.h"

namespace kdr {

HealthView::HealthView(const Workspace& ws, QObject* parent) : QObject(parent), m_ws(ws) {}

void HealthView::RunAll() {
    m_monitor.RunAll(HealthInputOf(m_ws));
    emit Changed();
}

void HealthView::TablesChanged() {
    if (m_monitor.Update(HealthInputOf(m_ws)))
        emit Changed();
}

QIcon SeverityIcon(Severity severity) {
    QStyle* style = QApplication::style();
    switch (severity) {
        case Severity::Error:
            return style->standardIcon(QStyle::SP_MessageBoxCritical);
        case Severity::Warning:
            return style->standardIcon(QStyle::SP_MessageBoxWarning);
        // Leaves the switch for the information icon below, which also serves a value outside the
        // enum.
        case Severity::Note:
            break;
    }
    return style->standardIcon(QStyle::SP_MessageBoxInformation);
}

}  // namespace kdr

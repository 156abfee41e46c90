#pragma once

#include <QDialog>
#include <vector>

#include "health/health_monitor.h"

class QLabel;
class QTreeWidget;

namespace kdr {

class HealthView;

// The list of the installation's problems, opened from the main window's top bar: one line a
// problem with its severity, file and line, the name of its row (as the grids show it, a name
// from the row's .def dimmed), and message. A double click on a problem of a row
// asks for that row to be shown in its window.
class TfProblems : public QDialog {
    Q_OBJECT

public:
    TfProblems(const HealthView& health, QWidget* parent);

    // Fills the list from the check as it stands.
    void ShowModel();
    const std::vector<Problem>& Shown() const { return m_problems; }

    QLabel* lbResumo = nullptr;
    QTreeWidget* lvProblemas = nullptr;

public slots:
    void lvProblemasDblClick(int item);

signals:
    void ShowRow(RowTable table, std::size_t row);

private:
    // The names of the rows' problems, again once names read off the thread have come.
    void ShowNames();

    const HealthView& m_health;
    std::vector<Problem> m_problems;
};

// The top bar's text: the numbers of errors and warnings.
QString ProblemCountText(const HealthMonitor::Counts& counts);

// Messages of the check, one a line, each in the current language.
QString ShownProblemText(const std::string& messages);

}  // namespace kdr

#include "health/ui/health_view.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>

#include "health/ui/problems_dialog.h"
#include "packs/screen_pack_list.h"
#include "roster/roster_model.h"
#include "ui/qt_text.h"

namespace kdr {

struct HealthView::Job {
    RosterModel roster;
    ScreenPackList packs;
    HealthInput input;
    HealthMonitor monitor;
};

HealthView::HealthView(std::function<HealthInput()> input, QObject* parent)
    : QObject(parent), m_input(std::move(input)) {
    m_pool.setMaxThreadCount(1);
}

HealthView::~HealthView() {
    // A check under way posts its result to this object: it ends before the object does.
    m_pool.waitForDone();
}

void HealthView::RunAll() {
    ++m_generation;
    m_running = false;
    m_monitor.RunAll(m_input());
    emit Changed();
}

void HealthView::RunAllLater() {
    const unsigned generation = ++m_generation;
    auto job = std::make_shared<Job>();
    job->input = m_input();
    job->roster = *job->input.roster;
    job->packs = *job->input.packs;
    job->input.roster = &job->roster;
    job->input.packs = &job->packs;
    m_running = true;
    m_runFromChars = job->roster.charEdits.End();
    m_runFromStages = job->roster.stageEdits.End();
    m_pool.start([this, job, generation] {
        job->monitor.RunAll(job->input);
        QMetaObject::invokeMethod(
            this, [this, job, generation] { Take(job, generation); }, Qt::QueuedConnection);
    });
}

void HealthView::Take(const std::shared_ptr<Job>& job, unsigned generation) {
    if (generation != m_generation)
        return;
    m_running = false;
    m_monitor = std::move(job->monitor);
    // The tables as they are now: rows changed while the check ran are checked again.
    m_monitor.Update(m_input());
    emit Changed();
}

void HealthView::WaitForDone() {
    m_pool.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void HealthView::TablesChanged() {
    // The check under way takes the changes made meanwhile when it is done; the marks before
    // it, of the tables as they were, would be checked whole for nothing.
    if (m_running)
        return;
    if (m_monitor.Update(m_input()))
        emit Changed();
}

std::size_t HealthView::CharsTaken() const {
    return m_running ? std::min(m_runFromChars, m_monitor.CharsTaken()) : m_monitor.CharsTaken();
}

std::size_t HealthView::StagesTaken() const {
    return m_running ? std::min(m_runFromStages, m_monitor.StagesTaken()) : m_monitor.StagesTaken();
}

QIcon SeverityIcon(Severity severity) {
    QStyle* style = QApplication::style();
    switch (severity) {
        case Severity::Error:
            return style->standardIcon(QStyle::SP_MessageBoxCritical);
        case Severity::Warning:
            return style->standardIcon(QStyle::SP_MessageBoxWarning);
        case Severity::Note:
            break;
    }
    return style->standardIcon(QStyle::SP_MessageBoxInformation);
}

RowMarks MarksOf(HealthView& health, RowTable table) {
    RowMarks marks;
    marks.of = [&health, table](std::size_t row) -> std::optional<RowMarks::Mark> {
        const auto mark = health.Monitor().RowMark(table, row);
        if (!mark)
            return std::nullopt;
        return RowMarks::Mark{SeverityIcon(mark->severity), ShownProblemText(mark->messages)};
    };
    marks.tableChanged = [&health] { health.TablesChanged(); };
    return marks;
}

}  // namespace kdr

/*
 * Fills a dialog with the problems the health check holds and turns a double click on one into a
 * request to show its row. ShowModel copies the problems and adds one item for each in the same
 * order, so item i stands for m_problems[i]; the name column and the double click both rely on
 * that index. The names are filled in a step of their own, repeated when the name loader reports
 * arrivals, without building the list again. The dialog starts empty until ShowModel is called.
 */
#include "health/ui/problems_dialog.h"

#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "health/ui/health_view.h"
#include "roster/ui/own_name_loader.h"
#include "roster/ui/roster_tables_view.h"
#include "ui/qt_text.h"
#include "ui/ui_language.h"

namespace kdr {

TfProblems::TfProblems(const HealthView& health, QWidget* parent)
    : QDialog(parent), m_health(health) {
    setObjectName("TfProblems");
    setWindowTitle(Tr("Problemas"));
    resize(760, 420);
    auto* column = new QVBoxLayout(this);
    lbResumo = new QLabel(this);
    lbResumo->setObjectName("lbResumo");
    column->addWidget(lbResumo);
    lvProblemas = new QTreeWidget(this);
    lvProblemas->setObjectName("lvProblemas");
    lvProblemas->setRootIsDecorated(false);
    lvProblemas->setUniformRowHeights(true);
    lvProblemas->setHeaderLabels({"", Tr("Arquivo"), Tr("Nome"), Tr("Mensagem")});
    lvProblemas->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lvProblemas->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    lvProblemas->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // With `this` as the receiver the connection ends with the dialog. A hidden dialog skips the
    // work.
    connect(&OwnNameLoader::Shared(), &OwnNameLoader::Arrived, this, [this] {
        if (isVisible())
            ShowNames();
    });
    column->addWidget(lvProblemas);
    connect(lvProblemas, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        lvProblemasDblClick(lvProblemas->indexOfTopLevelItem(item));
    });
}

void TfProblems::ShowModel() {
    m_problems = m_health.Monitor().Problems();
    lbResumo->setText(ProblemCountText(m_health.Monitor().CountProblems()));
    lvProblemas->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<int>(m_problems.size()));
    for (const Problem& p : m_problems) {
        auto* item = new QTreeWidgetItem();
        item->setIcon(0, SeverityIcon(p.severity));
        item->setToolTip(0, Tr(SeverityName(p.severity)));
        item->setText(1, ToQt(p.line > 0 ? p.file + ":" + std::to_string(p.line) : p.file));
        item->setText(3, ShownProblemText(p.message));
        items.append(item);
    }
    lvProblemas->addTopLevelItems(items);
    ShowNames();
}

void TfProblems::ShowNames() {
    const HealthInput input = m_health.Input();
    if (input.roster == nullptr)
        return;
    const RosterModel& roster = *input.roster;
    const int count =
        std::min(lvProblemas->topLevelItemCount(), static_cast<int>(m_problems.size()));
    for (int i = 0; i < count; ++i) {
        const Problem& p = m_problems[static_cast<std::size_t>(i)];
        std::pair<QString, bool> name;
        // The roster is the present one while the problems are a copy, so a row past the table's
        // end, like a problem of no table, gets an empty name.
        if (p.table == RowTable::Chars && p.row < roster.chars.size())
            name = NameCell(roster, input.mugenPath, roster.chars[p.row]);
        else if (p.table == RowTable::Stages && p.row < roster.stages.size())
            name = NameCell(roster, input.mugenPath, roster.stages[p.row]);
        QTreeWidgetItem* item = lvProblemas->topLevelItem(i);
        item->setText(2, name.first);
        // Both cases are set, as the items are reused: a name that is no longer a dimmed one has
        // to lose its colour and italics.
        item->setForeground(2, name.second ? QBrush(OwnNameColour()) : QBrush());
        QFont font = item->font(2);
        font.setItalic(name.second);
        item->setFont(2, font);
    }
}

// An index outside the list, such as -1 for no item, does nothing, and so does a problem that
// belongs to no table.
void TfProblems::lvProblemasDblClick(int item) {
    if (item < 0 || static_cast<std::size_t>(item) >= m_problems.size())
        return;
    const Problem& p = m_problems[static_cast<std::size_t>(item)];
    if (p.table != RowTable::None)
        emit ShowRow(p.table, p.row);
}

// Each line goes through Tr by itself, then the lines are joined again in their order.
QString ShownProblemText(const std::string& messages) {
    QStringList lines = ToQt(messages).split('\n');
    for (QString& line : lines)
        line = Tr(line);
    return lines.join('\n');
}

// Tr gets the finished Portuguese text, numbers included: 1 error and 2 warnings give "1 erro, 2
// avisos", and 0 takes the plural.
QString ProblemCountText(const HealthMonitor::Counts& counts) {
    return Tr(QString("%1 %2, %3 %4")
                  .arg(counts.errors)
                  .arg(counts.errors == 1 ? "erro" : "erros")
                  .arg(counts.warnings)
                  .arg(counts.warnings == 1 ? "aviso" : "avisos"));
}

}  // namespace kdr

#include "ui/list_grid.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>

namespace kdr {

QTableView* NewListGrid(const char* name, QAbstractItemModel* model,
                        std::initializer_list<int> widths, int rowHeight, QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // Fixed sizes keep a grid of many thousand rows fast: nothing is measured.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    int column = 0, total = 0;
    for (int width : widths) {
        grid->setColumnWidth(column++, width);
        total += width;
    }
    // As wide as its columns and a scroll bar: the columns keep their widths.
    const int width =
        total + 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    grid->setFixedWidth(width);
    return grid;
}

}  // namespace kdr

#pragma once

#include <initializer_list>

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace kdr {

// A grid of the list windows (characters, stages, screenpacks): whole rows selected one at a
// time, no header row, fixed column widths and row height, read only.
QTableView* NewListGrid(const char* name, QAbstractItemModel* model,
                        std::initializer_list<int> widths, int rowHeight, QWidget* parent);

}  // namespace kdr

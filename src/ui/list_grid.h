#pragma once

#include <initializer_list>
#include <vector>

class QAbstractItemModel;
class QLabel;
class QTableView;
class QWidget;

namespace kdr {

// A grid of the list windows (characters, stages, screenpacks): whole rows selected one at a
// time, no header row until ShowHeadings, a fixed row height, read only. The columns start at
// `widths`, the grid's narrowest width; the columns of `stretch` take whatever width the window
// gives the grid beyond that, in proportion to their widths.
QTableView* NewListGrid(const char* name, QAbstractItemModel* model,
                        std::initializer_list<int> widths, int rowHeight, QWidget* parent,
                        std::initializer_list<int> stretch = {0});

// Shows the grid's heading row, each column headed by the texts of its labels (one line each,
// read at every painting, so a new language shows at the next one); the user resizes a column by
// dragging its heading's edge. The labels themselves are the window's to hide.
void ShowHeadings(QTableView* grid, std::vector<std::vector<const QLabel*>> headings);

// After the grid's texts changed: each stretching column is at least as wide as its longest
// text (of the first thousand rows, as the grid measures), so no name is cut where a scroll
// bar can show it whole; the others keep their widths.
void FitColumnsToTexts(QTableView* grid);

}  // namespace kdr

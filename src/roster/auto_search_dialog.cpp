/*
 * Builds a titled, otherwise empty dialog around a workspace and desktop that must outlive it.
 */
#include "roster/auto_search_dialog.h"

namespace kdr {

TfAutoSearch::TfAutoSearch(Workspace& ws, Desktop& desktop, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfAutoSearch");
    setWindowTitle("Automatico");
}

}  // namespace kdr

/*
 * Sets up a bare titled widget; the workspace and desktop must outlive it.
 */
#include "roster/stages_window.h"

namespace kdr {

TfStages::TfStages(Workspace& ws, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfStages");
    setWindowTitle("Stage");
}

}  // namespace kdr

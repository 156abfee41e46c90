/*
 * Names and titles the window; the workspace and desktop it refers to must outlive it.
 */
#include "config/setup_window.h"

namespace kdr {

TfSetup::TfSetup(Workspace& ws, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfSetup");
    setWindowTitle("mugen.cfg");
}

}  // namespace kdr

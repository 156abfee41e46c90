/*
 * Names and titles the motif window; it keeps references to the workspace and the desktop, which
 * must outlive it.
 */
#include "motif/msystem_window.h"

namespace kdr {

TfMSystem::TfMSystem(Workspace& ws, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfMSystem");
    setWindowTitle("system.def");
}

}  // namespace kdr

/*
 * Creates a bare titled widget that keeps references to its workspace and desktop.
 */
#include "packs/screen_packs_window.h"

namespace kdr {

TfScreenPacks::TfScreenPacks(Workspace& ws, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfScreenPacks");
    setWindowTitle("fScreenPacks");
}

}  // namespace kdr

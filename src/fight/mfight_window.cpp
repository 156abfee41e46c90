/*
 * Builds an empty widget that keeps references to its workspace and desktop.
 */
#include "fight/mfight_window.h"

namespace kdr {

TfMFight::TfMFight(Workspace& ws, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfMFight");
    setWindowTitle("fight.def");
}

}  // namespace kdr

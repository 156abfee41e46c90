/*
 * Sets up a titled, empty widget; the workspace and desktop must outlive it.
 */
#include "roster/chars_window.h"

namespace kdr {

TfChars::TfChars(Workspace& ws, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfChars");
    setWindowTitle("Personaggi");
}

}  // namespace kdr

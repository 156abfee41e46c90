/*
 * Sets up a tool window that floats above others; the objects it refers to must outlive it.
 */
#include "motif/preview_window.h"

namespace kdr {

TfPreview::TfPreview(Workspace& ws, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfPreview");
    setWindowTitle("Anteprima");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
}

}  // namespace kdr

/*
 * Names and titles the dialog; the workspace and desktop it refers to must outlive it.
 */
#include "roster/addchar_dialog.h"

namespace kdr {

TfAddchar::TfAddchar(Workspace& ws, Desktop& desktop, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfAddchar");
    setWindowTitle("Aggiungere");
}

}  // namespace kdr

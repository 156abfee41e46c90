/*
 * Builds a bare dialog that keeps references to its workspace and desktop.
 */
#include "fight/fight_edit_dialog.h"

namespace kdr {

TfFightEdit::TfFightEdit(Workspace& ws, Desktop& desktop, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfFightEdit");
    setWindowTitle("Fight Edit");
}

}  // namespace kdr

#pragma once

#include <QDialog>

namespace kdr {

class Desktop;
struct Workspace;

// The value dialog of the fight screen window.
class TfFightEdit : public QDialog {
    Q_OBJECT

public:
    TfFightEdit(Workspace& ws, Desktop& desktop, QWidget* parent = nullptr);

private:
    Workspace& m_ws;
    Desktop& m_desktop;
};

}  // namespace kdr

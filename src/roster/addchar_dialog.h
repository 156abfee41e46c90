#pragma once

#include <QDialog>

namespace kdr {

class Desktop;
struct Workspace;

// The add or change character dialog.
class TfAddchar : public QDialog {
    Q_OBJECT

public:
    TfAddchar(Workspace& ws, Desktop& desktop, QWidget* parent = nullptr);

private:
    Workspace& m_ws;
    Desktop& m_desktop;
};

}  // namespace kdr

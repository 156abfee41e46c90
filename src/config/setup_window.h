#pragma once

#include <QWidget>

namespace kdr {

class Desktop;
struct Workspace;

// The engine configuration window (mugen.cfg).
class TfSetup : public QWidget {
    Q_OBJECT

public:
    TfSetup(Workspace& ws, Desktop& desktop, QWidget* parent = nullptr);

private:
    Workspace& m_ws;
    Desktop& m_desktop;
};

}  // namespace kdr

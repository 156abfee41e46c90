#pragma once

#include <QWidget>

namespace kdr {

class Desktop;
struct Workspace;

// The motif window: the active screenpack's system.def.
class TfMSystem : public QWidget {
    Q_OBJECT

public:
    TfMSystem(Workspace& ws, Desktop& desktop, QWidget* parent = nullptr);

private:
    Workspace& m_ws;
    Desktop& m_desktop;
};

}  // namespace kdr

#pragma once

#include <QWidget>

namespace kdr {

class Desktop;
struct Workspace;

// The fight screen window (fight.def).
class TfMFight : public QWidget {
    Q_OBJECT

public:
    TfMFight(Workspace& ws, Desktop& desktop, QWidget* parent = nullptr);

private:
    Workspace& m_ws;
    Desktop& m_desktop;
};

}  // namespace kdr

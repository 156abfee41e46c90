#pragma once

#include <QWidget>

namespace kdr {

class Desktop;
struct Workspace;

// The screenpack list window.
class TfScreenPacks : public QWidget {
    Q_OBJECT

public:
    TfScreenPacks(Workspace& ws, Desktop& desktop, QWidget* parent = nullptr);

private:
    Workspace& m_ws;
    Desktop& m_desktop;
};

}  // namespace kdr

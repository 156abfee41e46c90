#pragma once

#include <QWidget>

namespace kdr {

class Desktop;
struct Workspace;

// The stage list window: the extra stages of the roster file.
class TfStages : public QWidget {
    Q_OBJECT

public:
    TfStages(Workspace& ws, Desktop& desktop, QWidget* parent = nullptr);

private:
    Workspace& m_ws;
    Desktop& m_desktop;
};

}  // namespace kdr

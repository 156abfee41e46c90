#pragma once

#include <QWidget>

namespace kdr {

class Desktop;
struct Workspace;

// The floating preview of the select and versus screens; it stays on top.
class TfPreview : public QWidget {
    Q_OBJECT

public:
    TfPreview(Workspace& ws, Desktop& desktop, QWidget* parent = nullptr);

private:
    Workspace& m_ws;
    Desktop& m_desktop;
};

}  // namespace kdr

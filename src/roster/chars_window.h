#pragma once

#include <QWidget>

namespace kdr {

class Desktop;
struct Workspace;

// The characters window: the fighters of the select screen.
class TfChars : public QWidget {
    Q_OBJECT

public:
    TfChars(Workspace& ws, Desktop& desktop, QWidget* parent = nullptr);

private:
    Workspace& m_ws;
    Desktop& m_desktop;
};

}  // namespace kdr

#pragma once

#include <QDialog>

namespace kdr {

class Desktop;
struct Workspace;

// The automatic search for characters, stages and screenpacks on disk.
class TfAutoSearch : public QDialog {
    Q_OBJECT

public:
    TfAutoSearch(Workspace& ws, Desktop& desktop, QWidget* parent = nullptr);

private:
    Workspace& m_ws;
    Desktop& m_desktop;
};

}  // namespace kdr

#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "motif/preview_layout.h"
#include "motif/preview_picture.h"
#include "motif/preview_portraits.h"

class QAction;
class QMenu;

namespace kdr {

class Desktop;
struct MotifModel;
struct RosterModel;
struct AppState;
struct ViewSettings;
class TfMSystem;

// The picture of the preview: 640 by 480 pixels, of which a drawing fills the top left 320 by
// 240 times the zoom. Mouse movements and the popup menu go to the preview window. The boxes
// are what the mouse reads, by their colours; what shows is the boxes with the characters'
// portraits over them, when portraits are on.
class PreviewImage : public QWidget {
    Q_OBJECT

public:
    explicit PreviewImage(QWidget* parent);

    QImage& Picture() { return m_picture; }
    const QImage& Picture() const { return m_picture; }
    QImage& Shown() { return m_shown; }
    const QImage& Shown() const { return m_shown; }

    // What the picture tells under the mouse: each area's text, and the text of the rest.
    struct Tip {
        QRect area;
        QString text;
    };
    void SetTips(std::vector<Tip> tips, QString rest);
    // The text shown for the pixel (x, y): the last area's that holds it, else the rest's.
    QString TipAt(int x, int y) const;

signals:
    void MouseMoved(Qt::MouseButtons buttons, int x, int y);
    void MenuRequested(const QPoint& globalPos);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QImage m_picture;
    QImage m_shown;
    std::vector<Tip> m_tips;
    QString m_rest;
};

// The floating preview of the select and versus screens, a tool window above the main window. It
// draws from the motif's preview layout fields and the character table, and a drag of one of its
// boxes sets those fields through the motif window, which redraws it.
class TfPreview : public QWidget {
    Q_OBJECT

public:
    // What the preview shows and changes.
    struct Models {
        MotifModel& motif;
        const RosterModel& roster;
        const AppState& state;
        ViewSettings& view;
    };

    TfPreview(const Models& ws, Desktop& desktop, QWidget* parent = nullptr);

    // The motif window whose fields a drag sets and whose zoom the popup menu runs.
    void SetMotifWindow(TfMSystem* motif) { m_motif = motif; }
    // Where the engine's picture of a screen comes from; without one the boxes stand on a
    // 320 by 240 screen.
    void SetEngineScreens(EngineScreens screens) { m_screens = std::move(screens); }

    // Opens the preview of one screen beside `beside` (the outer area of the window whose
    // fields it shows, in screen coordinates; empty: where it was): open flag, mode, caption,
    // place, no drag, zoom 1, normal state, a drawing, then shown.
    void Abrir(PreviewMode mode, const QRect& beside);

    // The main window shows the page the preview belongs to, or another one: an open preview
    // floats above the main window only with its page, and comes back with it.
    void PageShown(bool shown);

    // Draw the select or versus screen; nothing while the preview is closed. A field that is
    // not a whole number stops the drawing with its message, what was drawn before it shown.
    void DrawSelect();
    void DrawVersus();

    PreviewState& State() { return m_state; }
    const QImage& Picture() const { return Image->Picture(); }
    const QImage& Shown() const { return Image->Shown(); }

    PreviewImage* Image = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Zoom1 = nullptr;
    QAction* Refresh1 = nullptr;
    // "Boxes": the draggable boxes drawn over the engine's picture, as outlines.
    QAction* Boxes1 = nullptr;

    // Draws the screen of the current mode again (nothing without a mode); a field that is not a
    // whole number throws its message. The windows that redraw call it inside their own action.
    void Redraw();

public slots:
    // The models changed (an edit, an undo, a redo): an open preview draws them again, as the
    // engine would show the files they save. A field that is no whole number stops the
    // drawing there without a message: its own edit reported it.
    void FollowModels();
    // The popup's commands, each one action of its own: an error ends up in a message box.
    void Refresh1Click();
    void Zoom1Click();
    void ImageMouseMove(Qt::MouseButtons buttons, int x, int y);

    // The preview's own labels of the last drawing, as drawn.
    const QStringList& OwnLabels() const { return m_ownLabels; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormClose();
    void Resize();
    void KeepOnScreen();
    void Paint(const std::vector<PreviewBox>& boxes, const std::vector<PortraitDraw>& portraits);
    // The engine's picture of the screen in `mode` at the picture's size, and the space of the
    // boxes on it.
    PreviewSpace Place(PreviewMode mode);

    Models m_ws;
    Desktop& m_desktop;
    TfMSystem* m_motif = nullptr;
    PreviewState m_state;
    EngineScreens m_screens;
    EnginePicture m_engine;
    bool m_awayFromPage = false;  // open, hidden while another page is shown
    QStringList m_ownLabels;
};

}  // namespace kdr

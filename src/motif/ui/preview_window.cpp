#include "motif/ui/preview_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "engine/app_state.h"
#include "engine/view_settings.h"
#include "motif/motif_model.h"
#include "motif/ui/msystem_window.h"
#include "motif/system_def.h"
#include "platform/desktop.h"
#include "portrait/ui/portrait_view.h"
#include "roster/roster_model.h"
#include "ui/qt_text.h"
#include "ui/screen_place.h"
#include "ui/ui_language.h"

namespace kdr {

namespace {

QColor ToColour(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// Font sizes are points on a screen of 96 dots per inch; the picture is in pixels, so the text
// keeps its size in pixels whatever the screen.
QFont PreviewFont(const std::string& family, int points) {
    QFont font(QString::fromStdString(family));
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    // Smoothed text would mix colours that the mouse does not recognise as any box's.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

PreviewImage::PreviewImage(QWidget* parent)
    : QWidget(parent), m_picture(640, 480, QImage::Format_RGB32) {
    setObjectName("Image");
    setFixedSize(640, 480);
    setMouseTracking(true);
    m_picture.fill(Qt::black);
    m_shown = m_picture;
}

void PreviewImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_shown);
}

void PreviewImage::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseMoved(event->buttons(), at.x(), at.y());
}

void PreviewImage::contextMenuEvent(QContextMenuEvent* event) {
    emit MenuRequested(event->globalPos());
}

TfPreview::TfPreview(const Models& ws, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_desktop(desktop) {
    setObjectName("TfPreview");
    setWindowTitle("Anteprima");
    // A tool window of the main window: it floats above the main window only, so the tool's
    // own dialogs (the fight value dialog, the automatic search) come up above it.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The preview shows beside the motif window and leaves the keyboard there.
    setAttribute(Qt::WA_ShowWithoutActivating);

    Image = new PreviewImage(this);
    Image->move(0, 0);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Zoom1 = PopupMenu1->addAction("Zoom");
    Zoom1->setObjectName("Zoom1");
    Refresh1 = PopupMenu1->addAction("Refresh");
    Refresh1->setObjectName("Refresh1");
    connect(Zoom1, &QAction::triggered, this, &TfPreview::Zoom1Click);
    connect(Refresh1, &QAction::triggered, this, &TfPreview::Refresh1Click);
    connect(Image, &PreviewImage::MouseMoved, this, &TfPreview::ImageMouseMove);
    connect(Image, &PreviewImage::MenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(at); });
    Resize();
}

void TfPreview::Abrir(PreviewMode mode, const QRect& beside) {
    m_state.open = true;
    m_awayFromPage = false;
    m_state.mode = mode;
    setWindowTitle(
        Tr(mode == PreviewMode::Select ? "Preview - Select Screen" : "Preview - Versus Screen"));
    if (!beside.isEmpty()) {
        // Beside the main window, so that it covers none of the fields it follows.
        const ScreenPoint place =
            PlaceBeside({beside.x(), beside.y(), beside.width(), beside.height()},
                        InnerOf(*this), FrameOf(*this), AvailableScreens());
        move(place.x, place.y);
    }
    KeepOnScreen();
    m_state.dragged.clear();
    m_state.zoom = 1;
    // The characters' files may have changed since the preview last showed them.
    PortraitLoader::Shared().Revalidate();
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    Guard(m_desktop, [&] { Redraw(); });
    show();
    KeepOnScreen();  // the frame may be known now
}

void TfPreview::PageShown(bool shown) {
    if (!shown && isVisible()) {
        m_awayFromPage = true;
        hide();
    } else if (shown && m_awayFromPage) {
        m_awayFromPage = false;
        if (m_state.open)
            show();
    }
}

void TfPreview::Resize() {
    const QSize size(320 * m_state.zoom, 240 * m_state.zoom);
    if (this->size() == size)
        return;
    setFixedSize(size);
    KeepOnScreen();
}

void TfPreview::KeepOnScreen() {
    // At zoom 2 the window is 640 by 480 pixels: opened low on a small screen it would grow
    // past the screen's edge.
    const ScreenRect inner = InnerOf(*this);
    const ScreenPoint place = PlaceInside(inner, FrameOf(*this), AvailableScreens());
    if (place.x != inner.x || place.y != inner.y)
        setGeometry(place.x, place.y, inner.width, inner.height);
}

void TfPreview::Paint(const std::vector<PreviewBox>& boxes,
                      const std::vector<PortraitDraw>& portraits) {
    m_ownLabels.clear();
    QPainter p(&Image->Picture());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    for (const PreviewBox& b : boxes) {
        const QRect box(b.left, b.top, b.right - b.left, b.bottom - b.top);
        p.setClipping(false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ToColour(b.pen), 0));
        switch (b.shape) {
            case PreviewBox::Shape::Rectangle:
                p.fillRect(box, ToColour(b.fill));
                if (box.width() > 0 && box.height() > 0)
                    p.drawRect(box.adjusted(0, 0, -1, -1));
                break;
            case PreviewBox::Shape::TextBox: {
                p.fillRect(box, ToColour(b.fill));
                p.setClipRect(box);
                p.setFont(PreviewFont(b.font, b.fontSize));
                const QString label = b.ownLabel ? Tr(ToQt(b.label)) : ToQt(b.label);
                if (b.ownLabel)
                    m_ownLabels << label;
                p.drawText(QRect(b.textX, b.textY, 2000, 2000), Qt::AlignLeft | Qt::AlignTop,
                           label);
                break;
            }
            case PreviewBox::Shape::Frame:
                if (box.width() > 0 && box.height() > 0)
                    p.drawRect(box.adjusted(0, 0, -1, -1));
                break;
            case PreviewBox::Shape::Line:
                p.drawLine(b.left, b.top, b.right, b.bottom);
                break;
        }
    }
    p.end();

    QImage& shown = Image->Shown();
    shown = Image->Picture();
    if (!portraits.empty()) {
        QPainter over(&shown);
        over.setClipRect(0, 0, 320 * m_state.zoom, 240 * m_state.zoom);
        PortraitLoader& loader = PortraitLoader::Shared();
        for (const PortraitDraw& d : portraits) {
            const QImage face =
                loader.Load(m_ws.state.MugenPath, m_ws.roster.chars[d.row].def, d.size);
            if (face.isNull())
                continue;
            const double w = face.width() * d.scaleX, h = face.height() * d.scaleY;
            DrawNearest(over, QRectF(d.flip ? d.x - w : d.x, d.y, w, h), face, d.flip);
        }
    }
    Image->update();
}

void TfPreview::DrawSelect() {
    if (!m_state.open)
        return;
    Resize();
    const PreviewOptions options{m_ws.view.ShowNames, m_ws.view.ShowSpaces, !m_ws.view.IconsNames};
    std::vector<PreviewBox> boxes;
    RefreshOnError(
        [&] {
            LayoutSelect(m_ws.motif, m_ws.roster.chars, options, m_state.zoom, boxes,
                         SystemDefInMessage(m_ws.state));
        },
        [&] { Paint(boxes, {}); });
    Paint(boxes, m_ws.view.PreviewPortraits
                     ? LayoutSelectPortraits(m_ws.motif, m_ws.roster.chars, m_state.zoom)
                     : std::vector<PortraitDraw>());
}

void TfPreview::DrawVersus() {
    if (!m_state.open)
        return;
    Resize();
    std::vector<PreviewBox> boxes;
    RefreshOnError(
        [&] { LayoutVersus(m_ws.motif, m_state.zoom, boxes, SystemDefInMessage(m_ws.state)); },
        [&] { Paint(boxes, {}); });
    Paint(boxes, m_ws.view.PreviewPortraits
                     ? LayoutVersusPortraits(m_ws.motif, m_ws.roster.chars, m_state.zoom)
                     : std::vector<PortraitDraw>());
}

void TfPreview::Redraw() {
    if (m_state.mode == PreviewMode::Select)
        DrawSelect();
    else if (m_state.mode == PreviewMode::Versus)
        DrawVersus();
}

void TfPreview::FollowModels() {
    // Also while hidden with another page of the main window: it comes back current.
    if (!m_state.open)
        return;
    try {
        Redraw();
    } catch (const std::exception&) {
    }
}

void TfPreview::Refresh1Click() {
    Guard(m_desktop, [&] { Redraw(); });
}

void TfPreview::Zoom1Click() {
    // The motif window's zoom action guards itself.
    if (m_motif != nullptr)
        m_motif->btZoomSelectClick();
}

void TfPreview::ImageMouseMove(Qt::MouseButtons buttons, int x, int y) {
    if (!(buttons & Qt::LeftButton)) {
        m_state.dragged.clear();
        return;
    }
    Guard(m_desktop, [&] {
        const QImage& picture = Image->Picture();
        Rgb pixel;
        if (picture.valid(x, y)) {
            const QRgb c = picture.pixel(x, y);
            pixel = Rgb{static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                        static_cast<std::uint8_t>(qBlue(c))};
        }
        std::vector<PreviewAssignment> set;
        if (m_state.mode == PreviewMode::Select)
            set = MouseSelect(m_state, m_ws.motif, pixel, x, y, SystemDefInMessage(m_ws.state));
        else if (m_state.mode == PreviewMode::Versus)
            set = MouseVersus(m_state, m_ws.motif, pixel, x, y, SystemDefInMessage(m_ws.state));
        for (const PreviewAssignment& a : set) {
            if (m_motif != nullptr)
                m_motif->SetPreviewField(a.field, a.value);
        }
    });
}

void TfPreview::FormClose() {
    m_state.open = false;
}

void TfPreview::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

}  // namespace kdr

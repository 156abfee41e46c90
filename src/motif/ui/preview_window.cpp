#include "motif/ui/preview_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>
#include <optional>

#include "engine/app_state.h"
#include "engine/view_settings.h"
#include "motif/motif_model.h"
#include "motif/system_def.h"
#include "motif/ui/msystem_window.h"
#include "platform/desktop.h"
#include "portrait/ui/portrait_view.h"
#include "roster/roster_model.h"
#include "roster/ui/own_name_loader.h"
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

// Draws one step of the box layout; the preview's own labels are put into the interface's
// language, and listed in `ownLabels` when given.
void PaintBox(QPainter& p, const PreviewBox& b, QStringList* ownLabels = nullptr) {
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
            const QString label = b.ownLabel ? Tr(ToQt(b.label)) : ToQt(b.label, b.labelPage);
            if (b.ownLabel && ownLabels != nullptr)
                *ownLabels << label;
            p.drawText(QRect(b.textX, b.textY, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, label);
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

// The box item whose place a problem of the engine's picture stands in, by the item's fill
// colour (the grid's cells are gray); none for what has no box (a background layer, a cursor).
std::optional<Rgb> BoxOf(const std::string& item) {
    namespace c = preview_colour;
    const auto starts = [&](const char* prefix) { return item.rfind(prefix, 0) == 0; };
    if (starts("p1.face") || starts("p1.spr"))
        return c::Blue;
    if (starts("p2.face") || starts("p2.spr"))
        return c::Red;
    if (starts("p1.name"))
        return c::Navy;
    if (starts("p2.name"))
        return c::Maroon;
    if (starts("title"))
        return c::Green;
    if (starts("cell."))
        return c::Gray;
    return std::nullopt;
}

// The colour a box is known by: its fill, or for a cell's frame and line the grid's gray.
Rgb ItemOf(const PreviewBox& b) {
    if (b.shape == PreviewBox::Shape::Frame || b.shape == PreviewBox::Shape::Line)
        return preview_colour::Gray;
    return b.fill;
}

QImage ToQImage(const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0)
        return {};
    const QImage view(image.pixels.data(), image.width, image.height, image.width * 4,
                      QImage::Format_RGBA8888);
    return view.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

void PreviewImage::SetTips(std::vector<Tip> tips, QString rest) {
    m_tips = std::move(tips);
    m_rest = std::move(rest);
}

QString PreviewImage::TipAt(int x, int y) const {
    for (auto it = m_tips.rbegin(); it != m_tips.rend(); ++it)
        if (it->area.contains(x, y))
            return it->text;
    return m_rest;
}

bool PreviewImage::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = TipAt(help->pos().x(), help->pos().y());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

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
    Boxes1 = PopupMenu1->addAction("Boxes");
    Boxes1->setObjectName("Boxes1");
    Boxes1->setCheckable(true);
    Boxes1->setChecked(m_state.boxes);
    connect(Boxes1, &QAction::toggled, this, [this](bool on) {
        m_state.boxes = on;
        Refresh1Click();
    });
    connect(Zoom1, &QAction::triggered, this, &TfPreview::Zoom1Click);
    connect(Refresh1, &QAction::triggered, this, &TfPreview::Refresh1Click);
    connect(Image, &PreviewImage::MouseMoved, this, &TfPreview::ImageMouseMove);
    // The characters' own names label the cells once they are read.
    connect(&OwnNameLoader::Shared(), &OwnNameLoader::Arrived, this, [this] {
        if (m_state.mode == PreviewMode::Select)
            FollowModels();
    });
    connect(Image, &PreviewImage::MenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(at); });
    // Portraits are decoded off the interface thread: each shows when it has arrived.
    connect(&PortraitLoader::Shared(), &PortraitLoader::Arrived, this, &TfPreview::FollowModels);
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
            PlaceBeside({beside.x(), beside.y(), beside.width(), beside.height()}, InnerOf(*this),
                        FrameOf(*this), AvailableScreens());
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
    // The boxes in their own colours: what the mouse reads, whatever shows.
    m_ownLabels.clear();
    {
        QPainter p(&Image->Picture());
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        for (const PreviewBox& b : boxes)
            PaintBox(p, b, &m_ownLabels);
    }

    QImage& shown = Image->Shown();
    std::vector<PreviewImage::Tip> tips;
    QStringList rest;
    const QRect drawn(0, 0, 320 * m_state.zoom, 240 * m_state.zoom);
    if (m_engine.image.width > 0) {
        // The engine's picture, the boxes over it; what it could not draw shows as its box.
        shown = Image->Picture().copy();
        {
            QPainter p(&shown);
            p.drawImage(0, 0, ToQImage(m_engine.image));
        }
        std::vector<Rgb> fallen;
        for (const PreviewProblem& problem : m_engine.problems) {
            const QString text =
                ToQt(problem.item.empty() ? problem.why : problem.item + ": " + problem.why);
            const std::optional<Rgb> item = BoxOf(problem.item);
            if (item && std::find(fallen.begin(), fallen.end(), *item) == fallen.end())
                fallen.push_back(*item);
            if (problem.Placed()) {
                tips.push_back(
                    {QRect(QPoint(problem.x1, problem.y1), QPoint(problem.x2, problem.y2)), text});
            } else if (!rest.contains(text)) {
                rest << text;
            }
        }
        QPainter p(&shown);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        for (std::size_t i = 1; i < boxes.size(); ++i) {  // the first is the black screen
            const PreviewBox& b = boxes[i];
            const Rgb item = ItemOf(b);
            if (std::find(fallen.begin(), fallen.end(), item) != fallen.end()) {
                PaintBox(p, b);
                if (b.shape != PreviewBox::Shape::Line && b.shape != PreviewBox::Shape::Frame) {
                    // The box tells why it stands there.
                    for (const PreviewProblem& problem : m_engine.problems)
                        if (BoxOf(problem.item) == item)
                            tips.push_back(
                                {QRect(b.left, b.top, b.right - b.left, b.bottom - b.top),
                                 ToQt(problem.item + ": " + problem.why)});
                }
            } else if (m_state.boxes && b.shape != PreviewBox::Shape::Line) {
                p.setClipping(false);
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(
                    ToColour(item == preview_colour::Gray ? preview_colour::White : b.fill), 0));
                const QRect box(b.left, b.top, b.right - b.left, b.bottom - b.top);
                if (box.width() > 0 && box.height() > 0)
                    p.drawRect(box.adjusted(0, 0, -1, -1));
            }
        }
    } else {
        shown = Image->Picture();
        if (!m_engine.failure.empty())
            rest << ToQt(m_engine.failure);
        if (!portraits.empty()) {
            QPainter over(&shown);
            over.setClipRect(drawn);
            PortraitLoader& loader = PortraitLoader::Shared();
            for (const PortraitDraw& d : portraits) {
                const std::string& def = m_ws.roster.chars[d.row].def;
                // Never read here: a portrait not decoded yet is asked for and shows when it
                // arrives (Arrived draws again).
                const QImage face = loader.Request(m_ws.state.MugenPath, def, d.size);
                if (face.isNull())
                    continue;
                // The engine draws the sprite at its own size, which the kept picture of a
                // large one is smaller than.
                int width = face.width(), height = face.height();
                if (const auto held = loader.Cache().Peek(m_ws.state.MugenPath, def, d.size);
                    held && held->width > 0 && held->height > 0) {
                    width = held->width;
                    height = held->height;
                }
                const double w = width * d.scaleX, h = height * d.scaleY;
                DrawNearest(over, QRectF(d.flip ? d.x - w : d.x, d.y, w, h), face, d.flip);
            }
        }
    }
    Image->SetTips(std::move(tips), rest.join("\n"));
    Image->update();
}

PreviewSpace TfPreview::Place(PreviewMode mode) {
    m_engine =
        m_screens ? m_screens(mode, 320 * m_state.zoom, 240 * m_state.zoom) : EnginePicture{};
    const PreviewSpace space = SpaceOf(m_engine, m_state.zoom);
    m_state.drawn = space;
    return space;
}

void TfPreview::DrawSelect() {
    if (!m_state.open)
        return;
    Resize();
    const PreviewSpace space = Place(PreviewMode::Select);
    PreviewOptions options{m_ws.view.ShowNames, m_ws.view.ShowSpaces, !m_ws.view.IconsNames,
                           m_ws.roster.codePage, {}};
    // The cells show the names the roster's grid shows; an own name not read yet comes with
    // the loader's next arrival.
    options.cellName = [this](const CharRow& row) -> ShownName {
        const CodePage page = m_ws.roster.codePage;
        if (NamedByRoster(row))
            return {row.name, page, false};
        if (std::optional<OwnName> own = OwnNameLoader::Shared().Request(m_ws.state.MugenPath, row))
            return {std::move(own->bytes), own->codePage, true};
        return {row.name, page, false};
    };
    std::vector<PreviewBox> boxes;
    RefreshOnError(
        [&] {
            LayoutSelect(m_ws.motif, m_ws.roster.chars, options, space, boxes,
                         SystemDefInMessage(m_ws.state));
        },
        [&] { Paint(boxes, {}); });
    Paint(boxes, m_ws.view.PreviewPortraits
                     ? LayoutSelectPortraits(m_ws.motif, m_ws.roster.chars, space)
                     : std::vector<PortraitDraw>());
}

void TfPreview::DrawVersus() {
    if (!m_state.open)
        return;
    Resize();
    const PreviewSpace space = Place(PreviewMode::Versus);
    std::vector<PreviewBox> boxes;
    RefreshOnError([&] { LayoutVersus(m_ws.motif, space, boxes, SystemDefInMessage(m_ws.state)); },
                   [&] { Paint(boxes, {}); });
    Paint(boxes, m_ws.view.PreviewPortraits
                     ? LayoutVersusPortraits(m_ws.motif, m_ws.roster.chars, space)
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

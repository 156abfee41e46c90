/*
 * Brings portraits from the cache to the screen. A paint asks the shared loader, which answers at
 * once with what the cache holds and, where that is absent or unchecked, queues a job on its
 * thread pool. A job that changed something posts a queued call to the loader's own thread, and
 * the signal sent there lets the windows ask again. The set of pending keys ties both sides
 * together under the mutex: the request adds a key, the job takes it out.
 */
#include "portrait/ui/portrait_view.h"

#include <QPainter>

#include "engine/app_state.h"
#include "deffile/def_value.h"
#include "engine/engine_files.h"

namespace kdr {

namespace {

// The size is part of the key, so the two portraits of one character are separate jobs: the big
// one of "kfm" in "m\" is "1|m\|kfm", the small one "0|m\|kfm".
std::string Key(const std::string& mugenPath, const std::string& def, PortraitSize size) {
    return (size == PortraitSize::Big ? "1|" : "0|") + mugenPath + "|" + def;
}

// QImage calls this when its last copy goes; it gives up that image's share of the pixels.
void ReleaseShared(void* held) {
    delete static_cast<std::shared_ptr<const RgbaImage>*>(held);
}

}  // namespace

QImage ToQImage(const Portrait& portrait) {
    if (!portrait.ok())
        return {};
    const RgbaImage& image = *portrait.image;
    // QImage does not copy a buffer handed to it, so a share of the pixels on the heap keeps them
    // alive as long as any copy of the image, even after the portrait itself is gone.
    auto* held = new std::shared_ptr<const RgbaImage>(portrait.image);
    return QImage(image.pixels.data(), image.width, image.height, image.width * 4,
                  QImage::Format_RGBA8888, &ReleaseShared, held);
}

void DrawNearest(QPainter& painter, const QRectF& target, const QImage& image, bool flip) {
    if (image.isNull() || target.isEmpty())
        return;
    // The painter belongs to the caller, so the hint and the mirroring must not outlast this call.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (flip) {
        // Together the two steps send x to left + right - x: for a target from 10 to 30, 10 lands
        // on 30 and 30 on 10, so the mirrored picture covers the same place.
        painter.translate(target.left() + target.right(), 0);
        painter.scale(-1, 1);
    }
    painter.drawImage(target, image);
    painter.restore();
}

QRect FitInside(const QSize& picture, const QRect& box) {
    // A null image has an empty size, so it gives an empty rectangle here, which DrawNearest then
    // skips.
    if (picture.isEmpty() || box.isEmpty())
        return {};
    // A 120x140 picture in a 100x70 box becomes 60x70 and starts (100 - 60) / 2 = 20 pixels from
    // the left.
    const QSize fitted = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return QRect(box.left() + (box.width() - fitted.width()) / 2,
                 box.top() + (box.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

// The loader is made on first use and belongs to the thread of that call, which is where Arrived
// is emitted.
PortraitLoader& PortraitLoader::Shared() {
    static PortraitLoader loader;
    return loader;
}

PortraitLoader::PortraitLoader() {
    // Leave a core to the interface thread.
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

PortraitLoader::~PortraitLoader() {
    // Jobs use the cache, the mutex and the pending set through `this`. The mutex and the set are
    // destroyed before the pool, so the wait has to come here, while all members still exist.
    m_pool.waitForDone();
}

QImage PortraitLoader::Request(const std::string& mugenPath, const std::string& def,
                               PortraitSize size) {
    bool checked = false;
    const std::optional<Portrait> held = m_cache.Peek(mugenPath, def, size, &checked);
    if (!held || !checked)
        Start(mugenPath, def, size, held);
    // A held portrait with a problem also gives a null image, so the caller cannot tell it from
    // one still being decoded.
    return held ? ToQImage(*held) : QImage();
}

void PortraitLoader::Start(const std::string& mugenPath, const std::string& def, PortraitSize size,
                           std::optional<Portrait> shown) {
    {
        std::lock_guard lock(m_mutex);
        // Test and mark are one step under the lock, so repeated paints of the same portrait queue
        // a single job.
        if (!m_pending.insert(Key(mugenPath, def, size)).second)
            return;
    }
    m_pool.start([this, mugenPath, def, size, shown = std::move(shown)] {
        const Portrait now = m_cache.Get(mugenPath, def, size);
        {
            // The key goes only after Get has returned; erased earlier, a paint during the
            // decoding would start a second job.
            std::lock_guard lock(m_mutex);
            m_pending.erase(Key(mugenPath, def, size));
        }
        // A portrait looked at again whose files did not change is the one shown already:
        // nothing to paint again.
        if (!shown || shown->image != now.image || shown->problem != now.problem)
            Decoded();
    });
}

QImage PortraitLoader::Load(const std::string& mugenPath, const std::string& def,
                            PortraitSize size) {
    bool checked = false;
    // Works apart from the pending set: it queues nothing and emits no Arrived.
    if (auto held = m_cache.Peek(mugenPath, def, size, &checked); held && checked)
        return ToQImage(*held);
    return ToQImage(m_cache.Get(mugenPath, def, size));
}

void PortraitLoader::WaitForDone() {
    m_pool.waitForDone();
}

void PortraitLoader::Decoded() {
    // One signal for all the portraits that arrive before the interface thread takes it.
    if (m_posted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so a job that ends while the windows are handling it can
            // post another; cleared afterwards, that job's news would be lost.
            m_posted = false;
            emit Arrived();
        },
        Qt::QueuedConnection);
}

namespace {

// A row's def that names a character, not a space, a random cell or nothing.
bool NamesCharacter(std::string_view def) {
    return !IsRosterMarker(TrimView(def));
}

}  // namespace

void PortraitDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const std::string_view def = m_rows.defOf(static_cast<std::size_t>(index.row()));
    if (!NamesCharacter(def))
        return;
    const QImage image = PortraitLoader::Shared().Request(m_rows.mugenPath, std::string(def),
                                                          PortraitSize::Small);
    DrawNearest(*painter, FitInside(image.size(), option.rect.adjusted(1, 0, -1, 0)), image);
}

PortraitFrame::PortraitFrame(const char* name, QWidget* parent) : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    // Arrived does not say which portrait is ready, so a frame still without an image simply asks
    // again.
    connect(&PortraitLoader::Shared(), &PortraitLoader::Arrived, this, [this] {
        if (m_image.isNull())
            Update();
    });
}

void PortraitFrame::SetCharacter(const std::string& mugenPath, const std::string& def) {
    // The same character is asked for again as long as there is no image for it.
    if (mugenPath == m_mugenPath && def == m_def && !m_image.isNull())
        return;
    m_mugenPath = mugenPath;
    m_def = def;
    Update();
}

void PortraitFrame::Update() {
    m_image = NamesCharacter(m_def)
                  ? PortraitLoader::Shared().Request(m_mugenPath, m_def, PortraitSize::Big)
                  : QImage();
    update();
}

void PortraitFrame::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    DrawNearest(painter, FitInside(m_image.size(), contentsRect().adjusted(2, 2, -2, -2)), m_image);
}

}  // namespace kdr

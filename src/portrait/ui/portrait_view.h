#pragma once

#include <QFrame>
#include <QImage>
#include <QObject>
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "portrait/portrait_cache.h"

namespace kdr {

// A portrait's pixels as an image that shares them; a null image when there is none.
QImage ToQImage(const Portrait& portrait);

// Draws `image` over `target` pixel for pixel by the nearest-pixel rule (no smoothing), mirrored
// left to right when `flip` is set.
void DrawNearest(QPainter& painter, const QRectF& target, const QImage& image, bool flip = false);

// The largest rectangle of the picture's proportions inside `box`, centred in it.
QRect FitInside(const QSize& picture, const QRect& box);

// The portraits of the windows: decoded off the interface thread, one job a portrait, kept in
// one cache for the whole program. Arrived tells the windows to paint again when decodings
// have ended (once for a burst of them), and not for a portrait looked at again whose files
// did not change.
class PortraitLoader : public QObject {
    Q_OBJECT

public:
    static PortraitLoader& Shared();
    ~PortraitLoader() override;

    // The portrait when it was decoded before; else a null image, and its decoding starts off
    // the interface thread unless it runs already. A portrait not checked since the last
    // Revalidate shows as it was while its files are looked at off the thread. Never touches
    // the disk on this thread.
    QImage Request(const std::string& mugenPath, const std::string& def, PortraitSize size);
    // The portrait now, on the calling thread: as held when checked since the last Revalidate,
    // else through the cache's look at its files.
    QImage Load(const std::string& mugenPath, const std::string& def, PortraitSize size);
    // Portraits shown from now on are checked against their files again (PortraitCache).
    void Revalidate() { m_cache.Revalidate(); }
    // Waits until every decoding that was started has ended (tests and benchmarks).
    void WaitForDone();

    PortraitCache& Cache() { return m_cache; }

signals:
    void Arrived();

private:
    PortraitLoader();
    // `shown`: the portrait shown meanwhile, if any.
    void Start(const std::string& mugenPath, const std::string& def, PortraitSize size,
               std::optional<Portrait> shown);
    void Decoded();

    PortraitCache m_cache;
    QThreadPool m_pool;
    std::mutex m_mutex;
    std::unordered_set<std::string> m_pending;
    std::atomic<bool> m_posted{false};
};

// Paints the small portrait of a grid row in its cell, scaled to the row's height by the
// nearest-pixel rule; rows without a portrait stay empty.
class PortraitDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // What it paints: the engine folder the portraits lie in (as it is at each paint), and the
    // character file that a grid row names (empty past the table's end).
    struct Rows {
        const std::string& mugenPath;
        std::function<std::string_view(std::size_t row)> defOf;
    };

    PortraitDelegate(Rows rows, QObject* parent)
        : QStyledItemDelegate(parent), m_rows(std::move(rows)) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    Rows m_rows;
};

// One character's big portrait, as large as fits in the frame by the nearest-pixel rule.
class PortraitFrame : public QFrame {
    Q_OBJECT

public:
    PortraitFrame(const char* name, QWidget* parent);

    // The character whose portrait the frame shows; an empty def, a space or a random cell
    // shows nothing.
    void SetCharacter(const std::string& mugenPath, const std::string& def);
    // What the frame shows now (null while decoding or when there is no portrait).
    QImage Shown() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Update();

    std::string m_mugenPath, m_def;
    QImage m_image;
};

}  // namespace kdr

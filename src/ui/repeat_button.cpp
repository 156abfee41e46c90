#include "ui/repeat_button.h"

#include <QEvent>
#include <QKeyEvent>

namespace kdr {

RepeatButton::RepeatButton(QWidget* cover)
    : QPushButton("btFoco", cover->parentWidget()), m_cover(cover) {
    setObjectName("btFoco");
    // Reached only by the actions that hand it the focus, never by Tab.
    setFocusPolicy(Qt::ClickFocus);
    setGeometry(cover->geometry());
    stackUnder(cover);
    cover->installEventFilter(this);
    connect(this, &QPushButton::clicked, this, &RepeatButton::Repeat);
}

void RepeatButton::Remember(std::function<void()> action) {
    m_action = std::move(action);
    setFocus(Qt::OtherFocusReason);
}

void RepeatButton::Repeat() {
    // The action remembers itself again while it runs: run a copy.
    if (std::function<void()> action = m_action)
        action();
}

void RepeatButton::keyPressEvent(QKeyEvent* event) {
    // A push button outside a dialog ignores Enter; here Enter repeats like the space bar.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

bool RepeatButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_cover && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        setGeometry(m_cover->geometry());
        stackUnder(m_cover);
    }
    return QPushButton::eventFilter(watched, event);
}

}  // namespace kdr

#pragma once

#include <QPushButton>
#include <functional>

namespace kdr {

// The hidden focus button of the list windows (btFoco). Each button action of the window first
// makes itself the repeat action and moves the keyboard focus here, so that Enter or the space
// bar runs the last action again. The button lies behind the widget it is given, where the
// mouse never reaches it.
class RepeatButton : public QPushButton {
    Q_OBJECT

public:
    // `cover` must already have its parent; the button becomes its sibling, behind it.
    explicit RepeatButton(QWidget* cover);

    // Makes `action` the repeat action and takes the keyboard focus.
    void Remember(std::function<void()> action);
    // Runs the repeat action, if any (what a click does).
    void Repeat();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_cover;
    std::function<void()> m_action;
};

}  // namespace kdr

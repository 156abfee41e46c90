/*
 * Prepares an already built dialog in one pass: shortcuts, window frame, margins, default button.
 * Layout and buttons are looked up during the call, so ones added later are not covered. Only the
 * shortcuts are renewed, by an event filter that stays on the dialog.
 */
#include "ui/dialog_look.h"

#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "ui/ui_language.h"

namespace kdr {

namespace {

// Each showing gives the captions as they are now their Alt-letter shortcuts: the code sets some
// captions while the dialog is hidden (the add dialog's two modes).
class MnemonicsAtShow : public QObject {
public:
    // The dialog is the QObject parent and deletes the filter with itself.
    explicit MnemonicsAtShow(QDialog& dialog) : QObject(&dialog) { dialog.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            AssignMnemonics(static_cast<QWidget*>(watched));
        // The base returns false, so the dialog still receives its Show event.
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void LookAsDialog(QDialog& dialog) {
    new MnemonicsAtShow(dialog);
    AssignMnemonics(&dialog);
    // setWindowFlags hides a widget that is already visible, so call this before showing the
    // dialog.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (QLayout* layout = dialog.layout()) {
        const int room = dialog.style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &dialog);
        QMargins margins = layout->contentsMargins();
        // Margins only grow: with a room of 9, left 0 becomes 9 and left 12 stays.
        margins = QMargins(std::max(margins.left(), room), std::max(margins.top(), room),
                           std::max(margins.right(), room), std::max(margins.bottom(), room));
        layout->setContentsMargins(margins);
    }
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    const bool hasDefault = std::any_of(buttons.begin(), buttons.end(),
                                        [](const QPushButton* b) { return b->isDefault(); });
    if (!hasDefault) {
        for (QPushButton* button : buttons) {
            const QString name = button->objectName();
            // If every button is skipped here, the dialog is left without a default.
            if (!name.contains("Cancel", Qt::CaseInsensitive) && name != "btFoco") {
                button->setDefault(true);
                break;
            }
        }
    }
}

}  // namespace kdr

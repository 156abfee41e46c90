#include "ui/dialog_look.h"

#include <QDialog>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace kdr {

void LookAsDialog(QDialog& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (QLayout* layout = dialog.layout()) {
        const int room = dialog.style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &dialog);
        QMargins margins = layout->contentsMargins();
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
            if (!name.contains("Cancel", Qt::CaseInsensitive) && name != "btFoco") {
                button->setDefault(true);
                break;
            }
        }
    }
}

}  // namespace kdr

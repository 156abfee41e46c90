// The interface translation of the main window and every window it created.

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

#include "app/ui/main_window.h"
#include "config/ui/setup_window.h"
#include "fight/ui/fight_edit_dialog.h"
#include "fight/ui/mfight_window.h"
#include "motif/ui/msystem_window.h"
#include "motif/ui/preview_window.h"
#include "packs/ui/options_window.h"
#include "packs/ui/screen_packs_window.h"
#include "roster/ui/addchar_dialog.h"
#include "roster/ui/auto_search_dialog.h"
#include "roster/ui/chars_window.h"
#include "roster/ui/stages_window.h"
#include "translation/translation.h"
#include "ui/qt_text.h"

namespace kdr {

namespace {

void SetCaption(QWidget* control, const QString& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
    }
}

}  // namespace

QWidget* TfMain::WindowNamed(const std::string& name) {
    const QString wanted = QString::fromStdString(name);
    if (objectName() == wanted)
        return this;
    for (QWidget* window : std::initializer_list<QWidget*>{
             fChars, fStages, fSetup, fMSystem, fMFight, fAddchar, fAutoSearch, fFightEdit,
             fScreenPacks, fPreview, fOpcoes}) {
        if (window->objectName() == wanted)
            return window;
    }
    return nullptr;
}

void TfMain::Traduzir(const IniDocument& settings) {
    for (const TranslatedCaption& caption : TranslatedCaptions(settings)) {
        QWidget* window = WindowNamed(caption.window);
        if (window == nullptr)
            continue;
        const QString text = ToQt(caption.text);
        if (caption.control.empty()) {
            window->setWindowTitle(text);
            continue;
        }
        QWidget* control = window->findChild<QWidget*>(QString::fromStdString(caption.control));
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            // The two items keep their order, so the index the reader selects keeps its meaning.
            // Refilled after a change of language, the list keeps the model's choice: the
            // window shows it again from the model.
            const QSignalBlocker blocker(combo);
            if (caption.key == "teamlose")
                combo->clear();
            combo->addItem(text);
        } else if (control != nullptr) {
            SetCaption(control, text);
        }
    }
}

}  // namespace kdr

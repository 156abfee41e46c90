/*
 * Switches the captions of living widgets between languages and gives dialogs their Alt letters.
 * VisitTexts walks a widget tree and hands out each caption with a setter; ApplyLanguage uses that
 * walk to translate, keeping the original and the last shown text as dynamic properties on the
 * object that holds the caption. AssignMnemonics marks letters in the finished captions, so it has
 * to run after ApplyLanguage. The data controls are skipped by object name in both walks.
 */
#include "ui/ui_language.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVariant>
#include <array>
#include <functional>
#include <vector>

#include "translation/translation.h"

namespace kdr {

namespace {

// The property (true) of a control whose caption carries an Alt-letter mark of AssignMnemonics.
constexpr const char* kMnemonic = "kdrMnemonic";

std::string Utf8(const QString& text) {
    return text.toStdString();
}

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The text to put on one place of a control (its slot: "text", "title", "tab2", ...).
QString Translated(QObject* holder, const QByteArray& slot, const QString& current,
                   const QString& control) {
    // Each slot has its own pair of properties, such as "kdrOriginal.tab2" and "kdrShown.tab2", so
    // the captions of one control do not overwrite each other's record.
    const QByteArray originalName = "kdrOriginal." + slot;
    const QByteArray shownName = "kdrShown." + slot;
    const Translator& translator = UiTranslator();
    const QVariant shown = holder->property(shownName.constData());
    QString original;
    // A caption that still reads as last shown has a known original. Any other text was set by
    // code since then, or is met for the first time, and its original is sought through the
    // translator.
    if (shown.isValid() && shown.toString() == current) {
        original = holder->property(originalName.constData()).toString();
    } else {
        original = FromUtf8(translator.OriginalOf(Utf8(current), Utf8(control)));
    }
    const QString text = FromUtf8(translator.Shown(Utf8(original), Utf8(control)));
    // Both are stored even when the text does not change, because the next switch compares against
    // them.
    holder->setProperty(originalName.constData(), original);
    holder->setProperty(shownName.constData(), text);
    return text;
}

}  // namespace

Translator& UiTranslator() {
    static Translator translator;
    return translator;
}

QString Tr(const QString& original, const QString& control) {
    return FromUtf8(UiTranslator().Shown(Utf8(original), Utf8(control)));
}

void SetKeysTip(QWidget* control, const QList<QKeySequence>& keys) {
    QStringList portable;
    for (const QKeySequence& key : keys)
        portable << key.toString(QKeySequence::PortableText);
    // The portable form does not depend on the language, so KeysTip can build the tip again from
    // it after a switch.
    control->setProperty("kdrKeys", portable);
    control->setToolTip(KeysTip(control));
}

QString KeysTip(const QWidget* control) {
    QStringList shown;
    // Without the property the list is empty and so is the tip.
    for (const QString& key : control->property("kdrKeys").toStringList())
        shown << QKeySequence(key, QKeySequence::PortableText).toString(QKeySequence::NativeText);
    return shown.join(", ");
}

bool IsDataControl(const QWidget* widget) {
    // btFoco, the hidden repeat button, is never seen.
    static const std::array<const char*, 13> names = {
        "lbScreenPack",  "btMugenPath", "lbMugenBakDir", "lbSelectBakDir", "lbSystemBakDir",
        "lbFightBakDir", "lbLink1",     "lbLink2",       "imLinks",        "lbChave",
        "cbCharName",    "cbCharStage", "btFoco"};
    // The object name alone decides. A data control that is renamed in its window must be renamed
    // here too, or its content goes to the translator as a caption.
    const QString name = widget->objectName();
    for (const char* data : names) {
        if (name == QLatin1String(data))
            return true;
    }
    // The names of the keys assigned to the players' inputs.
    for (const char* prefix : {"lbP1Key", "lbP2Key", "lbP1Joy", "lbP2Joy"}) {
        // A prefix covers the whole group of labels, whatever follows it in the name.
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

void VisitTexts(QWidget* root, const TextVisit& visit) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren returns descendants only, so the root is added by hand to have its own title
    // and texts visited.
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // Only this widget is left out. The list is flat, so its children still get their turn.
        if (IsDataControl(w))
            continue;
        const auto text = [&](QObject* holder, const QByteArray& place, const QString& current,
                              const TextSetter& set) {
            // Empty captions never reach the visitor, so it needs no check for them.
            if (!current.isEmpty())
                visit(w, holder, place, current, set);
        };
        // A title the window makes of translated texts and data (ComposedTitle) is the window's
        // own to set again.
        if (!w->property(kComposedTitle).toBool())
            text(w, "title", w->windowTitle(), [w](const QString& t) { w->setWindowTitle(t); });
        text(w, "tip", w->toolTip(), [w](const QString& t) { w->setToolTip(t); });
        // An Alt-letter mark (AssignMnemonics) is no part of the caption.
        const auto caption = [w](const QString& shown) {
            // The shown text is recorded without a mark. Left in, the mark would make the caption
            // look like one the code had changed.
            return w->property(kMnemonic).toBool() ? WithoutMnemonic(shown) : shown;
        };
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text(w, "text", caption(label->text()),
                 [label](const QString& t) { label->setText(t); });
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text(w, "text", caption(button->text()),
                 [button](const QString& t) { button->setText(t); });
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            text(w, "text", group->title(), [group](const QString& t) { group->setTitle(t); });
        } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            QTreeWidgetItem* head = tree->headerItem();
            for (int i = 0; i < tree->columnCount(); ++i) {
                // The column number is part of the slot, so each head keeps its own original.
                text(w, "head" + QByteArray::number(i), head->text(i),
                     [head, i](const QString& t) { head->setText(i, t); });
            }
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                text(w, "tab" + QByteArray::number(i), tabs->tabText(i),
                     [tabs, i](const QString& t) { tabs->setTabText(i, t); });
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) {
                // Slots go by position. When the code fills the box with other items, the recorded
                // text no longer matches and the original is sought anew.
                text(w, "item" + QByteArray::number(i), combo->itemText(i),
                     [combo, i](const QString& t) { combo->setItemText(i, t); });
            }
        } else if (auto* menu = qobject_cast<QMenu*>(w)) {
            for (QAction* action : menu->actions()) {
                // The entry itself is the holder, so all entries of a menu can use the slot
                // "text"; the control passed along is still the menu.
                text(action, "text", action->text(),
                     [action](const QString& t) { action->setText(t); });
            }
        }
    }
}

QString WithoutMnemonic(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A "&" at the very end has no character to mark and is kept as it is.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;  // "&x" shows x, "&&" shows "&"
        plain += text[i];
    }
    return plain;
}

void AssignMnemonics(QWidget* dialog) {
    struct Caption {
        QWidget* control;
        QString text;  // without a mark
        std::function<void(const QString&)> set;
    };
    // All captions are gathered first, without their old marks, and letters are then dealt out in
    // this order: an earlier control has the first choice.
    std::vector<Caption> captions;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (IsDataControl(w))
            continue;
        // Tool buttons get no letter. A label counts only with a buddy, since its shortcut moves
        // the focus there.
        if (auto* button = qobject_cast<QAbstractButton*>(w);
            button != nullptr && qobject_cast<QToolButton*>(w) == nullptr) {
            const QString text = w->property(kMnemonic).toBool() ? WithoutMnemonic(button->text())
                                                                 : button->text();
            captions.push_back({w, text, [button](const QString& t) { button->setText(t); }});
        } else if (auto* label = qobject_cast<QLabel*>(w); label != nullptr && label->buddy()) {
            const QString text = w->property(kMnemonic).toBool() ? WithoutMnemonic(label->text())
                                                                 : label->text();
            captions.push_back({w, text, [label](const QString& t) { label->setText(t); }});
        }
    }
    // The letters already given away, in lower case, so "S" and "s" count as one.
    QString used;
    // Returns a position in the unescaped text, or -1. With "s" taken, "Save as" gives 5 for word
    // starts only; "Save" gives -1 there and 1 in the looser search.
    const auto take = [&](const Caption& c, bool wordStartsOnly) -> qsizetype {
        for (qsizetype i = 0; i < c.text.size(); ++i) {
            const QChar ch = c.text[i];
            if (!ch.isLetterOrNumber() || used.contains(ch.toLower()))
                continue;
            if (wordStartsOnly && i > 0 && c.text[i - 1].isLetterOrNumber())
                continue;
            return i;
        }
        return -1;
    };
    for (const Caption& c : captions) {
        QString escaped = c.text;
        escaped.replace("&", "&&");
        qsizetype at = take(c, true);
        if (at < 0)
            at = take(c, false);
        if (at >= 0) {
            used += c.text[at].toLower();
            // The place in the escaped text: each "&" before it became two.
            const qsizetype shift = c.text.first(at).count('&');
            // In "A & B" with "a" taken, "B" is at 4 with one "&" before it. The escaped text is
            // "A && B", and the mark goes in at 5: "A && &B".
            escaped.insert(at + shift, '&');
        }
        // Set even when no letter was free: the doubled "&" must still be undone by
        // WithoutMnemonic on the next reading.
        c.control->setProperty(kMnemonic, true);
        const QSignalBlocker blocker(c.control);
        c.set(escaped);
    }
}

void ApplyLanguage(QWidget* root) {
    // Free-text combo boxes show the user's value in their edit field: it stays as it is.
    const QList<QComboBox*> combos = root->findChildren<QComboBox*>();
    QStringList editTexts;
    // Boxes that are not editable add an empty entry, which keeps the indexes of both lists in
    // step for the loop at the end.
    for (QComboBox* combo : combos)
        editTexts << (combo->isEditable() ? combo->currentText() : QString());

    // The shortcut keys in the key names of the new language.
    QList<QWidget*> keyed = root->findChildren<QWidget*>();
    keyed.prepend(root);
    for (QWidget* w : keyed) {
        // Done before the walk, so VisitTexts already meets the tip in its new key names.
        if (w->property("kdrKeys").isValid())
            w->setToolTip(KeysTip(w));
    }

    std::vector<QWidget*> placed;
    VisitTexts(root, [&](QWidget* control, QObject* holder, const QByteArray& place,
                         const QString& current, const TextSetter& set) {
        // Keeps the control's own signals quiet, so a new caption does not pass for an action of
        // the user.
        const QSignalBlocker blocker(control);
        const QString text = Translated(holder, place, current, control->objectName());
        // An unchanged caption is not set again, so it keeps its Alt-letter mark and its size. A
        // changed one is set without a mark until AssignMnemonics runs.
        if (text == current)
            return;
        set(text);
        QWidget* parent = control->parentWidget();
        // Under a layout Qt resizes the control itself. Menus drop out here because they are
        // windows.
        if (place == "text" && !control->isWindow() && parent != nullptr &&
            parent->layout() == nullptr) {
            placed.push_back(control);
        }
    });
    // A caption placed by hand, outside any layout, takes the width of its new text and stays
    // inside its parent.
    for (QWidget* control : placed) {
        control->adjustSize();
        const int right = control->parentWidget()->width();
        // In a parent 200 wide, a caption at 150 that grows to 80 would end at 230, so it moves to
        // 120. One wider than its parent stays where it is.
        if (control->x() + control->width() > right && control->width() <= right)
            control->move(right - control->width(), control->y());
    }

    for (qsizetype i = 0; i < combos.size(); ++i) {
        // Translating the current item can replace the text in the edit field, so the saved text
        // is put back where it differs.
        if (combos[i]->isEditable() && combos[i]->currentText() != editTexts[i]) {
            const QSignalBlocker blocker(combos[i]);
            combos[i]->setEditText(editTexts[i]);
        }
    }
}

}  // namespace kdr

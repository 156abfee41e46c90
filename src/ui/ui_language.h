#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace kdr {

class Translator;

// The program's one translator of the interface texts; the main window sets its language.
Translator& UiTranslator();

// The text to show for a text the windows are built with, in the current language (a text the
// table does not know comes back as it is). For texts the code sets while the tool runs.
QString Tr(const QString& original, const QString& control = {});

// Gives a control the tip that names its shortcut keys ("Ctrl+S"), in the key names of the
// current language (those of Qt's translation); ApplyLanguage names them anew.
void SetKeysTip(QWidget* control, const QList<QKeySequence>& keys);
// That tip as it reads now; empty for a control without one.
QString KeysTip(const QWidget* control);

// The kind of control, given to Tr in place of an object name, of the names of the keys on the
// input pages: the table's rows for it name the keys, not the captions of the same words.
inline constexpr const char* kKeyNameControl = "keyName";

// Controls that show the user's data (paths, names, the engine's key names): never translated.
bool IsDataControl(const QWidget* widget);

// The property (true) of a window whose title it makes itself from translated texts and data,
// after every switch of the language: its title is no caption of the table.
inline constexpr const char* kComposedTitle = "composedTitle";

// Calls `visit` for every caption of `root` and of every widget inside it: window titles,
// label, button and group texts, tool tips, page tabs, combo-box items, the column heads of a
// list and menu entries, with
// the control, the object that holds the text (the control, or a menu's entry), the name of the
// text's place on it ("text", "title", "tab2", ...) and a way to set the text. Data controls
// are left out.
using TextSetter = std::function<void(const QString&)>;
using TextVisit = std::function<void(QWidget* control, QObject* holder, const QByteArray& place,
                                     const QString& text, const TextSetter& set)>;
void VisitTexts(QWidget* root, const TextVisit& visit);

// Gives every button, check box and buddied label of `dialog` an Alt-letter shortcut of its
// caption ("&" before a letter), no two of them the same letter: each takes the first free
// letter that begins one of its words, else its first free letter. Run after every change of
// the captions (a language switch, a caption the code sets); a caption keeps a mark only while
// it has the same text, and VisitTexts and ApplyLanguage see the captions without the marks.
void AssignMnemonics(QWidget* dialog);

// A caption without its Alt-letter mark: "&Save" reads "Save", "&&" a shown "&".
QString WithoutMnemonic(const QString& text);

// Puts every caption of `root` and the widgets inside it into the translator's language. Each
// control keeps the text it was built with, so the switch works in every direction; a text the
// code set since the last switch is traced back through the table. The user's texts of a
// free-text combo box stay.
void ApplyLanguage(QWidget* root);

}  // namespace kdr

#pragma once

#include <map>
#include <string>
#include <vector>

namespace kdr {

class IniDocument;

// The languages of the interface: the windows' own captions (a mix of Portuguese and Italian,
// as the windows were laid out), English, Spanish, Brazilian Portuguese and Italian, in the
// order of the list in the options. kdr.ini's [KDR] Language holds the code.
enum class Language { Original, English, Spanish, Portuguese, Italian };

// Every language, in that order.
inline constexpr Language kLanguages[] = {Language::Original, Language::English, Language::Spanish,
                                          Language::Portuguese, Language::Italian};

// "original", "en", "es", "pt_BR" or "it".
const char* LanguageCode(Language language);
// The language of a code, in any case ("pt-br" and "pt" too); anything else, an empty text
// too, is the original.
Language LanguageOfCode(const std::string& code);
// The language a new kdr.ini starts with, from the system's locale name ("pt_BR", "es_MX",
// "it_IT", "en_US", "C"): Portuguese is Brazilian Portuguese, Italian, Spanish and every other
// locale English.
Language LanguageForLocale(const std::string& localeName);

// One text a user reads, in UTF-8: its key in [Translate], the text the windows are built with,
// and the text in each language. "%d" stands for a whole number and "%s" for any text that the
// code puts in (a path, a message of the system); the same marks appear in every column.
// `control`, when set, limits the row to the control of that object name, for a caption that
// means something else there, or to a kind of control the code names ("keyName", the names of
// the keys on the input pages). `fallback` is the English text that [Translate] gives a missing
// key, when it differs from `english`. The rows name their fields (".key = ..."); `control` and
// `fallback` come before the languages added last, so that a row written by position with a
// control keeps it.
struct UiText {
    const char* key;
    const char* original;
    const char* english;
    const char* spanish;
    const char* control = nullptr;
    const char* fallback = nullptr;
    const char* portuguese = nullptr;  // Brazilian Portuguese
    const char* italian = nullptr;
};

// The row's text in a language; null where the row lacks it.
const char* TextIn(const UiText& row, Language language);

// Every text of every window, dialog, file dialog and message of the tool.
const std::vector<UiText>& UiTexts();

// One control a translated text is put on: a window by its class name, and a control of that
// window by its object name (empty for the window's own title), with the fixed ending that
// follows the text.
struct TranslationTarget {
    std::string window;
    std::string control;
    std::string ending;
};

// One key of kdr.ini's [Translate] that sets named controls: its English text, used when the
// key is missing, and the controls it sets. The texts come from UiTexts().
struct TranslationRow {
    std::string key;
    std::string english;
    std::vector<TranslationTarget> targets;
};

const std::vector<TranslationRow>& TranslationTable();

// A caption to set: the window and control as in the table, the text with its ending.
struct TranslatedCaption {
    std::string key;
    std::string window;
    std::string control;
    std::string text;
};

// Every caption of the table, in table order, from [Translate] of the settings: the text as
// ReadText gives it (a ";" comment stays part of it), the English text for a missing key.
std::vector<TranslatedCaption> TranslatedCaptions(const IniDocument& settings);

// Turns the texts of the windows into the chosen language. Texts are UTF-8; a text the table
// does not know (a name, a path, a message of the system) stays as it is.
class Translator {
public:
    void SetLanguage(Language language) { m_language = language; }
    Language language() const { return m_language; }

    // The texts of [Translate] for every key of UiTexts() that TranslationTable() does not
    // set by control; they win over the language. Empty when `Translate` is off.
    void SetUserTexts(const IniDocument& settings);

    // The text to show for a text the windows are built with, on the control of that object
    // name (empty for none).
    std::string Shown(const std::string& original, const std::string& control = {}) const;
    // The text a window was built with, for a text shown in any language (the reverse of
    // Shown); a text the table does not know is its own original.
    std::string OriginalOf(const std::string& shown, const std::string& control = {}) const;
    // Whether `shown` is a text of the table in the current language (or a user's text).
    bool IsShownText(const std::string& shown, const std::string& control = {}) const;

    // A message, title or file-dialog filter in the engine's code page, as the desktop shows
    // it: each description of a "desc|pattern" filter is turned on its own.
    std::string ShownMessage(const std::string& cp1252) const;
    std::string ShownFilter(const std::string& cp1252) const;

private:
    Language m_language = Language::Original;
    std::map<std::string, std::string> m_user;  // key in lower case -> text in UTF-8
};

// A heading line, then "key<TAB>original<TAB>english<TAB>spanish<TAB>pt_BR<TAB>it" a line for
// every row of UiTexts() in table order: the keys a user can write into [Translate].
std::string TranslationKeyList();

}  // namespace kdr

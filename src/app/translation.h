#pragma once

#include <string>
#include <vector>

namespace kdr {

class IniDocument;

// One control a translated text is put on: a window by its class name, and a control of that
// window by its object name (empty for the window's own title), with the fixed ending that
// follows the text.
struct TranslationTarget {
    std::string window;
    std::string control;
    std::string ending;
};

// One key of kdr.ini's [Translate]: its English text, used when the key is missing, and the
// controls it sets.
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

}  // namespace kdr

#pragma once

#include "platform/desktop.h"
#include "translation/translation.h"

namespace kdr {

// A desktop that shows the tool's titles, file-dialog filters and messages in the language
// whose code ("original", "en", "es") `languageCode` holds at each call, with the texts of a
// translator, and hands everything on to another desktop. Texts the translator does not know
// (the system's error texts, paths) reach the other desktop as they are.
class LocalizedDesktop : public Desktop {
public:
    LocalizedDesktop(Desktop& inner, const Translator& translator, const std::string& languageCode)
        : m_inner(inner), m_translator(translator), m_languageCode(languageCode) {}

    std::optional<std::string> PickFile(const std::string& title, const std::string& filter,
                                        const std::string& startFolder) override;
    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& text) override;
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) override;
    bool OpenUrl(const std::string& url) override;
    SaveChoice AskSave(const std::string& text) override;
    bool Confirm(const std::string& text) override;

private:
    Translator Current() const;

    Desktop& m_inner;
    const Translator& m_translator;
    const std::string& m_languageCode;
};

}  // namespace kdr

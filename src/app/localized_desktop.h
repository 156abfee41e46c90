#pragma once

#include "app/translation.h"
#include "platform/desktop.h"

namespace kdr {

// A desktop that shows the tool's titles, file-dialog filters and messages in the language of
// a translator, and hands everything on to another desktop. Texts the translator does not know
// (the system's error texts, paths) reach the other desktop as they are.
class LocalizedDesktop : public Desktop {
public:
    LocalizedDesktop(Desktop& inner, const Translator& translator)
        : m_inner(inner), m_translator(translator) {}

    std::optional<std::string> PickFile(const std::string& title, const std::string& filter,
                                        const std::string& startFolder) override;
    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& text) override;
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) override;
    bool OpenUrl(const std::string& url) override;

private:
    Desktop& m_inner;
    const Translator& m_translator;
};

}  // namespace kdr

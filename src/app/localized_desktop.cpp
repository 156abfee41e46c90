/*
 * Wraps another desktop so that texts are translated on their way to the user. The calls that show
 * something ask Current for a translator set to the present language and pass the translated text
 * on; starting a program and opening a link are handed over unchanged.
 */
#include "app/localized_desktop.h"

namespace kdr {

Translator LocalizedDesktop::Current() const {
    // A copy, as SetLanguage must not touch the shared translator. The code is read through a
    // reference, so a change of language takes effect at the next call.
    Translator translator = m_translator;
    translator.SetLanguage(LanguageOfCode(m_languageCode));
    return translator;
}

std::optional<std::string> LocalizedDesktop::PickFile(const std::string& title,
                                                      const std::string& filter,
                                                      const std::string& startFolder) {
    const Translator translator = Current();
    return m_inner.PickFile(translator.ShownMessage(title), translator.ShownFilter(filter),
                            startFolder);
}

void LocalizedDesktop::ShowMessage(const std::string& text) {
    m_inner.ShowMessage(Current().ShownMessage(text));
}

SaveChoice LocalizedDesktop::AskSave(const std::string& text) {
    return m_inner.AskSave(Current().ShownMessage(text));
}

bool LocalizedDesktop::Confirm(const std::string& text) {
    return m_inner.Confirm(Current().ShownMessage(text));
}

void LocalizedDesktop::ShowError(const std::string& text) {
    m_inner.ShowError(Current().ShownMessage(text));
}

bool LocalizedDesktop::StartProgram(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& workingFolder) {
    return m_inner.StartProgram(program, arguments, workingFolder);
}

bool LocalizedDesktop::OpenUrl(const std::string& url) {
    return m_inner.OpenUrl(url);
}

}  // namespace kdr

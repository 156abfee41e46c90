#include "app/localized_desktop.h"

namespace kdr {

std::optional<std::string> LocalizedDesktop::PickFile(const std::string& title,
                                                      const std::string& filter,
                                                      const std::string& startFolder) {
    return m_inner.PickFile(m_translator.ShownMessage(title), m_translator.ShownFilter(filter),
                            startFolder);
}

void LocalizedDesktop::ShowMessage(const std::string& text) {
    m_inner.ShowMessage(m_translator.ShownMessage(text));
}

void LocalizedDesktop::ShowError(const std::string& text) {
    m_inner.ShowError(m_translator.ShownMessage(text));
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

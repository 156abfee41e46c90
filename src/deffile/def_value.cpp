#include "deffile/def_value.h"

namespace kdr {

namespace {

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return TrimRight(text);
}

}  // namespace

void AssignDefValue(std::string& out, std::string_view text) {
    const std::size_t semicolon = text.find(';');
    const std::string_view value = Trim(text.substr(0, semicolon));
    if (value.find('"') == std::string_view::npos) {
        out.assign(value);
        return;
    }
    out.clear();
    for (char c : value) {
        if (c != '"')
            out.push_back(c);
    }
}

std::string DefValue(std::string_view text) {
    std::string out;
    AssignDefValue(out, text);
    return out;
}

std::string DefComment(std::string_view text) {
    const std::size_t semicolon = text.find(';');
    if (semicolon == std::string_view::npos)
        return {};
    return std::string(TrimRight(text.substr(semicolon)));
}

std::string DefTrim(std::string_view text) {
    return std::string(Trim(text));
}

}  // namespace kdr

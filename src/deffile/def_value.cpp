/*
 * Cuts a raw value at its first semicolon, even one inside quotes, and then strips blanks and
 * quotes; the forms that return a string wrap this work in a copy.
 */
#include "deffile/def_value.h"

namespace kdr {

void AssignDefValue(std::string& out, std::string_view text) {
    const std::size_t semicolon = text.find(';');
    const std::string_view value = TrimView(text.substr(0, semicolon));
    // The usual value has no quotes and is copied in one go; otherwise each quote is dropped
    // wherever it stands, so a"b"c gives abc.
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
    return std::string(TrimRightView(text.substr(semicolon)));
}

std::string DefTrim(std::string_view text) {
    return std::string(TrimView(text));
}

}  // namespace kdr

// The split of a raw value into value and comment, and the trim, on any bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "deffile/def_value.h"
#include "ini_reference.h"

namespace {

using kdr::fuzz::Check;

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

bool Trimmed(std::string_view t) {
    return t.empty() || (!IsBlank(t.front()) && !IsBlank(t.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string value = kdr::DefValue(text);
    const std::string comment = kdr::DefComment(text);
    const std::string trimmed = kdr::DefTrim(text);

    Check(comment.empty() || comment.front() == ';', "DefComment is empty or begins with ';'");
    Check(comment.empty() || !IsBlank(comment.back()), "DefComment has no blank at its end");
    Check(comment.empty() == (text.find(';') == std::string_view::npos),
          "DefComment is empty exactly when the text has no ';'");
    Check(value.find_first_of("\";") == std::string::npos, "DefValue has no '\"' and no ';'");
    Check(trimmed.size() <= text.size() && Trimmed(trimmed), "DefTrim leaves no outer blank");
    Check(text.find(trimmed) != std::string_view::npos, "DefTrim is a part of the text");

    // Value and comment come from the two sides of the first ';': the comment is the text
    // from it, less its trailing blanks, and the value is the text before it, trimmed, with
    // the quotes taken out.
    const std::size_t semicolon = text.find(';');
    const std::string_view before = text.substr(0, semicolon);
    if (semicolon != std::string_view::npos) {
        const std::string_view from = text.substr(semicolon);
        Check(from.substr(0, comment.size()) == comment, "DefComment is the text from the ';'");
        Check(kdr::DefTrim(from.substr(comment.size())).empty(),
              "DefComment drops only trailing blanks");
        Check(kdr::DefComment(comment) == comment, "DefComment of a comment is itself");
    }
    std::string unquoted;
    for (char c : kdr::DefTrim(before)) {
        if (c != '"')
            unquoted.push_back(c);
    }
    Check(value == unquoted, "DefValue is the trimmed text before ';' without quotes");

    Check(kdr::DefTrim(trimmed) == trimmed, "DefTrim is idempotent");
    Check(kdr::DefValue(value) == kdr::DefTrim(value), "DefValue of a value only trims it");
    // What a writer stores, the new value directly followed by the kept comment, splits back
    // into the same comment.
    Check(kdr::DefComment(value + comment) == comment, "value followed by comment splits back");
    return 0;
}

// Number conversion on any text: no crash, no undefined behaviour, and what is accepted means
// what it says.

#include <cmath>
#include <cstdint>
#include <string>

#include "deffile/numbers.h"
#include "ini_reference.h"
#include "platform/error.h"

namespace {

using kdr::fuzz::Check;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The message in full: the value as messages quote it, its control bytes (a NUL among them)
// shown as their codes, so nothing cuts the text short.
std::string Message(const std::string& text, const char* rest) {
    const std::string full = "'" + kdr::QuotedValue(text) + rest;
    Check(full.find('\0') == std::string::npos, "a message holds no NUL byte", text);
    return full;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto number = kdr::TryStrToInt(text);
    if (number) {
        // An optional sign and digits only, and the printed number reads back the same.
        std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
        Check(i < text.size(), "an accepted integer has digits");
        for (; i < text.size(); ++i)
            Check(IsDigit(text[i]), "an accepted integer is sign and digits", text);
        const std::string printed = std::to_string(*number);
        Check(kdr::TryStrToInt(printed) == number, "a printed integer reads back the same", text);
        Check(kdr::StrToInt(text) == *number, "StrToInt agrees with TryStrToInt");
        Check(kdr::TryStrToFloat(text).has_value(), "an integer text is also a float text", text);
    } else {
        bool threw = false;
        try {
            (void)kdr::StrToInt(text);
        } catch (const kdr::Error& e) {
            threw = e.what() == Message(text, "' is not a valid integer value");
        }
        Check(threw, "StrToInt refuses with the exact message", text);
    }

    // The engine's reading of a leading number agrees with the strict one on a whole number,
    // and never reads what does not start with digits.
    const auto leading = kdr::ReadLeadingInt(text);
    if (number)
        Check(leading && leading->whole && leading->value == *number,
              "a whole number reads the same as a leading number", text);
    if (leading && leading->whole && text.find_first_of(" \t") == std::string::npos &&
        text.size() <= 9)
        Check(number.has_value(), "a short leading number alone is a whole number", text);

    const auto real = kdr::TryStrToFloat(text);
    if (real) {
        Check(!std::isnan(*real), "an accepted float is a number", text);
        Check(text.find_first_not_of("+-0123456789.eE") == std::string::npos,
              "an accepted float has only sign, digits, point and exponent", text);
        if (number)
            Check(*real == static_cast<double>(*number), "int and float texts agree", text);
    } else {
        bool threw = false;
        try {
            (void)kdr::StrToFloat(text);
        } catch (const kdr::Error& e) {
            threw = e.what() == Message(text, "' is not a valid floating point value");
        }
        Check(threw, "StrToFloat refuses with the exact message", text);
    }
    return 0;
}

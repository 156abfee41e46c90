#pragma once

#include <optional>
#include <string>
#include <string_view>

// Number conversions of the readers. The throwing forms fail with the exact messages the user
// sees: "'%s' is not a valid integer value" and "'%s' is not a valid floating point value".
namespace kdr {

// An optional sign and decimal digits, nothing else, within the 32-bit range.
std::optional<int> TryStrToInt(const std::string& text);
int StrToInt(const std::string& text);

// An optional sign, digits with "." as decimal point whatever the locale, and an optional
// exponent ("1", "-0.5", ".25", "2.", "1e3").
std::optional<double> TryStrToFloat(const std::string& text);
double StrToFloat(const std::string& text);

// The whole number the engine reads at the start of a value, as C's reader of numbers does:
// blanks, an optional sign, decimal digits, and whatever follows ignored ("1\x81G" with a
// full-width semicolon after it reads as 1). A number beyond the 32-bit range reads as that
// range's end. Nothing when no digit starts the value. `whole` tells that nothing but blanks
// followed the digits.
struct LeadingInt {
    int value = 0;
    bool whole = true;
};
std::optional<LeadingInt> ReadLeadingInt(std::string_view text);

}  // namespace kdr

#pragma once

#include <optional>
#include <string>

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

}  // namespace kdr

/*
 * Turns decimal text into int and double under two rules. The strict readers take the whole text
 * or give nothing, and their throwing forms turn that nothing into an Error quoting the text. The
 * lenient reader takes the number at the front and reports whether only blanks followed it. No
 * state is kept between calls.
 */
#include "deffile/numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "platform/error.h"

namespace kdr {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the shape of a decimal number so that from_chars sees nothing it would accept
// beyond our rule (no "inf", "nan" or hexadecimal forms).
bool IsFloatText(const std::string& text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Counts digits on both sides of the point together, so ".25" and "2." pass while "." and a
    // lone sign fail.
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
        std::size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    return i == text.size();
}

}  // namespace

std::optional<int> TryStrToInt(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so the long long stays small however long the text is. The one
        // extra unit lets 2147483648 through, which a minus sign turns into the lowest int.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            return std::nullopt;
        }
    }
    if (negative)
        value = -value;
    // Without a minus sign that extra unit is out of range: "2147483648" ends here, "-2147483648"
    // does not.
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

int StrToInt(const std::string& text) {
    if (auto value = TryStrToInt(text))
        return *value;
    throw Error("'" + QuotedValue(text) + "' is not a valid integer value");
}

std::optional<double> TryStrToFloat(const std::string& text) {
    if (!IsFloatText(text))
        return std::nullopt;
    // The shape check guarantees a digit, so the text is not empty and its first character can be
    // read. from_chars takes no leading plus, hence the skip.
    const char* first = text.data();
    if (*first == '+')
        ++first;
    double value = 0;
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
    // A well-shaped number can still be out of range for a double, as "1e999" is; it gives
    // nothing.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

double StrToFloat(const std::string& text) {
    if (auto value = TryStrToFloat(text))
        return *value;
    throw Error("'" + QuotedValue(text) + "' is not a valid floating point value");
}

std::optional<LeadingInt> ReadLeadingInt(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t i = 0;
    while (i < text.size() && blank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size() || !IsDigit(text[i]))
        return std::nullopt;
    constexpr long long kTop = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    long long value = 0;
    // Holding the value at kTop keeps further digits from overflowing while the loop still walks
    // past them, so that `whole` is judged from the end of the number.
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = std::min(value * 10 + (text[i] - '0'), kTop);
    if (negative)
        value = -value;
    // Brings a positive 2147483648 down to 2147483647; the negated one already fits.
    value = std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max());
    while (i < text.size() && blank(text[i]))
        ++i;
    return LeadingInt{static_cast<int>(value), i == text.size()};
}

}  // namespace kdr

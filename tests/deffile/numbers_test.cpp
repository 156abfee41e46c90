/*
 * Checks that text becomes a number only when the whole of it is one, with no trimming and no
 * partial result. Tables of texts drive the Try functions, which return an empty optional for a
 * bad text, and the throwing ones, which raise an Error quoting it, so both must agree on each
 * case. The last test covers the length of the quoted text, also for the path in a WriteError.
 */
#include "deffile/numbers.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"

namespace kdr {
namespace {

// An empty expected means the text is refused: TryStrToInt gives nullopt and StrToInt throws.
struct IntCase {
    std::string text;
    std::optional<int> expected;
};

TEST(Numbers, StrToInt_AcceptsSignAndDigitsOnlyWithin32Bits) {
    // The limits are tried on both sides: 2147483647 passes, 2147483648 does not. 4294967296 is
    // 2^32, which would turn into 0 if cut to 32 bits, and the twenty nines do not fit 64 bits
    // either.
    const std::vector<IntCase> cases = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {"007", 7},
        {"-0", 0},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"4294967296", std::nullopt},
        {"6 ; level", std::nullopt},
    };
    for (const IntCase& c : cases) {
        // The brackets make an empty text or a space at either end visible in a failure report.
        SCOPED_TRACE("text: [" + c.text + "]");
        EXPECT_EQ(TryStrToInt(c.text), c.expected);
        if (c.expected) {
            EXPECT_EQ(StrToInt(c.text), *c.expected);
        } else {
            try {
                StrToInt(c.text);
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), "'" + c.text + "' is not a valid integer value");
            }
        }
    }
}

struct FloatCase {
    std::string text;
    std::optional<double> expected;
};

TEST(Numbers, StrToFloat_AcceptsDotDecimalsAndExponentOnly) {
    // Digits may be missing on one side of the dot but not on both, and an exponent needs at least
    // one digit. The C function strtod would take "inf", "nan", "0x1p3" and the leading space, so
    // these guard against handing the text straight to it. 1e999 is beyond the range of a double
    // and is refused, not turned into infinity.
    const std::vector<FloatCase> cases = {
        {"1", 1.0},
        {"-0.5", -0.5},
        {".25", 0.25},
        {"2.", 2.0},
        {"1e3", 1000.0},
        {"+1.5", 1.5},
        {"1.5E-2", 0.015},
        {"-.5", -0.5},
        {"2e+2", 200.0},
        {"007.50", 7.5},
        {"", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"1,5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"e3", std::nullopt},
        {"1.2.3", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1e999", std::nullopt},
        {"1.5;c", std::nullopt},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE("text: [" + c.text + "]");
        const std::optional<double> value = TryStrToFloat(c.text);
        // ASSERT, not EXPECT, because the code below dereferences value and must not do so when it
        // is empty.
        ASSERT_EQ(value.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_DOUBLE_EQ(*value, *c.expected);
            EXPECT_DOUBLE_EQ(StrToFloat(c.text), *c.expected);
        } else {
            try {
                StrToFloat(c.text);
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()),
                          "'" + c.text + "' is not a valid floating point value");
            }
        }
    }
}

// A value of 100 KB in a file must not make a message of 100 KB: a quoted value shows its first
// 200 characters and the ellipsis (byte 0x85 of Windows-1252).
TEST(Numbers, Messages_QuoteAtMost200CharactersOfTheValue) {
    const std::string huge(100 * 1024, '7');
    const std::string shown = std::string(200, '7') + "\x85";
    // Exactly at the limit: 200 characters are shown whole, without the ellipsis.
    const std::string exact(200, 'x');
    // Returns a marker when nothing is thrown, so a missing error shows as a plain mismatch of
    // texts.
    const auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string("<no error>");
    };
    // The limit counts the quoted value alone, not the words around it. For the path, "/games/"
    // takes 7 of the 200 characters, which leaves 193 sevens before the ellipsis.
    const struct {
        std::function<void()> action;
        std::string expected;
    } cases[] = {
        {[&] { StrToInt(huge + "x"); }, "'" + shown + "' is not a valid integer value"},
        {[&] { StrToFloat(huge + "x"); }, "'" + shown + "' is not a valid floating point value"},
        {[&] { StrToInt(exact); }, "'" + exact + "' is not a valid integer value"},
        {[&] { throw WriteError("/games/" + huge); },
         "Unable to write to /games/" + std::string(193, '7') + "\x85"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(message(c.action), c.expected);
}

}  // namespace
}  // namespace kdr

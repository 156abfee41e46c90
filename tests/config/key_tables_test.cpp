/*
 * Checks the two tables that turn key and joystick codes into names. One test looks at chosen
 * codes and the texts shown for codes without a name, the other counts the named codes so that no
 * row can go missing unnoticed.
 */
#include "config/key_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kdr {
namespace {

// Codes are texts: only the exact digits of a row find it; everything else shows the code.
TEST(KeyTables, NameCodesOnTheEdgesOfTheirRanges) {
    // The joystick names fill two blocks 32 apart, 1 to 12 and 33 to 44: code 1 and code 33 are
    // both UP. With code 0 that makes the 25 names counted below.
    const struct {
        std::string code;
        std::string key;
        std::string joy;
    } cases[] = {
        {"0", "none", "none"},
        {"1", "( 1 )", "UP"},
        {"2", "1", "DOWN"},
        {"4", "3", "RIGHT"},
        {"5", "4", "Button 1"},
        {"12", "-", "Button 8"},
        {"13", "=", "( 13 )"},
        {"32", "D", "( 32 )"},
        {"33", "F", "UP"},
        {"36", "J", "RIGHT"},
        {"41", "`", "Button 5"},
        {"43", "\\", "Button 7"},
        {"44", "Z", "Button 8"},
        {"45", "X", "( 45 )"},
        {"56", "LEFT ALT", "( 56 )"},
        {"57", "( 57 )", "( 57 )"},
        {"58", "CAPS LOCK", "( 58 )"},
        {"59", "( 59 )", "( 59 )"},
        {"83", "PAD .", "( 83 )"},
        {"84", "( 84 )", "( 84 )"},
        {"156", "PAD ENTER", "( 156 )"},
        {"181", "PAD /", "( 181 )"},
        {"200", "UP", "( 200 )"},
        {"210", "INTERT", "( 210 )"},
        {"211", "DELETE", "( 211 )"},
        {"212", "( 212 )", "( 212 )"},
        {"", "(  )", "(  )"},
        {"02", "( 02 )", "( 02 )"},
        {"+2", "( +2 )", "( +2 )"},
        {"pad", "( pad )", "( pad )"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("code [" + c.code + "]");
        EXPECT_EQ(KeyCodeName(c.code), c.key);
        EXPECT_EQ(JoyButtonName(c.code), c.joy);
    }
}

// Every row is there: 86 key names and 25 joystick names among the codes 0 to 255.
TEST(KeyTables, HoldEveryRow) {
    int keys = 0;
    int joys = 0;
    for (int code = 0; code < 256; ++code) {
        const std::string text = std::to_string(code);
        // A code counts as named when its text differs from this fallback, so the spaces inside
        // the brackets must match exactly; otherwise all 256 codes would count.
        const std::string fallback = "( " + text + " )";
        keys += KeyCodeName(text) != fallback;
        joys += JoyButtonName(text) != fallback;
    }
    EXPECT_EQ(keys, 86);
    EXPECT_EQ(joys, 25);
}

}  // namespace
}  // namespace kdr

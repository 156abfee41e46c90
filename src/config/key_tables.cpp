/*
 * Answers both name queries from two constant hash tables, one for the keyboard and one for the
 * joysticks. Each public function hands its table and the code to one shared lookup, which builds
 * the bracketed fallback when no row matches. The tables are made on first use and never change
 * afterwards, so the functions keep no other state and can be called in any order.
 */
#include "config/key_tables.h"

#include <string_view>
#include <unordered_map>

namespace kdr {

namespace {

using NameTable = std::unordered_map<std::string_view, std::string_view>;

// The code is searched for exactly as given, with no parsing or trimming. "57" has no row in the
// key table and comes back as "( 57 )"; an empty code gives the brackets with two spaces between
// them.
std::string Lookup(const NameTable& table, const std::string& code) {
    const auto it = table.find(code);
    if (it == table.end())
        return "( " + code + " )";
    // The views in the table point at string literals, which live as long as the program; the copy
    // gives the caller a text of its own.
    return std::string(it->second);
}

// Escape (1), the space bar (57) and the function keys (59 to 68, 87, 88) have no row, so
// they show as codes.
const NameTable& KeyNames() {
    // Built once, on the first call, and C++ makes that initialisation thread-safe. Codes must be
    // unique: of two rows with the same code the map would keep only one.
    static const NameTable table = {
        {"0", "none"},
        {"2", "1"},
        {"3", "2"},
        {"4", "3"},
        {"5", "4"},
        {"6", "5"},
        {"7", "6"},
        {"8", "7"},
        {"9", "8"},
        {"10", "9"},
        {"11", "0"},
        {"12", "-"},
        {"13", "="},
        {"14", "BACKSPACE"},
        {"15", "TAB"},
        {"16", "Q"},
        {"17", "W"},
        {"18", "E"},
        {"19", "R"},
        {"20", "T"},
        {"21", "Y"},
        {"22", "U"},
        {"23", "I"},
        {"24", "O"},
        {"25", "P"},
        {"26", "["},
        {"27", "]"},
        {"28", "ENTER"},
        {"29", "LEFT CTRL"},
        {"30", "A"},
        {"31", "S"},
        {"32", "D"},
        {"33", "F"},
        {"34", "G"},
        {"35", "H"},
        {"36", "J"},
        {"37", "K"},
        {"38", "L"},
        {"39", ";"},
        {"40", "'"},
        {"41", "`"},
        {"42", "LEFT SHIFT"},
        {"43", "\\"},
        {"44", "Z"},
        {"45", "X"},
        {"46", "C"},
        {"47", "V"},
        {"48", "B"},
        {"49", "N"},
        {"50", "M"},
        {"51", ","},
        {"52", "."},
        {"53", "/"},
        {"54", "RIGHT SHIFT"},
        {"55", "PAD *"},
        {"56", "LEFT ALT"},
        {"58", "CAPS LOCK"},
        {"69", "NUM LOCK"},
        {"70", "SCROLL LOCK"},
        {"71", "PAD 7"},
        {"72", "PAD 8"},
        {"73", "PAD 9"},
        {"74", "PAD -"},
        {"75", "PAD 4"},
        {"76", "PAD 5"},
        {"77", "PAD 6"},
        {"78", "PAD +"},
        {"79", "PAD 1"},
        {"80", "PAD 2"},
        {"81", "PAD 3"},
        {"82", "PAD 0"},
        {"83", "PAD ."},
        {"156", "PAD ENTER"},
        {"157", "RIGHT CTRL"},
        {"181", "PAD /"},
        {"184", "RIGHT ALT"},
        {"199", "HOME"},
        {"200", "UP"},
        {"201", "PAGE UP"},
        {"203", "LEFT"},
        {"205", "RIGHT"},
        {"207", "END"},
        {"208", "DOWN"},
        {"209", "PAGE DOWN"},
        // The Insert key: the name is spelled so on purpose, as users of the tool know it.
        {"210", "INTERT"},
        {"211", "DELETE"},
    };
    return table;
}

// The second pad's codes are the first pad's plus 32, so 5 and 37 are both "Button 1". There is no
// second "none" row: "32" shows as "( 32 )".
const NameTable& JoyNames() {
    static const NameTable table = {
        {"0", "none"},      {"1", "UP"},        {"2", "DOWN"},      {"3", "LEFT"},
        {"4", "RIGHT"},     {"5", "Button 1"},  {"6", "Button 2"},  {"7", "Button 3"},
        {"8", "Button 4"},  {"9", "Button 5"},  {"10", "Button 6"}, {"11", "Button 7"},
        {"12", "Button 8"}, {"33", "UP"},       {"34", "DOWN"},     {"35", "LEFT"},
        {"36", "RIGHT"},    {"37", "Button 1"}, {"38", "Button 2"}, {"39", "Button 3"},
        {"40", "Button 4"}, {"41", "Button 5"}, {"42", "Button 6"}, {"43", "Button 7"},
        {"44", "Button 8"},
    };
    return table;
}

}  // namespace

std::string KeyCodeName(const std::string& code) {
    return Lookup(KeyNames(), code);
}

std::string JoyButtonName(const std::string& code) {
    return Lookup(JoyNames(), code);
}

}  // namespace kdr

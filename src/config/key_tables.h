#pragma once

#include <string>

// The names the setup window shows for the input assignments of mugen.cfg. The engine keeps
// each player's controls as numbers; the tool only shows them, so no name is ever turned back
// into a code. Codes are compared as texts ("02" is not "2"), and a code the table does not
// know is shown as "( " + code + " )".
namespace kdr {

// [P1 Keys] and [P2 Keys]: PC keyboard set-1 scan codes; a key sent with the E0 prefix is
// 128 + its second byte (the keypad Enter, E0 1C, is 156).
std::string KeyCodeName(const std::string& code);

// [P1 Joystick] and [P2 Joystick]: 0 none, 1 to 4 the directions, 5 to 12 the buttons; the
// second pad's range 33 to 44 carries the same names.
std::string JoyButtonName(const std::string& code);

}  // namespace kdr

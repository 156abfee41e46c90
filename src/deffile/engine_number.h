#pragma once

#include <string>
#include <string_view>

namespace kdr {

// What the engine reads a key's value as, when it reads a number there: one whole number
// ("Life = 100"), one decimal number ("Default.Attack.LifeToPowerMul = .7"), or a list of them
// separated by "," ("pos = 90,170", "p1.face.scale = 1,1", "cursor.move.snd = 100,0").
enum class NumberKind { None, Integer, Decimal, Integers, Decimals };

// Whether the engine reads `value` (a DefValue) as the key's number: blanks around each number
// are allowed, and an empty value is, as the engine then takes the key's default. Any value
// does for None.
bool ReadsAsNumber(std::string_view value, NumberKind kind);
// Whether `value` can still become such a number by typing on: a lone sign, a "." or a "," at
// its end, or an empty part of a list.
bool MayBecomeNumber(std::string_view value, NumberKind kind);

// Throws "'%s' is not a valid integer value" (or "floating point" for the decimal kinds) with
// the whole value when the engine would not read it as the key's number.
void RequireNumber(const std::string& value, NumberKind kind);

}  // namespace kdr

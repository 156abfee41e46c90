#pragma once

#include <optional>
#include <string>
#include <string_view>

// Windows-1252, the code page of the engine's text files. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same number,
// so every byte survives a round trip through Unicode.
namespace kdr {

char16_t Cp1252ToUnicode(unsigned char byte);
// The byte of a character, or nothing when the code page has none for it.
std::optional<unsigned char> UnicodeToCp1252(char32_t character);

std::u16string DecodeCp1252(std::string_view bytes);
// Characters the code page cannot hold become `replacement`.
std::string EncodeCp1252(std::u16string_view text, char replacement = '?');

std::string Cp1252ToUtf8(std::string_view bytes);

}  // namespace kdr

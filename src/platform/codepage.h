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

// The code pages names and other texts of downloaded characters are written in. The engine
// takes a file's bytes as they are; the tool decides per file which code page they are in, to
// show them, and writes a text typed by the user in that same code page.
enum class CodePage { Windows1252, Utf8, ShiftJis, Gbk, Big5 };

// "Windows-1252", "UTF-8", "Shift-JIS", "GBK", "Big5".
const char* CodePageName(CodePage page);

// The code page of a file's bytes: UTF-8 with a byte order mark, or when every byte above
// 0x7F is part of a valid UTF-8 sequence; else the one of Shift-JIS (Microsoft's cp932), GBK
// (cp936) and Big5 (cp950) that holds every byte of the file and whose characters look like
// Japanese or Chinese text more than the bytes look like accented Latin letters; else
// Windows-1252, which a file of plain ASCII is too.
CodePage DetectCodePage(std::string_view bytes);

// The text of `bytes` in `page`. A byte that does not start a valid sequence of the code page
// is taken as Windows-1252, so nothing of a text is ever dropped.
std::u16string DecodeText(std::string_view bytes, CodePage page);
std::string DecodeToUtf8(std::string_view bytes, CodePage page);
// The bytes of `text` in `page`, or nothing when the code page cannot hold one of its
// characters (a character that would only come back as a look-alike counts as not held).
std::optional<std::string> EncodeText(std::u16string_view text, CodePage page);
// The same from UTF-8; nothing also when `utf8` is not valid UTF-8.
std::optional<std::string> EncodeFromUtf8(std::string_view utf8, CodePage page);

}  // namespace kdr

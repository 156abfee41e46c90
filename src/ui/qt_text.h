#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace kdr {

// Engine texts (Windows-1252 bytes) to and from QString, every byte kept.
QString ToQt(std::string_view bytes);
// The same into `text`, whose storage is reused.
void ToQt(std::string_view bytes, QString& text);
std::string FromQt(const QString& text);

// Texts of a file in its own code page (a roster, a character's .def) to and from QString. The
// bytes of a text are nothing when the code page cannot hold one of its characters.
QString ToQt(std::string_view bytes, CodePage page);
std::optional<std::string> FromQt(const QString& text, CodePage page);

// An engine path as the Options window shows it (ShownPath): in lower case on Windows, where
// case names no other file, and as it is elsewhere, where it would.
QString ShownPathText(const std::string& path);

// Native file names to and from QString.
QString PathToQt(const std::string& path);
std::string PathFromQt(const QString& path);

}  // namespace kdr

#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kdr {

// A failure the user sees: what() is the exact message shown in the message box.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// "Unable to write to %s" with the full path of the refused file.
Error WriteError(const std::string& path);

// A value as a message quotes it: its first 200 characters, and "\x85" (the ellipsis of
// Windows-1252, shown as U+2026) when it is longer, so that a file's 100 KB value does not
// make a message box of 100 KB.
std::string QuotedValue(std::string_view value);

}  // namespace kdr

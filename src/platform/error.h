#pragma once

#include <stdexcept>
#include <string>

namespace kdr {

// A failure the user sees: what() is the exact message shown in the message box.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// "Unable to write to %s" with the full path of the refused file.
Error WriteError(const std::string& path);

}  // namespace kdr

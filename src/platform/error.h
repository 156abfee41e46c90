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

// "Unable to write to %s" with the full path of the refused file, followed by the system's
// reason when there is one: "Unable to write to /games/mugen/kdr.ini: Permission denied".
Error WriteError(const std::string& path, const std::string& reason = {});

// The system's text for an error number ("No space left on device"), never translated.
std::string SystemReason(int code);

// How an error names the file it comes from: the path relative to the engine folder when it
// lies there ("data/mugen.cfg"), else the whole path, with the system's one separator.
std::string FileInMessage(const std::string& mugenPath, const std::string& path);

// An error of a file, the file named before the message: "data/mugen.cfg: message", or with
// the key, "data/mugen.cfg, [Options] WavVolume: message". `file` is a FileInMessage; an
// empty one (a document read from memory) leaves the file out.
Error FileError(const std::string& file, const std::string& message);
Error KeyError(const std::string& file, std::string_view section, std::string_view key,
               const std::string& message);

// The error `error` of the file at `path` (a write refused, a file that cannot be read), the
// file named before it and the path inside its message written with one separator.
Error FileError(const std::string& mugenPath, const std::string& path, const Error& error);

// A value as a message quotes it: its first 200 characters, and "\x85" (the ellipsis of
// Windows-1252, shown as U+2026) when it is longer, so that a file's 100 KB value does not
// make a message box of 100 KB. A control byte (below 0x20, and 0x7F) is shown as its code,
// the four characters "\x00", so that the whole message reaches the box and the JSON.
std::string QuotedValue(std::string_view value);

}  // namespace kdr

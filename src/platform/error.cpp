/*
 * Builds the texts of errors about files and returns them as Error objects, leaving the throw to
 * the caller. Helpers cut and escape quoted values and write paths with one separator.
 */
#include "platform/error.h"

#include <cstring>

#include "platform/fs.h"

namespace kdr {

namespace {

std::string OneSeparator(std::string path) {
    for (char& c : path) {
        if (c == '\\' || c == '/')
            c = fs::Separator();
    }
    return path;
}

}  // namespace

Error WriteError(const std::string& path, const std::string& reason) {
    std::string message = "Unable to write to " + QuotedValue(path);
    if (!reason.empty())
        message += ": " + reason;
    return Error(message);
}

std::string SystemReason(int code) {
    // Code 0 gives an empty reason, so WriteError adds no colon after the path.
    return code == 0 ? std::string() : std::string(std::strerror(code));
}

std::string QuotedValue(std::string_view value) {
    constexpr std::size_t kShown = 200;
    std::string shown;
    for (const char c : value.substr(0, kShown)) {
        // Where char is signed, a byte such as 0xE9 would be negative and be escaped like a
        // control byte.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
            continue;
        }
        // A control byte as its code: a NUL would end the message where the box and the JSON
        // take it as a C text, and a line break or an escape would garble it.
        constexpr char kHex[] = "0123456789abcdef";
        shown += "\\x";
        shown += kHex[byte >> 4];
        shown += kHex[byte & 0xF];
    }
    if (value.size() > kShown)
        shown += "\x85";
    return shown;
}

std::string FileInMessage(const std::string& mugenPath, const std::string& path) {
    // The prefix is compared byte for byte, before separators are unified. With "/games/mugen/"
    // the path "/games/mugen/data/a.def" becomes "data/a.def"; a path equal to the folder stays
    // whole, so the name is not empty.
    if (!mugenPath.empty() && path.size() > mugenPath.size() && path.starts_with(mugenPath))
        return OneSeparator(path.substr(mugenPath.size()));
    return OneSeparator(path);
}

Error FileError(const std::string& file, const std::string& message) {
    return Error(file.empty() ? message : file + ": " + message);
}

Error KeyError(const std::string& file, std::string_view section, std::string_view key,
               const std::string& message) {
    std::string text = file.empty() ? "[" : file + ", [";
    text += section;
    text += "] ";
    text += key;
    return Error(text + ": " + message);
}

Error FileError(const std::string& mugenPath, const std::string& path, const Error& error) {
    std::string message = error.what();
    // Only the first occurrence is rewritten. A path that QuotedValue cut or escaped is not found,
    // and the message stays as it was.
    if (const std::size_t at = message.find(path); at != std::string::npos && !path.empty())
        message.replace(at, path.size(), OneSeparator(path));
    return FileError(FileInMessage(mugenPath, path), message);
}

}  // namespace kdr

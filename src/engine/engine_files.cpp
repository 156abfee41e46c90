/*
 * Turns the names written in definition files into engine path texts and looks them up on disk.
 * The lookups for characters, stages and motif files trim the value, join it to their folder and
 * end in FindFile; a blank value gives Missing with an empty path and does not touch the disk.
 * FindFile and FindFolder leave it to HowFound to tell an exact name from one in another case. The
 * other functions work on the text alone, and nothing is kept between calls.
 */
#include "engine/engine_files.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "deffile/def_value.h"
#include "deffile/ini_document.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace kdr {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// How the native path platform/fs resolved compares with the path as written: only where
// names have case can one be found in another case, so only there is the text compared.
FoundFile HowFound(const std::string& path, const std::string& written, const std::string& native) {
    if constexpr (!fs::kNamesHaveCase)
        return {path, Found::Exact, {}};
    std::string posix = written;
    std::replace(posix.begin(), posix.end(), '\\', '/');
    // Only the separators were evened out, so case still counts: "chars\kfm" matches a native
    // "chars/kfm", while "chars/KFM" found as "chars/kfm" becomes OtherCase and carries the native
    // path.
    if (native == posix)
        return {path, Found::Exact, {}};
    return {path, Found::OtherCase, native};
}

}  // namespace

FoundFile FindFile(const std::string& path) {
    const std::optional<std::filesystem::path> native =
        path.empty() ? std::nullopt : fs::FindNativeFile(path);
    if (!native)
        return {path, Found::Missing, {}};
    return HowFound(path, path, native->string());
}

FoundFile FindFolder(const std::string& path) {
    if (path.empty() || !fs::FolderExists(path))
        return {path, Found::Missing, {}};
    std::string native = fs::NativePath(path).string();
    std::string written = path;
    // Trailing separators come off both texts; otherwise "data/" and a native "data" would differ
    // and be reported as OtherCase.
    while (!native.empty() && IsSeparator(native.back()))
        native.pop_back();
    while (!written.empty() && IsSeparator(written.back()))
        written.pop_back();
    return HowFound(path, written, native);
}

bool IsRosterMarker(std::string_view def) {
    const std::string_view value = TrimView(def);
    return value.empty() || EqualsNoCase(value, "randomselect") || EqualsNoCase(value, "blank") ||
           EqualsNoCase(value, "space") || EqualsNoCase(value, "empty") || value == ".";
}

std::string CharDefPath(std::string_view def) {
    if (IsRosterMarker(def))
        return {};
    std::string_view value = TrimView(def);
    while (!value.empty() && IsSeparator(value.back()))
        value.remove_suffix(1);
    std::string path = "chars/";
    path += value;
    // The size test makes a bare ".def" a folder name, not a file. "a\b" does not end in ".def",
    // so its last part is repeated and the result is "chars/a\b/b.def", with the separators left
    // as written.
    const bool isDef = value.size() > 4 && EqualsNoCase(value.substr(value.size() - 4), ".def");
    if (!isDef) {
        const std::size_t cut = value.find_last_of("\\/");
        path += '/';
        path += cut == std::string_view::npos ? value : value.substr(cut + 1);
        path += ".def";
    }
    return path;
}

FoundFile FindCharDef(const std::string& mugenPath, std::string_view def) {
    const std::string relative = CharDefPath(def);
    if (relative.empty())
        return {};
    return FindFile(mugenPath + relative);
}

std::string CharFileValue(const IniDocument& def, std::string_view key) {
    return DefValue(def.ReadText("Files", key, ""));
}

FoundFile FindCharFile(const std::string& defPath, std::string_view value) {
    const std::string_view trimmed = TrimView(value);
    if (trimmed.empty())
        return {};
    return FindFile(FolderOf(defPath) + std::string(trimmed));
}

FoundFile FindEngineFile(const std::string& mugenPath, std::string_view value) {
    const std::string_view trimmed = TrimView(value);
    if (trimmed.empty())
        return {};
    return FindFile(mugenPath + std::string(trimmed));
}

FoundFile FindMotifFile(const std::string& mugenPath, const std::string& motifFolder,
                        std::string_view value) {
    const std::string name(TrimView(value));
    if (name.empty())
        return {};
    const std::string places[] = {motifFolder, mugenPath + "data/", mugenPath};
    for (const std::string& place : places) {
        FoundFile found = FindFile(place + name);
        if (found.Exists())
            return found;
    }
    return {motifFolder + name, Found::Missing, {}};
}

std::string FolderOf(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string SameFileKey(std::string_view path) {
    std::string key;
    key.reserve(path.size());
    std::size_t i = 0;
    while (i < path.size()) {
        std::size_t end = i;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        const std::string_view part = path.substr(i, end - i);
        if (!part.empty() && part != ".") {
            // A separator goes before each part but the first; a path that begins with one keeps a
            // single "/" in front, so "/a" and "a" have different keys. "KFM\.//kfm.def" becomes
            // "kfm/kfm.def", and ".." parts stay as they are.
            if (!key.empty() || (i > 0 && IsSeparator(path[0])))
                key += '/';
            for (const char c : part)
                key += AsciiLower(c);
        }
        // Steps over the separator; after the last part i passes the end of the text, which ends
        // the loop.
        i = end + 1;
    }
    return key;
}

std::string CharDefKey(std::string_view def) {
    const std::string path = CharDefPath(def);
    return path.empty() ? std::string() : SameFileKey(path);
}

std::string ShownPath(const std::string& mugenPath, std::string_view path) {
    std::string shown(path);
    // A text shorter than mugenPath cannot lie below it, and the loop would read past its end.
    // With mugenPath "C:\Mugen\", the path "c:/mugen/data\a.def" is shown as "data/a.def".
    if (shown.size() >= mugenPath.size()) {
        bool inside = !mugenPath.empty();
        for (std::size_t i = 0; inside && i < mugenPath.size(); ++i) {
            const char a = IsSeparator(shown[i]) ? '/' : AsciiLower(shown[i]);
            const char b = IsSeparator(mugenPath[i]) ? '/' : AsciiLower(mugenPath[i]);
            inside = a == b;
        }
        if (inside)
            shown.erase(0, mugenPath.size());
    }
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

}  // namespace kdr
